// The image colour tween.
#include "ui/tweens/TweenImageColor.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/ColorTween.h"
#include "platform/ui/graphics/Image.h"

// Blends between two colours and writes the result to the image on the same object. Each step goes
// from OnUpdate through SetValue to Widget, which finds the image and keeps a reference for later
// calls.
ENGINE_REGISTER_COMPONENT("Stagehand", TweenImageColor);

TweenImageColor::TweenImageColor(const TweenImageColor& other) : Tweener(other), from(other.from), to(other.to) {}

Engine::UI::Image* TweenImageColor::Widget()
{
    // The flag is set even when no image is found, so the search is not repeated; without an owner
    // it stays unset and a later call tries again.
    if (!mCached && Owner()) {
        mCached = true;
        mWidget = Owner()->FindComponent<Engine::UI::Image>();
    }
    return mWidget.Get();
}

Engine::Color TweenImageColor::Value()
{
    Engine::UI::Image* image = Widget();
    return image ? image->GetColor() : Engine::Color::black();
}

void TweenImageColor::SetValue(Engine::Color color)
{
    if (Engine::UI::Image* image = Widget()) image->SetColor(color);
}

void TweenImageColor::OnUpdate(float factor, bool isFinished)
{
    SetValue(Engine::Color::Lerp(from, to, factor)); // Lerp clamps the factor
}

Engine::ColorTween* TweenImageColor::Begin(Engine::SceneObject* go, float duration, Engine::Color color)
{
    return Engine::ColorTween::Begin(go, duration, color);
}
