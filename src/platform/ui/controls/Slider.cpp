// The slider's value, its fill and handle, the pointer and the keys.
#include "platform/ui/controls/Slider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/events/ScreenPoint.h"
#include "platform/ui/rect/UIRectangle.h"

#include <cmath>

namespace Engine::UI {

// Holds a number within a range and turns it into anchors for the fill and handle. A pointer
// position becomes a fraction of the area and then a value, while a key adds or subtracts a step;
// both end in Set, which tidies the value, stops when nothing changed, and otherwise places the
// visuals before raising the event. The range and direction setters also place the visuals
// themselves, because an unchanged value can then belong elsewhere on the bar.
ENGINE_REGISTER_COMPONENT("Engine.UI", Slider);

void Slider::VisitReferences(ReferenceVisitor& visitor)
{
    Selectable::VisitReferences(visitor);
    visitor(fill_);
    visitor(handle_);
}

// --- the value

float Slider::Tidy(float value) const
{
    // The ends may be given in either order: with a minimum of 10 and a maximum of 0, a value of
    // 12 still clamps to 10.
    float low = std::fmin(min_, max_), high = std::fmax(min_, max_);
    value = Mathf::Clamp(value, low, high);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify)
{
    value = Tidy(value);
    // The comparison uses the tidied value, so asking for 5 on a 0 to 1 slider already at 1 raises
    // nothing.
    if (value == value_) return;
    value_ = value;
    UpdateVisuals();
    if (notify) valueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float value)
{
    if (value == min_) return;
    min_ = value;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place has moved: 5 in 0 to 10 lies at
    // 0.5, but at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    if (value == max_) return;
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const
{
    // Keeps an empty range from dividing by zero.
    if (std::fabs(max_ - min_) < 1e-6f) return 0.0f;
    return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float fraction) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(fraction)); }

// --- how it shows

int Slider::Axis() const
{
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

void Slider::SetDirection(Direction direction)
{
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(UIRectangle* fill)
{
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(UIRectangle* handle)
{
    handle_ = handle;
    UpdateVisuals();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    Set(value_, false);
    // Needed even after Set, which places nothing when the value was already tidy.
    UpdateVisuals();
}

void Slider::OnDisable()
{
    driven_.Clear();
    Selectable::OnDisable();
}

void Slider::UpdateVisuals()
{
    // The record is rebuilt on each call, so a replaced fill or handle drops out of it, and an
    // inactive slider drives nothing.
    driven_.Clear();
    if (!IsActiveAndEnabled()) return;
    const int axis = Axis();
    // Anchors count from the left or bottom, so a reversed slider at 0.25 gets 0.75 and its fill
    // spans 0.75 to 1.
    const float at = IsReversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    if (UIRectangle* fill = fill_.Get()) {
        driven_.Add(this, fill, DrivenProperties::Anchors);
        Vector2 min{0, 0}, max{1, 1};
        if (IsReversed()) min[axis] = at;
        else max[axis] = at;
        fill->SetAnchors(min, max);
    }
    if (UIRectangle* handle = handle_.Get()) {
        driven_.Add(this, handle, DrivenProperties::Anchors);
        Vector2 min{0, 0}, max{1, 1};
        // Both anchors meet at the value along the bar, while across it they keep the area's full
        // extent.
        min[axis] = at;
        max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

// --- the pointer

UIRectangle* Slider::Area() const
{
    UIRectangle* moving = handle_.Get() ? handle_.Get() : fill_.Get();
    return moving ? UIRectangle::Of(moving->Parent()) : nullptr;
}

void Slider::UpdateDrag(const PointerEvent& e)
{
    UIRectangle* area = Area();
    if (!area) return;
    std::optional<Vector2> local = ScreenPoint::ToLocal(*area, e.position, e.pressCamera.Get());
    if (!local) return; // the ray misses the bar's plane: this movement is dropped
    const int axis = Axis();
    const Rect& r = area->GetRect();
    const float length = r.Size()[axis];
    if (length <= 0.0f) return;
    // With an area from -100 to 100, a pointer at 50 and an offset of 10 give (50 - 10 + 100) /
    // 200 = 0.7.
    float fraction = Mathf::Clamp01(((*local)[axis] - offset_[axis] - r.Min()[axis]) / length);
    SetNormalizedValue(IsReversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEvent& e)
{
    Selectable::OnPointerDown(e);
    if (!e.IsPrimary() || !IsInteractable()) return;
    // Clears the grip of an earlier press, which would otherwise shift the value away from the
    // pointer on a bar press.
    offset_ = {};
    UIRectangle* handle = handle_.Get();
    if (handle && ScreenPoint::IsInside(*handle, e.position, e.enterCamera.Get())) {
        // taken by the handle: it keeps the point where the pointer took it
        if (std::optional<Vector2> local = ScreenPoint::ToLocal(*handle, e.position, e.pressCamera.Get()))
            offset_ = *local - handle->GetRect().Center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnPotentialDrag(PointerEvent& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEvent& e)
{
    if (!e.IsPrimary() || !IsInteractable()) return;
    UpdateDrag(e);
}

// --- the keys

void Slider::OnMove(MoveEvent& e)
{
    const bool horizontal = Axis() == 0;
    const bool along = horizontal ? e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right
                                  : e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down;
    if (!along || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    const bool forward = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
    Selectable* neighbour = nullptr;
    switch (e.moveDir) {
    case MoveDirection::Left: neighbour = FindSelectableOnLeft(); break;
    case MoveDirection::Right: neighbour = FindSelectableOnRight(); break;
    case MoveDirection::Up: neighbour = FindSelectableOnUp(); break;
    case MoveDirection::Down: neighbour = FindSelectableOnDown(); break;
    case MoveDirection::None: break;
    }
    // Automatic navigation yields null along the bar, so a neighbour found here was named
    // explicitly and takes precedence over stepping.
    if (neighbour) {
        Navigate(e, neighbour);
        return;
    }
    e.Use();
    // Right on a right-to-left slider is forward but reversed, so it subtracts: 0.5 becomes 0.4 in
    // a 0 to 1 range.
    SetValue(value_ + ((forward != IsReversed()) ? Step() : -Step()));
}

Selectable* Slider::FindSelectableOnLeft() const
{
    return Navigation() == NavigationMode::Automatic && Axis() == 0 ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() const
{
    return Navigation() == NavigationMode::Automatic && Axis() == 0 ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp() const
{
    return Navigation() == NavigationMode::Automatic && Axis() == 1 ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown() const
{
    return Navigation() == NavigationMode::Automatic && Axis() == 1 ? nullptr : Selectable::FindSelectableOnDown();
}

} // namespace Engine::UI
