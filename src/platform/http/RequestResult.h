// How a GET request ended.
#pragma once

namespace Engine::Http {

// InProgress until the request is done; then one of the four outcomes.
enum class RequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

} // namespace Engine::Http
