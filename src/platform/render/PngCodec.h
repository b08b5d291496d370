// PNG files through libpng: decoding any PNG (palette, grey, 16-bit, interlaced, transparency)
// into 8-bit RGBA, and encoding RGBA pictures for frame captures. A damaged or truncated file,
// or one whose header claims more than the limits allow, raises ArgumentException with a text
// that says which; nothing is allocated for the pixels before the header has been checked.
#pragma once

#include "platform/render/ImageLimits.h"
#include "platform/render/RgbaImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Png {

// True when the bytes start with the PNG signature.
bool HasSignature(std::span<const uint8_t> bytes);
// Decodes a PNG file's bytes, top row first.
RgbaImage Decode(std::span<const uint8_t> bytes, const ImageLimits& limits = ImageLimits::Default());
// Encodes a picture as a PNG file's bytes (RGBA, 8 bits a channel). Raises ArgumentException
// for a picture whose pixel count does not match its size.
std::vector<uint8_t> Encode(const RgbaImage& image);
// Writes a picture to a PNG file (through a temporary file and a rename, so a reader never sees
// half a file). Raises IOException when the file cannot be written.
void WriteFile(const RgbaImage& image, const std::string& path);
// Reads and decodes a PNG file. Raises IOException when it cannot be read.
RgbaImage ReadFile(const std::string& path, const ImageLimits& limits = ImageLimits::Default());

} // namespace Engine::Png
