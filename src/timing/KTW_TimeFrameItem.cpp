// One seconds timer's firing test.
#include "timing/KTW_TimeFrameItem.h"

bool KTW_TimeFrameItem::exec(std::int32_t t)
{
    if (!checked_) {
        checked_ = true;
        // First checked at tick 5, a delay of 3 fires at 7.
        if (lastTime == 0) lastTime = t - 1;
    }
    if (delay > static_cast<float>(t - lastTime)) return false;
    // Set before the call, so a nested tick counts from this firing.
    lastTime = t;
    callback();
    return true;
}
