// The base of a service's pluggable parts, and the process-wide registry that holds one module
// per concrete type.
#pragma once

#include "platform/core/base/Exceptions.h"
#include "platform/transport/ReliableUdpTransport.h"

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Synchronize::Game::Lockstep::Service::Core {
class BaseApplication;
}

namespace Synchronize::Game::Lockstep::Service::Modules {

class BaseModule {
public:
    // Keeps the application; does not register the module.
    explicit BaseModule(Core::BaseApplication* app) : ApplicationInstance(app) {}
    virtual ~BaseModule() = default;

    // Releases what the module holds; empty in the base.
    virtual void Dispose() {}

    // The application as T; InvalidCastException for another type.
    template <class T>
    T* GetApplication() const
    {
        T* typed = dynamic_cast<T*>(ApplicationInstance);
        if (typed == nullptr) throw Engine::InvalidCastException("The application is not of the requested type");
        return typed;
    }
    // The application's transport (null when it has none).
    std::shared_ptr<Engine::Transport::ReliableUdpServer> GetNetManager() const;

    // Stores the module under its concrete type, replacing an earlier one (which is not disposed).
    static void AddModule(std::shared_ptr<BaseModule> module);
    // The module registered under T; KeyNotFoundException when there is none.
    template <class T>
    static std::shared_ptr<T> GetModule()
    {
        for (auto& [type, module] : _modules())
            if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(module);
        throw Engine::KeyNotFoundException(std::string("No module registered for ") + typeid(T).name());
    }
    // Disposes and removes the module registered under T, if any.
    template <class T>
    static void RemoveModule()
    {
        RemoveModule(std::type_index(typeid(T)));
    }
    // Disposes every module in registry order, then empties the registry.
    static void RemoveAllModules();
    // Number of registered modules.
    static std::size_t ModuleCount() { return _modules().size(); }

    // Lines through the application's logger, when one is assigned.
    void Log(const std::string& message) const;
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;

protected:
    Core::BaseApplication* ApplicationInstance;

private:
    static void RemoveModule(std::type_index type);
    // insertion order, a replaced module keeping its place
    static std::vector<std::pair<std::type_index, std::shared_ptr<BaseModule>>>& _modules();
};

} // namespace Synchronize::Game::Lockstep::Service::Modules
