// The entry-point binder.
#include "boot/SDKLogoDLL.h"

#include "platform/modules/FrameworkModules.h"

// Supplies the one name to bind, then hands over to the base class.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, SDKLogoDLL);

void SDKLogoDLL::dllHandler()
{
    scriptNameArr = {"SDKLogo"};
    SceneBaseDll::dllHandler();
}
