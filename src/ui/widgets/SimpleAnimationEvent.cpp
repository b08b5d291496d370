// The animation-end relay: listening to the object's skeletal animations.
#include "ui/widgets/SimpleAnimationEvent.h"

#include "platform/animation/SkeletalAnimation.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

// Runs from creation, enable and first frame, so it must be repeatable.
void SimpleAnimationEvent::Listen()
{
    for (Engine::SkeletalAnimation* animation : Owner()->FindComponents<Engine::SkeletalAnimation>()) {
        const bool heard = std::any_of(listening_.begin(), listening_.end(),
                                       [&](const auto& entry) { return entry.first.Get() == animation; });
        // A second listener on the same animation would pass each event on twice.
        if (heard) continue;
        const int id = animation->AddEventListener([this](const Engine::RaisedEvent& raised) {
            if (raised.event.name == kEventName) AnimationEnd(raised.event.text);
        });
        // The id is kept because the listener captures this component and has to be removed before
        // the component goes.
        listening_.emplace_back(animation, id);
    }
}

void SimpleAnimationEvent::AnimationEnd(const std::string& param)
{
    if (onAnimationEvent) onAnimationEvent(param);
}

void SimpleAnimationEvent::OnDestroy()
{
    for (auto& [animation, id] : listening_)
        if (Engine::SkeletalAnimation* live = animation.Get()) live->RemoveEventListener(id);
    listening_.clear();
}
