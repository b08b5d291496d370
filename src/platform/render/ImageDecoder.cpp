// Choosing the decoder by the file's first bytes, and pictures into textures.
#include "platform/render/ImageDecoder.h"

#include "platform/core/base/Exceptions.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Texture.h"

namespace Engine {

// Picks a codec by signature alone and moves pixels between pictures, whose top row comes first,
// and textures, whose row 0 is at the bottom. DecodeTexture passes Decode's result to
// TextureFromImage, so the limits are applied by the codec before a texture exists.
// ImageFromTexture goes the other way with the same row formula, so a round trip keeps the picture
// upright.
RgbaImage ImageDecoder::Decode(std::span<const uint8_t> bytes, const ImageLimits& limits)
{
    if (Png::HasSignature(bytes)) return Png::Decode(bytes, limits);
    if (Jpeg::HasSignature(bytes)) return Jpeg::Decode(bytes, limits);
    throw ArgumentException("not a PNG or JPEG image");
}

std::shared_ptr<Texture> ImageDecoder::DecodeTexture(std::span<const uint8_t> bytes, const std::string& name,
                                                     bool mipChain, const ImageLimits& limits)
{
    return TextureFromImage(Decode(bytes, limits), name, mipChain);
}

std::shared_ptr<Texture> TextureFromImage(const RgbaImage& image, const std::string& name, bool mipChain)
{
    auto texture = Texture::Create(image.width, image.height, TextureFormat::RGBA32, mipChain, name);
    std::vector<Color32> texels(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Row y lands in row height - 1 - y. In a 2x3 picture, pixel (1, 0) at the top right goes to
    // index (3 - 1 - 0) * 2 + 1 = 5, the last texel.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            texels[static_cast<std::size_t>(image.height - 1 - y) * image.width + x] = image.At(x, y);
    texture->WriteBlock(0, 0, image.width, image.height, texels);
    texture->Apply();
    return texture;
}

RgbaImage ImageFromTexture(const Texture& texture)
{
    std::vector<Color32> texels = texture.ReadTexels();
    RgbaImage image(texture.Width(), texture.Height());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.Set(x, y, texels[static_cast<std::size_t>(image.height - 1 - y) * image.width + x]);
    return image;
}

} // namespace Engine
