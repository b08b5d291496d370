// Class-name routing and the type cache.
#include "boot/ReflectionUtil.h"

#include "boot/CodeUpdate.h"
#include "platform/core/Debug.h"
#include "platform/modules/FrameworkModules.h"
#include "platform/modules/ModuleRuntime.h"

// Turns a class name into a component type, then attaches a component of that type or searches an
// object and its ancestors for one. Resolve picks the module from namespace text inside the name,
// and the GetTypeBy methods hand that module's name to getFromCache. A cache hit returns before
// any module is loaded, and a module that cannot be loaded counts as an unknown type.
std::optional<Engine::ComponentType> ReflectionUtil::getFromCache(const std::string& assemblyString,
                                                                  const std::string& className)
{
    if (auto it = typecache.find(className); it != typecache.end()) return it->second;
    auto module = Engine::ModuleRuntime::TryLoad(assemblyString);
    if (!module) return std::nullopt;
    auto type = module->FindType(className);
    // Only found types are stored, so a name that fails now is looked up again on the next call.
    if (type) typecache[className] = *type;
    return type;
}

std::optional<Engine::ComponentType> ReflectionUtil::GetTypeByAssembly(const std::string& className)
{
    return getFromCache(Engine::EngineCoreModule, className);
}

std::optional<Engine::ComponentType> ReflectionUtil::GetTypeByAssemblyQuill(const std::string& className)
{
    return getFromCache(CodeUpdate::GAME_ASSEMBLY, className);
}

std::optional<Engine::ComponentType> ReflectionUtil::GetTypeByQuill(const std::string& className)
{
    return GetTypeByAssemblyQuill(className);
}

std::optional<Engine::ComponentType> ReflectionUtil::GetTypeByFirstpass(const std::string& className)
{
    return getFromCache(Engine::PluginModule, className);
}

std::optional<Engine::ComponentType> ReflectionUtil::GetTypeByEngineUI(const std::string& className)
{
    return getFromCache(Engine::EngineUIModule, className);
}

std::optional<Engine::ComponentType> ReflectionUtil::Resolve(const std::string& classname)
{
    // This test comes first so that a name holding both namespace strings goes to the UI module
    // and not to the core one.
    if (classname.find(Engine::EngineUINamespace) != std::string::npos) return GetTypeByEngineUI(classname);
    if (classname.find(Engine::EngineRootNamespace) == std::string::npos) {
        if (auto type = GetTypeByAssemblyQuill(classname)) return type;
        return GetTypeByFirstpass(classname);
    }
    return GetTypeByAssembly(classname);
}

Engine::Component* ReflectionUtil::AddComopnent(Engine::SceneObject* go, const std::string& classname)
{
    auto type = Resolve(classname);
    // A type without a create function cannot be instantiated, so it is handled like an unresolved
    // name.
    if (!type || !type->create) {
        Engine::Debug::LogError("missing component " + classname);
        return nullptr;
    }
    return go->Attach(type->create());
}

Engine::Component* ReflectionUtil::GetComponentInParent(Engine::SceneObject* go, const std::string& classname)
{
    auto type = Resolve(classname);
    if (!type) return nullptr;
    // The walk starts at the object itself, and a null object gives null. Full names must be
    // equal, so a component of a derived class does not match its base name.
    for (Engine::SceneObject* o = go; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (!c->IsDestroyed() && type->fullName == c->FullName()) return c.get();
    return nullptr;
}
