// The animation state of a skeleton: the animations it can play, and the tracks that each play
// one of them, once or looping, from the start. Moving the tracks on raises every event whose
// time the track's clock passes: each crossing once, across loop ends and long frames alike,
// with an event at the very end of a once animation raised when it ends. A track played during
// a frame starts counting on the next one. Main thread only.
//
//   skeleton->State().Play(0, "appear", false);
//   if (auto now = skeleton->State().Current(0)) Use(now->animation);
#pragma once

#include "platform/animation/AnimationTimeline.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a track plays, as a snapshot.
struct TrackState {
    std::string animation; // its name
    bool loop = false;
    float time = 0.0f;     // seconds into the animation (into the period, when it loops)
    bool complete = false; // a once animation that has reached its end (it holds there)
};

// An event that a track's clock passed.
struct RaisedEvent {
    int track;
    std::string_view animation;
    const TimedEvent& event;
};

class AnimationTracks {
public:
    // --- the animations
    // Adds an animation; one of the same name is replaced (tracks playing it keep the old one).
    void AddAnimation(AnimationTimeline animation);
    // The animation by name, or null.
    const AnimationTimeline* FindAnimation(const std::string& name) const;

    // --- the tracks
    // Plays the named animation on the track from its start, replacing what played there.
    // Raises ArgumentOutOfRangeException for a negative track, ArgumentException for an
    // animation the skeleton does not have (the track is then left as it was).
    void Play(int track, const std::string& animationName, bool loop);
    // What the track plays, or nothing for an empty track.
    std::optional<TrackState> Current(int track) const;
    // Empties the track.
    void ClearTrack(int track);
    // Empties every track.
    void ClearTracks();

    // Moves every track on by the seconds (track order, events in time order) and raises each
    // passed event; stops at once when raise returns false. An event whose listener replaced or
    // cleared its track ends that track's step.
    void Advance(double seconds, const std::function<bool(const RaisedEvent&)>& raise);

private:
    struct Track {
        std::shared_ptr<const AnimationTimeline> animation; // null: empty
        bool loop = false;
        bool complete = false;
        double time = 0.0;
        int playedInFrame = -1;
        std::uint64_t generation = 0; // changes with each play or clear
    };
    // Returns false when raising should stop altogether.
    bool AdvanceTrack(int index, double seconds, const std::function<bool(const RaisedEvent&)>& raise);

    std::map<std::string, std::shared_ptr<const AnimationTimeline>> animations_;
    std::vector<Track> tracks_;
    std::uint64_t nextGeneration_ = 1;
};

} // namespace Engine
