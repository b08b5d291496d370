// One frame timer: its callback (also its identity within its group), its delay in frames at its
// frame rate, the ticks between firings, the firings left and the tick of its last firing. A group
// keeps its timers in a compact form of its own and shows each as one of these.
#pragma once

#include "timing/TimerCallback.h"

#include <cstdint>
#include <string>

struct KTW_FrameTimeItem {
    struct OnTick0Tag;
    struct OnTickEndTag;
    struct OnTick2Tag;
    // Called each time a timer fires.
    using OnTick0 = Timing::TimerCallback<void(), OnTick0Tag>;
    // Called once after the last firing of a counted timer.
    using OnTickEnd = Timing::TimerCallback<void(), OnTickEndTag>;
    // A tick callback with the old and the new tick count.
    using OnTick2 = Timing::TimerCallback<void(std::int32_t old, std::int32_t now), OnTick2Tag>;

    OnTick0 callback;
    std::int32_t counter = 0;
    std::int32_t delay = 0;
    std::int32_t frameRate = -1;
    std::int32_t key = 0;
    std::int32_t lastTime = 0;
    std::string name;
    OnTickEnd onOver;
    std::int32_t repeat = 0;

    // The ticks between firings for a delay in frames at a frame rate (-1: the stage frame rate).
    static std::int32_t counterFor(std::int32_t delay, std::int32_t frameRate);
    // Sets a new delay and repeat count and recomputes the counter; the rest stays.
    void refresh(std::int32_t newDelay, std::int32_t newRepeat);
    // The firing test at tick t: calls the callback and returns true when the timer is due.
    bool exec(std::int32_t t);
    // The firing test without the call: whether a timer last fired at lastTime (0: never
    // checked) fires at tick t, updating lastTime.
    static bool due(std::int32_t t, std::int32_t& lastTime, std::int32_t counter)
    {
        if (lastTime == 0) lastTime = t;
        if (t - lastTime < counter) return false;
        lastTime = t;
        return true;
    }
};
