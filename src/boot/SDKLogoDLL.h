// The binder of the game's entry point: the boot attaches it once the game module is loaded, and
// it binds the game module's start-up component "SDKLogo".
#pragma once

#include "boot/SceneBaseDll.h"

class SDKLogoDLL : public SceneBaseDll {
    ENGINE_COMPONENT(SDKLogoDLL, "SDKLogoDLL")
public:
    // Names "SDKLogo", then binds.
    void dllHandler() override;
};
