// The binder component of a scene: it names, as strings, the components the scene needs from the
// game module and attaches them on its first frame, looking them up first in the loaded game
// module and then in the framework's own modules.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

#include <optional>
#include <string>
#include <vector>

class SceneBaseDll : public Engine::Component {
    ENGINE_COMPONENT(SceneBaseDll, "SceneBaseDll")
public:
    // Full type names of the components to attach, in order.
    std::vector<std::string> scriptNameArr;

    // Binds: addScript while no game module is loaded, addDllScript once one is.
    virtual void dllHandler();
    // Attaches each named type from the loaded game module, or through ReflectionUtil after the
    // log "Dll中未找到类型" + name.
    void addDllScript();
    // Attaches each named type found by GetType in the game module's name; "未找到类型" + name otherwise.
    void addScript();
    // Type look-up across modules: the runtime's own, the named module, the module named by the
    // first part of the namespace, then the framework module's references. A module that cannot
    // be loaded (named or by namespace) raises ModuleLoadException to the caller.
    static std::optional<Engine::ComponentType> GetType(const std::string& TypeName, const std::string& assemblyname);

protected:
    void OnFirstFrame() override;
};
