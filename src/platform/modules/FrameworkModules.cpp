// The framework's module lists.
#include "platform/modules/FrameworkModules.h"

namespace Engine {

std::vector<std::string> FrameworkModuleNames()
{
    return {CoreRuntimeModule, SystemModule,  SystemCoreModule, EngineCoreModule,
            EngineUIModule,    GeneralModule, PluginModule};
}

std::vector<std::string> PrecompiledModuleNames()
{
    // Differs from the list above: EngineUIModule is left out and GeneralModule comes before
    // EngineCoreModule. The order here is the boot's loading order.
    return {CoreRuntimeModule, SystemModule, SystemCoreModule, GeneralModule, EngineCoreModule, PluginModule};
}

} // namespace Engine
