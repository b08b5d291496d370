// The test main scene binder.
#include "boot/TestMainDll.h"

#include "platform/modules/FrameworkModules.h"

// Lists three component names, then lets the base class bind them in order.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, TestMainDll);

void TestMainDll::dllHandler()
{
    scriptNameArr = {"GameLoader", "OutLog", "RemoteLogSender"};
    SceneBaseDll::dllHandler();
}
