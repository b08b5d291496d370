// The selectable: its state from the pointer and the selection, the tint, and the neighbours.
#include "platform/ui/controls/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/rect/UIRectangle.h"

#include <algorithm>
#include <limits>

namespace Engine::UI {

// Tracks whether a control is disabled, pressed, hovered or selected, tints its graphic to match,
// and moves the selection between controls. Pointer and selection callbacks only change flags;
// RefreshState then derives one state from them and ApplyState writes the colour. Enabled controls
// share one list, which OnEnable and OnDisable maintain and FindSelectable searches. A direction
// key goes from OnMove through the neighbour lookup to Navigate, which hands the target to the
// event system.
ENGINE_REGISTER_COMPONENT("Engine.UI", Selectable);

namespace {

// The list holds plain pointers and owns nothing, so each control must leave it in OnDisable.
// Being local to the function, it is created on first use, whatever the start-up order.
std::vector<Selectable*>& Enabled()
{
    static std::vector<Selectable*> selectables;
    return selectables;
}

// The centre of the object's rectangle in world space (its position without a rectangle).
Vector2 WorldCentre(const Selectable& selectable)
{
    const Transform* placement = selectable.GetTransform();
    if (!placement) return {};
    Vector3 local;
    if (const UIRectangle* rect = UIRectangle::Of(placement)) {
        // Taking the rectangle's centre keeps distances independent of where its local origin
        // lies.
        Vector2 centre = rect->GetRect().Center();
        local = {centre.x, centre.y, 0.0f};
    }
    Vector3 world = placement->LocalToWorldPoint(local);
    return {world.x, world.y};
}

// The event system that takes the selection: the one of the event, else the current one.
EventSystem* SystemOf(const UIEventData* e)
{
    if (e && e->eventSystem) return e->eventSystem;
    return EventSystem::Current();
}

} // namespace

Color TintColors::For(SelectionState state) const
{
    // Starting from normal also covers a state value outside the enumeration.
    Color color = normal;
    switch (state) {
    case SelectionState::Normal: color = normal; break;
    case SelectionState::Highlighted: color = highlighted; break;
    case SelectionState::Pressed: color = pressed; break;
    case SelectionState::Selected: color = selected; break;
    case SelectionState::Disabled: color = disabled; break;
    }
    return color * multiplier;
}

// Settings and references are copied, but not the flags or the remembered colours, so a copy does
// not inherit the original's press, selection or tint record.
Selectable::Selectable(const Selectable& other)
    : UIComponent(other), interactable_(other.interactable_), navigation_(other.navigation_), onLeft_(other.onLeft_),
      onRight_(other.onRight_), onUp_(other.onUp_), onDown_(other.onDown_), targetGraphic_(other.targetGraphic_),
      colors_(other.colors_)
{
}

const std::vector<Selectable*>& Selectable::EnabledSelectables() { return Enabled(); }

void Selectable::VisitReferences(ReferenceVisitor& visitor)
{
    visitor(onLeft_);
    visitor(onRight_);
    visitor(onUp_);
    visitor(onDown_);
    visitor(targetGraphic_);
}

// --- interactable

void Selectable::SetInteractable(bool interactable)
{
    if (interactable == interactable_) return;
    interactable_ = interactable;
    // A control that can no longer be used gives up the selection, but only if the event system
    // still has this object selected.
    if (!interactable_ && hasSelection_)
        if (EventSystem* system = EventSystem::Current(); system && system->SelectedObject() == Owner())
            system->SetSelectedObject(nullptr);
    RefreshState();
}

bool Selectable::IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

// --- life cycle

void Selectable::OnEnable()
{
    // Erasing first keeps a single entry per control, even if it was already listed.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
    EventSystem* system = EventSystem::Current();
    // The object may already be selected when this component is enabled, so the flag is read from
    // the event system instead of waiting for OnSelect.
    hasSelection_ = system && system->SelectedObject() == Owner();
    RefreshState();
}

void Selectable::OnDisable()
{
    std::erase(Enabled(), this);
    // a control that is gone holds no selection, and does not stay tinted as pressed
    if (hasSelection_)
        if (EventSystem* system = EventSystem::Current(); system && system->SelectedObject() == Owner())
            system->SetSelectedObject(nullptr);
    hasSelection_ = false;
    pointerDown_ = false;
    pointerInside_ = false;
    // Applied directly, because RefreshState writes nothing for a control that is not active and
    // enabled. Normal is used so that no disabled tint is left behind.
    ApplyState(SelectionState::Normal);
}

// --- state and tint

SelectionState Selectable::CurrentState() const
{
    // The order sets the priority: a control that is pressed, hovered and selected at once shows
    // as pressed, and being disabled overrides them all.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    if (hasSelection_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    if (graphic == targetGraphic_.Get()) return;
    targetGraphic_ = graphic;
    // Makes ApplyState read the new graphic's own colour, even if it happens to equal the last one
    // written to the old graphic.
    tinted_ = false;
    RefreshState();
}

void Selectable::SetColors(const TintColors& colors)
{
    colors_ = colors;
    RefreshState();
}

void Selectable::RefreshState()
{
    if (IsActiveAndEnabled()) ApplyState(CurrentState());
}

void Selectable::ApplyState(SelectionState state)
{
    Graphic* graphic = targetGraphic_.Get();
    if (!graphic) return;
    // a colour that is not the one written last was set by someone else: it is the own colour now
    if (!tinted_ || graphic->GetColor() != written_) ownColor_ = graphic->GetColor();
    // Tinting starts from the own colour, so tints do not pile up. An own channel of 1 tinted by
    // 0.5 is written as 0.5; the next state again starts from 1, not 0.5.
    written_ = ownColor_ * colors_.For(state);
    tinted_ = true;
    graphic->SetColor(written_);
}

// --- selection

void Selectable::Select()
{
    // The flag is not touched here; hasSelection_ changes when OnSelect arrives.
    if (EventSystem* system = EventSystem::Current()) system->SetSelectedObject(Owner());
}

// --- pointer

void Selectable::OnPointerDown(PointerEvent& e)
{
    if (!e.IsPrimary()) return;
    if (IsInteractable())
        if (EventSystem* system = SystemOf(&e)) system->SetSelectedObject(Owner());
    // Recorded even when not interactable; CurrentState tests for disabled first, so no pressed
    // tint shows meanwhile.
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEvent& e)
{
    if (!e.IsPrimary()) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEvent&)
{
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEvent&)
{
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(UIEventData&)
{
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect(UIEventData&)
{
    hasSelection_ = false;
    RefreshState();
}

// --- navigation

Selectable* Selectable::FindSelectable(Vector2 direction) const
{
    if (direction.SqrMagnitude() <= 0.0f) return nullptr;
    // Unit length is needed for the dot product below to be a distance and for the sideways part
    // to be correct.
    direction = direction.Normalized();
    const Vector2 from = WorldCentre(*this);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : Enabled()) {
        // Controls with navigation None are no targets for the search, just as they look for no
        // neighbours themselves.
        if (candidate == this || candidate->IsDestroyed() || !candidate->IsInteractable() ||
            candidate->navigation_ == NavigationMode::None)
            continue;
        const Vector2 offset = WorldCentre(*candidate) - from;
        const float ahead = Vector2::Dot(offset, direction);
        // Drops what lies behind or exactly level, including a control with the same centre.
        if (ahead <= 0.0f) continue;
        const Vector2 sideways = offset - direction * ahead;
        // Sideways distance counts double before squaring. A control 100 straight ahead scores
        // 10000 and beats one 60 ahead and 50 aside, which scores 3600 + 10000 = 13600, although
        // the second is nearer.
        const float score = ahead * ahead + 4.0f * sideways.SqrMagnitude();
        // On equal scores the control earlier in the list, the one enabled first, is kept.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

Selectable* Selectable::Neighbour(const Ref<Selectable>& named, Vector2 direction) const
{
    switch (navigation_) {
    case NavigationMode::None: return nullptr;
    case NavigationMode::Automatic: return FindSelectable(direction);
    // The named control is returned unchecked; Navigate tests whether it is interactable.
    case NavigationMode::Explicit: return named.Get();
    }
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const { return Neighbour(onLeft_, {-1, 0}); }
Selectable* Selectable::FindSelectableOnRight() const { return Neighbour(onRight_, {1, 0}); }
Selectable* Selectable::FindSelectableOnUp() const { return Neighbour(onUp_, {0, 1}); }
Selectable* Selectable::FindSelectableOnDown() const { return Neighbour(onDown_, {0, -1}); }

// The lookups are virtual, so a derived control can change where a key leads, as the scrollbar
// does along its own axis.
void Selectable::OnMove(MoveEvent& e)
{
    switch (e.moveDir) {
    case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
    case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
    case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
    case MoveDirection::None: break;
    }
}

void Selectable::Navigate(MoveEvent& e, Selectable* target)
{
    // Without a usable target the event stays unused and the selection remains where it is.
    if (!target || !target->IsInteractable()) return;
    e.Use();
    if (EventSystem* system = SystemOf(&e)) system->SetSelectedObject(target->Owner());
}

} // namespace Engine::UI
