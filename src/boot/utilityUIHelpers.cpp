// The UI and tween helpers of utility: resizing a rectangle around its pivot, and replaying or
// stopping the tweens of a piece of UI (a panel's opening animation run again, or backwards as
// it closes). Main thread only.
#include "boot/utility.h"

#include "platform/tween/Tweener.h"
#include "platform/ui/rect/UIRectangle.h"

namespace {
// Forward: from the start, forward. Backward: turned round first, so that the rewind goes to the
// end and the tween runs back from there.
void Replay(Engine::Tweener* tween, bool forward)
{
    tween->SetDirection(forward ? Engine::TweenDirection::Forward : Engine::TweenDirection::Reverse);
    tween->ResetToBeginning();
    tween->Play(forward);
}
} // namespace

void utility::SetUIRectSize(Engine::UI::UIRectangle* trans, Engine::Vector2 newSize)
{
    if (!trans) return;
    Engine::Vector2 change = newSize - trans->Size();
    Engine::Vector2 pivot = trans->Pivot();
    Engine::Vector2 lowerLeft = trans->LowerLeftOffset();
    Engine::Vector2 upperRight = trans->UpperRightOffset();
    trans->SetLowerLeftOffset({lowerLeft.x - change.x * pivot.x, lowerLeft.y - change.y * pivot.y});
    trans->SetUpperRightOffset(
        {upperRight.x + change.x * (1.0f - pivot.x), upperRight.y + change.y * (1.0f - pivot.y)});
}

void utility::ReplayGroup(Engine::SceneObject* uiobj, bool forward)
{
    if (!uiobj) return;
    for (Engine::Tweener* tween : uiobj->FindComponentsInChildren<Engine::Tweener>(true)) Replay(tween, forward);
}

void utility::ReplayTween(Engine::SceneObject* uiobj, bool forward)
{
    if (!uiobj) return;
    for (Engine::Tweener* tween : uiobj->FindComponents<Engine::Tweener>()) Replay(tween, forward);
}

void utility::StopTween(Engine::SceneObject* uiobj)
{
    if (!uiobj) return;
    for (Engine::Tweener* tween : uiobj->FindComponents<Engine::Tweener>()) tween->SetEnabled(false);
}
