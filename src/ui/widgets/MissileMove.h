// A projectile that flies at a steady speed to a target point or after a target object, in world
// space, and calls back on arrival. Fly type 1 flies out and back: to the target point, then
// after the target object (the thrower) until it is back there. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/base/Callback.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Transform;
} // namespace Engine

// A callback without arguments.
using VoidDelegate = Engine::Callback<void()>;

class MissileMove : public Engine::Component {
    ENGINE_COMPONENT(MissileMove, "MissileMove")
public:
    MissileMove() = default;

    Engine::Ref<Engine::Transform> targetTrans;
    Engine::Vector3 targetPos;
    int flyType = 0;
    float flySpeed = 0.0f; // units per second
    VoidDelegate onEnd;
    bool isFlying = false;
    Engine::Vector3 moveDir; // of unit length
    float leftDistance = 0.0f;

    // Starts a flight: stores the type, speed, target point, target object and callback, and
    // heads for the target point when there is no target object or the type is 1 (any other
    // type heads for the target object from the first frame on).
    void StartFly(int ftype, float speed, Engine::Vector3 target, Engine::Transform* targetObj, VoidDelegate callBack);

    void VisitReferences(Engine::ReferenceVisitor& visitor) override { visitor(targetTrans); }

protected:
    // Each frame of a flight: flySpeed times the frame time along moveDir, or onto the target
    // when less than that is left.
    void OnUpdate() override;

private:
    // Heads for the target point from where the projectile is now.
    void AimAtTarget();

    bool _flyBack = false; // type 1: on the way back
};
