// The projectile: aiming, the steady steps and the arrivals of both fly types.
#include "ui/widgets/MissileMove.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void MissileMove::StartFly(int ftype, float speed, Engine::Vector3 target, Engine::Transform* targetObj,
                           VoidDelegate callBack)
{
    flyType = ftype;
    flySpeed = speed;
    targetPos = target;
    targetTrans = targetObj;
    onEnd = callBack;
    _flyBack = false;
    isFlying = true;
    if (!targetObj || flyType == 1) AimAtTarget();
}

void MissileMove::AimAtTarget()
{
    const Engine::Vector3 toTarget = targetPos - GetTransform()->Position();
    moveDir = toTarget.Normalized();
    leftDistance = toTarget.Magnitude();
}

void MissileMove::OnUpdate()
{
    if (!isFlying) return;
    // type 1 follows the thrower only on the way back; the others follow their target throughout
    const bool follows = flyType == 1 ? _flyBack : true;
    if (follows) {
        if (Engine::Transform* target = targetTrans.Get()) {
            targetPos = target->Position();
            AimAtTarget();
        }
    }

    Engine::Transform* transform = GetTransform();
    const float step = flySpeed * Engine::Time::FrameTime();
    if (leftDistance >= step) {
        leftDistance -= step;
        transform->SetPosition(transform->Position() + moveDir * step);
        return;
    }
    transform->SetPosition(targetPos);
    if (flyType == 1 && !_flyBack) {
        _flyBack = true; // the next frame heads back after the thrower
        return;
    }
    isFlying = false;
    if (onEnd) onEnd();
}
