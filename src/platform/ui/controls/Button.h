// The button: a selectable that raises its click event when it is clicked with the primary
// button while interactable. Listeners are identity callbacks (Event.h), so a component can
// remove its own again, or a screen replace them all.
// Main thread only: clicks come in the input stage.
#pragma once

#include "platform/core/base/Event.h"
#include "platform/ui/controls/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IClickReceiver {
    ENGINE_COMPONENT(Button, "Engine.UI.Button")
public:
    Button() = default;
    // A copy has the settings and the same listeners.
    Button(const Button& other) = default;

    // The event raised on every click.
    Event<>& Clicked() { return clicked_; }

    // Raises the click event when the click is the primary button's and the button is
    // interactable.
    void OnPointerClick(PointerEvent& e) override;

private:
    Event<> clicked_;
};

} // namespace Engine::UI
