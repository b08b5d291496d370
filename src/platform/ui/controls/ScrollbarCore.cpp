// The scrollbar core's rules; see ScrollbarCore.h.
#include "platform/ui/controls/ScrollbarCore.h"

#include "platform/math/Mathf.h"
#include "platform/ui/events/ScreenPoint.h"
#include "platform/ui/rect/UIRectangle.h"

#include <optional>

namespace Engine::UI {

namespace {

// Turns drags, held presses and direction keys into a value, and shows that value by anchoring the
// handle inside its container. The three inputs all end in Set, which clamps, stores, moves the
// handle and then raises the event. The container is cached from the handle's parent and must be
// found before UpdateVisuals can place anything. OnBeginDrag records the grab offset that
// UpdateDrag subtracts later. One flag, set on press and cleared by a drag or a release, keeps the
// ClickRepeat routine running.
const std::string ClickRepeatName = "ClickRepeat";

} // namespace

// The container is not copied; OnEnable finds it again from the handle's parent. Drag offset,
// driven-property record and routine handle also start fresh.
ScrollbarCore::ScrollbarCore(const ScrollbarCore& other)
    : Selectable(other), m_HandleRect(other.m_HandleRect), m_Direction(other.m_Direction), m_Value(other.m_Value),
      m_Size(other.m_Size), m_NumberOfSteps(other.m_NumberOfSteps)
{
}

void ScrollbarCore::VisitReferences(ReferenceVisitor& visitor)
{
    Selectable::VisitReferences(visitor);
    visitor(m_HandleRect);
    visitor(m_ContainerRect);
}

// --- value, size, direction

float ScrollbarCore::Value() const
{
    if (m_NumberOfSteps > 1) {
        const float last = static_cast<float>(m_NumberOfSteps - 1);
        // With 5 steps, a stored 0.3 becomes 1.2, rounds to 1 and reads as 0.25. The stored number
        // itself stays 0.3.
        return Mathf::Round(m_Value * last) / last;
    }
    return m_Value;
}

void ScrollbarCore::Set(float input, bool sendCallback)
{
    const float previous = m_Value;
    m_Value = Mathf::Clamp01(input);
    // The earlier stored number is compared with the new stepped value. SetNumberOfSteps relies on
    // this: storing 0.3 again with 3 steps reads as 0.5, so the event is raised.
    if (previous == Value()) return;
    // The handle moves before the event, so listeners find the value and the handle already in
    // agreement.
    UpdateVisuals();
    if (sendCallback) m_OnValueChanged.Invoke(Value());
}

void ScrollbarCore::StoreSize(float size)
{
    const float clamped = Mathf::Clamp01(size);
    if (clamped == m_Size) return;
    m_Size = clamped;
    UpdateVisuals();
}

void ScrollbarCore::SetNumberOfSteps(int steps)
{
    m_NumberOfSteps = steps;
    Set(m_Value, true);
    // Set returns early when it sees no change, so the handle is placed here in either case.
    UpdateVisuals();
}

void ScrollbarCore::SetHandleRect(UIRectangle* handle)
{
    m_HandleRect = handle;
    // The container has to be looked up first, because UpdateVisuals anchors the handle within it.
    UpdateCachedReferences();
    UpdateVisuals();
}

void ScrollbarCore::SetDirection(Direction direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

void ScrollbarCore::SetDirection(Direction direction, bool includeRectLayouts)
{
    // Both are read before the direction changes, to tell a turn from a mirroring. Going from
    // LeftToRight to TopToBottom does both: the axes swap, then the rectangle mirrors on the new
    // vertical axis.
    const Axis oldAxis = GetAxis();
    const bool oldReverse = ReverseValue();
    SetDirection(direction);
    if (!includeRectLayouts) return;
    UIRectangle* own = Rectangle();
    if (!own) return;
    if (GetAxis() != oldAxis) own->SwapLayoutAxes(true, true);
    if (ReverseValue() != oldReverse) own->MirrorOnAxis(static_cast<int>(GetAxis()), true, true);
    // the handle turned and mirrored with everything else in the bar; it goes where the value
    // puts it on the new axis
    UpdateVisuals();
}

ScrollbarCore::Axis ScrollbarCore::GetAxis() const
{
    return m_Direction == Direction::BottomToTop || m_Direction == Direction::TopToBottom ? Axis::Vertical
                                                                                          : Axis::Horizontal;
}

bool ScrollbarCore::ReverseValue() const
{
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

// --- the handle

void ScrollbarCore::UpdateCachedReferences()
{
    UIRectangle* handle = m_HandleRect.Get();
    // Without a handle the container becomes null too, and UpdateVisuals then places nothing.
    m_ContainerRect = handle ? UIRectangle::Of(handle->Parent()) : nullptr;
}

void ScrollbarCore::UpdateVisuals()
{
    // Cleared before the early return, so a bar that has lost its handle or container drives no
    // anchors.
    m_Tracker.Clear();
    UIRectangle* handle = m_HandleRect.Get();
    if (!m_ContainerRect || !handle) return;
    m_Tracker.Add(this, handle, DrivenProperties::Anchors);
    Vector2 min = Vector2::zero(), max = Vector2::one();
    // The value spans only the room the handle leaves free. Value 0.5 with size 0.2 gives 0.4, so
    // the anchors run from 0.4 to 0.6 and the handle never leaves the container.
    const float movement = Value() * (1.0f - m_Size);
    const int axis = static_cast<int>(GetAxis());
    if (ReverseValue()) {
        // Measured from the far end: value 0.25 with size 0.2 gives a movement of 0.2 and anchors
        // from 0.6 to 0.8.
        min[axis] = 1.0f - movement - m_Size;
        max[axis] = 1.0f - movement;
    } else {
        min[axis] = movement;
        max[axis] = movement + m_Size;
    }
    handle->SetAnchors(min, max);
}

// --- life cycle

void ScrollbarCore::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Clamps the stored value without raising the event, so enabling a bar does not notify
    // listeners from here.
    Set(m_Value, false);
    UpdateVisuals();
}

void ScrollbarCore::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void ScrollbarCore::OnRectangleSizeChanged()
{
    Selectable::OnRectangleSizeChanged();
    // A disabled bar is skipped, since UpdateVisuals would record the handle as driven again after
    // OnDisable cleared the record.
    if (IsActiveAndEnabled()) UpdateVisuals();
}

// --- pointer

bool ScrollbarCore::MayDrag(const PointerEvent& e) const
{
    return IsActiveAndEnabled() && IsInteractable() && e.IsPrimary();
}

void ScrollbarCore::OnPotentialDrag(PointerEvent& e) { e.useDragThreshold = false; }

void ScrollbarCore::OnBeginDrag(PointerEvent& e)
{
    // Cleared ahead of the checks, so paging ends even when the drag itself is refused.
    isPointerDownAndNotDragging = false;
    if (!MayDrag(e) || !m_ContainerRect) return;
    // A zero offset stands for the handle's centre and remains when the press was beside the
    // handle.
    m_Offset = Vector2::zero();
    // where the pointer took the handle: the press point, since a drag begins only once the
    // pointer has moved, and the handle is to follow from the first pixel of it
    UIRectangle* handle = m_HandleRect.Get();
    if (!handle || !ScreenPoint::IsInside(*handle, e.pressPosition, e.enterCamera.Get())) return;
    if (std::optional<Vector2> local = ScreenPoint::ToLocal(*handle, e.pressPosition, e.pressCamera.Get()))
        m_Offset = *local - handle->GetRect().Center();
}

void ScrollbarCore::OnDrag(PointerEvent& e)
{
    if (!MayDrag(e) || !m_ContainerRect) return;
    UpdateDrag(e);
}

void ScrollbarCore::UpdateDrag(const PointerEvent& e)
{
    UIRectangle* container = m_ContainerRect.Get();
    UIRectangle* handle = m_HandleRect.Get();
    if (!e.IsPrimary() || !container || !handle) return;
    std::optional<Vector2> local = ScreenPoint::ToLocal(*container, e.position, e.pressCamera.Get());
    // Without a local point the value stays where it was.
    if (!local) return;
    const Rect& box = container->GetRect();
    // the handle's lower-left corner if its centre were under the grabbed point
    const Vector2 corner = *local - m_Offset - Vector2{box.x, box.y} -
                           (handle->GetRect().Size() - handle->SizeDelta()) * 0.5f;
    const float length = GetAxis() == Axis::Horizontal ? box.width : box.height;
    const float remaining = length * (1.0f - m_Size);
    // A handle that fills the container has nowhere to go, and the divisions below need a length
    // above zero.
    if (remaining <= 0.0f) return;
    // Reversed directions count from the other end: a corner at 40 of 160 is 0.25 left to right
    // and 0.75 right to left. Set clamps pulls beyond either end.
    switch (m_Direction) {
    case Direction::LeftToRight: Set(corner.x / remaining, true); break;
    case Direction::RightToLeft: Set(1.0f - corner.x / remaining, true); break;
    case Direction::BottomToTop: Set(corner.y / remaining, true); break;
    case Direction::TopToBottom: Set(1.0f - corner.y / remaining, true); break;
    }
}

void ScrollbarCore::OnPointerDown(PointerEvent& e)
{
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Must be set before the routine starts, as its loop tests this flag first.
    isPointerDownAndNotDragging = true;
    // one routine per bar: a press that comes before the last one's routine saw the release
    StopRoutine(ClickRepeatName);
    m_PointerDownRepeat = StartRoutine(ClickRepeatName, ClickRepeat(e));
}

void ScrollbarCore::OnPointerUp(PointerEvent& e)
{
    Selectable::OnPointerUp(e);
    // Cleared without asking MayDrag, so paging also stops on a bar that ceased to be interactable
    // during the press.
    isPointerDownAndNotDragging = false;
}

// The event is taken by value, so the routine keeps its own copy across frames. Its position stays
// that of the press, and paging pauses once the handle lies under that point.
Routine ScrollbarCore::ClickRepeat(PointerEvent e)
{
    while (isPointerDownAndNotDragging) {
        UIRectangle* handle = m_HandleRect.Get();
        if (handle && !ScreenPoint::IsInside(*handle, e.position, e.enterCamera.Get())) {
            if (std::optional<Vector2> local = ScreenPoint::ToLocal(*handle, e.position, e.pressCamera.Get())) {
                // towards the pointer: on a reversed bar the value grows the other way
                const float along = GetAxis() == Axis::Horizontal ? local->x : local->y;
                // On a right-to-left bar, a pointer to the right gives a negative page, and the
                // lower value moves the handle right.
                const float page = (along < 0.0f) != ReverseValue() ? -m_Size : m_Size;
                Set(Value() + page, true);
            }
        }
        // Waiting here limits paging to one handle size per frame; the flag is tested again on
        // resuming.
        co_await Wait::EndOfFrame();
    }
    m_PointerDownRepeat = RoutineHandle();
}

// --- keys

void ScrollbarCore::OnMove(MoveEvent& e)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        // A bar that cannot take input still lets the key navigate away from it.
        Selectable::OnMove(e);
        return;
    }
    const bool horizontal = GetAxis() == Axis::Horizontal;
    const float step = ReverseValue() ? -StepSize() : StepSize();
    // a key along the bar moves the value unless a neighbour lies that way; any other navigates
    auto along = [&](bool onAxis, Selectable* neighbour, float change) {
        // With 5 steps a key changes 0.5 to 0.75. At the end of the range Set clamps, so the key
        // neither moves the value further nor navigates.
        if (onAxis && !neighbour) Set(Value() + change, true);
        else Selectable::OnMove(e);
    };
    switch (e.moveDir) {
    case MoveDirection::Left: along(horizontal, FindSelectableOnLeft(), -step); break;
    case MoveDirection::Right: along(horizontal, FindSelectableOnRight(), step); break;
    case MoveDirection::Up: along(!horizontal, FindSelectableOnUp(), step); break;
    case MoveDirection::Down: along(!horizontal, FindSelectableOnDown(), -step); break;
    case MoveDirection::None: break;
    }
}

Selectable* ScrollbarCore::FindSelectableOnLeft() const
{
    // Returning none is what makes OnMove change the value. Explicit neighbours still come from
    // the base and take precedence over moving the value.
    if (Navigation() == NavigationMode::Automatic && GetAxis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnLeft();
}

Selectable* ScrollbarCore::FindSelectableOnRight() const
{
    if (Navigation() == NavigationMode::Automatic && GetAxis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnRight();
}

Selectable* ScrollbarCore::FindSelectableOnUp() const
{
    if (Navigation() == NavigationMode::Automatic && GetAxis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnUp();
}

Selectable* ScrollbarCore::FindSelectableOnDown() const
{
    if (Navigation() == NavigationMode::Automatic && GetAxis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnDown();
}

} // namespace Engine::UI
