// One cell of an atlas texture, in texels from the texture's origin corner, with the name of the
// image in it.
#pragma once

#include <optional>
#include <string>

namespace DynamicAtlas {

class IntegerRectangle {
public:
    IntegerRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}

    int x;
    int y;
    int width;
    int height;
    // No name for a cell never used; "" for one that was used and freed.
    std::optional<std::string> name;
};

} // namespace DynamicAtlas
