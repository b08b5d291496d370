// Binding by name. A binder acts once, on its first frame.
#include "boot/SceneBaseDll.h"

#include "boot/CodeUpdate.h"
#include "boot/ReflectionUtil.h"
#include "boot/SceneData.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/ModuleRuntime.h"

// Attaches components listed by name to the owning object on the first frame. SceneData::assembly
// decides between the two binding paths, and both read scriptNameArr, so a derived binder must
// fill it before calling the base dllHandler. A name that cannot be resolved is logged and the
// loop goes on to the next one.
ENGINE_REGISTER_COMPONENT(Engine::PluginModule, SceneBaseDll);

void SceneBaseDll::OnFirstFrame() { dllHandler(); }

void SceneBaseDll::dllHandler()
{
    if (!SceneData::assembly) addScript();
    else addDllScript();
}

void SceneBaseDll::addDllScript()
{
    for (const auto& name : scriptNameArr) {
        auto type = SceneData::assembly->FindType(name);
        // A type found without a create function also falls through to the look-up by
        // ReflectionUtil.
        if (type && type->create) {
            Owner()->Attach(type->create());
            continue;
        }
        Engine::Debug::Log("Dll中未找到类型" + name);
        ReflectionUtil::AddComopnent(Owner(), name);
    }
}

void SceneBaseDll::addScript()
{
    for (const auto& name : scriptNameArr) {
        std::optional<Engine::ComponentType> type;
        // Catching inside the loop keeps one failed module load from stopping the remaining names;
        // type stays empty and the name is logged below.
        try {
            type = GetType(name, CodeUpdate::GAME_ASSEMBLY);
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(error.what());
        }
        if (type && type->create) Owner()->Attach(type->create());
        else Engine::Debug::Log("未找到类型" + name);
    }
}

// The first match wins, so a framework type hides a game type of the same name. For
// "Game.Ui.Panel" the third step loads the module "Game"; a name without a dot skips that step.
std::optional<Engine::ComponentType> SceneBaseDll::GetType(const std::string& TypeName, const std::string& assemblyname)
{
    // 1. the calling module (the framework) and the engine core
    for (const char* own : {Engine::PluginModule, Engine::EngineCoreModule})
        if (auto type = Engine::ModuleRuntime::Load(own)->FindType(TypeName)) return type;
    // 2. the named module
    if (!assemblyname.empty())
        if (auto type = Engine::ModuleRuntime::Load(assemblyname)->FindType(TypeName)) return type;
    // 3. the module named by the namespace's first part
    if (auto dot = TypeName.find('.'); dot != std::string::npos)
        if (auto type = Engine::ModuleRuntime::Load(TypeName.substr(0, dot))->FindType(TypeName)) return type;
    // 4. the framework module's references
    for (const auto& module : Engine::ModuleRuntime::ReferencedModules())
        if (auto type = module->FindType(TypeName)) return type;
    return std::nullopt;
}
