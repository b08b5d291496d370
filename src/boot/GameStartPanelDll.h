// The binder of the start panel scene: binds "StartPanel"; the scene sets the start button and
// the version label for the game module to use.
#pragma once

#include "boot/SceneBaseDll.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/graphics/Text.h"

class GameStartPanelDll : public SceneBaseDll {
    ENGINE_COMPONENT(GameStartPanelDll, "GameStartPanelDll")
public:
    Engine::Ref<Engine::SceneObject> btnStart;
    Engine::Ref<Engine::UI::Text> lblVersion;

    // Names "StartPanel", then binds.
    void dllHandler() override;
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;
};
