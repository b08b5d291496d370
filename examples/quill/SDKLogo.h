// The game's start-up component: the boot binds it by name once the module is loaded.
#pragma once

#include "platform/core/Component.h"

class SDKLogo : public Engine::Component {
    ENGINE_COMPONENT(SDKLogo, "SDKLogo")

protected:
    void OnFirstFrame() override;
};
