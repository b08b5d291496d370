// The scale tween.
#include "platform/tween/ScaleTween.h"

#include "platform/core/Transform.h"

namespace Engine {

// Resizes an object by writing a blend of two local scales to its transform, with Begin taking the
// current scale as the start.
Vector3 ScaleTween::Value()
{
    Transform* transform = GetTransform();
    return transform ? transform->LocalScale() : Vector3::one();
}

void ScaleTween::SetValue(Vector3 scale)
{
    if (Transform* transform = GetTransform()) transform->SetLocalScale(scale);
}

void ScaleTween::OnUpdate(float factor, bool isFinished) { SetValue(from * (1.0f - factor) + to * factor); }

ScaleTween* ScaleTween::Begin(SceneObject* object, float duration, Vector3 scale)
{
    ScaleTween* tween = StartOn<ScaleTween>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->Value();
    tween->to = scale;
    if (duration <= 0.0f) {
        // This goes through the curve and sets the finished flag but calls no finished callbacks,
        // so callers must not wait for one here.
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}

} // namespace Engine
