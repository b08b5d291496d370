// The timed particle effect: emission stops at the end of its life and the object goes off after
// the fade (or at once without one), the live particles finishing meanwhile; the systems it drives
// (inactive ones too, not those whose emission was off); playing again, stopping early, pausing.
#include "EffectsFixture.h"

#include "platform/particles/ParticleSystem.h"
#include "ui/widgets/ParticlePlay.h"

using namespace EffectsTest;
using Engine::ParticleSystem;
using Engine::SceneObject;

namespace {

// Drives one effect object with a particle system on itself and three on its children, stepping
// the clock by frames and reading the emission flags, the particle count and the object's active
// flag. The member initialisers run in declaration order, so effect has to stay first and play
// last. SetUp changes smoke, idle and the life before the first frame is stepped, and the tests
// depend on that.
class ParticlePlayTest : public EffectsTestBase {
protected:
    SceneObject* effect = SceneObject::Create("effect");
    ParticleSystem* glow = System(effect);
    ParticleSystem* sparks = System(SceneObject::Create("sparks", effect));
    ParticleSystem* smoke = System(SceneObject::Create("smoke", effect));
    ParticleSystem* idle = System(SceneObject::Create("idle", effect));
    ParticlePlay* play = effect->AttachComponent<ParticlePlay>();

    void SetUp() override
    {
        smoke->Owner()->SetActiveSelf(false); // found all the same
        idle->emissionEnabled = false;        // not driven
        play->liftTime = 2.0f;
    }
    // At 20 particles a second living 0.5 s each, a running system settles at 10 live ones, a
    // figure the fade test relies on.
    static ParticleSystem* System(SceneObject* on)
    {
        auto* system = on->AttachComponent<ParticleSystem>();
        system->rateOverTime = 20;
        system->startLifetime = 0.5f;
        system->startSpeed = 0.0f;
        return system;
    }
    // Steps frames until the clock has reached the time.
    void RunUntil(double seconds)
    {
        while (Now() < seconds - 1e-9) Frames(1);
    }
    // The two checks are not opposites: if only some of the three systems were switched, both
    // would be false. The idle system is left out because its emission is off throughout.
    bool Emitting() const { return glow->emissionEnabled && sparks->emissionEnabled && smoke->emissionEnabled; }
    bool NoneEmitting() const { return !glow->emissionEnabled && !sparks->emissionEnabled && !smoke->emissionEnabled; }
};

TEST_F(ParticlePlayTest, WithFadeEmissionStopsAfterItsLifeAndTheObjectGoesOffAfterTheFade)
{
    // The times sit 0.05 s to either side of the 2 s mark, so the checks do not depend on the
    // exact frame that crosses it.
    RunUntil(1.95);
    EXPECT_TRUE(Emitting());
    const int live = glow->ParticleCount();
    EXPECT_EQ(live, 10) << "half a second of 20 per second";
    RunUntil(2.05);
    EXPECT_TRUE(NoneEmitting()) << "emission stops after 2 s";
    EXPECT_FALSE(idle->emissionEnabled) << "a system whose emission was off is left alone";
    EXPECT_TRUE(effect->IsActiveSelf());
    // With emission ended at 2 s, the youngest particles live until about 2.5 s: at 2.3 s roughly
    // 4 of the 10 remain, and at 2.95 s none.
    RunUntil(2.3);
    EXPECT_GT(glow->ParticleCount(), 0) << "live particles finish their lives";
    EXPECT_LT(glow->ParticleCount(), live);
    RunUntil(2.95);
    EXPECT_TRUE(effect->IsActiveSelf());
    EXPECT_EQ(glow->ParticleCount(), 0);
    RunUntil(3.05);
    EXPECT_FALSE(effect->IsActiveSelf()) << "off after life and fade, 3 s";
}

TEST_F(ParticlePlayTest, WithoutFadeTheObjectGoesOffAfterItsLife)
{
    play->NeedFade = false;
    RunUntil(1.95);
    EXPECT_TRUE(effect->IsActiveSelf());
    EXPECT_TRUE(Emitting());
    RunUntil(2.05);
    EXPECT_FALSE(effect->IsActiveSelf());
    EXPECT_TRUE(Emitting()) << "emission is left on for the next play";
}

TEST_F(ParticlePlayTest, StartPlayActivatesAnEffectThatIsOffOrFadingAndOnlyRestartsTheTimerOfOneThatPlays)
{
    RunUntil(3.1);
    ASSERT_FALSE(effect->IsActiveSelf());
    // The argument replaces the life of 2 s: started at 3.1 s with 1 s, emission has to end at 4.1
    // s, between the next two checks.
    play->StartPlay(1.0f);
    EXPECT_TRUE(effect->IsActiveSelf());
    EXPECT_TRUE(Emitting());
    EXPECT_FALSE(idle->emissionEnabled);
    RunUntil(4.05);
    EXPECT_TRUE(Emitting());
    RunUntil(4.15);
    EXPECT_TRUE(NoneEmitting()) << "a life of 1 s from 3.1 s";

    play->StartPlay(1.0f); // while fading: plays again
    EXPECT_TRUE(Emitting());
    RunUntil(4.6);
    // The play begun near 4.15 s would have ended near 5.15 s. Emission still on at 5.55 s shows
    // that the timer began again at 4.6 s.
    play->StartPlay(1.0f); // while playing: only the timer restarts
    RunUntil(5.55);
    EXPECT_TRUE(Emitting());
    RunUntil(5.65);
    EXPECT_TRUE(NoneEmitting());
}

TEST_F(ParticlePlayTest, StopPlayEndsTheLifeOnTheNextFrameAndPauseHoldsTheTimer)
{
    RunUntil(0.5);
    // The pause lasts from 0.5 s to 3.0 s, longer than the whole life of 2 s, so a timer that ran
    // on would have ended emission.
    play->SetPause(true);
    EXPECT_TRUE(play->Pause());
    RunUntil(3.0);
    EXPECT_TRUE(Emitting()) << "the timer was held";
    play->SetPause(false);
    play->StopPlay();
    // StopPlay switches nothing off itself; the change comes with the next frame's update.
    EXPECT_TRUE(Emitting());
    Frames(1);
    EXPECT_TRUE(NoneEmitting());
    play->StopPlay(); // fading: nothing changes
    // The fade of 1 s counts from the stop at about 3 s. The second StopPlay neither shortens nor
    // restarts it, so the object is still on at 3.95 s and off by 4.05 s.
    RunUntil(3.0 + 1.0 - 0.05);
    EXPECT_TRUE(effect->IsActiveSelf());
    RunUntil(4.05);
    EXPECT_FALSE(effect->IsActiveSelf());
}

TEST_F(ParticlePlayTest, WithoutALifeTheObjectGoesOffAtItsFirstFrame)
{
    play->liftTime = 0.0f;
    Frames(1);
    EXPECT_FALSE(effect->IsActiveSelf());
    play->StartPlay(0.5f);
    EXPECT_TRUE(effect->IsActiveSelf());
    // Now() is read once, when the argument is made, so the target does not move while frames run.
    // The two steps reach 0.45 s and 0.55 s, around the life of 0.5 s.
    RunUntil(Now() + 0.45);
    EXPECT_TRUE(Emitting());
    RunUntil(Now() + 0.1);
    EXPECT_TRUE(NoneEmitting());
}

} // namespace
