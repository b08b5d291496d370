// The resize tween.
#include "ui/tweens/TweenResize.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

// Blends between two sizes and applies the result by moving the rectangle's corner offsets.
// SetValue works from the difference to the present size, so each step starts from whatever the
// rectangle measures then.
ENGINE_REGISTER_COMPONENT("Stagehand", TweenResize);

TweenResize::TweenResize(const TweenResize& other) : Tweener(other), from(other.from), to(other.to) {}

Engine::UI::UIRectangle* TweenResize::CachedTransform()
{
    // No flag records a failed lookup, so an object without a rectangle is searched again on each
    // call.
    if (!mTrans && Owner()) mTrans = Engine::UI::UIRectangle::Of(Owner());
    return mTrans.Get();
}

Engine::Vector2 TweenResize::Value()
{
    Engine::UI::UIRectangle* rect = CachedTransform();
    return rect ? rect->Size() : Engine::Vector2{};
}

void TweenResize::SetValue(Engine::Vector2 size)
{
    Engine::UI::UIRectangle* rect = CachedTransform();
    if (!rect) return;
    Engine::Vector2 change = size - rect->Size();
    Engine::Vector2 pivot = rect->Pivot();
    Engine::Vector2 lowerLeft = rect->LowerLeftOffset();
    Engine::Vector2 upperRight = rect->UpperRightOffset();
    // The pivot's share of the change goes to the lower left and the rest to the upper right.
    // Growing from 100 to 200 wide with pivot x 0.25 moves the left edge by -25 and the right by
    // +75.
    rect->SetLowerLeftOffset({lowerLeft.x - change.x * pivot.x, lowerLeft.y - change.y * pivot.y});
    rect->SetUpperRightOffset({upperRight.x + change.x * (1.0f - pivot.x), upperRight.y + change.y * (1.0f - pivot.y)});
}

// From 100 to 200 at factor 1.1 this gives -10 + 220 = 210.
void TweenResize::OnUpdate(float factor, bool isFinished) { SetValue(from * (1.0f - factor) + to * factor); }

void TweenResize::TweenTo(Engine::Vector2 totarget)
{
    // Read before the rewind, so the tween begins at the size the rectangle has now.
    from = Value();
    to = totarget;
    ResetToBeginning();
    PlayForward();
}

TweenResize* TweenResize::Begin(Engine::SceneObject* go, float duration, Engine::Vector3 scale)
{
    TweenResize* tween = StartOn<TweenResize>(go, duration);
    if (!tween) return nullptr;
    tween->SetStartToCurrentValue();
    tween->to = {scale.x, scale.y};
    if (duration <= 0.0f) {
        tween->Sample(1.0f, true);
        tween->SetEnabled(false);
    }
    return tween;
}
