// Readable C++ names from the mangled ones that typeid and stack traces give ("N3Net6PtRoomE"
// becomes "Net::PtRoom"), for messages that name a type.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The readable form of a mangled name; the name itself when it is not one the demangler knows.
std::string Demangle(const char* mangled);
// The readable name of a type, with "::" between namespace parts.
std::string TypeName(const std::type_info& type);

} // namespace Engine
