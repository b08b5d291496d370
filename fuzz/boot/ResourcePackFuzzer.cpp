// Feeds arbitrary bytes to the zlib reader and to the custom resource pack reader: bad input is
// an engine exception, never a crash or a read outside the bytes.
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/core/base/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
// well below the pack's own cap, so that a stream that inflates without end is cut off quickly
constexpr size_t kInflateCap = size_t(1) << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    try {
        ZipUtils::Decompress(bytes, kInflateCap);
    } catch (const Engine::Exception&) {
    }
    try {
        utility::uncompressCustomPack(bytes, kInflateCap);
    } catch (const Engine::Exception&) {
    }
    // the same bytes as the payload of a well-formed zlib stream reach the record reader itself
    try {
        utility::uncompressCustomPack(ZipUtils::Compress(bytes));
    } catch (const Engine::Exception&) {
    }
    return 0;
}
