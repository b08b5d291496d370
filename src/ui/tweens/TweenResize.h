// The size of the object's UI rectangle, from `from` to `to`, resized around its pivot: the
// pivot point stays where it is and the edges move out or in by the pivot's shares of the
// change. The factor is not clamped, so an overshooting curve grows past the end size (a pop).
// The rectangle is looked up on first use; on an object without one the size reads (0, 0) and
// writes go nowhere. Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tweener.h"

namespace Engine::UI {
class UIRectangle;
}

class TweenResize : public Engine::Tweener {
    ENGINE_COMPONENT(TweenResize, "TweenResize")
public:
    Engine::Vector2 from{1.0f, 1.0f};
    Engine::Vector2 to{1.0f, 1.0f};

    TweenResize() = default;
    // A copy has the sizes and the tween settings; it looks up its own rectangle.
    TweenResize(const TweenResize& other);

    // The object's UI rectangle, or null when it has none.
    Engine::UI::UIRectangle* CachedTransform();

    // The rectangle's size.
    Engine::Vector2 Value();
    // Resizes the rectangle around its pivot.
    void SetValue(Engine::Vector2 size);
    // The same as Value.
    Engine::Vector2 Size() { return Value(); }
    // The same as SetValue.
    void SetSize(Engine::Vector2 size) { SetValue(size); }

    // from = the current size.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current size.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current size becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current size becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Tweens from the current size to totarget: rewinds and plays forward.
    void TweenTo(Engine::Vector2 totarget);

    // Starts the object's resize tween from the current size to the first two components of
    // scale (the third is ignored) and returns it; a duration of 0 or less sets the size at once
    // and leaves the tween disabled. Null for no object.
    static TweenResize* Begin(Engine::SceneObject* go, float duration, Engine::Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::Ref<Engine::UI::UIRectangle> mTrans;
};
