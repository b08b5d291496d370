// The event system: the input stage, each pointer's press, drag, release and hover, the wheel,
// direction keys and the selection.
#include "platform/ui/events/EventSystem.h"

#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/events/EventDelivery.h"
#include "platform/ui/events/CanvasRayCaster.h"

#include <algorithm>

namespace Engine::UI {

namespace {

// every event system that exists, enabled or not: the input stage drains the sources of the
// inactive ones too
std::vector<EventSystem*>& LiveSystems()
{
    static std::vector<EventSystem*> systems;
    return systems;
}

// the enabled ones, in the order they were enabled
std::vector<EventSystem*>& EnabledSystems()
{
    static std::vector<EventSystem*> systems;
    return systems;
}

Vector2 MoveVector(MoveDirection direction)
{
    switch (direction) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: return {0, -1};
    case MoveDirection::None: break;
    }
    return {0, 0};
}

} // namespace

EventSystem::EventSystem()
{
    static const int stageHook = PlayerLoop::AddFrameHook(FrameStage::Input, [] { RunInputStage(); });
    (void)stageHook;
    LiveSystems().push_back(this);
}

EventSystem::EventSystem(const EventSystem& other)
    : Component(other), source_(other.source_), dragThreshold_(other.dragThreshold_)
{
    LiveSystems().push_back(this);
}

EventSystem::~EventSystem()
{
    std::erase(LiveSystems(), this);
    std::erase(EnabledSystems(), this);
}

EventSystem* EventSystem::Current()
{
    auto& enabled = EnabledSystems();
    for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
        if (!(*it)->IsDestroyed() && (*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
}

void EventSystem::OnEnable()
{
    std::erase(EnabledSystems(), this);
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable()
{
    std::erase(EnabledSystems(), this);
    // what was under way ends: at once, or, when a receiver switched the system off while it
    // delivers, once the event under way has reached every receiver on its object
    if (processing_) endAfterFrame_ = true;
    else EndEverything();
}

void EventSystem::EndEverything()
{
    endAfterFrame_ = false;
    // taken out first: a receiver of these may switch the system on and off again
    std::map<int, std::unique_ptr<PointerState>> ending;
    ending.swap(pointers_);
    for (auto& [id, state] : ending) CancelPointer(*state);
}

// --- the input stage

void EventSystem::RunInputStage()
{
    std::vector<Ref<EventSystem>> systems;
    for (EventSystem* system : LiveSystems())
        if (!system->IsDestroyed() && system->Owner()) systems.emplace_back(system);
    for (auto& ref : systems) {
        EventSystem* system = ref.Get();
        if (!system || !system->source_) continue;
        std::shared_ptr<IInputSource> source = system->source_;
        InputFrame frame = source->ReadFrame();
        if (!system->IsActiveAndEnabled()) continue; // dropped: nothing is saved up while off
        system->processing_ = true;
        ObjectLifetime::Guard([&] { system->ProcessFrame(frame); });
        system->processing_ = false;
        if (system->endAfterFrame_) system->EndEverything();
    }
}

void EventSystem::ProcessFrame(const InputFrame& frame)
{
    for (const PointerSample& sample : frame.pointers) {
        ProcessPointer(sample, sample.pointerId == MousePointerId ? frame.scrollDelta : Vector2{});
        if (!Live()) return;
    }
    // a pointer that is no longer listed has gone: a lifted finger, the mouse out of the window
    std::vector<int> gone;
    for (auto& [id, state] : pointers_) {
        bool listed = std::any_of(frame.pointers.begin(), frame.pointers.end(),
                                  [id = id](const PointerSample& s) { return s.pointerId == id; });
        if (!listed) gone.push_back(id);
    }
    for (int id : gone) {
        auto found = pointers_.find(id);
        if (found == pointers_.end()) continue;
        std::unique_ptr<PointerState> state = std::move(found->second);
        pointers_.erase(found);
        CancelPointer(*state);
        if (!Live()) return;
    }
    if (frame.move != MoveDirection::None) ProcessMove(frame.move);
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId)
{
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_unique<PointerState>(this);
        slot->event.pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::ProcessPointer(const PointerSample& sample, Vector2 scrollDelta)
{
    PointerState& state = StateFor(sample.pointerId);
    PointerEvent& e = state.event;
    e.delta = state.seen ? sample.position - e.position : Vector2{};
    e.position = sample.position;
    e.button = sample.button;
    e.scrollDelta = scrollDelta;
    state.seen = true;
    e.currentHit = CanvasRayCaster::TopHit(e.position);

    // a receiver may switch the event system off at any step; nothing more goes out then
    auto live = [this] { return Live(); };
    // a finger is over something only while it touches; the mouse whenever it is listed
    if (!sample.isTouch || sample.isDown || sample.pressedThisFrame)
        UpdateHover(state, e.currentHit.object.Get(), e.currentHit.camera);
    if (sample.pressedThisFrame && live()) ProcessPress(state);
    if ((sample.isDown || sample.releasedThisFrame) && live()) ProcessDrag(state);
    if (sample.releasedThisFrame && live()) ProcessRelease(state);
    if (sample.isTouch && !sample.isDown && live()) UpdateHover(state, nullptr, {});

    if (e.scrollDelta.SqrMagnitude() > 0.0f && live()) {
        e.used = false;
        EventDelivery::SendUpwards<IScrollReceiver>(e.currentHit.object.Get(),
                                                    [&](IScrollReceiver& r) { r.OnScroll(e); });
    }
}

void EventSystem::ProcessPress(PointerState& state)
{
    PointerEvent& e = state.event;
    SceneObject* over = e.currentHit.object.Get();
    e.used = false;
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pressHit = e.currentHit;
    e.pressCamera = e.currentHit.camera;

    // pressing beside the selection lets go of it; a selectable takes it in its pointer down
    if (EventDelivery::FindReceiverObject<ISelectReceiver>(over) != selected_.Get()) {
        SetSelectedObject(nullptr);
        if (!Live()) return;
    }

    // the pressed object is known before its pointer down goes out, so that whatever happens
    // then, it hears of the release
    SceneObject* down = EventDelivery::FindReceiverObject<IPointerDownReceiver>(over);
    SceneObject* pressed = down ? down : EventDelivery::FindReceiverObject<IClickReceiver>(over);
    double now = Time::UnscaledTimeSinceStartUp();
    if (pressed && pressed == state.lastPressed.Get() && now - e.clickTime < MultipleClickSeconds) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    state.lastPressed = pressed;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    e.pointerDrag = EventDelivery::FindReceiverObject<IDragReceiver>(over);

    if (down)
        EventDelivery::SendToObject<IPointerDownReceiver>(down, [&](IPointerDownReceiver& r) { r.OnPointerDown(e); });
    if (!Live()) return;
    if (SceneObject* drag = e.pointerDrag.Get()) {
        e.used = false;
        EventDelivery::SendToObject<IPotentialDragReceiver>(drag,
                                                            [&](IPotentialDragReceiver& r) { r.OnPotentialDrag(e); });
    }
}

void EventSystem::ProcessDrag(PointerState& state)
{
    PointerEvent& e = state.event;
    SceneObject* drag = e.pointerDrag.Get();
    if (!drag || e.delta.SqrMagnitude() <= 0.0f) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(dragThreshold_);
        bool far = (e.position - e.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (e.useDragThreshold && !far) return;
        e.used = false;
        e.dragging = true;
        e.eligibleForClick = false;
        EventDelivery::SendToObject<IBeginDragReceiver>(drag, [&](IBeginDragReceiver& r) { r.OnBeginDrag(e); });
        if (!Live()) return;
        // a button under a list lets go once the list is dragged
        if (SceneObject* pressed = e.pointerPress.Get(); pressed && pressed != drag) {
            e.pointerPress = nullptr;
            EventDelivery::SendToObject<IPointerUpReceiver>(pressed, [&](IPointerUpReceiver& r) { r.OnPointerUp(e); });
            if (!Live()) return;
        }
        drag = e.pointerDrag.Get();
        if (!drag || !e.dragging) return;
    }
    e.used = false;
    EventDelivery::SendToObject<IDragReceiver>(drag, [&](IDragReceiver& r) { r.OnDrag(e); });
}

void EventSystem::ProcessRelease(PointerState& state)
{
    PointerEvent& e = state.event;
    // each field is cleared before its event goes out, so that a receiver that switches the
    // event system off (which ends what is under way) gets nothing twice
    SceneObject* pressed = e.pointerPress.Get();
    bool clicks = e.eligibleForClick;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.eligibleForClick = false;
    e.used = false;
    if (pressed) {
        EventDelivery::SendToObject<IPointerUpReceiver>(pressed, [&](IPointerUpReceiver& r) { r.OnPointerUp(e); });
        SceneObject* clickTarget = EventDelivery::FindReceiverObject<IClickReceiver>(e.currentHit.object.Get());
        if (clicks && clickTarget == pressed && Live()) {
            e.used = false;
            EventDelivery::SendToObject<IClickReceiver>(pressed, [&](IClickReceiver& r) { r.OnPointerClick(e); });
        }
    }
    SceneObject* drag = e.pointerDrag.Get();
    bool dragging = e.dragging;
    e.pointerDrag = nullptr;
    e.dragging = false;
    if (drag && dragging) {
        e.used = false;
        EventDelivery::SendToObject<IEndDragReceiver>(drag, [&](IEndDragReceiver& r) { r.OnEndDrag(e); });
    }
}

void EventSystem::CancelPointer(PointerState& state)
{
    PointerEvent& e = state.event;
    SceneObject* pressed = e.pointerPress.Get();
    SceneObject* drag = e.dragging ? e.pointerDrag.Get() : nullptr;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.eligibleForClick = false;
    e.dragging = false;
    e.used = false;
    if (pressed)
        EventDelivery::SendToObject<IPointerUpReceiver>(pressed, [&](IPointerUpReceiver& r) { r.OnPointerUp(e); });
    if (drag) EventDelivery::SendToObject<IEndDragReceiver>(drag, [&](IEndDragReceiver& r) { r.OnEndDrag(e); });
    UpdateHover(state, nullptr, {});
}

void EventSystem::UpdateHover(PointerState& state, SceneObject* over, const Ref<Camera>& camera)
{
    PointerEvent& e = state.event;
    if (over && over == e.pointerEnter.Get()) return;
    // the objects that stay hovered: the new one and those above it
    std::vector<SceneObject*> chain;
    for (SceneObject* o = over; o; o = o->Parent()) chain.push_back(o);
    auto inChain = [&](SceneObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };

    std::vector<Ref<SceneObject>> kept;
    std::vector<Ref<SceneObject>> leaving;
    for (auto& ref : state.hovered) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        (inChain(o) ? kept : leaving).push_back(ref);
    }
    e.used = false;
    for (auto& ref : leaving)
        if (SceneObject* o = ref.Get())
            EventDelivery::SendToObject<IPointerExitReceiver>(o, [&](IPointerExitReceiver& r) { r.OnPointerExit(e); });

    e.pointerEnter = over;
    if (over) e.enterCamera = camera;
    // enter goes from the object hit upwards, to those that were not hovered yet; the list stays
    // in that order, so that exits go from the bottom up too
    state.hovered.clear();
    for (SceneObject* o : chain) {
        bool already = std::any_of(kept.begin(), kept.end(), [&](const Ref<SceneObject>& k) { return k.Get() == o; });
        state.hovered.emplace_back(o);
        if (!already)
            EventDelivery::SendToObject<IPointerEnterReceiver>(o,
                                                               [&](IPointerEnterReceiver& r) { r.OnPointerEnter(e); });
    }
}

void EventSystem::ProcessMove(MoveDirection direction)
{
    SceneObject* selected = selected_.Get();
    if (!selected) return;
    MoveEvent move(this);
    move.moveDir = direction;
    move.moveVector = MoveVector(direction);
    EventDelivery::SendToObject<IMoveReceiver>(selected, [&](IMoveReceiver& r) { r.OnMove(move); });
}

// --- selection

void EventSystem::SetSelectedObject(SceneObject* object)
{
    if (selecting_ || object == selected_.Get()) return;
    selecting_ = true;
    UIEventData data(this);
    if (SceneObject* previous = selected_.Get())
        EventDelivery::SendToObject<IDeselectReceiver>(previous, [&](IDeselectReceiver& r) { r.OnDeselect(data); });
    selected_ = object;
    data.used = false;
    if (object) EventDelivery::SendToObject<ISelectReceiver>(object, [&](ISelectReceiver& r) { r.OnSelect(data); });
    selecting_ = false;
}

// --- queries

std::vector<RaycastHit> EventSystem::RayCastAll(Vector2 screenPoint) const
{
    return CanvasRayCaster::AllHits(screenPoint);
}

RaycastHit EventSystem::RayCastTop(Vector2 screenPoint) const { return CanvasRayCaster::TopHit(screenPoint); }

const PointerEvent* EventSystem::Pointer(int pointerId) const
{
    auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second->event;
}

bool EventSystem::IsPointerOverObject(int pointerId) const
{
    const PointerEvent* e = Pointer(pointerId);
    return e && e->currentHit.IsValid();
}

} // namespace Engine::UI
