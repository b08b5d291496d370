// The module registry and the modules' log helpers.
#include "lockstep/BaseModule.h"

#include "lockstep/BaseApplication.h"

namespace Synchronize::Game::Lockstep::Service::Modules {

// Keeps the modules in one process-wide list, built on the first call to this accessor. AddModule,
// GetModule and the removals all go through it and search it linearly by type. No lock is taken
// here, so calls that change the list must not overlap with other uses of it.
std::vector<std::pair<std::type_index, std::shared_ptr<BaseModule>>>& BaseModule::_modules()
{
    static std::vector<std::pair<std::type_index, std::shared_ptr<BaseModule>>> registry;
    return registry;
}

std::shared_ptr<Engine::Transport::ReliableUdpServer> BaseModule::GetNetManager() const
{
    return ApplicationInstance != nullptr ? ApplicationInstance->GetNetManager() : nullptr;
}

void BaseModule::AddModule(std::shared_ptr<BaseModule> module)
{
    if (!module) throw Engine::ArgumentNullException("module");
    const BaseModule& concrete = *module;
    // typeid on a reference to a polymorphic object yields its runtime type, so GetModule<T> finds
    // a module only under its exact class, not under a base.
    std::type_index type(typeid(concrete));
    for (auto& entry : _modules()) {
        if (entry.first == type) {
            entry.second = std::move(module);
            return;
        }
    }
    _modules().emplace_back(type, std::move(module));
}

void BaseModule::RemoveModule(std::type_index type)
{
    auto& registry = _modules();
    for (auto at = registry.begin(); at != registry.end(); ++at) {
        if (at->first == type) {
            // This copy keeps the module alive once its entry is erased, and Dispose then runs
            // without an iterator into the list in use.
            auto module = at->second;
            registry.erase(at);
            module->Dispose();
            return;
        }
    }
}

void BaseModule::RemoveAllModules()
{
    // The list is emptied before the first Dispose, so a module that calls GetModule while being
    // disposed gets the not-found exception.
    auto all = std::move(_modules());
    _modules().clear();
    for (auto& entry : all) entry.second->Dispose();
}

void BaseModule::Log(const std::string& message) const
{
    if (auto logger = Core::BaseApplication::Logger.load()) logger->Log(message);
}

void BaseModule::LogWarning(const std::string& message) const
{
    if (auto logger = Core::BaseApplication::Logger.load()) logger->LogWarning(message);
}

void BaseModule::LogError(const std::string& message) const
{
    if (auto logger = Core::BaseApplication::Logger.load()) logger->LogError(message);
}

} // namespace Synchronize::Game::Lockstep::Service::Modules
