// The skeletal animation component: moving the tracks on each frame and raising their events.
#include "platform/animation/SkeletalAnimation.h"

#include "platform/core/Time.h"

namespace Engine {

void SkeletalAnimation::OnUpdate()
{
    const std::function<bool()> alive = [this] { return !IsDestroyed(); };
    state_.Advance(static_cast<double>(Time::FrameTime()) * timeScale, [&](const RaisedEvent& event) {
        listeners_.Raise(event, alive);
        return alive();
    });
}

} // namespace Engine
