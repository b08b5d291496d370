// The engine's log: information, warnings, errors, asserts and exceptions, each with a stack-trace
// text, delivered to every registered log hook and, in the host programs, to standard output.
// While a player loop runs, hooks are called on its thread: lines from other threads wait for
// the start of the next frame.
#pragma once

#include "platform/core/LogType.h"

#include <exception>
#include <functional>
#include <string>
#include <thread>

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

    // Names the engine's main thread (the player loop does): hooks then hear lines logged on
    // other threads only when the main thread delivers them, so listeners run on it alone.
    static void SetMainThread(std::thread::id thread);
    // Forgets the main thread: hooks hear every line at once, on the thread that logs it.
    static void ClearMainThread();
    // Delivers to the hooks the lines that other threads logged since the last call.
    static void DeliverPending();
};

// The text of the calling thread's stack, one frame a line.
std::string CurrentStackTrace(int skipFrames = 0);

} // namespace Engine
