// Component types by class name across the modules, with a cache of resolved types: a name
// resolved once is served from the cache whatever module is asked later.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

#include <map>
#include <optional>
#include <string>

class ReflectionUtil {
public:
    // Resolved types by class name alone.
    static inline std::map<std::string, Engine::ComponentType> typecache;

    // Resolves the class name (engine UI namespace: the engine UI module; no engine namespace:
    // the game module, then the plug-in module; otherwise the engine core module) and attaches a
    // component of the type; logs "missing component " + name and returns null when unresolved.
    static Engine::Component* AddComopnent(Engine::SceneObject* go, const std::string& classname);
    // The component of the resolved type on the object or its nearest ancestor; null when none.
    static Engine::Component* GetComponentInParent(Engine::SceneObject* go, const std::string& classname);
    // The cached type of the class; on a miss the named module is asked and a found type cached.
    static std::optional<Engine::ComponentType> getFromCache(const std::string& assemblyString,
                                                             const std::string& className);
    // getFromCache in the engine core module.
    static std::optional<Engine::ComponentType> GetTypeByAssembly(const std::string& className);
    // getFromCache in the game module.
    static std::optional<Engine::ComponentType> GetTypeByAssemblyQuill(const std::string& className);
    // getFromCache in the game module (another name for the same).
    static std::optional<Engine::ComponentType> GetTypeByQuill(const std::string& className);
    // getFromCache in the plug-in module (the framework itself).
    static std::optional<Engine::ComponentType> GetTypeByFirstpass(const std::string& className);
    // getFromCache in the engine UI module.
    static std::optional<Engine::ComponentType> GetTypeByEngineUI(const std::string& className);

private:
    static std::optional<Engine::ComponentType> Resolve(const std::string& classname);
};
