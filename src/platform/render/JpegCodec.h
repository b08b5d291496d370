// JPEG files through libjpeg-turbo, decoded into 8-bit RGBA (alpha 255). Damaged data, a file
// that ends early, a header that claims more than the limits allow, or a progressive file with
// an absurd number of scans raise ArgumentException with a text that says which; libjpeg's
// warnings count as damage, so a truncated file is never returned half grey.
#pragma once

#include "platform/render/ImageLimits.h"
#include "platform/render/RgbaImage.h"

#include <cstdint>
#include <span>

namespace Engine::Jpeg {

// True when the bytes start with the JPEG start-of-image marker.
bool HasSignature(std::span<const uint8_t> bytes);
// Decodes a JPEG file's bytes, top row first.
RgbaImage Decode(std::span<const uint8_t> bytes, const ImageLimits& limits = ImageLimits::Default());

} // namespace Engine::Jpeg
