// What the position and scale tweens move: an object's local position and scale. Until scene
// objects carry their transform, a component on the tweened object that implements this
// interface stands in for it; the tweens find the first such component on their own object.
// TweenTargetLink is how a tween remembers the one it found.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

namespace Engine {

class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // The position relative to the parent.
    virtual Vector3 LocalPosition() const = 0;
    // Moves the object relative to its parent.
    virtual void SetLocalPosition(Vector3 position) = 0;
    // The scale relative to the parent.
    virtual Vector3 LocalScale() const = 0;
    // Scales the object relative to its parent.
    virtual void SetLocalScale(Vector3 scale) = 0;
};

// The target a tween found on its object, looked up on first use and again once it is destroyed.
// A copy starts unlinked: the copy of a tween looks up the target on its own object.
class TweenTargetLink {
public:
    TweenTargetLink() = default;
    TweenTargetLink(const TweenTargetLink&) {}
    TweenTargetLink& operator=(const TweenTargetLink&) = delete;

    // The target on the object, or null when it has none.
    TweenTarget* Resolve(const SceneObject* object)
    {
        if (target_ && component_) return target_;
        target_ = object ? object->FindComponent<TweenTarget>() : nullptr;
        component_ = dynamic_cast<Component*>(target_);
        if (!component_) target_ = nullptr;
        return target_;
    }

private:
    Ref<Component> component_; // tells when the target was destroyed
    TweenTarget* target_ = nullptr;
};

} // namespace Engine
