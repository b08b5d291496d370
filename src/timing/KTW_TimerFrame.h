// A group of seconds timers: callbacks that run every so many seconds, a given number of times or
// forever. The group ticks at most once per frame and no more often than once a second of real
// time; missed seconds are not made up.
#pragma once

#include "timing/KTW_TimeFrameItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class KTW_TimerFrame {
public:
    using OnTick0 = KTW_TimeFrameItem::OnTick0;

    // The timers in insertion order.
    std::vector<std::unique_ptr<KTW_TimeFrameItem>> callList;
    // The tick count of the group.
    std::int32_t elapsedTime = 0;
    // Real seconds since start-up at the group's last tick (at creation to begin with).
    float lastTime = 0.0f;

    // A group whose first second starts now.
    KTW_TimerFrame();
    KTW_TimerFrame(const KTW_TimerFrame&) = delete;
    KTW_TimerFrame& operator=(const KTW_TimerFrame&) = delete;

    // Adds a timer; refused with an error line when the callback has one already.
    void add(float delay, std::int32_t repeat, OnTick0 callback, OnTick0 onOver = {});
    // Removes the first timer with this callback at once.
    void remove(const OnTick0& callback);
    // Empties the list.
    void dispose();
    // Ticks the group when more than a second of real time passed since its last tick.
    void onTimer();
    // One tick of the group.
    void timerHandler();

private:
    void retireAt(std::size_t at);

    // timers taken out while a tick is calling callbacks stay alive until the tick ends
    int walking_ = 0;
    std::vector<std::unique_ptr<KTW_TimeFrameItem>> retired_;
    friend struct TimerFrameWalk;
};
