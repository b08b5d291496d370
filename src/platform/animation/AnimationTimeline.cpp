// Animation timelines: checking the length and the events' times, and their order.
#include "platform/animation/AnimationTimeline.h"

#include "platform/core/base/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Takes over the name and the events, refuses bad times, then sorts, so a constructed timeline
// holds its events in time order. The track stepping relies on that order to stop at the first
// event past its window.
AnimationTimeline::AnimationTimeline(std::string name, float duration, std::vector<TimedEvent> events)
    : name_(std::move(name)), duration_(duration), events_(std::move(events))
{
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too; infinity needs the second check.
    if (!(duration_ >= 0.0f) || !std::isfinite(duration_))
        throw ArgumentOutOfRangeException("Animation '" + name_ + "' needs a length of 0 or more seconds");
    for (const TimedEvent& e : events_)
        if (!(e.time >= 0.0f && e.time <= duration_))
            throw ArgumentOutOfRangeException("Event '" + e.name + "' lies outside animation '" + name_ + "'");
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
}

} // namespace Engine
