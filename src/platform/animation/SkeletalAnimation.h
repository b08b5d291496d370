// The skeletal animation component: a stand-in for a skeleton runtime, without bones or a file
// format. Its animation state plays named animations (timelines of named events) on tracks,
// moved on in the every-frame step by the scaled frame time times its own time scale; the
// events the clocks pass reach the component's listeners. Main thread only.
//
//   auto* skeleton = object->AttachComponent<Engine::SkeletalAnimation>();
//   skeleton->State().AddAnimation({"appear", 0.5f, {{0.5f, "AnimationEnd", "appear"}}});
//   skeleton->AddEventListener([](const Engine::RaisedEvent& e) { Use(e.event.name); });
//   skeleton->State().Play(0, "appear", false);
#pragma once

#include "platform/animation/AnimationEventListeners.h"
#include "platform/animation/AnimationTracks.h"
#include "platform/core/Component.h"

namespace Engine {

class SkeletalAnimation : public Component {
    ENGINE_COMPONENT(SkeletalAnimation, "Engine.SkeletalAnimation")
public:
    // How fast the tracks run against the scaled frame time (0 holds them).
    float timeScale = 1.0f;

    SkeletalAnimation() = default;

    // The animation state: the animations and the tracks that play them.
    AnimationTracks& State() { return state_; }
    const AnimationTracks& State() const { return state_; }

    // Adds a listener of every event the tracks pass; returns its id, 0 for an empty function.
    // A copy of the component starts without listeners.
    int AddEventListener(AnimationEventListener listener) { return listeners_.Add(std::move(listener)); }
    // Removes a listener by its id; false when there is none.
    bool RemoveEventListener(int id) { return listeners_.Remove(id); }

protected:
    void OnUpdate() override;

private:
    AnimationTracks state_;
    AnimationEventListeners listeners_;
};

} // namespace Engine
