// The flying reward item: its four tweens started after one random delay, the landing scale
// 0.55 s after the others, and the quality badge with its back-light a second after the info is
// set, for the top quality only, and not at all when the item is disabled within that second.
#include "EffectsFixture.h"

#include "platform/core/Transform.h"
#include "platform/tween/PositionTween.h"
#include "platform/tween/ScaleTween.h"
#include "ui/widgets/ItemFly.h"

#include <optional>

using namespace EffectsTest;
using Engine::PositionTween;
using Engine::ScaleTween;
using Engine::SceneObject;
using Engine::Vector3;

namespace {

class ItemFlyTest : public EffectsTestBase {
protected:
    // item (moveX) / arc (moveY) / icon (showScale) / land (landScale), and the badge's children
    SceneObject* item = SceneObject::Create("item");
    SceneObject* arc = SceneObject::Create("arc", item);
    SceneObject* icon = SceneObject::Create("icon", arc);
    SceneObject* land = SceneObject::Create("land", icon);
    SceneObject* quality = SceneObject::Create("Quality", item);
    SceneObject* backlight = SceneObject::Create("Itembacklight", item);
    ItemFly* fly = item->AttachComponent<ItemFly>();

    void SetUp() override
    {
        quality->SetActiveSelf(false);
        backlight->SetActiveSelf(false);
        fly->moveX = Tween<PositionTween>(item, 0.5f, {0, 0, 0}, {0, 0, 0});
        fly->moveY = Tween<PositionTween>(arc, 0.5f, {0, 0, 0}, {0, 0, 0});
        fly->showScale = Tween<ScaleTween>(icon, 0.3f, {0, 0, 0}, {1, 1, 1});
        fly->landScale = Tween<ScaleTween>(land, 0.2f, {1, 1, 1}, {1.5f, 0.8f, 1});
        Frames(1);
    }
    // A tween as the scene holds it: its values and duration set, waiting to be played.
    template <class T>
    static T* Tween(SceneObject* on, float duration, Vector3 from, Vector3 to)
    {
        T* tween = on->AttachComponent<T>();
        tween->duration = duration;
        tween->from = from;
        tween->to = to;
        tween->SetEnabled(false);
        return tween;
    }
};

TEST_F(ItemFlyTest, PlayStartsTheLandingScaleHalfASecondAndALittleAfterTheOthers)
{
    fly->Play({3, 0, 0}, {1, 0, 0});
    const float delay = fly->moveX->startDelay;
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 0.2f);
    EXPECT_EQ(fly->moveY->startDelay, delay);
    EXPECT_EQ(fly->showScale->startDelay, delay);
    EXPECT_FLOAT_EQ(fly->landScale->startDelay, delay + 0.55f);
    EXPECT_EQ(item->GetTransform()->LocalPosition(), (Vector3{2, 0, 0})) << "moveX rewound to from - to";
    EXPECT_EQ(fly->moveY->to, (Vector3{0, 5, 0}));
    EXPECT_EQ(icon->GetTransform()->LocalScale(), Vector3::zero()) << "showScale rewound";

    // the first moment each part moves off its start
    const double played = Now();
    std::optional<double> movedX, movedY, shown, landed;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        auto note = [&](std::optional<double>& at, bool moved) {
            if (moved && !at) at = Now() - played;
        };
        note(movedX, item->GetTransform()->LocalPosition() != Vector3{2, 0, 0});
        note(movedY, arc->GetTransform()->LocalPosition() != Vector3::zero());
        note(shown, icon->GetTransform()->LocalScale() != Vector3::zero());
        note(landed, land->GetTransform()->LocalScale() != Vector3::one());
    }
    ASSERT_TRUE(movedX && movedY && shown && landed);
    EXPECT_EQ(*movedY, *movedX);
    EXPECT_EQ(*shown, *movedX);
    EXPECT_NEAR(*movedX, delay, kFrame + 1e-6);
    EXPECT_NEAR(*landed - *movedX, 0.55, kFrame + 1e-6);
    EXPECT_EQ(land->GetTransform()->LocalScale(), (Vector3{1.5f, 0.8f, 1})) << "and it lands";
    EXPECT_EQ(arc->GetTransform()->LocalPosition(), (Vector3{0, 5, 0}));
    EXPECT_EQ(item->GetTransform()->LocalPosition(), Vector3::zero());
}

TEST_F(ItemFlyTest, PlayLeavesOutTweensTheSceneDidNotSet)
{
    fly->moveY = nullptr;
    fly->landScale = nullptr;
    fly->Play({1, 1, 0}, {0, 0, 0});
    Frames(60);
    EXPECT_EQ(item->GetTransform()->LocalPosition(), Vector3::zero());
    EXPECT_EQ(icon->GetTransform()->LocalScale(), Vector3::one());
    EXPECT_TRUE(errors.empty());
}

struct QualityCase {
    const char* what;
    int quality;
    int disableAtFrame;    // -1: never
    bool deactivateObject; // the object rather than the component
    bool qualityShown;
    bool backlightShown;
};

TEST_F(ItemFlyTest, TheQualityBadgeShowsAfterASecondWithTheBacklightForQualityFour)
{
    const QualityCase cases[] = {
        {"quality 4", 4, -1, false, true, true},
        {"quality 3", 3, -1, false, true, false},
        {"quality 4, the item deactivated within the second", 4, 30, true, false, false},
        {"quality 4, the component disabled within the second", 4, 30, false, false, false},
    };
    for (const QualityCase& c : cases) {
        quality->SetActiveSelf(false);
        backlight->SetActiveSelf(c.quality == 3); // one left on goes off: it shows for quality 4 only
        fly->SetBattleItemInfo(c.quality, 7);
        EXPECT_EQ(quality->GetTransform()->LocalPosition(), (Vector3{-0.7f, 0.74f, 0})) << c.what;
        for (int frame = 1; frame <= 57; ++frame) {
            Frames(1);
            if (frame == c.disableAtFrame) {
                if (c.deactivateObject) item->SetActiveSelf(false);
                else fly->SetEnabled(false);
            }
        }
        item->SetActiveSelf(true);
        fly->SetEnabled(true);
        EXPECT_FALSE(quality->IsActiveSelf()) << c.what << ": not before the second is over";
        Frames(63);
        EXPECT_EQ(quality->IsActiveSelf(), c.qualityShown) << c.what;
        EXPECT_EQ(backlight->IsActiveSelf(), c.backlightShown) << c.what;
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
