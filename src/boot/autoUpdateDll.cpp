// The resource update binder.
#include "boot/autoUpdateDll.h"

#include "platform/modules/FrameworkModules.h"

// Stores two script names before the base handler runs, and shows its label and progress bar
// references to the visitor.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, autoUpdateDll);

void autoUpdateDll::dllHandler()
{
    scriptNameArr = {"AutoUpdate", "UpdateResourceToSD"};
    SceneBaseDll::dllHandler();
}

void autoUpdateDll::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(currentLoadingLabel);
    visitor(progressBar);
    visitor(proLabel);
}
