// The kinds of log line, with the values that the log hook and the diagnostics carry.
#pragma once

namespace Engine {

enum class LogType : int {
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// The kind's name as the host programs print it ("Error", "Log", ...).
const char* LogTypeName(LogType type);

} // namespace Engine
