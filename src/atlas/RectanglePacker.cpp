// The fixed-cell packer's grid and its two lists.
#include "atlas/RectanglePacker.h"

#include "platform/core/base/Exceptions.h"

#include <algorithm>
#include <cstdint>

namespace DynamicAtlas {

// Serves equal cells of one texture by moving shared cell objects between a free list and a used
// list. The constructor checks the steps and builds the grid. Adding looks the name up among the
// used cells first and takes a free one only when that fails; removing puts the same object back
// at the end of the free list. No cell is created outside Reset, so the two lists together hold
// the whole grid.
RectanglePacker::RectanglePacker(int width, int height, int cellWidth, int cellHeight, int padding)
    : _width(width), _height(height), _cellWidth(cellWidth), _cellHeight(cellHeight), _padding(padding)
{
    // a step of zero would divide by zero, a negative one would count cells backwards
    if (static_cast<std::int64_t>(cellWidth) + padding <= 0 || static_cast<std::int64_t>(cellHeight) + padding <= 0)
        throw Engine::ArgumentOutOfRangeException(
            "RectanglePacker: cell width and cell height plus padding must be positive");
    Reset();
}

void RectanglePacker::Reset()
{
    // Padding counts behind the last cell too: a width of 100 with cells of 30 and padding 2 gives
    // a step of 32 and 3 columns, at x 0, 32 and 64.
    int stepX = _cellWidth + _padding;
    int stepY = _cellHeight + _padding;
    // the strips left over at the right and the top stay unused
    int columns = std::max(0, _width / stepX);
    int rows = std::max(0, _height / stepY);
    _freeRectangles.clear();
    _freeRectangles.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            _freeRectangles.push_back(
                std::make_shared<IntegerRectangle>(column * stepX, row * stepY, _cellWidth, _cellHeight));
    _usedRectangles.clear();
}

std::shared_ptr<IntegerRectangle> RectanglePacker::FindUsed(const std::string& name) const
{
    for (const auto& cell : _usedRectangles)
        if (cell->name && *cell->name == name) return cell;
    return nullptr;
}

bool RectanglePacker::TryAddRectangle(const std::string& name, std::shared_ptr<IntegerRectangle>& rect)
{
    // A name already placed gets its old cell back, so adding it twice uses no second cell.
    if (auto existing = FindUsed(name)) {
        rect = existing;
        return true;
    }
    if (!TryGetFreeRectangle(rect)) return false;
    rect->name = name;
    _usedRectangles.push_back(rect);
    return true;
}

bool RectanglePacker::TryGetFreeRectangle(std::shared_ptr<IntegerRectangle>& rect)
{
    if (_freeRectangles.empty()) {
        rect = nullptr;
        return false;
    }
    rect = _freeRectangles.back();
    _freeRectangles.pop_back();
    return true;
}

bool RectanglePacker::RemoveRectangle(const std::string& name)
{
    auto at = std::find_if(
        _usedRectangles.begin(), _usedRectangles.end(),
        [&](const std::shared_ptr<IntegerRectangle>& cell) { return cell->name && *cell->name == name; });
    if (at == _usedRectangles.end()) return false;
    // This copy keeps the cell reachable without the iterator, whose element the erase below
    // destroys.
    std::shared_ptr<IntegerRectangle> cell = *at;
    cell->name = std::string();
    _freeRectangles.push_back(cell);
    _usedRectangles.erase(at);
    return true;
}

bool RectanglePacker::HasRectangle(const std::string& name) const { return FindUsed(name) != nullptr; }

} // namespace DynamicAtlas
