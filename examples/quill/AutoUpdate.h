// The game's resource update screen.
#pragma once

#include "platform/core/Component.h"

class AutoUpdate : public Engine::Component {
    ENGINE_COMPONENT(AutoUpdate, "AutoUpdate")

protected:
    void OnFirstFrame() override;
};
