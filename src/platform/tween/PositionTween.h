// The position tween: the object's local position from `from` to `to`. The factor is not
// clamped, so a curve that overshoots moves past the end.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Tweener.h"

namespace Engine {

class PositionTween : public Tweener {
    ENGINE_COMPONENT(PositionTween, "Engine.PositionTween")
public:
    Vector3 from;
    Vector3 to;

    PositionTween() = default;

    // The object's local position; (0, 0, 0) before the tween is on an object.
    Vector3 Value();
    // Moves the object to the local position (nothing before the tween is on an object).
    void SetValue(Vector3 position);
    // from = the current position.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current position.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current position becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current position becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Starts the object's position tween from where it is to the position over the duration;
    // with a duration of 0 or less it moves there at once and the tween is left disabled.
    static PositionTween* Begin(SceneObject* object, float duration, Vector3 position);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace Engine
