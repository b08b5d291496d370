// Routine objects, handles and the wait conditions they suspend on.
#include "platform/core/Routine.h"

#include "platform/core/LoopServices.h"
#include "platform/core/RoutineState.h"

namespace Engine {

// Owns coroutine frames and builds the conditions that routines suspend on. A Routine destroys its
// frame unless Release has handed it over, while a RoutineHandle only watches the scheduler's
// record through a weak pointer. Each Wait function fills a WaitCondition inside an Awaiter, and
// co_await then moves it into the promise of the suspending routine.
Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsDone() const
{
    auto state = state_.lock();
    // An expired record counts as done, so a default-made handle gives true as well.
    return !state || state->Finished();
}

std::string RoutineHandle::Name() const
{
    auto state = state_.lock();
    return state ? state->name : std::string();
}

namespace Wait {

namespace {
Awaiter Make(WaitKind kind, double until)
{
    Awaiter awaiter;
    awaiter.condition.kind = kind;
    awaiter.condition.until = until;
    if (Internal::LoopServices* loop = Internal::LoopServices::Current())
        awaiter.condition.frame = loop->Times().frameCount;
    return awaiter;
}
} // namespace

Awaiter Seconds(float seconds)
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    // The deadline is fixed when the awaitable is made: at 10.0 scaled seconds, Seconds(0.5f)
    // gives until = 10.5.
    return Make(WaitKind::ScaledSeconds, (loop ? loop->Times().timeSinceStartUp : 0.0) + seconds);
}

Awaiter RealSeconds(float seconds)
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return Make(WaitKind::RealSeconds, (loop ? loop->RealTimeSinceStartUp() : 0.0) + seconds);
}

Awaiter NextFrame() { return Make(WaitKind::NextFrame, 0.0); }

Awaiter EndOfFrame() { return Make(WaitKind::EndOfFrame, 0.0); }

Awaiter For(std::shared_ptr<AsyncOperation> operation)
{
    Awaiter awaiter = Make(WaitKind::Operation, 0.0);
    awaiter.condition.operation = std::move(operation);
    return awaiter;
}

Awaiter For(const RoutineHandle& routine)
{
    Awaiter awaiter = Make(WaitKind::Routine, 0.0);
    awaiter.condition.routine = routine.State();
    return awaiter;
}

} // namespace Wait

} // namespace Engine
