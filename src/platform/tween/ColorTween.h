// The colour tween: the colour of the graphic on the object (an image, a raw image, a text) from
// `from` to `to`. The factor is clamped to 0..1 first: a colour has nowhere to go past its ends,
// so a curve that overshoots holds the end colour instead. The graphic is looked up on each use,
// so one attached or replaced later is coloured too. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tweener.h"

namespace Engine {

namespace UI {
class Graphic;
}

class ColorTween : public Tweener {
    ENGINE_COMPONENT(ColorTween, "Engine.ColorTween")
public:
    Color from = Color::white();
    Color to = Color::white();

    ColorTween() = default;

    // The graphic's colour; white (a graphic's own default) when the object has no graphic.
    Color Value() const;
    // Sets the graphic's colour (nothing when the object has no graphic).
    void SetValue(Color color);
    // from = the current colour.
    void SetStartToCurrentValue() override { from = Value(); }
    // to = the current colour.
    void SetEndToCurrentValue() override { to = Value(); }
    // The current colour becomes from.
    void SetCurrentValueToStart() { SetValue(from); }
    // The current colour becomes to.
    void SetCurrentValueToEnd() { SetValue(to); }

    // Starts the object's colour tween from the graphic's current colour to the colour over the
    // duration; with a duration of 0 or less the colour is set at once and the tween left
    // disabled. Null for no object.
    static ColorTween* Begin(SceneObject* object, float duration, Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UI::Graphic* Target() const;
};

} // namespace Engine
