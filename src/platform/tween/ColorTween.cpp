// The colour tween.
#include "platform/tween/ColorTween.h"

#include "platform/ui/graphics/Graphic.h"

namespace Engine {

// Fades a graphic's colour by reading, blending and writing it through one lookup that runs afresh
// on each call, so no pointer is kept that could go stale.
UI::Graphic* ColorTween::Target() const
{
    SceneObject* object = Owner();
    return object ? object->FindComponent<UI::Graphic>() : nullptr;
}

Color ColorTween::Value() const
{
    UI::Graphic* graphic = Target();
    return graphic ? graphic->GetColor() : Color::white();
}

void ColorTween::SetValue(Color color)
{
    if (UI::Graphic* graphic = Target()) graphic->SetColor(color);
}

void ColorTween::OnUpdate(float factor, bool isFinished) { SetValue(Color::Lerp(from, to, factor)); }

ColorTween* ColorTween::Begin(SceneObject* object, float duration, Color color)
{
    ColorTween* tween = StartOn<ColorTween>(object, duration);
    if (!tween) return nullptr;
    // StartOn applies nothing, so this still reads the colour on show, even when it reused a tween
    // that was halfway through.
    tween->from = tween->Value();
    tween->to = color;
    if (duration <= 0.0f) {
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}

} // namespace Engine
