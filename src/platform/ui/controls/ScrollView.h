// The engine's standard scroll view: the scrolling core with the engine's standard scrollbars.
// Lists, pagers and circular scrollers sit on the same object and drive it through the core's
// settings, its normalised position and its velocity, and may forward drags to it.
#pragma once

#include "platform/ui/controls/ScrollCore.h"
#include "platform/ui/controls/Scrollbar.h"

namespace Engine::UI {

class ScrollView : public ScrollCore {
    ENGINE_COMPONENT(ScrollView, "Engine.UI.ScrollView")
public:
    ScrollView() = default;

    // The bar that follows and moves the horizontal position, or none.
    Scrollbar* HorizontalScrollbar() const { return static_cast<Scrollbar*>(HorizontalBar()); }
    // Sets the horizontal bar; the view stops listening to the old one and listens to the new one.
    void SetHorizontalScrollbar(Scrollbar* bar) { AssignScrollbar(0, bar); }
    // The bar that follows and moves the vertical position, or none.
    Scrollbar* VerticalScrollbar() const { return static_cast<Scrollbar*>(VerticalBar()); }
    // Sets the vertical bar; the view stops listening to the old one and listens to the new one.
    void SetVerticalScrollbar(Scrollbar* bar) { AssignScrollbar(1, bar); }
};

} // namespace Engine::UI
