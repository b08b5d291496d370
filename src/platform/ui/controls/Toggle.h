// The toggle: a selectable that is on or off. A click with the primary button while it is
// interactable turns it over and raises the value-changed event with the new state; the mark
// graphic (a tick, a filled box) is enabled while it is on and disabled while it is off.
// Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/base/Event.h"
#include "platform/ui/controls/Selectable.h"

namespace Engine::UI {

class Graphic;

class Toggle : public Selectable, public IClickReceiver {
    ENGINE_COMPONENT(Toggle, "Engine.UI.Toggle")
public:
    Toggle() = default;
    // A copy has the settings, the state and the same listeners.
    Toggle(const Toggle& other) = default;

    // On or off (default off).
    bool IsOn() const { return isOn_; }
    // Turns it on or off; a change shows on the mark and raises the value-changed event.
    void SetIsOn(bool on) { Set(on, true); }
    // Turns it on or off without raising the event.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // The event raised with the new state.
    Event<bool>& ValueChanged() { return valueChanged_; }

    // The graphic shown while it is on, or null.
    Graphic* Mark() const { return mark_.Get(); }
    // Shows the state on another mark graphic at once.
    void SetMark(Graphic* mark);

    // Turns it over on a primary click while interactable.
    void OnPointerClick(PointerEvent& e) override;

    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowMark();

    bool isOn_ = false;
    Ref<Graphic> mark_;
    Event<bool> valueChanged_;
};

} // namespace Engine::UI
