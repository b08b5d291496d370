// Resumable routines: C++20 coroutines that a component starts under a name and that wait with
// co_await on seconds (scaled or real), the next frame, the end of the frame, an operation such
// as an HTTP request, or another routine.
//
//   Engine::Routine Blink() { for (;;) { Toggle(); co_await Engine::Wait::Seconds(0.5f); } }
//   StartRoutine("Blink", Blink());
#pragma once

#include "platform/core/AsyncOperation.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <string>

namespace Engine {

class Component;
struct RoutineState;

// What a suspended routine waits for.
enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Operation, Routine };

struct WaitCondition {
    WaitKind kind = WaitKind::None;
    double until = 0.0;                        // seconds, for the two time waits
    int frame = 0;                             // the frame in which the wait began
    std::shared_ptr<AsyncOperation> operation; // for Operation
    std::weak_ptr<RoutineState> routine;       // for Routine
};

// The value returned by a routine function; hand it to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release()
    {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    // True while it still holds a coroutine that was not handed over.
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A started routine as its starter sees it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // A handle on a started routine (made by the player loop).
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True when the routine ended, was stopped, or never started.
    bool IsDone() const;
    // The name it was started under.
    std::string Name() const;
    // The scheduler's record, for waiting on the routine.
    std::weak_ptr<RoutineState> State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace Wait {

// An awaitable that records its condition in the suspending routine.
struct Awaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

// Waits the given scaled seconds.
Awaiter Seconds(float seconds);
// Waits the given real seconds.
Awaiter RealSeconds(float seconds);
// Waits until the next frame's routine step.
Awaiter NextFrame();
// Waits until the end of the current frame.
Awaiter EndOfFrame();
// Waits until the operation is done (a null operation resumes on the next frame).
Awaiter For(std::shared_ptr<AsyncOperation> operation);
// Waits until another routine has ended.
Awaiter For(const RoutineHandle& routine);

} // namespace Wait

} // namespace Engine
