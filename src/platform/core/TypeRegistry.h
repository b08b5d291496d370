// The registry of component types by module and full name (dots between namespace parts,
// "Engine.UI.Image"), through which a component can be created by name inside a chosen module.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Component;

struct ComponentType {
    std::string module;   // the module the type belongs to
    std::string fullName; // "Namespace.Sub.TypeName"
    std::function<std::shared_ptr<Component>()> create;

    // The part of the full name after its last dot.
    std::string ShortName() const;
};

class TypeRegistry {
public:
    // Adds a type; a type already registered under the same module and full name is replaced.
    static void Register(ComponentType type);
    // The type, or nothing when the module has none by that full name.
    static std::optional<ComponentType> Find(const std::string& module, const std::string& fullName);
    // Every type of a module, in registration order.
    static std::vector<ComponentType> TypesOf(const std::string& module);
    // A new component of the named type, or null when there is no such type.
    static std::shared_ptr<Component> Create(const std::string& module, const std::string& fullName);
    // Forgets every type of a module (when the module is unloaded).
    static void UnregisterModule(const std::string& module);
    // The modules that have types, in order of first registration.
    static std::vector<std::string> Modules();
};

} // namespace Engine

// Registers a component class (declared with ENGINE_COMPONENT) in a module, at load time.
#define ENGINE_REGISTER_COMPONENT(ModuleName, Class)                                                                   \
    static const bool engineRegistered_##Class                                                                         \
        [[maybe_unused]] = (::Engine::TypeRegistry::Register(                                                          \
                                {ModuleName, Class::TypeFullName(), [] { return std::make_shared<Class>(); }}),        \
                            true)
