// Navigation of the recycling list: scrolling smoothly to a data index at a given speed, and
// jumping so that an index is shown, either by refilling (FocusTo) or by rebinding the present
// cells on the index's row (FocusToIndex, kept for the next enable while the list is inactive).
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "ui/scroll/CLoopScrollRect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace ZK_UIFramework::UI {

using Engine::Box;
using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

std::string NumberText(float value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

} // namespace

Box CLoopScrollRect::GetBounds4Item(int index)
{
    UIRectangle* contentRect = Content();
    UIRectangle* view = ViewRect();
    if (!contentRect || !view) return {};
    const int at = index - itemTypeStart;
    if (at < 0 || at >= contentRect->Owner()->ChildCount()) return {};
    std::array<Engine::Vector3, 4> corners = UIRectangle::Of(contentRect->Owner()->Child(at))->WorldCorners();
    for (Engine::Vector3& corner : corners) corner = view->WorldToLocalPoint(corner);
    return Box::Around(corners);
}

// --- scroll to a cell

void CLoopScrollRect::SrollToCell(int index, float speed)
{
    if (index < 0 || index >= totalCount) {
        Engine::Debug::LogWarning("invalid index " + std::to_string(index));
        return;
    }
    if (speed <= 0.0f) {
        Engine::Debug::LogWarning("invalid speed " + NumberText(speed));
        return;
    }
    StopAllRoutines();
    _isScrollingToCell = false;
    StartRoutine("ScrollToCell", ScrollToCellRoutine(index, speed));
}

Engine::Routine CLoopScrollRect::ScrollToCellRoutine(int index, float speed)
{
    const bool vertical = directionSign == -1;
    const bool horizontalList = directionSign == 1;
    // the cell's leading edge onto the view's leading edge (the far edges in reverse direction)
    CellScroll how;
    how.presentOffset = [this, vertical, horizontalList](const Box& view, const Box& item) {
        if (vertical) return reverseDirection ? view.Min().y - item.Min().y : view.Max().y - item.Max().y;
        if (horizontalList) return reverseDirection ? item.Max().x - view.Max().x : item.Min().x - view.Min().x;
        return 0.0f;
    };
    return ScrollRoutine(index, speed, std::move(how));
}

Engine::Routine CLoopScrollRect::ScrollRoutine(int index, float speed, CellScroll how)
{
    _isScrollingToCell = true;
    const bool vertical = directionSign == -1;
    const bool horizontalList = directionSign == 1;
    bool isScrolling = true;
    while (isScrolling) {
        co_await Engine::Wait::NextFrame();
        if (m_Dragging) {
            if (how.dragEnds) break;
            // a drag only pauses the scroll; it goes on from wherever the drag leaves the content
            continue;
        }
        const float maxMove = Engine::Time::FrameTime() * speed;
        float move = 0.0f;
        if (index < itemTypeStart) {
            move = -maxMove;
        } else if (index >= itemTypeEnd) {
            move = maxMove;
        } else {
            m_ViewBounds = ViewRectBox();
            const Box& view = m_ViewBounds;
            const float offset = how.presentOffset(view, GetBounds4Item(index));
            if (totalCount >= 0) {
                // the end of the data already shows: the cell cannot come any further
                if (offset > 0.0f && itemTypeEnd == totalCount && !reverseDirection) {
                    const Box last = GetBounds4Item(totalCount - 1);
                    if ((vertical && last.Min().y > view.Min().y) || (horizontalList && last.Max().x < view.Max().x))
                        break;
                }
                if (offset < 0.0f && itemTypeStart == 0 && reverseDirection) {
                    const Box first = GetBounds4Item(0);
                    if ((vertical && first.Max().y < view.Max().y) || (horizontalList && first.Min().x > view.Min().x))
                        break;
                }
            }
            if (std::fabs(offset) < maxMove) {
                move = offset;
                isScrolling = false;
            } else {
                move = offset > 0.0f ? maxMove : -maxMove;
            }
        }
        if (move != 0.0f) {
            // Written directly (no dead zone, the drag start and the previous position move with
            // it), then the rows are recycled for the new position: waiting for the elastic
            // return to expose them would pull the content back against the scroll every few
            // frames, a visible stutter at a lower speed than asked for.
            ShiftContent(GetVector(move));
            UpdateBounds(true);
        }
    }
    StopMovement();
    UpdatePrevData();
    _isScrollingToCell = false;
    if (how.atEnd) how.atEnd();
}

// --- focus

void CLoopScrollRect::FocusTo(int index)
{
    if (index < 0 || index >= totalCount) return;
    UpdateBounds(false);
    UIRectangle* contentRect = Content();
    if (!contentRect) return;
    UIRectangle* measured = contentRect->Owner()->ChildCount() > 0 ? UIRectangle::Of(contentRect->Owner()->Child(0))
                            : itemTemplate                         ? UIRectangle::Of(itemTemplate.Get())
                                                                   : nullptr;
    if (!measured) return;
    // measured along the list's axis, so that a horizontal list focuses the same way
    const float size = std::max(GetSize(measured), 0.001f);
    const float length = m_ContentBounds.size[directionSign == 1 ? 0 : 1];
    const int n = CeilToInt(length / size);
    if (totalCount >= n) {
        int lastStart = totalCount - n;
        const float overflow = size * static_cast<float>(n) - length;
        if (n == totalCount && overflow == 0.0f) return;
        lastStart = std::max(lastStart, 0);
        if (lastStart >= index) {
            RefillCells(index, 0);
        } else {
            RefillCells(lastStart, 0);
            if (overflow > 0.0f)
                contentRect->SetAnchoredPosition(contentRect->AnchoredPosition() + GetVector(overflow));
        }
        return;
    }
    RefillCells(0, 0);
}

void CLoopScrollRect::FocusToIndex(int index)
{
    m_FocusTo = index;
    if (!Owner()->IsActiveInHierarchy()) return;
    UIRectangle* contentRect = Content();
    if (contentRect && contentRect->Owner()->ChildCount() == 0) RefillCells(0, 0);
    if (totalCount == 0) {
        ClearCells();
        return;
    }
    if (index < 0 || index >= totalCount) return;
    StopMovement();
    StopAllRoutines();
    _isScrollingToCell = false;
    StartRoutine("FocusToIndexImplement", FocusToIndexImplement(index));
    m_FocusTo = -1;
}

Engine::Routine CLoopScrollRect::FocusToIndexImplement(int index)
{
    UIRectangle* contentRect = Content();
    if (!contentRect) co_return;
    UpdateBounds(false);
    const int axis = Horizontal() ? 0 : 1;
    const Vector2 tSizeView{m_ViewBounds.size.x, m_ViewBounds.size.y};
    float excess = m_ContentBounds.size[axis] - tSizeView[axis];
    const Vector2 tVec = axis == 0 ? Vector2{1, 0} : Vector2{0, 1};
    Vector2 tPos = Vector2::zero();

    Engine::SceneObject* contentObject = contentRect->Owner();
    UIRectangle* measured = contentObject->ChildCount() > 0 ? UIRectangle::Of(contentObject->Child(0))
                            : itemTemplate                  ? UIRectangle::Of(itemTemplate.Get())
                                                            : nullptr;
    float tSizeItem = measured ? GetSize(measured) : 0.0f;
    if (auto* grid = contentObject->FindComponent<Engine::UI::GridLayoutGroup>()) tSizeItem = grid->CellSize()[axis];
    if (std::fabs(tSizeItem) < 1e-6f) tSizeItem = 1.0f;

    const int tCount = std::max(contentConstraintCount(), 1);
    int tOffsetCount = -1;
    const int tIndex = index / tCount;
    const int tMaxIndex = CeilToInt(static_cast<float>(totalCount) / static_cast<float>(tCount));
    const int tPageCountPrefferd = CeilToInt(tSizeView[axis] / tSizeItem);
    int tPageCountCur = CeilToInt(static_cast<float>(itemTypeEnd - itemTypeStart) / static_cast<float>(tCount));
    int tIndexEnd = -1;

    int row = std::min(tMaxIndex - tPageCountCur, tIndex);
    // the target is in the last row: show the end flush with the view
    if (tMaxIndex > 1 && tIndex + 1 >= tMaxIndex) tPos = tVec * excess;
    if (tMaxIndex < tPageCountCur) {
        if (tPageCountPrefferd < tPageCountCur) {
            // more rows present than the data has: drop the surplus, and measure once it is laid out
            tOffsetCount = tPageCountCur - tMaxIndex;
            for (int i = 0; i < tOffsetCount; ++i) DeleteItemAtStart();
            co_await Engine::Wait::NextFrame();
            contentRect = Content();
            if (!contentRect) co_return;
            m_ContentBounds = GetBounds();
            tPageCountCur -= tOffsetCount;
            excess = m_ContentBounds.size[axis] - tSizeView[axis];
            row = std::max(std::min(tMaxIndex - tPageCountCur, tIndex), 0);
        } else {
            row = std::max(row, 0);
        }
    }

    if (excess <= 0.01f) {
        // every row fits in the view
        row = tMaxIndex < tPageCountCur ? 0 : std::min(tMaxIndex - tPageCountCur, tIndex);
        tIndexEnd = std::min(tPageCountPrefferd * tCount, totalCount - row * tCount) + row * tCount;
        tPos = row < tIndex ? tVec * (tSizeItem * static_cast<float>(tPageCountPrefferd) - tSizeView[axis])
                            : Vector2::zero();
    } else if (itemTypeEnd >= totalCount || tPageCountPrefferd + 1 < tPageCountCur) {
        const int rows = static_cast<int>(std::floor(excess / tSizeItem));
        tOffsetCount = rows < tIndex - row ? -1 : tIndex - row;
        if (tOffsetCount >= 0) excess = tSizeItem * static_cast<float>(tOffsetCount);
        tPos = tVec * excess;
    }
    RefreshCells(row * tCount, tIndexEnd);
    Vector2 position = contentRect->AnchoredPosition();
    // later rows come into view from below (y up) or from the right (x left)
    position[axis] = axis == 0 ? -tPos.x : tPos.y;
    contentRect->SetAnchoredPosition(position);
}

} // namespace ZK_UIFramework::UI
