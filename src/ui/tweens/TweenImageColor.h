// The colour of the image on the same object, from `from` to `to`. The factor is clamped to 0..1,
// so an overshooting curve holds the end colour. The image is looked up once, on the first read
// or write of the value; without an image the value reads opaque black and writes go nowhere.
// Main thread only.
#pragma once

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class ColorTween;
namespace UI {
class Image;
}
} // namespace Engine

class TweenImageColor : public Engine::Tweener {
    ENGINE_COMPONENT(TweenImageColor, "TweenImageColor")
public:
    Engine::Color from = Engine::Color::white();
    Engine::Color to = Engine::Color::white();

    TweenImageColor() = default;
    // A copy has the colours and the tween settings; it looks up its own image.
    TweenImageColor(const TweenImageColor& other);

    // The image's colour, or (0, 0, 0, 1) when the object has no image.
    Engine::Color Value();
    // Sets the image's colour; nothing when the object has no image.
    void SetValue(Engine::Color color);
    // The same as Value.
    Engine::Color GetColor() { return Value(); }
    // The same as SetValue.
    void SetColor(Engine::Color color) { SetValue(color); }

    // from = the current colour.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current colour.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current colour becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current colour becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Starts the base's colour tween on the object (not this component) from the graphic's
    // current colour to the colour and returns it; a duration of 0 or less sets the colour at
    // once and leaves that tween disabled. Null for no object.
    static Engine::ColorTween* Begin(Engine::SceneObject* go, float duration, Engine::Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::UI::Image* Widget();

    bool mCached = false;
    Engine::Ref<Engine::UI::Image> mWidget;
};
