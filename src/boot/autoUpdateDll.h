// The binder of the resource update scene: binds "AutoUpdate" and "UpdateResourceToSD"; the scene
// sets the labels and the progress bar for the game module to drive.
#pragma once

#include "boot/SceneBaseDll.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/graphics/Text.h"

class autoUpdateDll : public SceneBaseDll {
    ENGINE_COMPONENT(autoUpdateDll, "autoUpdateDll")
public:
    Engine::Ref<Engine::UI::Text> currentLoadingLabel;
    // The progress bar's image (a component of the UI system).
    Engine::Ref<Engine::Component> progressBar;
    Engine::Ref<Engine::UI::Text> proLabel;

    // Names "AutoUpdate", "UpdateResourceToSD", then binds.
    void dllHandler() override;
    void VisitReferences(Engine::ReferenceVisitor& visitor) override;
};
