// The engine's log: information, warnings, errors, asserts and exceptions, each with a stack-trace
// text, delivered to every registered log hook and, in the host programs, to standard output.
#pragma once

#include "platform/core/LogType.h"

#include <exception>
#include <functional>
#include <string>

namespace Engine {

// A listener of every log line: (message, stack trace, log type).
using LogHook = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

class Debug {
public:
    // Writes an information line.
    static void Log(const std::string& message);
    // Writes a warning line.
    static void LogWarning(const std::string& message);
    // Writes an error line.
    static void LogError(const std::string& message);
    // Writes an assert line.
    static void LogAssertion(const std::string& message);
    // Writes an exception line: "<kind>: <message>".
    static void LogException(const std::exception& error);
    // Writes a line of the given type.
    static void Write(LogType type, const std::string& message);

    // Registers a hook; returns its id for RemoveLogHook.
    static int AddLogHook(LogHook hook);
    // Removes a hook; unknown ids are ignored.
    static void RemoveLogHook(int id);
    // Removes every hook (used by tests between cases).
    static void ClearLogHooks();

    // Prints every line to standard output as "[Level] message" (the host programs turn it on).
    static void SetConsoleOutput(bool enabled);
};

// The text of the calling thread's stack, one frame a line.
std::string CurrentStackTrace(int skipFrames = 0);

} // namespace Engine
