// The scroll adapters' snap positions.
#include "ui/widgets/SnapPositions.h"

#include <algorithm>

namespace ZK_UIFramework::UI {

namespace {

// Places the first item's point at the reference. Both list builders start from this value and add
// a step for each later item of a column or subtract it for a row, so the signs here and there
// must agree.
float FirstPosition(float firstSize, SnapReference reference, bool vertical)
{
    const float itemPoint = firstSize * reference.itemShare;
    return vertical ? itemPoint - reference.viewPoint : reference.viewPoint - itemPoint;
}

} // namespace

std::vector<float> StackSnapPositions(const std::vector<float>& sizes, float spacing, SnapReference reference,
                                      bool vertical)
{
    std::vector<float> positions{FirstPosition(sizes.empty() ? 0.0f : sizes.front(), reference, vertical)};
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        const float step = spacing + (sizes[i] * reference.itemShare + sizes[i - 1] * reference.itemShare);
        positions.push_back(vertical ? positions.back() + step : positions.back() - step);
    }
    return positions;
}

std::vector<float> GridSnapPositions(int count, float cellSize, float spacing, SnapReference reference, bool vertical)
{
    std::vector<float> positions{FirstPosition(cellSize, reference, vertical)};
    const float step = cellSize + spacing;
    // In a column, three cells of 100 with spacing 10, viewPoint 0 and itemShare 0.5 give 50, 160
    // and 270. A count of 1 or less leaves just the first position.
    for (int i = 1; i < count; ++i) positions.push_back(vertical ? positions.back() + step : positions.back() - step);
    return positions;
}

float GridEndPosition(int count, float cellSize, float spacing, float paddingLeftAndRight, float viewportWidth)
{
    const float span = cellSize * count + spacing * (count - 1) + paddingLeftAndRight;
    // Four cells of 100 with spacing 10 and padding 20 span 450: a viewport of 300 gives -150,
    // while one of 500 would give 50 and is held at 0.
    return std::min(0.0f, viewportWidth - span);
}

} // namespace ZK_UIFramework::UI
