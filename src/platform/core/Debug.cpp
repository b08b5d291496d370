// The engine's log and its hooks. Hooks are called outside the registry lock so that a hook may
// log or unhook; a line logged from inside a hook reaches the hooks once more at most, so that a
// failing listener cannot feed itself for ever.
#include "platform/core/Debug.h"

#include "platform/core/base/Exceptions.h"
#include "platform/core/base/TypeName.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

// Sends a log line to the console, if that is on, and then to the registered hooks. The Debug
// methods share one registry behind a mutex; Write copies the hook list under it, takes a stack
// trace and calls the hooks after letting go. Once SetMainThread has named a thread, lines from
// other threads wait in a queue until DeliverPending runs the hooks on whichever thread calls it.
const char* LogTypeName(LogType type)
{
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace {

struct PendingLine {
    std::string message;
    std::string stack;
    LogType type;
};

struct LogRegistry {
    std::mutex lock;
    std::map<int, std::shared_ptr<LogHook>> hooks;
    int nextId = 1;
    bool console = false;
    bool hasMainThread = false;
    std::thread::id mainThread;
    std::vector<PendingLine> pending; // logged off the main thread, not yet delivered
};

LogRegistry& Registry()
{
    static LogRegistry registry;
    return registry;
}

// How many deliveries are nested on this thread: 0 outside hooks, 1 inside a hook, 2 inside a hook
// reached by a line that another hook logged.
thread_local int hookDepth = 0;

void Deliver(const std::vector<std::shared_ptr<LogHook>>& hooks, const std::string& message, const std::string& stack,
             LogType type)
{
    ++hookDepth;
    for (auto& hook : hooks) {
        try {
            (*hook)(message, stack, type);
        } catch (...) {
            // a hook that throws must not break the caller's log line
        }
    }
    --hookDepth;
}

// The caller must hold the lock. Copying the shared pointers keeps each hook alive through a
// delivery even if it is removed meanwhile, and map order calls them in the order they were added.
std::vector<std::shared_ptr<LogHook>> HooksOf(LogRegistry& registry)
{
    std::vector<std::shared_ptr<LogHook>> hooks;
    for (auto& [id, hook] : registry.hooks) hooks.push_back(hook);
    return hooks;
}

} // namespace

std::string CurrentStackTrace(int skipFrames)
{
    void* frames[32];
    int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    // Frame 0 is this function, so with skipFrames 0 the text starts at the caller. If
    // backtrace_symbols returns null, the text stays empty.
    for (int i = 1 + skipFrames; i < count && symbols; ++i) {
        std::string line = symbols[i];
        // demangle "binary(_ZN...+0x12)" into a readable name
        auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        // In "app(_Z3foov+0x12)" open is 3 and plus is 11, so the 7 characters between them are
        // demangled. In "app(+0x12)" plus is 4, there is no name, and the line stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            std::string plain = Demangle(mangled.c_str());
            if (plain != mangled) line = std::move(plain);
        }
        text += line;
        text += '\n';
    }
    std::free(symbols);
    return text;
}

void Debug::Write(LogType type, const std::string& message)
{
    LogRegistry& registry = Registry();
    std::vector<std::shared_ptr<LogHook>> hooks;
    bool console;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        console = registry.console;
        // At depth 2 the list stays empty, so the line can still reach the console but no hook.
        if (hookDepth < 2) hooks = HooksOf(registry);
    }
    if (console) {
        std::printf("[%s] %s\n", LogTypeName(type), message.c_str());
        std::fflush(stdout);
    }
    // Without hooks the line ends here, before the costly trace, and is not queued for later
    // either.
    if (hooks.empty()) return;
    // Taken on the logging thread, so a queued line still shows where it came from. The 2 skips
    // Write and the public method that called it.
    std::string stack = CurrentStackTrace(2);
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        if (registry.hasMainThread && std::this_thread::get_id() != registry.mainThread) {
            registry.pending.push_back(PendingLine{message, std::move(stack), type});
            return;
        }
    }
    Deliver(hooks, message, stack, type);
}

void Debug::SetMainThread(std::thread::id thread)
{
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.hasMainThread = true;
    registry.mainThread = thread;
}

void Debug::ClearMainThread()
{
    // Must come before the lock is taken, because DeliverPending takes the same mutex and it is
    // not recursive.
    DeliverPending();
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.hasMainThread = false;
}

void Debug::DeliverPending()
{
    LogRegistry& registry = Registry();
    std::vector<PendingLine> lines;
    std::vector<std::shared_ptr<LogHook>> hooks;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        lines.swap(registry.pending);
        // Queued lines go to the hooks registered now, not to those present when they were logged.
        hooks = HooksOf(registry);
    }
    for (auto& line : lines) Deliver(hooks, line.message, line.stack, line.type);
}

void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }
void Debug::LogAssertion(const std::string& message) { Write(LogType::Assert, message); }

void Debug::LogException(const std::exception& error)
{
    const char* kind = "Exception";
    if (auto* engineError = dynamic_cast<const Exception*>(&error)) kind = engineError->KindName();
    Write(LogType::Exception, std::string(kind) + ": " + error.what());
}

int Debug::AddLogHook(LogHook hook)
{
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    int id = registry.nextId++;
    registry.hooks[id] = std::make_shared<LogHook>(std::move(hook));
    return id;
}

void Debug::RemoveLogHook(int id)
{
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.hooks.erase(id);
}

void Debug::ClearLogHooks()
{
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.hooks.clear();
}

void Debug::SetConsoleOutput(bool enabled)
{
    LogRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.console = enabled;
}

} // namespace Engine
