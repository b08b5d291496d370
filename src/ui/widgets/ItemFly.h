// A reward item that flies from where it was won to where it is collected: four tweens of the
// item's parts, set up in the scene with their durations and curves, started together after a
// small random delay, the landing scale 0.55 s after the others; and a quality badge whose
// back-light shows, for the top quality, a second after the item's info is set. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace Engine {
class PositionTween;
class ScaleTween;
class SceneObject;
} // namespace Engine

class ItemFly : public Engine::Component {
    ENGINE_COMPONENT(ItemFly, "ItemFly")
public:
    ItemFly() = default;

    // --- set in the scene
    Engine::Ref<Engine::PositionTween> moveX;
    Engine::Ref<Engine::PositionTween> moveY;
    Engine::Ref<Engine::ScaleTween> showScale;
    Engine::Ref<Engine::ScaleTween> landScale;
    Engine::Ref<Engine::SceneObject> child; // kept for the scenes; the item does not use it
    // --- found by SetBattleItemInfo
    Engine::Ref<Engine::SceneObject> qualityObj;
    Engine::Ref<Engine::SceneObject> qualityEffectObj;
    int qualityValue = 0;

    // Starts the flight after a random delay of 0 to 0.2 s: moveX from (from - to), moveY to
    // (0, 5, 0) and showScale rewound and played with that delay, landScale with 0.55 s more.
    // A tween the scene did not set is left out.
    void Play(Engine::Vector3 from, Engine::Vector3 to);
    // Takes the quality and the children "Quality" and "Itembacklight", places the quality badge
    // at (-0.7, 0.74, 0) and shows it (with the back-light for quality 4) after 1 s, unless the
    // item is disabled before then. count is not used.
    void SetBattleItemInfo(int quality, int count);

    void VisitReferences(Engine::ReferenceVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void ShowQualityEffect();
};
