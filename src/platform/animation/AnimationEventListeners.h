// The listeners of a skeleton's animation events. Each event reaches the listeners that were
// there when it was raised, in the order they were added; a listener may add or remove listeners
// (itself too) while it is called: one added hears the next event, one removed before its turn
// does not hear this one. A listener that throws is logged and the others still hear the event.
// Main thread only.
#pragma once

#include "platform/animation/AnimationTracks.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using AnimationEventListener = std::function<void(const RaisedEvent&)>;

class AnimationEventListeners {
public:
    AnimationEventListeners() = default;
    // A copy starts empty: listeners belong to whoever added them to the original.
    AnimationEventListeners(const AnimationEventListeners&) {}
    AnimationEventListeners& operator=(const AnimationEventListeners&) = delete;

    // Adds a listener; returns its id for Remove, or 0 for an empty function, which is not added.
    int Add(AnimationEventListener listener);
    // Removes the listener with the id; false when there is none.
    bool Remove(int id);
    // The number of listeners.
    int Count() const { return static_cast<int>(entries_.size()); }
    // Tells the listeners of one event; stops early when stillAlive turns false.
    void Raise(const RaisedEvent& event, const std::function<bool()>& stillAlive);

private:
    struct Entry {
        int id;
        std::shared_ptr<AnimationEventListener> listener; // shared: a listener may remove itself
    };
    std::vector<Entry> entries_;
    std::vector<int> due_; // the ids of the event being raised, kept to spare an allocation each
    int nextId_ = 1;
};

} // namespace Engine
