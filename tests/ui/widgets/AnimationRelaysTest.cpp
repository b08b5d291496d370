// The animation relays: the end-of-clip event handed on with its text, and the skeletal effect
// replayed on every re-enable but not the first, on the animations that were active at the
// first frame.
#include "EffectsFixture.h"

#include "platform/animation/SkeletalAnimation.h"
#include "platform/core/Lifetime.h"
#include "ui/widgets/SimpleAnimationEvent.h"
#include "ui/widgets/SkeletonEffectTrigger.h"

#include <optional>

using namespace EffectsTest;
using Engine::SceneObject;
using Engine::SkeletalAnimation;

namespace {

// Members are built in declaration order, so the relay is attached while its object has no
// skeleton yet; the tests below then show that it still hears a skeleton that came later.
class SimpleAnimationEventTest : public EffectsTestBase {
protected:
    SceneObject* hero = SceneObject::Create("hero");
    SimpleAnimationEvent* relay = hero->AttachComponent<SimpleAnimationEvent>();
    SkeletalAnimation* skeleton = hero->AttachComponent<SkeletalAnimation>(); // after the relay
    std::vector<std::string> heard;

    void SetUp() override
    {
        // The "hit" event at 0.2 s is there to be filtered out: a relay that handed on every event
        // would put "x" in the heard list before "appear".
        skeleton->State().AddAnimation({"appear", 0.5f, {{0.2f, "hit", "x"}, {0.5f, "AnimationEnd", "appear"}}});
        relay->onAnimationEvent = EventCallback::FromCallable(
            [this](const std::string& param) { heard.push_back(param); });
    }
};

TEST_F(SimpleAnimationEventTest, HandsOnTheEndOfClipEventWithItsText)
{
    skeleton->State().Play(0, "appear", false);
    Frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"appear"})) << "only the end event, once";

    relay->onAnimationEvent = nullptr;
    skeleton->State().Play(0, "appear", false);
    Frames(60); // without a callback nothing happens
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SimpleAnimationEventTest, ADestroyedRelayNoLongerListens)
{
    // The relay gets its first frame before it is destroyed; without this, a relay that had not
    // yet begun to listen would pass too.
    Frames(1);
    Engine::DestroyImmediate(relay);
    skeleton->State().Play(0, "appear", false);
    Frames(60);
    EXPECT_TRUE(heard.empty());
}

// The effect object must stay declared before the skeletons, whose initialisers attach to it or to
// its children. The trigger comes last, when all three skeletons exist.
class SkeletonEffectTriggerTest : public EffectsTestBase {
protected:
    SceneObject* effect = SceneObject::Create("effect");
    SkeletalAnimation* body = Skeleton(effect);
    SkeletalAnimation* wing = Skeleton(SceneObject::Create("wing", effect));
    SkeletalAnimation* tail = Skeleton(SceneObject::Create("tail", effect));
    SkeletonEffectTrigger* trigger = effect->AttachComponent<SkeletonEffectTrigger>();

    void SetUp() override
    {
        // SetUp runs before any test calls Frames, so the tail is already off when the first frame
        // comes.
        tail->Owner()->SetActiveSelf(false); // inactive at the first frame: not replayed
        trigger->animationName = "burst";
    }
    static SkeletalAnimation* Skeleton(SceneObject* on)
    {
        auto* skeleton = on->AttachComponent<SkeletalAnimation>();
        skeleton->State().AddAnimation({"burst", 1.0f});
        skeleton->State().AddAnimation({"idle", 2.0f});
        return skeleton;
    }
    // Empty when track 0 holds nothing. A finished clip still counts as current, so "burst once"
    // does not tell a running clip from an ended one; the complete flag does.
    static std::optional<std::string> Playing(SkeletalAnimation* skeleton)
    {
        auto now = skeleton->State().Current(0);
        if (!now) return std::nullopt;
        return now->animation + (now->loop ? " looping" : " once");
    }
    void Reactivate()
    {
        effect->SetActiveSelf(false);
        effect->SetActiveSelf(true);
    }
};

TEST_F(SkeletonEffectTriggerTest, PlaysOnEveryReEnableButNotTheFirst)
{
    Frames(1);
    EXPECT_EQ(Playing(body), std::nullopt) << "the first enable came before the first frame";
    EXPECT_EQ(Playing(wing), std::nullopt);

    // Only the body gets a looping clip, so the replay is checked both over a busy track and, on
    // the wing, over an empty one.
    body->State().Play(0, "idle", true);
    Frames(30);
    Reactivate();
    EXPECT_EQ(Playing(body), "burst once") << "replacing what played on track 0";
    EXPECT_EQ(Playing(wing), "burst once");
    EXPECT_EQ(body->State().Current(0)->time, 0.0f) << "from its start";
    tail->Owner()->SetActiveSelf(true);
    EXPECT_EQ(Playing(tail), std::nullopt) << "inactive at the first frame, so not one of them";

    // The 1 s burst has to run out first: complete going from true back to false then proves a
    // fresh start. This time the component alone is toggled, not its object.
    Frames(90);
    ASSERT_TRUE(body->State().Current(0)->complete);
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    EXPECT_FALSE(body->State().Current(0)->complete) << "every time it is enabled again";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SkeletonEffectTriggerTest, AnAnimationASkeletonLacksIsLoggedAndTheOthersStillPlay)
{
    Frames(1);
    // The wing lacks this clip and the inactive tail is not asked, hence exactly one error below.
    body->State().AddAnimation({"only-body", 1.0f});
    trigger->animationName = "only-body";
    Reactivate();
    EXPECT_EQ(Playing(body), "only-body once");
    EXPECT_EQ(Playing(wing), std::nullopt);
    EXPECT_EQ(errors.size(), 1u) << "for the wing";
}

TEST_F(SkeletonEffectTriggerTest, ACopyPlaysNothingOnItsFirstEnable)
{
    // The original is past its first frame when it is copied, so a copy that inherited that state
    // would play at once.
    Frames(1);
    SceneObject* copy = Engine::Instantiate(effect);
    auto* copiedBody = copy->FindComponent<SkeletalAnimation>();
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(Playing(copiedBody), std::nullopt);
    EXPECT_EQ(Playing(body), std::nullopt) << "nor is the original touched";
    // The copy needs a first frame of its own before a re-enable replays its skeletons.
    Frames(1);
    copy->SetActiveSelf(false);
    copy->SetActiveSelf(true);
    EXPECT_EQ(Playing(copiedBody), "burst once");
}

} // namespace
