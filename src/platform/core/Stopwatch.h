// A stopwatch in milliseconds over a clock: the real clock in programs, a manual clock in tests.
// It adds up the time between starts and stops.
#pragma once

#include "platform/core/Clock.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Stopwatch {
public:
    // A stopped stopwatch at zero reading the clock (the real clock when none is given).
    explicit Stopwatch(std::shared_ptr<const IClock> clock = nullptr);
    // A stopwatch that is already running.
    static Stopwatch StartNew(std::shared_ptr<const IClock> clock = nullptr);

    // Starts (or goes on) measuring; nothing when it runs already.
    void Start();
    // Stops measuring, keeping what was measured; nothing when it is stopped.
    void Stop();
    // Stops and goes back to zero.
    void Reset();
    // Goes back to zero and starts.
    void Restart();
    // True while it measures.
    bool IsRunning() const { return running_; }

    // The measured time in whole milliseconds (rounded down).
    std::int64_t ElapsedMilliseconds() const;
    // The measured time in seconds.
    double ElapsedSeconds() const;

private:
    std::shared_ptr<const IClock> clock_;
    double startedAt_ = 0.0;
    double banked_ = 0.0; // seconds measured before the current run
    bool running_ = false;
};

} // namespace Engine
