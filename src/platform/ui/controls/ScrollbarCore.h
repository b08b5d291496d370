// The scrollbar core: a handle that slides inside its container (the handle's parent), with a
// value in 0..1 (optionally in steps) and a handle size in 0..1. Dragging the handle, holding the
// pointer beside it (one page per frame) and the direction keys change the value and raise the
// value-changed event; setting the value from code moves the handle. Scroll views drive two of
// them and listen to their events.
//
// A selectable: it tints, takes the selection when pressed and navigates to its neighbours, except
// that the keys along its own axis move the value. Written once for the engine's standard
// Scrollbar (whose handle size can be written) and the toolkit's own scrollbar (whose handle keeps
// its configured size). Main thread only: pointer and move events come in the input stage, the
// click-repeat routine resumes at the end of frames.
// The handle and its container are scene objects the bar only refers to.
#pragma once

#include "platform/core/Routine.h"
#include "platform/core/base/Event.h"
#include "platform/math/Vector2.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/rect/DrivenProperties.h"
#include "platform/ui/rect/UIRectangle.h"

namespace Engine::UI {

class ScrollbarCore : public Selectable,
                      public IPotentialDragReceiver,
                      public IBeginDragReceiver,
                      public IDragReceiver {
public:
    // Which way the value grows along the bar.
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    // The bar's axis.
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    // Raised with the new value.
    using ScrollEvent = Event<float>;

    // --- settings and state
    // The handle; its parent is the container it slides in.
    UIRectangle* HandleRect() const { return m_HandleRect.Get(); }
    // Sets the handle, finds its container and places it.
    void SetHandleRect(UIRectangle* handle);
    // Which way the value grows (default left to right).
    Direction GetDirection() const { return m_Direction; }
    // Sets the direction and places the handle (the bar's own rectangle stays as it is).
    void SetDirection(Direction direction);
    // Sets the direction; with includeRectLayouts the bar's own rectangle (and everything in it)
    // turns when the axis changes and mirrors when the reversal changes, keeping its place.
    void SetDirection(Direction direction, bool includeRectLayouts);
    // The value, in steps when there are more than one: round(stored × (n − 1)) / (n − 1), halves
    // to even.
    float Value() const;
    // Sets the value with notification.
    void SetValue(float value) { Set(value, true); }
    // Clamps the input into 0..1 and stores it; when the (stepped) value changed, places the
    // handle and, with sendCallback, raises the value-changed event with it.
    void Set(float input, bool sendCallback = true);
    // The handle's length as a fraction of the container.
    float Size() const { return m_Size; }
    // The number of distinct values; 0 or 1 is continuous.
    int NumberOfSteps() const { return m_NumberOfSteps; }
    // Sets the number of steps, then re-steps the value (with notification) and places the handle.
    void SetNumberOfSteps(int steps);
    // The event raised with the new value.
    ScrollEvent& ValueChanged() { return m_OnValueChanged; }
    // One step of the value for direction keys: 1 / (steps − 1) with steps, else 0.1.
    float StepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    // Horizontal or vertical, from the direction.
    Axis GetAxis() const;
    // True for the directions whose value grows leftwards or downwards.
    bool ReverseValue() const;

    // --- pointer (the event system calls these)
    // Switches the drag threshold off, so that a drag starts at the first movement.
    void OnPotentialDrag(PointerEvent& e) override;
    // Notes where in the handle the pointer went down (its centre for a press beside it).
    void OnBeginDrag(PointerEvent& e) override;
    // Moves the value with the pointer.
    void OnDrag(PointerEvent& e) override;
    // Presses the bar as a selectable does and starts paging towards the pointer, one handle
    // size a frame.
    void OnPointerDown(PointerEvent& e) override;
    // Releases the bar and stops paging.
    void OnPointerUp(PointerEvent& e) override;

    // --- keys
    // Along the bar's axis a key moves the value by one step, towards the value's growth for
    // right and up, unless a neighbour lies that way; other keys navigate as a selectable does.
    void OnMove(MoveEvent& e) override;
    // With automatic navigation there is no neighbour along the bar's own axis, so that the keys
    // along it move the value; otherwise as a selectable finds them.
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

    // Lists the handle and its container (and the selectable's references) for a copied tree.
    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    ScrollbarCore() = default;
    // A copy has the settings; its event starts with no listeners (a copied bar does not drive
    // the original's scroll view) and it pages nothing.
    ScrollbarCore(const ScrollbarCore& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectangleSizeChanged() override;

    // Stores a new handle size (clamped to 0..1) and places the handle; for bars whose size
    // can be written.
    void StoreSize(float size);
    // True for a press or drag the bar takes: active, interactable, primary button.
    bool MayDrag(const PointerEvent& e) const;
    // The container: the handle's parent rectangle, or none.
    void UpdateCachedReferences();
    // Anchors the handle along the axis for the value and size, across it over the whole container.
    void UpdateVisuals();

    // --- settings
    Ref<UIRectangle> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 0.0f;
    float m_Size = 0.0f;
    int m_NumberOfSteps = 0;
    ScrollEvent m_OnValueChanged;

    // --- run-time state
    Ref<UIRectangle> m_ContainerRect;
    Vector2 m_Offset;
    DrivenPropertiesRecord m_Tracker;
    RoutineHandle m_PointerDownRepeat;
    bool isPointerDownAndNotDragging = false;

private:
    // Sets the value from the pointer's place in the container.
    void UpdateDrag(const PointerEvent& e);
    // Pages the value towards the pointer once a frame while it is held beside the handle.
    Routine ClickRepeat(PointerEvent e);
};

} // namespace Engine::UI
