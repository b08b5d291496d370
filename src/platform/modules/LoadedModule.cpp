// A loaded module's type look-up goes through the type registry under the module's name.
#include "platform/modules/LoadedModule.h"

#include "platform/modules/FrameworkModules.h"
#include "platform/modules/ModuleRuntime.h"

namespace Engine {

LoadedModule::LoadedModule(std::string name, std::string fingerprint, bool framework)
    : name_(std::move(name)), fingerprint_(std::move(fingerprint)), framework_(framework)
{
}

// Loaded modules live for the rest of the process: the registry holds functions of their code.
LoadedModule::~LoadedModule() = default;

std::optional<ComponentType> LoadedModule::FindType(const std::string& fullName) const
{
    if (auto type = TypeRegistry::Find(name_, fullName)) return type;
    // the plug-in module is the framework library as a whole: its parts may register their
    // components under names of their own, and those belong to it too
    if (name_ == PluginModule)
        for (const auto& module : TypeRegistry::Modules())
            if (!ModuleRuntime::TryLoad(module) && !ModuleRuntime::IsGameModuleName(module))
                if (auto type = TypeRegistry::Find(module, fullName)) return type;
    return std::nullopt;
}

} // namespace Engine
