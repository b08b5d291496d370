// The toggle's state and its mark.
#include "platform/ui/controls/Toggle.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/graphics/Graphic.h"

namespace Engine::UI {

// Flips a stored flag on clicks and mirrors it in the mark's enabled switch, with both setters
// passing through Set.
ENGINE_REGISTER_COMPONENT("Engine.UI", Toggle);

void Toggle::VisitReferences(ReferenceVisitor& visitor)
{
    Selectable::VisitReferences(visitor);
    visitor(mark_);
}

void Toggle::SetMark(Graphic* mark)
{
    mark_ = mark;
    ShowMark();
}

void Toggle::Set(bool on, bool notify)
{
    if (on == isOn_) return;
    isOn_ = on;
    // The mark is updated before the event, so listeners find flag and mark in agreement.
    ShowMark();
    if (notify) valueChanged_.Invoke(isOn_);
}

void Toggle::ShowMark()
{
    if (Graphic* mark = mark_.Get()) mark->SetEnabled(isOn_);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Set skips unchanged states, so enabling must align the mark itself.
    ShowMark();
}

void Toggle::OnPointerClick(PointerEvent& e)
{
    if (!e.IsPrimary() || !IsInteractable()) return;
    e.Use();
    SetIsOn(!isOn_);
}

} // namespace Engine::UI
