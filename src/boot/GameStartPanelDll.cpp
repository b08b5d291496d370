// The start panel binder.
#include "boot/GameStartPanelDll.h"

#include "platform/modules/FrameworkModules.h"

// Registers the start panel binder with the plug-in module, names its script before the base
// handler runs and shows its references to the visitor.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, GameStartPanelDll);

void GameStartPanelDll::dllHandler()
{
    scriptNameArr = {"StartPanel"};
    SceneBaseDll::dllHandler();
}

void GameStartPanelDll::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(btnStart);
    visitor(lblVersion);
}
