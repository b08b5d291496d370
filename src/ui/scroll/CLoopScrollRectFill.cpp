// The fill operations of the recycling list, for the game module: refill from an index or from
// the end, rebind the present cells, change the number of items, clear. None of them does
// anything while the application is not running (a scene being edited keeps its cells).
#include "platform/services/Device.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>

namespace ZK_UIFramework::UI {

using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

bool Playing() { return Engine::Device::Current().IsPlaying(); }

// The layout group places the new cells now, as after recycling, so that what runs before this
// frame's canvas stage (the per-frame step, a formation list's slots, navigation) sees the cells
// where they are drawn.
void PlaceNewCells() { Engine::UI::RebuildRegistry::ForceUpdate(); }

} // namespace

void CLoopScrollRect::RefillCells(int offset, float viewprotSize)
{
    if (!Playing() || !itemTemplate || !Content()) return;
    if (!_rootCache) Init();
    StopMovement();
    if (reverseDirection) offset = totalCount - offset;
    itemTypeStart = itemTypeEnd = offset;
    RecycleAllChildren();
    const Engine::Rect& view = ViewRect()->GetRect();
    const float sizeToFill = viewprotSize > 0.0f ? viewprotSize : (directionSign == -1 ? view.height : view.width);
    float sizeFilled = 0.0f;
    while (sizeFilled < sizeToFill) {
        const float size = reverseDirection ? NewItemAtStart() : NewItemAtEnd();
        sizeFilled += size;
        if (size <= 0.0f) break;
    }
    Vector2 position = Content()->AnchoredPosition();
    if (directionSign == -1) position.y = 0.0f;
    else position.x = 0.0f;
    Content()->SetAnchoredPosition(position);
    PlaceNewCells();
}

void CLoopScrollRect::RefillCellsFromEnd(int offset)
{
    if (!Playing() || !itemTemplate || !Content()) return;
    StopMovement();
    if (!reverseDirection) offset = totalCount - offset;
    itemTypeStart = itemTypeEnd = offset;
    RecycleAllChildren();
    const Engine::Rect& view = ViewRect()->GetRect();
    const float sizeToFill = directionSign == -1 ? view.height : view.width;
    float sizeFilled = 0.0f;
    while (sizeFilled < sizeToFill) {
        const float size = reverseDirection ? NewItemAtEnd() : NewItemAtStart();
        if (size <= 0.0f) break;
        sizeFilled += size;
    }
    float dist = std::max(0.0f, sizeFilled - sizeToFill);
    if (reverseDirection) dist = -dist;
    Vector2 position = Content()->AnchoredPosition();
    if (directionSign == -1) position.y = dist;
    else position.x = -dist;
    Content()->SetAnchoredPosition(position);
    PlaceNewCells();
}

void CLoopScrollRect::RefreshCells(int index, int endIndex)
{
    if (!Playing() || !IsActiveAndEnabled() || !Content()) return;
    if (index == -1) index = itemTypeStart;
    itemTypeStart = itemTypeEnd = index;
    Engine::SceneObject* contentObject = Content()->Owner();
    const int childrenAtStart = contentObject->ChildCount();
    // each parked cell shortens the walk by one; the child that takes its place comes next
    int steps = 0;
    for (int at = 0; steps < childrenAtStart && at < contentObject->ChildCount(); ++steps) {
        Engine::SceneObject* cell = contentObject->Child(at);
        if (itemTypeEnd < totalCount) {
            cell->SetName(NameForIndex(cell->Name(), itemTypeEnd));
            RefreshItem(UIRectangle::Of(cell), itemTypeEnd);
            ++itemTypeEnd;
            ++at;
        } else {
            RecycleItem(UIRectangle::Of(cell));
        }
    }
    while (steps < std::max(childrenAtStart, endIndex) && itemTypeEnd < endIndex) {
        const float size = reverseDirection ? NewItemAtStart() : NewItemAtEnd();
        if (size <= 0.0f) break;
        ++steps;
    }
}

void CLoopScrollRect::RefreshCellsAtStart()
{
    if (!Playing() || !Content()) return;
    itemTypeEnd = itemTypeStart;
    Engine::SceneObject* contentObject = Content()->Owner();
    for (int at = 0; at < contentObject->ChildCount();) {
        Engine::SceneObject* cell = contentObject->Child(at);
        if (itemTypeEnd < totalCount) {
            cell->SetName(NameForIndex(cell->Name(), itemTypeEnd));
            RefreshItem(UIRectangle::Of(cell), itemTypeEnd);
            ++itemTypeEnd;
            ++at;
        } else {
            const int before = contentObject->ChildCount();
            RecycleItem(UIRectangle::Of(cell));
            if (contentObject->ChildCount() == before) break;
        }
    }
}

void CLoopScrollRect::RefreshCount(int count, bool toEnd, bool conType)
{
    const int old = totalCount;
    if (count == -1) count = old;
    else totalCount = count;
    if (toEnd) {
        RefillCellsFromEnd(0);
        return;
    }
    if (conType) {
        if (itemTypeEnd >= count) itemTypeStart = std::max(0, count - 1 - (itemTypeEnd - itemTypeStart));
        RecycleAllChildren();
        FocusToIndex(itemTypeStart);
        return;
    }
    if (old < count) {
        StartRoutine("FocusToIndexImplement", FocusToIndexImplement(itemTypeStart));
        return;
    }
    if (itemTypeEnd >= count) itemTypeStart = std::max(0, count - 1 - (itemTypeEnd - itemTypeStart));
    RefreshCellsAtStart();
}

void CLoopScrollRect::ClearCells()
{
    if (!Playing()) return;
    itemTypeStart = itemTypeEnd = totalCount = 0;
    m_FocusTo = -1;
    RecycleAllChildren();
}

} // namespace ZK_UIFramework::UI
