// The scale tween: the object's local scale from `from` to `to`. The factor is not clamped, so a
// curve that overshoots scales past the end (a pop).
#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Tweener.h"

namespace Engine {

class ScaleTween : public Tweener {
    ENGINE_COMPONENT(ScaleTween, "Engine.ScaleTween")
public:
    Vector3 from = Vector3::one();
    Vector3 to = Vector3::one();

    ScaleTween() = default;

    // The object's local scale; (1, 1, 1) before the tween is on an object.
    Vector3 Value();
    // Sets the object's local scale (nothing before the tween is on an object).
    void SetValue(Vector3 scale);
    // from = the current scale.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current scale.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current scale becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current scale becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Starts the object's scale tween from its current scale to the scale over the duration;
    // with a duration of 0 or less the scale is set at once and the tween left disabled.
    static ScaleTween* Begin(SceneObject* object, float duration, Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace Engine
