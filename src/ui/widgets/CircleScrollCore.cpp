// The circular scrollers' shared steps: packing the row, the centring positions, the scaling by
// distance, the glide and the turn.
#include "ui/widgets/CircleScrollCore.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/rect/UIRectangle.h"
#include "ui/widgets/CircleScrollGeometry.h"

#include <algorithm>
#include <cmath>

namespace ZK_UIFramework::UI {

using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::UIRectangle;

namespace {

// Gliding stops this close to the target.
constexpr float kArrived = 0.01f;

// Follows the container and its owner without a check, so callers first bound the index by
// ChildCount(), which is 0 when there is no container.
UIRectangle* ChildRect(const UIRectangle* container, int index)
{
    return UIRectangle::Of(container->Owner()->Child(index));
}

} // namespace

// Fields left out of the list keep their defaults, so a copy starts with no item list, no centring
// positions and _isInited false, and measures its own row on its first frame.
CircleScrollCore::CircleScrollCore(const CircleScrollCore& other)
    : Component(other), m_AxisType(other.m_AxisType), centerOnChild(other.centerOnChild),
      centerSpeed(other.centerSpeed), offsetY(other.offsetY), offsetScale(other.offsetScale), RotateGO(other.RotateGO),
      _startPosition(other._startPosition), _currentScreen(other._currentScreen)
{
}

void CircleScrollCore::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(RotateGO);
    visitor(_container);
    visitor(_scrollRect);
    for (auto& item : _childList) visitor(item);
}

void CircleScrollCore::OnCreate()
{
    _scrollRect = Owner()->FindComponent<Engine::UI::ScrollView>();
    if (!_scrollRect) return;
    // A content that was already set is kept; the view's own content is only the fallback.
    if (!_container) _container = _scrollRect->Content();
    // the glide decides where the row rests; the view must not pull it back
    _scrollRect->SetMovement(Engine::UI::MovementType::Unrestricted);
}

void CircleScrollCore::OnFirstFrame()
{
    if (ChildCount() == 0) return;
    // The unscaled item size has to be read before any scaling, because ChangeChildPosScale later
    // overwrites the items' widths and derives each new width from this value.
    _childSizeDelta = ChildRect(_container.Get(), 0)->Size();
    CollectMasks();
    ResetPosition();
    ChangeChildPosScale(_container->AnchoredPosition().x);
    // Set last: while it is false, ResetPosition puts the items at y 0 and FixTargetPos raises no
    // onCenter.
    _isInited = true;
}

void CircleScrollCore::OnUpdate()
{
    if (!_container) return;
    if (_centering && centerOnChild) {
        // With centerSpeed 10, a 0.02 s frame covers 0.2 of the remaining way. A 0.5 s frame would
        // give 5, which the clamp cuts to 1, so the row lands on the target instead of
        // overshooting it.
        const float step = std::clamp(centerSpeed * Engine::Time::FrameTime(), 0.0f, 1.0f);
        if (m_AxisType == AxisType::Horizontal) {
            const float x = ContainerAlong(AxisType::Horizontal);
            SetContainerAlong(AxisType::Horizontal, x + (_targetPos - x) * step);
            // The scales changed since the target was computed, and the centring positions depend
            // on them, so the target is brought up to date before the arrival test.
            FixTargetPos();
            // a target that the re-packing moved keeps the glide going
            if (std::fabs(ContainerAlong(AxisType::Horizontal) - _targetPos) < kArrived) _centering = FixTargetPos();
            if (std::fabs(ContainerAlong(AxisType::Horizontal) - _targetPos) < 5.0f) CallCenterOnce();
        } else {
            const float y = ContainerAlong(AxisType::Vertical);
            SetContainerAlong(AxisType::Vertical, y + (_targetPos - y) * step);
            // The vertical glide keeps the target it was given, and neither onCenter nor
            // CallCenterOnce is reached from this branch.
            if (std::fabs(ContainerAlong(AxisType::Vertical) - _targetPos) < kArrived) _centering = false;
        }
    }
    // Runs after the glide so that the items are scaled for the position the content has now, and
    // on frames without a glide too, so that a drag reshapes the row as it moves.
    ChangeChildPosScale(_container->AnchoredPosition().x);
    RotateWithScroll();
}

void CircleScrollCore::OnBeginDrag(Engine::UI::PointerEvent&) {}

void CircleScrollCore::OnDrag(Engine::UI::PointerEvent&) { _centering = false; }

void CircleScrollCore::OnEndDrag(Engine::UI::PointerEvent&)
{
    _centering = true;
    // the view's own inertia would carry the row on and pull against the glide
    if (_scrollRect) _scrollRect->StopMovement();
    if (ChildCount() == 0) return;
    if (m_AxisType == AxisType::Horizontal) {
        // The drag changed the scales, so the positions are computed afresh before the nearest is
        // picked. The hook comes last and can already read the new _centerIndex and _targetPos.
        ResetChildrenPos();
        _targetPos = FindClosestPos(ContainerAlong(AxisType::Horizontal));
        HorizontalDragEnded();
    } else {
        // the positions are the row's, kept from the last time they were computed
        _targetPos = FindClosestPos(ContainerAlong(AxisType::Vertical));
    }
}

void CircleScrollCore::CenterOnChild(SceneObject* child)
{
    int index = 0;
    for (int i = 0; i < static_cast<int>(_childList.size()); ++i)
        if (_childList[i] && _childList[i]->Owner() == child) index = i;
    CenterOnChild(index);
}

void CircleScrollCore::CenterOnChild(int childIndex)
{
    if (!_container) return;
    ResetChildrenPos();
    if (childIndex < 0 || childIndex >= static_cast<int>(_childrenPos.size())) return;
    // The index must change together with the target: FixTargetPos compares the target with the
    // position at _centerIndex and would otherwise steer the glide back to the former item.
    _centerIndex = childIndex;
    _centering = true;
    _targetPos = _childrenPos[childIndex];
}

float CircleScrollCore::GetContainerWidth() const { return _container ? _container->Size().x : 0.0f; }

int CircleScrollCore::ChildCount() const { return _container ? _container->Owner()->ChildCount() : 0; }

// Adds up from the first child on each call. With childSize 100 and scales 0.8 and 1, index 2
// starts at 80 + 100 = 180.
float CircleScrollCore::GetChildPosByIndex(int index, float childSize) const
{
    float position = 0.0f;
    for (int j = 0; j < index && j < ChildCount(); ++j)
        position += ChildRect(_container.Get(), j)->LocalScale().x * childSize;
    return position;
}

// With positions 100, 0 and -100 and the content at -60, the distances are 160, 60 and 40, so
// index 2 and target -100 are chosen.
float CircleScrollCore::FindClosestPos(float currentPos)
{
    const int nearest = NearestIndex(_childrenPos, currentPos);
    _centerIndex = std::max(nearest, 0);
    return nearest < 0 ? 0.0f : _childrenPos[nearest];
}

void CircleScrollCore::ResetPosition()
{
    const int count = ChildCount();
    if (count == 0) return;
    _childList.clear();
    float widthSum = 0.0f;
    for (int i = 0; i < count; ++i) {
        UIRectangle* item = ChildRect(_container.Get(), i);
        if (!item->Owner()->IsActiveSelf()) continue;
        item->SetPivot(ItemPivot());
        // The x is the middle of the item's slot: at width 100, a first item scaled to 0.8 sits at
        // 40 and a full-size second one at 80 + 50 = 130.
        const float x = GetChildPosByIndex(i, _childSizeDelta.x) + item->LocalScale().x * _childSizeDelta.x * 0.5f;
        // Once the row is set up, y carries the rise given by ChangeChildPosScale and must survive
        // the packing.
        const float y = _isInited ? item->AnchoredPosition().y : 0.0f;
        item->SetAnchoredPosition({x, y});
        widthSum += item->Size().x;
        _childList.emplace_back(item);
    }
    // With no active item the content keeps its former size.
    if (_childList.empty()) return;
    _container->SetSizeAlongAxis(0, widthSum);
    _container->SetSizeAlongAxis(1, _childList.front()->Size().y);
}

// Each position is half the content width minus the middle of the child's slot. Three full-size
// items 100 wide make a content of 300 and give 150 - 50 = 100, 150 - 150 = 0 and 150 - 250 =
// -100.
void CircleScrollCore::ResetChildrenPos()
{
    const float childSize = m_AxisType == AxisType::Horizontal ? _childSizeDelta.x : _childSizeDelta.y;
    const float half = GetContainerWidth() * 0.5f; // the width on both axes, as the row is laid out
    _childrenPos.clear();
    for (int i = 0; i < ChildCount(); ++i) {
        const float scale = ChildRect(_container.Get(), i)->LocalScale().x;
        _childrenPos.push_back(half - (GetChildPosByIndex(i, childSize) + childSize * scale * 0.5f));
    }
}

void CircleScrollCore::ChangeChildPosScale(float currentPos)
{
    const int count = ChildCount();
    if (count == 0) return;
    // The positions date from their last computation, so there may be more of them than children
    // or listed items; both are checked before use. While there are none, only the packing below
    // runs.
    for (int i = 0; i < static_cast<int>(_childrenPos.size()); ++i) {
        const WheelItemLook look = WheelLookAt(std::fabs(_childrenPos[i] - currentPos), offsetScale, offsetY);
        if (i < count) ChildRect(_container.Get(), i)->SetLocalScale({look.scale, look.scale, look.scale});
        ChangeChildMask(i, look.maskAlpha);
        if (i >= static_cast<int>(_childList.size()) || !_childList[i]) continue;
        UIRectangle* item = _childList[i].Get();
        item->SetAnchoredPosition({item->AnchoredPosition().x, look.rise});
        // Derived from the stored full width, not the current one, so the narrowing does not
        // compound from frame to frame.
        item->SetSizeAlongAxis(0, _childSizeDelta.x * look.scale);
    }
    // Packing comes last because it reads the scales and widths set in the loop.
    ResetPosition();
}

// Moves the target only when it is off by more than kArrived, so tiny differences in the
// recomputed positions cannot keep the glide alive.
bool CircleScrollCore::FixTargetPos()
{
    ResetChildrenPos();
    if (_centerIndex >= 0 && _centerIndex < static_cast<int>(_childrenPos.size()) &&
        std::fabs(_childrenPos[_centerIndex] - _targetPos) > kArrived) {
        _targetPos = _childrenPos[_centerIndex];
        return true;
    }
    if (_isInited && _centerIndex >= 0 && _centerIndex < ChildCount())
        onCenter.Invoke(_container->Owner()->Child(_centerIndex));
    return false;
}

void CircleScrollCore::RotateWithScroll()
{
    if (!RotateGO) return;
    // Sets the angle outright from the content's x, so it does not build up over frames: x = -90
    // gives -90 degrees.
    RotateGO->SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, _container->AnchoredPosition().x));
}

float CircleScrollCore::ContainerAlong(AxisType axis) const
{
    const Vector2 at = _container->AnchoredPosition();
    return axis == AxisType::Horizontal ? at.x : at.y;
}

void CircleScrollCore::SetContainerAlong(AxisType axis, float value)
{
    // Reads both coordinates and writes both back, so the other axis stays where it was.
    Vector2 at = _container->AnchoredPosition();
    (axis == AxisType::Horizontal ? at.x : at.y) = value;
    _container->SetAnchoredPosition(at);
}

} // namespace ZK_UIFramework::UI
