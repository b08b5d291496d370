// The limit on a response body that every request of the HTTP client has unless its owner sets
// another: a server that announces or streams more is refused rather than allowed to fill the
// device's memory.
#pragma once

#include <cstddef>

namespace Engine::Http {

// 256 MiB: room for the largest game module, far below what a phone would survive.
inline constexpr size_t DefaultMaxBodyBytes = size_t(256) << 20;

} // namespace Engine::Http
