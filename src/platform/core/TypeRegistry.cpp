// The component type registry. Modules register at load time, from static initialisers, so the
// table is a function-local static behind a lock.
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <mutex>

namespace Engine {

namespace {
// Holds the component types and module names that all registry calls share, in one table guarded
// by one mutex. Registration fills it, look-ups scan it linearly by module and full name and hand
// out copies, and unregistering a module removes its types and its name together.
struct Table {
    std::mutex lock;
    std::vector<ComponentType> types;
    std::vector<std::string> modules;
};

Table& TheTable()
{
    static Table table;
    return table;
}
} // namespace

std::string ComponentType::ShortName() const
{
    // "Engine.UI.Image" gives "Image"; a name without a dot is returned whole.
    auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void TypeRegistry::Register(ComponentType type)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Must come before the moves below, which leave type.module unspecified.
    if (std::find(table.modules.begin(), table.modules.end(), type.module) == table.modules.end())
        table.modules.push_back(type.module);
    for (auto& existing : table.types) {
        if (existing.module == type.module && existing.fullName == type.fullName) {
            // Replacing in place keeps the type's position in the registration order.
            existing = std::move(type);
            return;
        }
    }
    table.types.push_back(std::move(type));
}

std::optional<ComponentType> TypeRegistry::Find(const std::string& module, const std::string& fullName)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Returns a copy, which stays valid after the lock is released and the table changes.
    for (auto& type : table.types)
        if (type.module == module && type.fullName == fullName) return type;
    return std::nullopt;
}

std::vector<ComponentType> TypeRegistry::TypesOf(const std::string& module)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::vector<ComponentType> found;
    for (auto& type : table.types)
        if (type.module == module) found.push_back(type);
    return found;
}

std::shared_ptr<Component> TypeRegistry::Create(const std::string& module, const std::string& fullName)
{
    // The factory is copied out under the lock and called after its release, so a component
    // constructor may use the registry itself without deadlocking on the non-recursive mutex.
    std::function<std::shared_ptr<Component>()> create;
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto& type : table.types)
            if (type.module == module && type.fullName == fullName) create = type.create;
    }
    // An unknown type and a type registered with an empty factory both give null.
    return create ? create() : nullptr;
}

void TypeRegistry::UnregisterModule(const std::string& module)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::erase_if(table.types, [&](const ComponentType& t) { return t.module == module; });
    std::erase(table.modules, module);
}

std::vector<std::string> TypeRegistry::Modules()
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.modules;
}

} // namespace Engine
