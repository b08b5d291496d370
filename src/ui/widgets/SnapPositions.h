// The snap positions of the layout-driven scroll adapters, apart from any scene: for each item
// of a row or column laid out by a layout group, the content position that brings a chosen point
// of the item to a chosen point of the viewport. A horizontal row moves left (positions fall) to
// show later items; a vertical column moves up (positions grow). Pure functions; any thread.
#pragma once

#include <vector>

namespace ZK_UIFramework::UI {

// The two points that meet at a snap.
struct SnapReference {
    // Horizontal: the point of the viewport, in units from its left edge. Vertical: the content
    // position that puts an item's point at the content's top.
    float viewPoint = 0.0f;
    // The point inside an item, as a share of its size along the axis.
    float itemShare = 0.5f;
};

// The positions of a stacked row or column whose items have these sizes along the axis, with the
// spacing between neighbours. There is always a first position, also for no items (as for an
// item of size 0).
std::vector<float> StackSnapPositions(const std::vector<float>& sizes, float spacing, SnapReference reference,
                                      bool vertical);

// The positions of a grid taken as one row or column of equal cells, count of them (at least
// one position).
std::vector<float> GridSnapPositions(int count, float cellSize, float spacing, SnapReference reference, bool vertical);

// Where a horizontal grid of count cells ends up when its far end meets the viewport's right
// edge, padding included; 0 when the grid fits the viewport.
float GridEndPosition(int count, float cellSize, float spacing, float paddingLeftAndRight, float viewportWidth);

} // namespace ZK_UIFramework::UI
