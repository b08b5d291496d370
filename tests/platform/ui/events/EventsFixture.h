// A scene for the event system's suites: a fresh 360 x 640 device, an overlay canvas with a
// graphic ray caster over it, an event system that reads a scripted source, plain graphics placed
// by their lower-left corner in screen pixels, and a receiver of every kind that writes what it
// gets, frame by frame, into a journal.
#pragma once

#include "platform/ui/UIFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Rect.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/CanvasRayCaster.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/Canvas.h"
#include "platform/ui/rect/RebuildRegistry.h"
#include "services/FreshDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace EventsTest {

using namespace UITest;
using Engine::MoveDirection;
using Engine::PointerButton;
using Engine::Rect;
using Engine::ScriptedInput;
using Engine::UI::Canvas;
using Engine::UI::EventSystem;
using Engine::UI::Graphic;
using Engine::UI::CanvasRayCaster;
using Engine::UI::MoveEvent;
using Engine::UI::PointerEvent;
using Engine::UI::UIEventData;

// The graphic base as it is: one quad over its rectangle.
class PlainGraphic : public Graphic {
    ENGINE_COMPONENT(PlainGraphic, "EventsTest.PlainGraphic")
public:
    PlainGraphic() = default;
};

// A receiver of every kind. It writes "<frame> <tag> <event>" into the journal, the frame counted
// from frameOrigin, and hands pointer events to an optional hook (to switch the drag threshold
// off, read the wheel, ...).
class Recorder : public Engine::Component,
                 public Engine::UI::IPotentialDragReceiver,
                 public Engine::UI::IBeginDragReceiver,
                 public Engine::UI::IDragReceiver,
                 public Engine::UI::IEndDragReceiver,
                 public Engine::UI::IScrollReceiver,
                 public Engine::UI::IPointerDownReceiver,
                 public Engine::UI::IPointerUpReceiver,
                 public Engine::UI::IClickReceiver,
                 public Engine::UI::IPointerEnterReceiver,
                 public Engine::UI::IPointerExitReceiver,
                 public Engine::UI::IMoveReceiver,
                 public Engine::UI::ISelectReceiver,
                 public Engine::UI::IDeselectReceiver {
    ENGINE_COMPONENT(Recorder, "EventsTest.Recorder")
public:
    static inline int frameOrigin = 0;
    using Hook = std::function<void(const std::string& event, PointerEvent& e)>;
    Recorder() = default;
    Recorder(Journal* journal, std::string tag, Hook hook = {})
        : journal_(journal), tag_(std::move(tag)), hook_(std::move(hook))
    {
    }

    void OnPotentialDrag(PointerEvent& e) override { Note("potential-drag", e); }
    void OnBeginDrag(PointerEvent& e) override { Note("begin-drag", e); }
    void OnDrag(PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(PointerEvent& e) override { Note("end-drag", e); }
    void OnScroll(PointerEvent& e) override { Note("scroll", e); }
    void OnPointerDown(PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(PointerEvent& e) override { Note("click", e); }
    void OnPointerEnter(PointerEvent& e) override { Note("enter", e); }
    void OnPointerExit(PointerEvent& e) override { Note("exit", e); }
    void OnMove(MoveEvent& e) override { Write("move " + std::to_string(static_cast<int>(e.moveDir))); }
    void OnSelect(UIEventData&) override { Write("select"); }
    void OnDeselect(UIEventData&) override { Write("deselect"); }

private:
    void Note(const std::string& event, PointerEvent& e)
    {
        Write(event);
        if (hook_) hook_(event, e);
    }
    void Write(const std::string& event)
    {
        if (journal_)
            journal_->push_back(std::to_string(Engine::Time::FrameCount() - frameOrigin) + " " + tag_ + " " + event);
    }
    Journal* journal_ = nullptr;
    std::string tag_;
    Hook hook_;
};

inline constexpr int ScreenWidth = 360;
inline constexpr int ScreenHeight = 640;

class EventsLoopTest : public UILoopTest {
protected:
    ServicesTest::FreshDevice device;
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    UIRectangle* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    CanvasRayCaster* caster = nullptr;
    EventSystem* events = nullptr;
    Journal journal;

    void SetUp() override
    {
        device->SetScreenSize(ScreenWidth, ScreenHeight);
        canvasRect = MakeRect("Canvas");
        canvas = canvasRect->Owner()->AttachComponent<Canvas>();
        caster = canvasRect->Owner()->AttachComponent<CanvasRayCaster>();
        events = SceneObject::Create("EventSystem")->AttachComponent<EventSystem>();
        events->SetInputSource(input);
    }

    // A UI object covering the screen rectangle (lower-left corner and size, in pixels of the
    // overlay canvas) under the parent (the canvas when null), with a plain graphic.
    UIRectangle* Place(const std::string& name, Rect area, UIRectangle* parent = nullptr)
    {
        UIRectangle* rect = MakeRect(name, parent ? parent : canvasRect);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(area.Size());
        rect->SetPosition({area.x, area.y, 0});
        rect->Owner()->AttachComponent<PlainGraphic>();
        return rect;
    }
    // A recorder on the object of the rectangle.
    Recorder* Record(UIRectangle* rect, const std::string& tag, Recorder::Hook hook = {})
    {
        return rect->Owner()->AttachComponent<Recorder>(&journal, tag, std::move(hook));
    }
    static PlainGraphic* GraphicOf(UIRectangle* rect) { return rect->Owner()->FindComponent<PlainGraphic>(); }

    // Runs frames until every queued action was read; the first of them is frame 1 in the
    // journal.
    void RunScript()
    {
        Engine::UI::RebuildRegistry::ForceUpdate();
        Recorder::frameOrigin = Engine::Time::FrameCount();
        while (input->HasPendingActions()) Frame();
    }
};

} // namespace EventsTest
