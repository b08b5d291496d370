// The clock that drives the player loop. Programs use the real clock; tests use the manual clock
// and step frames with a chosen frame time, so that every run is the same.
#pragma once

#include <chrono>

namespace Engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock's own start.
    virtual double Now() const = 0;
};

// Wall time from a steady clock.
class RealClock final : public IClock {
public:
    RealClock();
    // Seconds since construction.
    double Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// Time that moves only when told to.
class ManualClock final : public IClock {
public:
    // Seconds advanced so far.
    double Now() const override { return now_; }
    // Moves the clock forward by the given seconds.
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

} // namespace Engine
