// The row operations of the recycling list: a row of cells added or removed at either end of the
// content, and the recycling passes that call them while the view reaches past the content or
// the content reaches past the view by more than the threshold.
//
// A row added or removed at the leading edge moves the content by the row's size, and the drag
// start and the previous position with it, so that the cells shown stay where they are on screen.
#include "platform/ui/events/EventSystem.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>

namespace ZK_UIFramework::UI {

using Engine::Box;
using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

// Whether the event system has the bar selected (a drag on the bar is under way).
bool IsSelected(const Engine::UI::ScrollbarCore* bar)
{
    if (!bar) return false;
    Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
    return events && events->SelectedObject() == bar->Owner();
}

} // namespace

void CLoopScrollRect::ShiftContent(Vector2 shift)
{
    UIRectangle* contentRect = Content();
    contentRect->SetAnchoredPosition(contentRect->AnchoredPosition() + shift);
    m_PrevPosition += shift;
    m_ContentStartPosition += shift;
    if (isPageScrolling) pageStopPosition += shift;
}

float CLoopScrollRect::NewItemAtStart()
{
    const int perRow = contentConstraintCount();
    if (totalCount >= 0 && itemTypeStart - perRow < 0) return 0.0f;
    float size = 0.0f;
    for (int i = 0; i < perRow; ++i) {
        --itemTypeStart;
        UIRectangle* cell = InstantiateNextItem(itemTypeStart);
        if (!cell) {
            ++itemTypeStart;
            break;
        }
        cell->Owner()->SetAsFirstSibling();
        size = std::max(size, GetSize(cell));
    }
    threshold = std::max(threshold, size * 1.5f);
    if (!reverseDirection && size > 0.0f) ShiftContent(GetVector(size));
    return size;
}

float CLoopScrollRect::NewItemAtEnd()
{
    if (totalCount >= 0 && itemTypeEnd >= totalCount) return 0.0f;
    const int perRow = contentConstraintCount();
    const int count = perRow - Content()->Owner()->ChildCount() % perRow;
    float size = 0.0f;
    for (int i = 0; i < count; ++i) {
        UIRectangle* cell = InstantiateNextItem(itemTypeEnd);
        if (!cell) break;
        size = std::max(size, GetSize(cell));
        ++itemTypeEnd;
        if (totalCount >= 0 && itemTypeEnd >= totalCount) break;
    }
    threshold = std::max(threshold, size * 1.5f);
    if (reverseDirection && size > 0.0f) ShiftContent(GetVector(-size));
    return size;
}

float CLoopScrollRect::DeleteItemAtStart()
{
    // while moving, the start stays once the end of the data shows, or the list would jitter there
    const bool atDataEnd = totalCount >= 0 && itemTypeEnd >= totalCount - 1;
    if ((m_Dragging || m_Velocity != Vector2::zero()) && atDataEnd) return 0.0f;
    Engine::SceneObject* contentObject = Content()->Owner();
    if (contentObject->ChildCount() == 0) return 0.0f;
    if (IsSelected(VerticalBar()) && atDataEnd) return 0.0f;
    const int perRow = contentConstraintCount();
    float size = 0.0f;
    for (int i = 0; i < perRow; ++i) {
        UIRectangle* first = UIRectangle::Of(contentObject->Child(0));
        size = std::max(size, GetSize(first));
        RecycleItem(first);
        ++itemTypeStart;
        if (contentObject->ChildCount() == 0) break;
    }
    if (!reverseDirection) ShiftContent(GetVector(-size));
    return size;
}

float CLoopScrollRect::DeleteItemAtEnd()
{
    const int perRow = contentConstraintCount();
    const bool atDataStart = totalCount >= 0 && itemTypeStart < perRow;
    if ((m_Dragging || m_Velocity != Vector2::zero()) && atDataStart) return 0.0f;
    Engine::SceneObject* contentObject = Content()->Owner();
    if (contentObject->ChildCount() == 0) return 0.0f;
    if (IsSelected(VerticalBar()) && atDataStart) return 0.0f;
    float size = 0.0f;
    for (int i = 0; i < perRow; ++i) {
        UIRectangle* last = UIRectangle::Of(contentObject->Child(contentObject->ChildCount() - 1));
        size = std::max(size, GetSize(last));
        RecycleItem(last);
        --itemTypeEnd;
        if (itemTypeEnd % perRow == 0 || contentObject->ChildCount() == 0) break;
    }
    if (reverseDirection) ShiftContent(GetVector(size));
    return size;
}

// Both sides in each pass, alternately; the edges are the ones the pass began with, and the
// running totals stand in for what the pass changed. Edges are measured along the way the index
// grows, so the start edge is the smaller one.
bool CLoopScrollRect::UpdateItemsAlong(float viewStart, float viewEnd, float contentStart, float contentEnd)
{
    float addedEnd = 0.0f, removedEnd = 0.0f, addedStart = 0.0f, removedStart = 0.0f;
    bool changed = false;
    for (;;) {
        bool endProgress = false, startProgress = false;
        if (viewEnd > contentEnd + addedEnd) {
            const float size = NewItemAtEnd();
            addedEnd += size;
            endProgress = size > 0.0f;
        } else if (viewEnd < contentEnd - threshold - removedEnd) {
            const float size = DeleteItemAtEnd();
            removedEnd += size;
            endProgress = size > 0.0f;
        }
        if (viewStart < contentStart - addedStart) {
            const float size = NewItemAtStart();
            addedStart += size;
            startProgress = size > 0.0f;
        } else if (viewStart > contentStart + threshold + removedStart) {
            const float size = DeleteItemAtStart();
            removedStart += size;
            startProgress = size > 0.0f;
        }
        changed = changed || endProgress || startProgress;
        if (!endProgress && !startProgress) break;
    }
    return changed;
}

bool CLoopScrollRect::UpdateItemsVertical(const Box& view, const Box& content)
{
    // the index grows downwards: distances along the list are -y
    return UpdateItemsAlong(-view.Max().y, -view.Min().y, -content.Max().y, -content.Min().y);
}

bool CLoopScrollRect::UpdateItemsHorizontal(const Box& view, const Box& content)
{
    return UpdateItemsAlong(view.Min().x, view.Max().x, content.Min().x, content.Max().x);
}

} // namespace ZK_UIFramework::UI
