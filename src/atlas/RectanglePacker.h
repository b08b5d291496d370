// The places of one atlas texture: the texture divided once into a grid of equal cells, every
// image taking one whole cell whatever its size. The packer keeps the free cells and the used
// ones (each labelled with its image's name); it never splits or merges space. The next cell
// handed out is the last free one: after a reset the cell farthest from the origin, and after a
// removal the cell just freed. Main thread only.
#pragma once

#include "atlas/IntegerRectangle.h"

#include <memory>
#include <string>
#include <vector>

namespace DynamicAtlas {

class RectanglePacker {
public:
    // A packer over a texture of width x height texels with cells of cellWidth x cellHeight and
    // padding texels between neighbouring cells. Throws Engine::ArgumentOutOfRangeException when
    // a cell plus its padding has no size on an axis.
    RectanglePacker(int width, int height, int cellWidth, int cellHeight, int padding);

    // The cell of the image named so: the one it has already, or a free one now labelled with the
    // name; false (and rect empty) when the image has none and no cell is free.
    bool TryAddRectangle(const std::string& name, std::shared_ptr<IntegerRectangle>& rect);
    // Frees the first cell labelled with the name (its texels are left as they are); false when
    // there is none.
    bool RemoveRectangle(const std::string& name);
    // The number of used cells.
    int GetRectangleCount() const { return static_cast<int>(_usedRectangles.size()); }
    // The number of free cells.
    int GetFreeCount() const { return static_cast<int>(_freeRectangles.size()); }
    // True when a used cell carries the name.
    bool HasRectangle(const std::string& name) const;

private:
    // Builds the grid: every cell free, row by row from row 0 and column by column from column 0.
    void Reset();
    // Takes the last free cell; false when none is left.
    bool TryGetFreeRectangle(std::shared_ptr<IntegerRectangle>& rect);
    std::shared_ptr<IntegerRectangle> FindUsed(const std::string& name) const;

    int _width;
    int _height;
    int _cellWidth;
    int _cellHeight;
    int _padding = 1;
    std::vector<std::shared_ptr<IntegerRectangle>> _freeRectangles;
    std::vector<std::shared_ptr<IntegerRectangle>> _usedRectangles;
};

} // namespace DynamicAtlas
