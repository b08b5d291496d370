// The binder of the test main scene: the game's loader and the framework's log components.
#pragma once

#include "boot/SceneBaseDll.h"

class TestMainDll : public SceneBaseDll {
    ENGINE_COMPONENT(TestMainDll, "TestMainDll")
public:
    // Names "GameLoader", "OutLog", "RemoteLogSender", then binds.
    void dllHandler() override;
};
