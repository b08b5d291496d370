// The error a module load raises: the module is not a game module, was built against another
// framework build, or cannot be found or opened.
#pragma once

#include "platform/core/base/Exceptions.h"

namespace Engine {

class ModuleLoadException : public Exception {
public:
    explicit ModuleLoadException(const std::string& message) : Exception(message) {}
    const char* KindName() const noexcept override { return "ModuleLoadException"; }
};

} // namespace Engine
