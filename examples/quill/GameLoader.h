// The game's loader of the test main scene.
#pragma once

#include "platform/core/Component.h"

class GameLoader : public Engine::Component {
    ENGINE_COMPONENT(GameLoader, "GameLoader")

protected:
    void OnFirstFrame() override;
};
