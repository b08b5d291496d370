// One animation of a skeleton, as the stand-in knows it: a name, a length in seconds and the
// named events placed on its timeline (no bones or poses). Plain value type.
#pragma once

#include <string>
#include <vector>

namespace Engine {

// An event on an animation's timeline: raised by name, with a text for its listener.
struct TimedEvent {
    float time = 0.0f;
    std::string name;
    std::string text;
};

class AnimationTimeline {
public:
    // An animation of the length with its events, kept in time order (events of equal time in
    // the order given). Raises ArgumentOutOfRangeException for a negative or non-finite length
    // or an event outside 0..length.
    AnimationTimeline(std::string name, float duration, std::vector<TimedEvent> events = {});

    // The name it is played by.
    const std::string& Name() const { return name_; }
    // Its length in seconds (one period when it loops).
    float Duration() const { return duration_; }
    // Its events in time order.
    const std::vector<TimedEvent>& Events() const { return events_; }

private:
    std::string name_;
    float duration_;
    std::vector<TimedEvent> events_;
};

} // namespace Engine
