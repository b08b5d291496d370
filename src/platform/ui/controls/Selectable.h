// The selectable: the base of the interactive controls (buttons, toggles, sliders, scrollbars).
// It can be switched non-interactable; it knows its neighbours for the direction keys (none,
// found automatically as the nearest selectable in that direction, or named explicitly); and it
// shows its state by tinting a target graphic.
//
// States, the first that holds wins: disabled (not interactable), pressed (held down by the
// primary button with the pointer over it), highlighted (a pointer over it), selected (the event
// system's selected object), normal. Pressing it with the primary button while it is
// interactable makes it the selected object, before any click receiver runs.
//
// The tint multiplies the target graphic's own colour by the state's colour and writes the
// product at once (no fade). The own colour is what the graphic had when the selectable first
// tinted it, or whatever someone else has set on it since.
//
// Main thread only: pointer and move events come in the input stage.
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/events/UIEvents.h"
#include "platform/ui/rect/UIComponent.h"

#include <vector>

namespace Engine::UI {

// How the direction keys leave a selectable.
enum class NavigationMode {
    None,      // they do not: it is no stop for the keys
    Automatic, // to the nearest interactable selectable in the key's direction
    Explicit,  // to the neighbour named for that direction, if any
};

// The state a selectable shows.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// The colours of the tint for each state.
struct TintColors {
    Color normal = Color::white();
    Color highlighted{0.95f, 0.95f, 0.95f, 1.0f};
    Color pressed{0.8f, 0.8f, 0.8f, 1.0f};
    Color selected{0.95f, 0.95f, 0.95f, 1.0f};
    Color disabled{0.8f, 0.8f, 0.8f, 0.5f};
    // A factor on every colour (each channel is clamped to 1 when written).
    float multiplier = 1.0f;

    // The colour of a state, times the multiplier.
    Color For(SelectionState state) const;
};

class Graphic;

class Selectable : public UIComponent,
                   public IPointerDownReceiver,
                   public IPointerUpReceiver,
                   public IPointerEnterReceiver,
                   public IPointerExitReceiver,
                   public ISelectReceiver,
                   public IDeselectReceiver,
                   public IMoveReceiver {
    ENGINE_COMPONENT(Selectable, "Engine.UI.Selectable")
public:
    Selectable() = default;
    // A copy has the settings (interactable, navigation, neighbours, target graphic, colours), not
    // the pointer's state.
    Selectable(const Selectable& other);

    // The selectables enabled on active objects, in the order they were enabled.
    static const std::vector<Selectable*>& EnabledSelectables();

    // --- interactable
    // The own switch (default on).
    bool Interactable() const { return interactable_; }
    // Switches it; a selectable that stops being interactable lets go of the selection.
    void SetInteractable(bool interactable);
    // True when it can be used now: interactable, enabled and on an active object.
    virtual bool IsInteractable() const;

    // --- navigation
    // How the direction keys leave it (default automatic).
    NavigationMode Navigation() const { return navigation_; }
    // Sets how the direction keys leave it.
    void SetNavigation(NavigationMode mode) { navigation_ = mode; }
    // The neighbours of explicit navigation (null: none that way).
    Selectable* SelectOnLeft() const { return onLeft_.Get(); }
    Selectable* SelectOnRight() const { return onRight_.Get(); }
    Selectable* SelectOnUp() const { return onUp_.Get(); }
    Selectable* SelectOnDown() const { return onDown_.Get(); }
    void SetSelectOnLeft(Selectable* neighbour) { onLeft_ = neighbour; }
    void SetSelectOnRight(Selectable* neighbour) { onRight_ = neighbour; }
    void SetSelectOnUp(Selectable* neighbour) { onUp_ = neighbour; }
    void SetSelectOnDown(Selectable* neighbour) { onDown_ = neighbour; }
    // Where the key of a direction leads from here, by the navigation mode; null when nowhere.
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    // The nearest interactable selectable (navigation not none) whose rectangle's centre lies
    // ahead in the world direction from this one's centre; sideways distance counts double.
    // Null when there is none.
    Selectable* FindSelectable(Vector2 direction) const;

    // --- the tint
    // The graphic whose colour shows the state, or null.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    // Tints another graphic (the previous one keeps the colour it has).
    void SetTargetGraphic(Graphic* graphic);
    // The colours of the tint.
    const TintColors& Colors() const { return colors_; }
    // Sets the colours and shows the state in them at once.
    void SetColors(const TintColors& colors);
    // The state shown now.
    SelectionState CurrentState() const;

    // --- selection
    // Makes it the selected object of the current event system.
    void Select();
    // True while it is the selected object.
    bool IsSelected() const { return hasSelection_; }

    // --- the event system calls these
    // Primary button: selects it (when interactable) and shows it pressed.
    void OnPointerDown(PointerEvent& e) override;
    // Primary button: it is no longer held.
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerEnter(PointerEvent& e) override;
    void OnPointerExit(PointerEvent& e) override;
    void OnSelect(UIEventData& e) override;
    void OnDeselect(UIEventData& e) override;
    // Moves the selection to the neighbour in the key's direction, when there is one.
    void OnMove(MoveEvent& e) override;

    void VisitReferences(ReferenceVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Moves the selection to the selectable, when it can be used.
    void Navigate(MoveEvent& e, Selectable* target);
    // Shows the current state on the target graphic; derived controls may show more.
    virtual void ApplyState(SelectionState state);
    // Shows the state again (after a change of anything it depends on).
    void RefreshState();
    // True while the primary button holds it down with the pointer over it.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

private:
    // The neighbour that way by the navigation mode: none, the nearest, or the named one.
    Selectable* Neighbour(const Ref<Selectable>& named, Vector2 direction) const;

    bool interactable_ = true;
    NavigationMode navigation_ = NavigationMode::Automatic;
    Ref<Selectable> onLeft_, onRight_, onUp_, onDown_;
    Ref<Graphic> targetGraphic_;
    TintColors colors_;
    // the target's own colour, and the colour last written over it
    Color ownColor_;
    Color written_;
    bool tinted_ = false;
    // the pointer's state over it
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

} // namespace Engine::UI
