// One frame timer's counter and firing test.
#include "timing/KTW_FrameTimeItem.h"

#include "timing/KTW_FrameTimer.h"

#include <limits>

std::int32_t KTW_FrameTimeItem::counterFor(std::int32_t delay, std::int32_t frameRate)
{
    const std::int64_t rate = frameRate == -1 ? KTW_FrameTimer::STAGE_FRAME_RATE : frameRate;
    if (rate == 0) return 0;
    // 64-bit, so that a long delay at a low rate does not wrap around
    const std::int64_t ticks = std::int64_t(delay) * KTW_FrameTimer::STAGE_FRAME_RATE / rate;
    if (ticks > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (ticks < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(ticks);
}

void KTW_FrameTimeItem::refresh(std::int32_t newDelay, std::int32_t newRepeat)
{
    delay = newDelay;
    repeat = newRepeat;
    counter = counterFor(newDelay, frameRate);
}

bool KTW_FrameTimeItem::exec(std::int32_t t)
{
    if (!due(t, lastTime, counter)) return false;
    callback();
    return true;
}
