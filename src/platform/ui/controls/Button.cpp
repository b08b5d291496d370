// The button's click.
#include "platform/ui/controls/Button.h"

#include "platform/core/TypeRegistry.h"

namespace Engine::UI {

ENGINE_REGISTER_COMPONENT("Engine.UI", Button);

void Button::OnPointerClick(PointerEvent& e)
{
    if (!e.IsPrimary() || !IsInteractable()) return;
    // The event is used up before the listeners run; a click that fails either test stays unused.
    e.Use();
    clicked_.Invoke();
}

} // namespace Engine::UI
