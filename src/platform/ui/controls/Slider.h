// The slider: a selectable with a value between a minimum and a maximum (whole numbers only when
// asked), shown by a fill that grows from the start of the bar and a handle that sits at the
// value. Pressing the bar moves the value under the pointer (a press on the handle keeps the
// point where it was taken), dragging moves it with the pointer from the first movement, and the
// direction keys along the bar step it by a tenth of the range (by 1 with whole numbers) unless
// a neighbour was named that way. Every change raises the value-changed event.
//
// The slider drives the anchors of the fill and the handle; their parents are the areas they
// move in. Main thread only: pointer and key events come in the input stage.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/base/Event.h"
#include "platform/math/Vector2.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/rect/DrivenProperties.h"

namespace Engine::UI {

class UIRectangle;

class Slider : public Selectable, public IPotentialDragReceiver, public IDragReceiver {
    ENGINE_COMPONENT(Slider, "Engine.UI.Slider")
public:
    // Which way the value grows along the bar.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    // A copy has the settings, the value and the same listeners.
    Slider(const Slider& other) = default;

    // --- the value
    // The lower end of the range (default 0).
    float MinValue() const { return min_; }
    // Sets the minimum; the value is kept within the range (with notification).
    void SetMinValue(float value);
    // The upper end of the range (default 1).
    float MaxValue() const { return max_; }
    // Sets the maximum; the value is kept within the range (with notification).
    void SetMaxValue(float value);
    // Whether the value is rounded to whole numbers (halves away from zero).
    bool WholeNumbers() const { return wholeNumbers_; }
    // Rounds the value to whole numbers from now on (with notification when that changes it).
    void SetWholeNumbers(bool whole);
    // The value, within the range.
    float Value() const { return value_; }
    // Sets the value (clamped, rounded with whole numbers); a change moves the fill and handle
    // and raises the value-changed event.
    void SetValue(float value) { Set(value, true); }
    // The same without the event.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // Where the value lies in the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    // Sets the value at a fraction of the range, with notification.
    void SetNormalizedValue(float fraction);
    // The event raised with the new value.
    Event<float>& ValueChanged() { return valueChanged_; }

    // --- how it shows
    // Which way the value grows (default left to right).
    Direction GetDirection() const { return direction_; }
    // Sets the direction and places the fill and handle for it.
    void SetDirection(Direction direction);
    // The rectangle that fills the bar up to the value, or null.
    UIRectangle* FillRect() const { return fill_.Get(); }
    // Sets the fill (its parent is the area it fills) and places it.
    void SetFillRect(UIRectangle* fill);
    // The rectangle that sits at the value, or null.
    UIRectangle* HandleRect() const { return handle_.Get(); }
    // Sets the handle (its parent is the area it moves in) and places it.
    void SetHandleRect(UIRectangle* handle);
    // 0 for the horizontal directions, 1 for the vertical ones.
    int Axis() const;
    // True for the directions whose value grows leftwards or downwards.
    bool IsReversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    // --- the event system calls these
    // Selects the slider and moves the value under the pointer (unless it took the handle).
    void OnPointerDown(PointerEvent& e) override;
    // A slider follows the pointer from its first movement: the drag threshold is switched off.
    void OnPotentialDrag(PointerEvent& e) override;
    // Moves the value with the pointer.
    void OnDrag(PointerEvent& e) override;
    // Steps the value along the bar, or moves the selection on.
    void OnMove(MoveEvent& e) override;
    // Along the bar, automatic navigation finds nothing, so that the keys step the value.
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float value, bool notify);
    float Tidy(float value) const;
    void UpdateVisuals();
    // The value for the pointer's position in the area the handle (else the fill) moves in.
    void UpdateDrag(const PointerEvent& e);
    UIRectangle* Area() const;
    float Step() const { return wholeNumbers_ ? 1.0f : (max_ - min_) * 0.1f; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<UIRectangle> fill_;
    Ref<UIRectangle> handle_;
    Event<float> valueChanged_;
    // where in the handle the pointer took it, from the handle's centre
    Vector2 offset_;
    DrivenPropertiesRecord driven_;
};

} // namespace Engine::UI
