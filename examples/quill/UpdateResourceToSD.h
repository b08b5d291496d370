// The game's copier of updated resources into the writable resource root.
#pragma once

#include "platform/core/Component.h"

class UpdateResourceToSD : public Engine::Component {
    ENGINE_COMPONENT(UpdateResourceToSD, "UpdateResourceToSD")

protected:
    void OnFirstFrame() override;
};
