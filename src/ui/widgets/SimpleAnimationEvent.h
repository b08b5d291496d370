// A relay of the "AnimationEnd" event that an animation places at the end of a clip: each time a
// skeletal animation on this object raises it, the event's text goes to onAnimationEvent, so that
// a script hears when its animation has played out. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/base/Callback.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class SkeletalAnimation;
} // namespace Engine

// A callback taking one text.
using EventCallback = Engine::Callback<void(const std::string& param)>;

class SimpleAnimationEvent : public Engine::Component {
    ENGINE_COMPONENT(SimpleAnimationEvent, "SimpleAnimationEvent")
public:
    SimpleAnimationEvent() = default;
    // A copy has the callback and listens to the animations on its own object.
    SimpleAnimationEvent(const SimpleAnimationEvent& other) : Component(other), onAnimationEvent(other.onAnimationEvent)
    {
    }

    EventCallback onAnimationEvent;

    // The name of the event this relays.
    static constexpr const char* kEventName = "AnimationEnd";

protected:
    void OnCreate() override { Listen(); }
    void OnEnable() override { Listen(); }
    void OnFirstFrame() override { Listen(); }
    void OnDestroy() override;

private:
    // Calls onAnimationEvent with the event's text, when it is set.
    void AnimationEnd(const std::string& param);
    // Listens to every skeletal animation on this object not listened to yet (a scene may attach
    // one after this component; it is heard from the first frame on).
    void Listen();

    std::vector<std::pair<Engine::Ref<Engine::SkeletalAnimation>, int>> listening_;
};
