// Feeds arbitrary bytes, in chunks whose size the first byte picks, to the length-prefixed stream
// buffer; it may only refuse a broken stream with its error, and never hands out more payload
// than it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/ByteArrayBuffer.h"
#include "platform/core/base/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t chunk = data[0] % 32 + 1u;
    std::span<const uint8_t> input(data + 1, size - 1);
    ByteArrayBuffer buffer;
    size_t delivered = 0;
    for (size_t at = 0; at < input.size(); at += chunk) {
        try {
            buffer.pushByteArray(input.subspan(at, std::min(chunk, input.size() - at)));
            if (auto frames = buffer.split()) {
                if (frames->empty()) __builtin_trap();
                for (const auto& frame : *frames) delivered += frame.size() + 4;
            }
        } catch (const Engine::IOException&) {
            buffer.clear();
        }
    }
    if (delivered > input.size()) __builtin_trap();
    return 0;
}
