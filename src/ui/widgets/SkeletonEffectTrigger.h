// Replays a skeletal effect each time its object is activated again: on every enable after the
// first frame, each skeletal animation on this object and its children that were active at the
// first frame plays animationName once on track 0, replacing what played there. The first enable
// of a new object comes before its first frame, so it plays nothing. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace Engine {
class SkeletalAnimation;
} // namespace Engine

class SkeletonEffectTrigger : public Engine::Component {
    ENGINE_COMPONENT(SkeletonEffectTrigger, "SkeletonEffectTrigger")
public:
    SkeletonEffectTrigger() = default;
    // A copy has the animation name and collects its own animations at its own first frame, so
    // that its first enable plays nothing either.
    SkeletonEffectTrigger(const SkeletonEffectTrigger& other) : Component(other), animationName(other.animationName) {}

    std::string animationName;

protected:
    void OnFirstFrame() override;
    // An animation the skeleton does not have is logged, and the others still play.
    void OnEnable() override;

private:
    std::vector<Engine::Ref<Engine::SkeletalAnimation>> _Components;
};
