// The event system's scene (see EventsFixture.h) with controls in it: each control on a UI
// object placed by its lower-left corner in screen pixels, with an image as its target graphic.
#pragma once

#include "platform/ui/events/EventsFixture.h"

#include "platform/ui/controls/Selectable.h"
#include "platform/ui/graphics/Image.h"

#include <string>

namespace ControlsTest {

using namespace EventsTest;
using Engine::Color;
using Engine::UI::Image;
using Engine::UI::NavigationMode;
using Engine::UI::Selectable;
using Engine::UI::SelectionState;
using Engine::UI::TintColors;

class ControlsLoopTest : public EventsLoopTest {
protected:
    // A control of type T over the area, under the parent (the canvas when null), with an image
    // that it tints.
    template <class T>
    T* MakeControl(const std::string& name, Rect area, UIRectangle* parent = nullptr)
    {
        UIRectangle* rect = MakeRect(name, parent ? parent : canvasRect);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(area.Size());
        rect->SetPosition({area.x, area.y, 0});
        auto* image = rect->Owner()->AttachComponent<Image>();
        T* control = rect->Owner()->AttachComponent<T>();
        control->SetTargetGraphic(image);
        return control;
    }
    static Image* ImageOf(const Engine::Component* control) { return control->Owner()->FindComponent<Image>(); }
    SceneObject* Selected() const { return events->SelectedObject(); }
};

} // namespace ControlsTest
