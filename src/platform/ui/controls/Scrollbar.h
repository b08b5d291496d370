// The engine's standard scrollbar: the scrollbar core with a handle size that can be written, so
// that a list can show how much of it is in view.
#pragma once

#include "platform/ui/controls/ScrollbarCore.h"

namespace Engine::UI {

class Scrollbar : public ScrollbarCore {
    ENGINE_COMPONENT(Scrollbar, "Engine.UI.Scrollbar")
public:
    Scrollbar() = default;

    // Sets the handle's length as a fraction of the container (clamped to 0..1) and places it.
    void SetSize(float size) { StoreSize(size); }
};

} // namespace Engine::UI
