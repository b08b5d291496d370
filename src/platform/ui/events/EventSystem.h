// The event system: one per scene, a component that reads its input source once a frame in the
// player loop's input stage (before the first-frame and every-frame calls), ray-casts every
// pointer against the canvases that carry a graphic ray caster, and hands out pointer, drag,
// scroll and move events (see UIEvents.h and EventDelivery.h for who gets them).
//
// One pointer's frame, in this order:
//   enter / exit   to the objects now under it (for a finger only while it is down)
//   press          potential drag to the drag target (the nearest object upwards with a drag
//                  receiver, fixed until release), pointer down upwards from the hit; the object
//                  that took pointer down (or, failing one, the nearest with a click receiver)
//                  is the pressed object. A press on something whose nearest select receiver is
//                  not the selected object clears the selection first; a selectable selects
//                  itself in its pointer down, so it is selected before any click.
//   drag           only in a frame in which the pointer moved: begin drag once it is the drag
//                  threshold away from the press point (at once when the event's
//                  useDragThreshold was switched off, by a potential-drag receiver), and a drag
//                  event in that frame and in every later frame in which it moves, at most one a
//                  frame. Once a drag begins the press can no longer click, and a pressed object
//                  other than the drag target gets pointer up at once.
//   release        pointer up to the pressed object, a click to it when the pointer is still
//                  over it (its nearest click receiver upwards is the pressed object) and no drag
//                  began, end drag to the drag target wherever the pointer is
//   scroll         the wheel, upwards from the hit (the mouse only)
// Then a direction key gives a move event to the selected object.
//
// The wheel's sign: scrollDelta.y is positive for the wheel turned away from the user and
// negative for it turned towards the user, as the input sources report it (InputFrame.h);
// x is positive to the right. A scroll view moves its content by (x, -y), so turning the wheel
// towards the user moves a list's content up and shows what lies below, as on any desktop.
//
// The drag threshold is in screen pixels; the default, 10, is about a tenth of an inch on a
// phone: a finger that rests on a button wobbles less than that, a finger that means to drag a
// list moves further within a frame or two.
//
// While the event system's object is inactive (or the component disabled) nothing is delivered,
// and the input of those frames is read and dropped, so that a window keeps answering and no
// stale clicks arrive when it comes back. Going inactive ends what is under way: the drag
// target gets end drag, the pressed object pointer up, and the hovered objects exit.
//
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/input/InputFrame.h"
#include "platform/ui/events/UIEvents.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine::UI {

class EventSystem final : public Component {
    ENGINE_COMPONENT(EventSystem, "Engine.UI.EventSystem")
public:
    static constexpr int DefaultDragThreshold = 10;
    // Presses of one object closer together than this count as a double (triple...) click.
    static constexpr double MultipleClickSeconds = 0.3;

    EventSystem();
    // A copy takes the settings (source, threshold), not the pointers' state or the selection.
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    // The event system that was enabled last among those enabled on active objects, or null.
    static EventSystem* Current();

    // --- settings
    // Where the input comes from (shared: a program's window may read it too); null reads nothing.
    void SetInputSource(std::shared_ptr<IInputSource> source) { source_ = std::move(source); }
    // The input source, or null.
    IInputSource* InputSource() const { return source_.get(); }
    // The distance in screen pixels from the press point at which a drag begins.
    int DragThreshold() const { return dragThreshold_; }
    // Sets the drag threshold; negative values count as 0.
    void SetDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // --- selection
    // The selected object (the one that gets move events), or null.
    SceneObject* SelectedObject() const { return selected_.Get(); }
    // Makes the object the selected one: the previous one gets deselect, the new one select.
    // Nothing happens when it is selected already, or when called from a select or deselect
    // receiver (which would loop).
    void SetSelectedObject(SceneObject* object);

    // --- queries
    // Every ray-cast target under the screen point over all enabled graphic ray casters, the
    // top-most first, in the drawing order of the canvases' last walk (CanvasRayCaster.h).
    std::vector<RaycastHit> RayCastAll(Vector2 screenPoint) const;
    // The top-most ray-cast target under the screen point (invalid when there is none).
    RaycastHit RayCastTop(Vector2 screenPoint) const;
    // The event data of a pointer the event system has seen, or null.
    const PointerEvent* Pointer(int pointerId) const;
    // True when the pointer is over an object that a ray caster hits.
    bool IsPointerOverObject(int pointerId = MousePointerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        explicit PointerState(EventSystem* system) : event(system) {}
        PointerEvent event;
        // what the pointer is over: the object hit and those above it that got enter
        std::vector<Ref<SceneObject>> hovered;
        Ref<SceneObject> lastPressed; // for counting multiple clicks
        bool seen = false;
    };

    // The input stage: every live event system reads its source (delivering only when active).
    static void RunInputStage();
    void ProcessFrame(const InputFrame& frame);
    void ProcessPointer(const PointerSample& sample, Vector2 scrollDelta);
    void ProcessPress(PointerState& state);
    void ProcessDrag(PointerState& state);
    void ProcessRelease(PointerState& state);
    void ProcessMove(MoveDirection direction);
    void UpdateHover(PointerState& state, SceneObject* over, const Ref<Camera>& camera);
    void CancelPointer(PointerState& state);
    // Ends every pointer's press, drag and hover, and forgets the pointers.
    void EndEverything();
    // Still delivering: active and enabled, and not switched off during this frame.
    bool Live() const { return IsActiveAndEnabled() && !endAfterFrame_; }
    PointerState& StateFor(int pointerId);

    std::shared_ptr<IInputSource> source_;
    int dragThreshold_ = DefaultDragThreshold;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
    std::map<int, std::unique_ptr<PointerState>> pointers_;
    bool processing_ = false;    // inside the input stage's delivery
    bool endAfterFrame_ = false; // switched off during it: end what is under way afterwards
};

} // namespace Engine::UI
