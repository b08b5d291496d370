// The start panel of the game: the start panel scene's binder attaches it.
#pragma once

#include "platform/core/Component.h"

class StartPanel : public Engine::Component {
    ENGINE_COMPONENT(StartPanel, "StartPanel")

protected:
    void OnFirstFrame() override;
};
