// Names through the C++ ABI's demangler.
#include "platform/core/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string Demangle(const char* mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the holder releases it with free; a
    // nonzero status or a null result hands the input back unchanged.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

} // namespace Engine
