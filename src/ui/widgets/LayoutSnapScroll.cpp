// The scroll adapters' shared steps: set-up, building the snap positions from the layout group,
// the start item, the release and the glide.
#include "ui/widgets/LayoutSnapScroll.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/layout/GridLayoutGroup.h"
#include "platform/ui/layout/StackLayoutGroup.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::UI::GridLayoutGroup;
using Engine::UI::HorizontalLayoutGroup;
using Engine::UI::UIRectangle;
using Engine::UI::VerticalLayoutGroup;

// The snap positions, the glide and the centred index are not copied; they start at their defaults
// and are built when the copy is enabled.
LayoutSnapScroll::LayoutSnapScroll(const LayoutSnapScroll& other)
    : Component(other), Dir(other.Dir), OnCenterChanged(other.OnCenterChanged),
      MoveToCenterSpeed(other.MoveToCenterSpeed), _startPositionIndex(other._startPositionIndex)
{
}

void LayoutSnapScroll::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(_scrollView);
    visitor(_content);
    visitor(_layoutGroup);
}

void LayoutSnapScroll::OnCreate()
{
    _scrollView = Owner()->FindComponent<Engine::UI::ScrollView>();
    if (!_scrollView) {
        Engine::Debug::LogError("ScrollRect is null");
        return;
    }
    _content = _scrollView->Content();
    // the adapter decides where the content rests
    _scrollView->SetMovement(Engine::UI::MovementType::Unrestricted);
    _layoutGroup = _content ? _content->Owner()->FindComponent<Engine::UI::LayoutGroup>() : nullptr;
    if (!_layoutGroup) Engine::Debug::LogError("LayoutGroup component is null");
    // Stored now so that the first OnUpdate does not take the existing children for a change from
    // 0 and build the positions a second time.
    _childCount = ContentChildCount();
}

void LayoutSnapScroll::OnEnable() { Reset(); }

void LayoutSnapScroll::OnDestroy() { OnCenterChanged = nullptr; }

void LayoutSnapScroll::OnUpdate()
{
    if (!_content) return;
    const int count = ContentChildCount();
    // Only the number of children is compared, so resizing or reordering items keeps the current
    // positions until the next build.
    if (count != _childCount) {
        Reset();
        _childCount = count;
    }
    if (!_isCentering) return;
    const float at = ContentAlongAxis();
    // Covers a share of what remains, so the glide slows as it nears: from 0 to 100 at speed 10
    // and 0.02 s frames it reaches 20, then 36. The clamp makes a frame of 0.1 s or longer land on
    // the target instead of passing it.
    SetContentAlongAxis(at + (_targetPos - at) * std::clamp(MoveToCenterSpeed * Engine::Time::FrameTime(), 0.0f, 1.0f));
    // Ever smaller shares might never reach the target exactly, so coming within 0.01 counts as
    // arrival.
    if (std::fabs(ContentAlongAxis() - _targetPos) < 0.01f) _isCentering = false;
}

void LayoutSnapScroll::Reset()
{
    // Cleared before the checks, so a build that fails leaves no positions from an earlier layout.
    _childrenPos.clear();
    if (!_scrollView || !_content) return;
    const Engine::Rect viewport = ViewportRect();
    const int count = ContentChildCount();
    const SnapReference reference = ReferenceAlong(Dir, viewport);
    Engine::UI::LayoutGroup* group = _layoutGroup.Get();
    // A null group fails this cast and those below, so a missing layout group ends in an error
    // branch with no positions.
    auto* grid = dynamic_cast<GridLayoutGroup*>(group);
    if (Dir == ScrollDir::Vertical) {
        if (auto* column = dynamic_cast<VerticalLayoutGroup*>(group)) {
            std::vector<float> heights;
            // Sizes are gathered in child order, because a position's index is later used as the
            // child's index.
            for (int i = 0; i < count; ++i) heights.push_back(GetChildItemHeight(i));
            _childrenPos = StackSnapPositions(heights, column->Spacing(), reference, true);
        } else if (grid) {
            _childrenPos = GridSnapPositions(count, grid->CellSize().y, grid->Spacing().y, reference, true);
        } else {
            Engine::Debug::LogError("Vertical ScrollView is using HorizontalLayoutGroup");
        }
    } else {
        if (auto* row = dynamic_cast<HorizontalLayoutGroup*>(group)) {
            std::vector<float> widths;
            for (int i = 0; i < count; ++i) widths.push_back(GetChildItemWidth(i));
            _childrenPos = StackSnapPositions(widths, row->Spacing(), reference, false);
        } else if (grid) {
            _childrenPos = GridSnapPositions(count, grid->CellSize().x, grid->Spacing().x, reference, false);
            HorizontalGridBuilt(viewport, *grid, count);
        } else {
            Engine::Debug::LogError("Horizontal ScrollView is using VerticalLayoutGroup");
        }
        // Called for its side effects: it stores the picked index and tells OnCenterChanged, and
        // the returned position is dropped. When the start item exists, SetStartPosition below
        // then overwrites the index and tells the callback again.
        FindClosestChildPos(ContentAlongAxis(), _curCenterChildIndex);
    }
    SetStartPosition(_startPositionIndex);
}

void LayoutSnapScroll::SetStartPosition(int index)
{
    if (!_content) return;
    // With five positions, -1 becomes 4. With none it stays -1 and the next check returns.
    if (index < 0) index = static_cast<int>(_childrenPos.size()) - 1;
    // Both limits are needed, since children can be added or removed between builds while the
    // positions still match the old number.
    if (index < 0 || index >= ContentChildCount() || index >= static_cast<int>(_childrenPos.size())) return;
    _curCenterChildIndex = index;
    // The target moves along with the content, so a glide still under way settles here instead of
    // pulling back to its old target.
    _targetPos = _childrenPos[index];
    SetContentAlongAxis(_targetPos);
    if (OnCenterChanged) OnCenterChanged(CurCenterChildItem());
}

void LayoutSnapScroll::SetOnCenterChangedFunction(RecycleBackFunction callback)
{
    if (OnCenterChanged == callback) return;
    OnCenterChanged = std::move(callback);
}

SceneObject* LayoutSnapScroll::CurCenterChildItem() const
{
    // The index can outlive its child when items are removed. Without content the count is 0, so
    // this also returns before _content is used.
    if (_curCenterChildIndex < 0 || _curCenterChildIndex >= ContentChildCount()) return nullptr;
    return _content->Owner()->Child(_curCenterChildIndex);
}

void LayoutSnapScroll::OnBeginDrag(Engine::UI::PointerEvent&)
{
    _isCentering = false;
    // Until the release picks again, CurCenterChildItem gives null.
    _curCenterChildIndex = -1;
}

void LayoutSnapScroll::OnDrag(Engine::UI::PointerEvent&) { _isCentering = false; }

void LayoutSnapScroll::OnEndDrag(Engine::UI::PointerEvent&)
{
    if (!_content) return;
    // The member is passed by reference, so the new index is in place when the callback is told.
    _targetPos = FindClosestChildPos(ContentAlongAxis(), _curCenterChildIndex);
    _isCentering = true;
    // the view's own inertia would carry the content on and pull against the glide
    if (_scrollView) _scrollView->StopMovement();
}

float LayoutSnapScroll::FindClosestChildPos(float currentPos, int& curCenterChildIndex)
{
    // The choice must come before the callback, which reads the item through _curCenterChildIndex
    // rather than through the parameter.
    const float position = ChoosePosition(currentPos, curCenterChildIndex);
    if (OnCenterChanged) OnCenterChanged(CurCenterChildItem());
    return position;
}

// A linear scan for the smallest distance. With positions 0, -100 and -200 and the content at
// -150, the distances are 150, 50 and 50, so index 1 wins. Without positions the index is -1 and
// the result 0.
float LayoutSnapScroll::ChoosePosition(float currentPos, int& index) const
{
    index = -1;
    float best = 0.0f;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(_childrenPos.size()); ++i) {
        const float distance = std::fabs(_childrenPos[i] - currentPos);
        // strictly nearer only, so that the first of a tie stays
        if (index < 0 || distance < bestDistance) {
            index = i;
            best = _childrenPos[i];
            bestDistance = distance;
        }
        // Tested after the comparison, so the position that stops the scan can still be picked
        // itself.
        if (StopsScanAfter(_childrenPos[i])) break;
    }
    return best;
}

float LayoutSnapScroll::GetChildItemWidth(int index) const
{
    if (index < 0 || index >= ContentChildCount()) return 0.0f;
    const UIRectangle* item = UIRectangle::Of(_content->Owner()->Child(index));
    // A child without a rectangle counts as size 0 but keeps its place in the list, so later
    // indices still match.
    return item ? item->Size().x : 0.0f;
}

float LayoutSnapScroll::GetChildItemHeight(int index) const
{
    if (index < 0 || index >= ContentChildCount()) return 0.0f;
    const UIRectangle* item = UIRectangle::Of(_content->Owner()->Child(index));
    return item ? item->Size().y : 0.0f;
}

Engine::Rect LayoutSnapScroll::ViewportRect() const
{
    return _scrollView ? _scrollView->Rectangle()->GetRect() : Engine::Rect();
}

Engine::Rect LayoutSnapScroll::ContentRect() const { return _content ? _content->GetRect() : Engine::Rect(); }

// The count of 0 without content is what the index checks elsewhere rely on.
int LayoutSnapScroll::ContentChildCount() const { return _content ? _content->Owner()->ChildCount() : 0; }

// Needs content: the callers return early when there is none.
float LayoutSnapScroll::ContentAlongAxis() const
{
    const Engine::Vector2 at = _content->AnchoredPosition();
    return Dir == ScrollDir::Horizontal ? at.x : at.y;
}

void LayoutSnapScroll::SetContentAlongAxis(float value)
{
    // Read, changed and written back whole, so the position across the scroll axis is kept.
    Engine::Vector2 at = _content->AnchoredPosition();
    (Dir == ScrollDir::Horizontal ? at.x : at.y) = value;
    _content->SetAnchoredPosition(at);
}

} // namespace ZK_UIFramework::UI
