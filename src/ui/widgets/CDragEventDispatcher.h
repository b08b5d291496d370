// Hands drags on an item to the scroll view above it, for items whose own input would otherwise
// take the drag from the list: begin, drag and end go to the nearest ancestor's scroll view, and
// the item's image stops catching the pointer from the begin of the drag to its end. Without a
// scroll view above it the dispatcher does nothing. Main thread only; the scroll view and the
// image are scene objects it only refers to.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/events/UIEvents.h"

namespace Engine::UI {
class Image;
class ScrollView;
} // namespace Engine::UI

class CDragEventDispatcher : public Engine::Component,
                             public Engine::UI::IBeginDragReceiver,
                             public Engine::UI::IDragReceiver,
                             public Engine::UI::IEndDragReceiver {
    ENGINE_COMPONENT(CDragEventDispatcher, "CDragEventDispatcher")
public:
    CDragEventDispatcher() = default;
    // A copy finds its own scroll view and image when it is created.
    CDragEventDispatcher(const CDragEventDispatcher& other) : Component(other) {}

    // The scroll view that gets the drags, or null.
    Engine::UI::ScrollView* ScrollRect() const { return scrollRect.Get(); }

    // Begins the scroll view's drag and takes the image out of ray casts.
    void OnBeginDrag(Engine::UI::PointerEvent& e) override;
    // Moves the scroll view's content with the drag.
    void OnDrag(Engine::UI::PointerEvent& e) override;
    // Ends the scroll view's drag and lets the image catch the pointer again.
    void OnEndDrag(Engine::UI::PointerEvent& e) override;

protected:
    // Finds the nearest scroll view from the parent upwards and, with one, this object's image.
    void OnCreate() override;

private:
    Engine::Ref<Engine::UI::ScrollView> scrollRect;
    Engine::Ref<Engine::UI::Image> img;
};
