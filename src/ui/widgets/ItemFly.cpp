// The flying reward item: starting its tweens and showing its quality badge.
#include "ui/widgets/ItemFly.h"

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"

namespace {

// the name the badge's delayed call goes by
const char* const kShowQualityEffect = "ShowQualityEffect";

// Rewinds the tween with its new delay and plays it forwards.
void Replay(Engine::Tweener& tween, float delay)
{
    // The delay is stored before the rewind and the start, so the run that begins here already has
    // it.
    tween.startDelay = delay;
    tween.ResetToBeginning();
    tween.PlayForward();
}

} // namespace

void ItemFly::OnCreate()
{
    RegisterMethod(kShowQualityEffect, [this] { ShowQualityEffect(); });
}

void ItemFly::Play(Engine::Vector3 from, Engine::Vector3 to)
{
    // One draw serves all four tweens, so their spacing stays fixed: a draw of 0.1 gives three of
    // them 0.1 s and landScale 0.65 s.
    const float delay = Engine::Random::Range(0.0f, 0.2f);
    if (Engine::PositionTween* x = moveX.Get()) {
        // The start is an offset from the destination: from (5, 2, 0) and to (1, 2, 0) give (4, 0,
        // 0). The tween's end value is left as the scene set it.
        x->from = from - to;
        Replay(*x, delay);
    }
    if (Engine::PositionTween* y = moveY.Get()) {
        y->to = Engine::Vector3(0.0f, 5.0f, 0.0f);
        Replay(*y, delay);
    }
    if (Engine::ScaleTween* show = showScale.Get()) Replay(*show, delay);
    if (Engine::ScaleTween* land = landScale.Get()) Replay(*land, delay + 0.55f);
}

void ItemFly::SetBattleItemInfo(int quality, int count)
{
    qualityValue = quality;
    qualityObj = Owner()->FindChild("Quality");
    qualityEffectObj = Owner()->FindChild("Itembacklight");
    if (Engine::SceneObject* badge = qualityObj.Get()) badge->GetTransform()->SetLocalPosition({-0.7f, 0.74f, 0.0f});
    // Goes by the name OnCreate registered. The quality is read when the call runs, not now.
    Invoke(kShowQualityEffect, 1.0f);
}

void ItemFly::ShowQualityEffect()
{
    if (Engine::SceneObject* badge = qualityObj.Get()) badge->SetActiveSelf(true);
    // Set both ways, so a light left on by an earlier quality 4 goes off when the item is reused
    // with another quality.
    if (Engine::SceneObject* light = qualityEffectObj.Get()) light->SetActiveSelf(qualityValue == 4);
}

void ItemFly::OnDisable() { CancelInvoke(kShowQualityEffect); }

void ItemFly::VisitReferences(Engine::ReferenceVisitor& visitor)
{
    visitor(moveX);
    visitor(moveY);
    visitor(showScale);
    visitor(landScale);
    visitor(child);
    visitor(qualityObj);
    visitor(qualityEffectObj);
}
