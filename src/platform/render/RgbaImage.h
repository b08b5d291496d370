// A plain picture in memory: width x height pixels of 8-bit RGBA, top row first as image files
// store them. Decoded files, frames read back from the GPU and PNG encoding use it; turning it
// into a texture flips it, since a texture's row 0 is at the bottom.
#pragma once

#include "platform/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, R,G,B,A, top row first

    RgbaImage() = default;
    // A picture of transparent black pixels.
    RgbaImage(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)
    {
    }

    // The pixel at column x of row y counted from the top.
    Color32 At(int x, int y) const
    {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Sets the pixel at column x of row y counted from the top.
    void Set(int x, int y, Color32 c)
    {
        uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// A new uncompressed texture holding the picture (flipped, so the picture's top row is the
// texture's top row), with every texel marked for upload.
std::shared_ptr<Texture> TextureFromImage(const RgbaImage& image, const std::string& name = "", bool mipChain = false);
// The texture's texels as a picture, top row first (a compressed texture is decoded).
RgbaImage ImageFromTexture(const Texture& texture);

} // namespace Engine
