// Feeds arbitrary bytes to the metadata-image reader; whatever it accepts writes back to an
// image that reads as the same.
#include "platform/modules/MetadataImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto image = Engine::ReadMetadataImage(std::vector<uint8_t>(data, data + size));
    if (!image) return 0;
    auto again = Engine::ReadMetadataImage(Engine::WriteMetadataImage(*image));
    if (!again || again->module != image->module || again->fingerprint != image->fingerprint) __builtin_trap();
    return 0;
}
