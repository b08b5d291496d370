// The position tween.
#include "platform/tween/PositionTween.h"

namespace Engine {

Vector3 PositionTween::Value()
{
    TweenTarget* target = target_.Resolve(Owner());
    return target ? target->LocalPosition() : Vector3::zero();
}

void PositionTween::SetValue(Vector3 position)
{
    if (TweenTarget* target = target_.Resolve(Owner())) target->SetLocalPosition(position);
}

void PositionTween::OnUpdate(float factor, bool isFinished) { SetValue(from * (1.0f - factor) + to * factor); }

PositionTween* PositionTween::Begin(SceneObject* object, float duration, Vector3 position)
{
    PositionTween* tween = StartOn<PositionTween>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->Value();
    tween->to = position;
    if (duration <= 0.0f) {
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}

} // namespace Engine
