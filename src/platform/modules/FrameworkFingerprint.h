// The fingerprint of the framework build this process runs: a digest over the framework's public
// headers, made by the build. Game modules and metadata images carry the one they were built with.
#pragma once

#include <string>

namespace Engine {

// The running framework's fingerprint (32 lower-case hex digits).
const std::string& FrameworkFingerprint();

} // namespace Engine
