// The skeletal effect trigger: collecting the animations once, replaying on each enable.
#include "ui/widgets/SkeletonEffectTrigger.h"

#include "platform/animation/SkeletalAnimation.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"

#include <exception>

void SkeletonEffectTrigger::OnFirstFrame()
{
    // The list is fixed from here on: an animation attached later is not replayed by OnEnable.
    _Components.clear();
    for (Engine::SkeletalAnimation* animation : Owner()->FindComponentsInChildren<Engine::SkeletalAnimation>())
        _Components.emplace_back(animation);
}

void SkeletonEffectTrigger::OnEnable()
{
    for (auto& component : _Components) {
        Engine::SkeletalAnimation* animation = component.Get();
        if (!animation) continue;
        // The try sits inside the loop, so a throw from one animation ends only its own turn and
        // the loop goes on to the next.
        try {
            animation->State().Play(0, animationName, false);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
}
