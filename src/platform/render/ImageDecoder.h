// Image files from outside (downloads, packaged files) into pictures and textures: PNG or JPEG,
// told apart by their first bytes. Every failure raises ArgumentException with a clear text.
#pragma once

#include "platform/render/ImageLimits.h"
#include "platform/render/RgbaImage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class Texture;

class ImageDecoder {
public:
    // Decodes a PNG or JPEG file's bytes, top row first; other bytes raise ArgumentException
    // "not a PNG or JPEG image".
    static RgbaImage Decode(std::span<const uint8_t> bytes, const ImageLimits& limits = ImageLimits::Default());
    // Decodes into a new RGBA32 texture (row 0 at the bottom), ready for upload.
    static std::shared_ptr<Texture> DecodeTexture(std::span<const uint8_t> bytes, const std::string& name = "",
                                                  bool mipChain = false,
                                                  const ImageLimits& limits = ImageLimits::Default());
};

} // namespace Engine
