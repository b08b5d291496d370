// The frame clock, read from the running player loop (zero when there is none).
#include "platform/core/Time.h"

#include "platform/core/LoopServices.h"

namespace Engine {

namespace {
const Internal::TimeState* Times()
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return loop ? &loop->Times() : nullptr;
}
} // namespace

float Time::FrameTime()
{
    auto* t = Times();
    return t ? t->frameTime : 0.0f;
}
float Time::UnscaledFrameTime()
{
    auto* t = Times();
    return t ? t->unscaledFrameTime : 0.0f;
}
float Time::TimeScale()
{
    auto* t = Times();
    return t ? t->timeScale : 1.0f;
}
double Time::TimeSinceStartUp()
{
    auto* t = Times();
    return t ? t->timeSinceStartUp : 0.0;
}
double Time::UnscaledTimeSinceStartUp()
{
    auto* t = Times();
    return t ? t->unscaledTimeSinceStartUp : 0.0;
}
int Time::FrameCount()
{
    auto* t = Times();
    return t ? t->frameCount : 0;
}

double Time::RealTimeSinceStartUp()
{
    Internal::LoopServices* loop = Internal::LoopServices::Current();
    return loop ? loop->RealTimeSinceStartUp() : 0.0;
}

void Time::SetTimeScale(float scale)
{
    // NaN counts as 0 too: once in, it would make the scaled time NaN for good
    if (Internal::LoopServices* loop = Internal::LoopServices::Current())
        loop->Times().timeScale = scale >= 0.0f ? scale : 0.0f;
}

} // namespace Engine
