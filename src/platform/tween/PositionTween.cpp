// The position tween.
#include "platform/tween/PositionTween.h"

#include "platform/core/Transform.h"

namespace Engine {

// Moves an object by writing a blend of two local positions to its transform, with Begin taking
// the current position as the start.
Vector3 PositionTween::Value()
{
    Transform* transform = GetTransform();
    return transform ? transform->LocalPosition() : Vector3::zero();
}

void PositionTween::SetValue(Vector3 position)
{
    if (Transform* transform = GetTransform()) transform->SetLocalPosition(position);
}

// The weights add up to 1 but may leave 0..1: from x = 0 to x = 10, a factor of 1.2 gives x = 12.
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
