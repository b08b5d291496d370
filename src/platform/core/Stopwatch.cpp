// The stopwatch's arithmetic over its clock.
#include "platform/core/Stopwatch.h"

#include <cmath>

namespace Engine {

Stopwatch::Stopwatch(std::shared_ptr<const IClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<RealClock>())
{
}

Stopwatch Stopwatch::StartNew(std::shared_ptr<const IClock> clock)
{
    Stopwatch watch(std::move(clock));
    watch.Start();
    return watch;
}

void Stopwatch::Start()
{
    if (running_) return;
    startedAt_ = clock_->Now();
    running_ = true;
}

void Stopwatch::Stop()
{
    if (!running_) return;
    banked_ += clock_->Now() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset()
{
    banked_ = 0.0;
    running_ = false;
}

void Stopwatch::Restart()
{
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const { return banked_ + (running_ ? clock_->Now() - startedAt_ : 0.0); }

std::int64_t Stopwatch::ElapsedMilliseconds() const
{
    // a hair added so that 0.3 s read back from doubles is 300 ms, not 299
    return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * 1000.0 + 1e-6));
}

} // namespace Engine
