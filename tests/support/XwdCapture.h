// What an X display shows, read with xwd (x11-apps): for window tests under a virtual display
// (xvfb-run), which compare the shown window with the offscreen picture of the same frame.
// Reads 24-bit TrueColor screens as Xvfb makes them (3 or 4 bytes a pixel, least significant
// byte first).
#pragma once

#include "platform/render/RgbaImage.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace TestSupport {

inline uint32_t XwdBigEndian32(const std::string& bytes, std::size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The rectangle of the screen (from its top-left corner, top row first) into `out`; false with
// the reason in `error` when xwd fails or the rectangle is not on the screen.
inline bool CaptureScreen(int left, int top, int width, int height, Engine::RgbaImage& out, std::string& error)
{
    FILE* pipe = popen("xwd -root -silent", "r");
    if (!pipe) {
        error = "xwd would not start";
        return false;
    }
    std::string bytes;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) bytes.append(chunk, n);
    pclose(pipe);
    if (bytes.size() < 100) {
        error = "xwd gave " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const uint32_t headerSize = XwdBigEndian32(bytes, 0), screenWidth = XwdBigEndian32(bytes, 16),
                   screenHeight = XwdBigEndian32(bytes, 20), byteOrder = XwdBigEndian32(bytes, 28),
                   bitsPerPixel = XwdBigEndian32(bytes, 44), bytesPerLine = XwdBigEndian32(bytes, 48),
                   colours = XwdBigEndian32(bytes, 76);
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || byteOrder != 0) {
        error = "xwd gave " + std::to_string(bitsPerPixel) + " bits a pixel in byte order " + std::to_string(byteOrder);
        return false;
    }
    const std::size_t pixelsAt = headerSize + std::size_t(colours) * 12;
    if (left < 0 || top < 0 || left + width > int(screenWidth) || top + height > int(screenHeight) ||
        bytes.size() < pixelsAt + std::size_t(bytesPerLine) * screenHeight) {
        error = "the window is not inside the captured screen";
        return false;
    }
    out = Engine::RgbaImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = pixelsAt + std::size_t(top + y) * bytesPerLine +
                                   std::size_t(left + x) * bytesPerPixel;
            out.Set(x, y, {uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at]), 255});
        }
    return true;
}

} // namespace TestSupport
