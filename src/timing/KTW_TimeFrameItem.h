// One seconds timer: its callback (also its identity within its group), its delay in seconds
// (ticks of its group), the firings left and a serial number unique in the process.
#pragma once

#include "timing/KTW_FrameTimeItem.h"

#include <cstdint>

struct KTW_TimeFrameItem {
    using OnTick0 = KTW_FrameTimeItem::OnTick0;

    OnTick0 callback;
    float delay = 0.0f;
    std::int32_t lastTime = 0;
    OnTick0 onOver;
    std::int32_t repeat = 0;
    std::uint32_t index = 0;
    // The next serial number.
    static inline std::uint32_t TIME_FRAME_INDEX = 0;

    // A timer with the next serial number.
    KTW_TimeFrameItem() : index(TIME_FRAME_INDEX++) {}
    KTW_TimeFrameItem(const KTW_TimeFrameItem&) = delete;
    KTW_TimeFrameItem& operator=(const KTW_TimeFrameItem&) = delete;

    // The firing test at tick t: calls the callback and returns true when the timer is due.
    bool exec(std::int32_t t);

private:
    // whether the first check has happened: lastTime alone cannot tell, since the first check
    // of a group's first tick sets it to 0
    bool checked_ = false;
};
