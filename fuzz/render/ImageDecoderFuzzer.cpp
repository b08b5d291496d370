// Feeds image files to the PNG and JPEG decoders: bad input is an ArgumentException, never a
// crash, a hang or an allocation beyond the limits. Random bytes seldom get past a signature,
// so each input is also laid over a well-formed PNG, JPEG and progressive JPEG (bytes written
// at places the input chooses, then cut where it says), which reaches deep into the decoders.
#include "platform/core/base/Exceptions.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/PngCodec.h"
#include "support/ImageBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

Engine::RgbaImage Picture()
{
    Engine::RgbaImage image(24, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            image.Set(x, y,
                      {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 12), static_cast<uint8_t>(x ^ y),
                       static_cast<uint8_t>(x * y)});
    return image;
}

void Decode(const std::vector<uint8_t>& bytes)
{
    // small limits, so a file that claims a large picture is refused instead of slowing the run
    Engine::ImageLimits limits;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxBytes = 1024 * 1024;
    try {
        Engine::ImageDecoder::Decode(bytes, limits);
    } catch (const Engine::ArgumentException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Engine::RgbaImage picture = Picture();
    static const std::vector<uint8_t> seeds[] = {Engine::Png::Encode(picture), TestSupport::EncodeJpeg(picture),
                                                 TestSupport::EncodeJpeg(picture, 75, true)};

    Decode(std::vector<uint8_t>(data, data + size));
    if (size < 3) return 0;
    // byte 0 picks the seed, byte 1 where to cut it; then pairs of (place, value) to write
    std::vector<uint8_t> bytes = seeds[data[0] % 3];
    for (std::size_t i = 2; i + 1 < size; i += 2) bytes[(data[i] * 7919u + i * 31u) % bytes.size()] = data[i + 1];
    if (data[1] < 64) bytes.resize(bytes.size() * (data[1] + 1) / 65);
    Decode(bytes);
    return 0;
}
