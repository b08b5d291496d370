// Animation tracks: playing, clearing, and moving the clocks on with the events they pass.
#include "platform/animation/AnimationTracks.h"

#include "platform/core/Time.h"
#include "platform/core/base/Exceptions.h"

#include <cmath>

namespace Engine {

void AnimationTracks::AddAnimation(AnimationTimeline animation)
{
    std::string name = animation.Name();
    animations_[name] = std::make_shared<const AnimationTimeline>(std::move(animation));
}

const AnimationTimeline* AnimationTracks::FindAnimation(const std::string& name) const
{
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationTracks::Play(int track, const std::string& animationName, bool loop)
{
    if (track < 0) throw ArgumentOutOfRangeException("Track " + std::to_string(track) + " does not exist");
    auto found = animations_.find(animationName);
    if (found == animations_.end())
        throw ArgumentException("The skeleton has no animation named '" + animationName + "'");
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    Track& t = tracks_[track];
    t.animation = found->second;
    t.loop = loop;
    t.complete = false;
    t.time = 0.0;
    t.playedInFrame = Time::FrameCount();
    t.generation = nextGeneration_++;
}

std::optional<TrackState> AnimationTracks::Current(int track) const
{
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].animation) return std::nullopt;
    const Track& t = tracks_[track];
    return TrackState{t.animation->Name(), t.loop, static_cast<float>(t.time), t.complete};
}

void AnimationTracks::ClearTrack(int track)
{
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    tracks_[track].animation.reset();
    tracks_[track].generation = nextGeneration_++;
}

void AnimationTracks::ClearTracks()
{
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

void AnimationTracks::Advance(double seconds, const std::function<bool(const RaisedEvent&)>& raise)
{
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return; // a clock gone wrong moves nothing
    // by index: a listener may play on a track and grow the list
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        if (!AdvanceTrack(i, seconds, raise)) return;
}

bool AnimationTracks::AdvanceTrack(int index, double seconds, const std::function<bool(const RaisedEvent&)>& raise)
{
    Track& track = tracks_[index];
    if (!track.animation || track.complete || track.playedInFrame == Time::FrameCount()) return true;
    // held here: a listener may replace the track's animation, or the skeleton's
    std::shared_ptr<const AnimationTimeline> animation = track.animation;
    const std::uint64_t generation = track.generation;
    const double length = animation->Duration();
    const double from = track.time;
    double to = from + seconds;
    const bool loops = track.loop && length > 0.0; // a loop of no length plays once

    // the new time first, so that listeners see where the track is now
    bool endsNow = false;
    if (loops) {
        // within (0, length]: a step that ends right on a period's end stays there, so that the
        // next window [from, to) still holds the events at the very end of that period
        double within = to - std::floor(to / length) * length;
        track.time = within > 0.0 ? within : (to > 0.0 ? length : 0.0);
    } else {
        if (to >= length) {
            to = length;
            endsNow = true;
        }
        track.time = to;
        track.complete = endsNow;
    }

    // false ends this track's step; stop says whether to end every track's
    bool stop = false;
    auto raiseOne = [&](const TimedEvent& e) {
        if (!raise(RaisedEvent{index, animation->Name(), e})) {
            stop = true;
            return false;
        }
        return index < static_cast<int>(tracks_.size()) && tracks_[index].generation == generation;
    };
    const std::vector<TimedEvent>& events = animation->Events();
    if (events.empty()) return true;
    if (loops) {
        // each period's events in turn, within the window [from, to) of unfolded time
        double lastPeriod = std::floor(to / length);
        bool going = true;
        for (double period = 0.0; going && period <= lastPeriod; ++period) {
            for (const TimedEvent& e : events) {
                double at = period * length + e.time;
                if (at < from) continue;
                if (at >= to) break;
                if (!raiseOne(e)) {
                    going = false;
                    break;
                }
            }
        }
    } else {
        // within [from, to), and the very end too on the step that reaches it
        for (const TimedEvent& e : events) {
            if (e.time < from) continue;
            if (e.time >= to && !endsNow) break;
            if (!raiseOne(e)) break;
        }
    }
    return !stop;
}

} // namespace Engine
