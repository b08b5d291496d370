// The data that travels with UI events, and the receiver interfaces a component implements to
// get them. The event system hands an event to the nearest object, from the object hit upwards,
// that has a receiver of that kind, and there to every such receiver in component order.
//
// Events, and when they come:
//   potential drag  on press, to the object that would be dragged (it may switch the threshold off)
//   begin drag      once the pointer has moved the drag threshold from the press point (or at the
//                   first movement when the threshold is switched off)
//   drag            at most once a frame per pointer while dragging, wherever the pointer is
//   end drag        on release, to the object that got begin drag
//   scroll          the wheel, to the object under the pointer
//   pointer down / up / click, enter / exit, move (direction keys), select / deselect
// All of them run on the main thread, in the input stage of the frame.
#pragma once

#include "platform/core/Object.h"
#include "platform/input/InputFrame.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Camera;
class SceneObject;
} // namespace Engine

namespace Engine::UI {

class Graphic;
class EventSystem;

// What a ray cast found under a screen point: the graphic and its object, the canvas's sort
// order and the graphic's place in drawing order (later draws on top), and where it was hit.
struct RaycastHit {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Ref<Camera> camera; // the canvas's camera; null for an overlay canvas
    int sortOrder = 0;
    int drawOrder = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;
    bool IsValid() const { return static_cast<bool>(object); }
};

// The base of every event's data: whether a receiver has used it up.
struct UIEventData {
    explicit UIEventData(EventSystem* system) : eventSystem(system) {}
    EventSystem* eventSystem;
    bool used = false;
    // Marks the event as handled.
    void Use() { used = true; }
};

// A pointer's event: which pointer and button, where it is and was pressed, through which
// cameras, the wheel, and the drag state.
struct PointerEvent : UIEventData {
    using UIEventData::UIEventData;
    int pointerId = MousePointerId;
    PointerButton button = PointerButton::Left;
    // Screen pixels, origin at the bottom-left, y up.
    Vector2 position;
    // The movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The wheel's movement in the frame (the event system settles its sign; see EventSystem.h).
    Vector2 scrollDelta;
    // The camera of the canvas where the pointer went down, and of the one it last entered; null
    // for overlay canvases.
    Ref<Camera> pressCamera;
    Ref<Camera> enterCamera;
    // When off, a drag begins at the first movement instead of after the drag threshold.
    bool useDragThreshold = true;
    bool dragging = false;
    // A click is still possible: pressed here and no drag began.
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0.0;
    // What the pointer is over now, what it pressed, and what receives its drag events.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress; // the object hit on press, before looking upwards
    Ref<SceneObject> pointerDrag;
    RaycastHit currentHit;
    RaycastHit pressHit;

    // True when the button is the primary one (the left mouse button or a touch).
    bool IsPrimary() const { return button == PointerButton::Left; }
};

// A direction-key event.
struct MoveEvent : UIEventData {
    using UIEventData::UIEventData;
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

// The receivers. A component implements those it wants.
struct IPotentialDragReceiver {
    virtual ~IPotentialDragReceiver() = default;
    virtual void OnPotentialDrag(PointerEvent& e) = 0;
};
struct IBeginDragReceiver {
    virtual ~IBeginDragReceiver() = default;
    virtual void OnBeginDrag(PointerEvent& e) = 0;
};
struct IDragReceiver {
    virtual ~IDragReceiver() = default;
    virtual void OnDrag(PointerEvent& e) = 0;
};
struct IEndDragReceiver {
    virtual ~IEndDragReceiver() = default;
    virtual void OnEndDrag(PointerEvent& e) = 0;
};
struct IScrollReceiver {
    virtual ~IScrollReceiver() = default;
    virtual void OnScroll(PointerEvent& e) = 0;
};
struct IPointerDownReceiver {
    virtual ~IPointerDownReceiver() = default;
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
struct IPointerUpReceiver {
    virtual ~IPointerUpReceiver() = default;
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
struct IClickReceiver {
    virtual ~IClickReceiver() = default;
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
struct IPointerEnterReceiver {
    virtual ~IPointerEnterReceiver() = default;
    virtual void OnPointerEnter(PointerEvent& e) = 0;
};
struct IPointerExitReceiver {
    virtual ~IPointerExitReceiver() = default;
    virtual void OnPointerExit(PointerEvent& e) = 0;
};
struct IMoveReceiver {
    virtual ~IMoveReceiver() = default;
    virtual void OnMove(MoveEvent& e) = 0;
};
struct ISelectReceiver {
    virtual ~ISelectReceiver() = default;
    virtual void OnSelect(UIEventData& e) = 0;
};
struct IDeselectReceiver {
    virtual ~IDeselectReceiver() = default;
    virtual void OnDeselect(UIEventData& e) = 0;
};

} // namespace Engine::UI
