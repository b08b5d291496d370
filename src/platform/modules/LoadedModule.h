// A loaded code module: one of the framework's own modules or a game module loaded from bytes.
// Its component types are the ones registered in the type registry under its name.
#pragma once

#include "platform/core/TypeRegistry.h"

#include <optional>
#include <string>

namespace Engine {

class LoadedModule {
public:
    LoadedModule(std::string name, std::string fingerprint, bool framework);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The module name ("Engine", "Quill").
    const std::string& Name() const { return name_; }
    // The framework fingerprint the module was built against.
    const std::string& Fingerprint() const { return fingerprint_; }
    // True for the framework's own modules, false for a game module.
    bool IsFramework() const { return framework_; }
    // The component type of that full name in this module, or nothing.
    std::optional<ComponentType> FindType(const std::string& fullName) const;

private:
    friend class ModuleRuntime;
    std::string name_;
    std::string fingerprint_;
    bool framework_;
    void* handle_ = nullptr; // the dynamic loader's handle of a game module; never closed
    std::string contentDigest_;
};

} // namespace Engine
