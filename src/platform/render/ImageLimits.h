// The caps on what an image file may decode to, checked from the file's header before any pixel
// memory is taken: an image from outside that claims 100 000 x 100 000 pixels is refused instead
// of allocated. The process-wide default is a setting that hosts and tests may change (main
// thread).
#pragma once

#include <cstddef>

namespace Engine {

struct ImageLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    std::size_t maxBytes = std::size_t{128} << 20; // decoded RGBA bytes: a 4096 x 8192 picture

    // The limits decoding uses unless given others.
    static ImageLimits& Default();
    // True when a picture of that size, 4 bytes a pixel, stays within the limits.
    bool Allows(long long width, long long height) const
    {
        return width >= 1 && height >= 1 && width <= maxWidth && height <= maxHeight &&
               static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 <= maxBytes;
    }
};

} // namespace Engine
