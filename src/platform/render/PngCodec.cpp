// PNG through libpng's simplified API, which reports errors as text instead of jumping through
// our frames.
#include "platform/render/PngCodec.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/ImageRefusal.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine::Png {

// Converts between PNG bytes and RGBA pictures, with the file functions layered on Decode and
// Encode. Decoding goes from signature to header to size limits, and only then allocates and fills
// the pixels. Failures that libpng reports are turned into exceptions carrying its message.
bool HasSignature(std::span<const uint8_t> bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

RgbaImage Decode(std::span<const uint8_t> bytes, const ImageLimits& limits)
{
    if (!HasSignature(bytes)) throw ArgumentException("damaged PNG image: no PNG signature");
    png_image image;
    // libpng needs the structure zeroed and its version set before the first call; leftover bytes
    // would be taken for reader state.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ArgumentException("damaged PNG image: " + reason);
    }
    // the header alone is read so far: refuse before a byte of pixels is taken
    if (!limits.Allows(image.width, image.height)) {
        // A successful begin leaves reader state allocated until the finish call or a free, so
        // this early exit has to free it.
        png_image_free(&image);
        throw ArgumentException(ImageTooLarge("PNG", image.width, image.height, limits));
    }
    // Set between begin and finish, this makes libpng convert palette, grey and 16-bit sources to
    // four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out(static_cast<int>(image.width), static_cast<int>(image.height));
    // The stride of 0 means tightly packed rows, and no background is needed because alpha is
    // kept. A successful finish frees the reader state itself.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw ArgumentException("damaged PNG image: " + reason);
    }
    return out;
}

std::vector<uint8_t> Encode(const RgbaImage& image)
{
    // Widening before multiplying keeps the product out of int range limits; a 2 x 3 picture must
    // hold exactly 24 bytes.
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw ArgumentException("a picture to encode needs width x height x 4 bytes");
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // the first call measures, the second writes
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        throw InvalidOperationException(std::string("PNG encoding failed: ") + info.message);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw InvalidOperationException(std::string("PNG encoding failed: ") + info.message);
    // The second call stores the number of bytes it wrote in size, so the buffer is cut to that.
    bytes.resize(size);
    return bytes;
}

void WriteFile(const RgbaImage& image, const std::string& path)
{
    std::vector<uint8_t> bytes = Encode(image);
    // The temporary file sits beside the final one, which keeps the rename within one directory.
    std::string temporary = path + ".part";
    {
        // The enclosing block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw IOException("cannot write the PNG file " + temporary);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Passing the error code keeps a failed removal from throwing in place of the IOException
        // below.
        std::filesystem::remove(temporary, error);
        throw IOException("cannot write the PNG file " + path);
    }
}

RgbaImage ReadFile(const std::string& path, const ImageLimits& limits)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("cannot read the PNG file " + path);
    // The extra parentheses stop this from being parsed as a function declaration. An empty file
    // gives no bytes, which Decode refuses for lack of a signature.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, limits);
}

} // namespace Engine::Png
