// The particle system under the manual clock: how many particles a rate gives per second at
// several frame rates, lifetimes and the end of a once cycle, emission switched off and on, the
// colour fade, gravity independent of the frame rate, the simulation spaces, seeds, and the life
// cycle (play on enable, stop, clear, copies).
#include "ParticleFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ParticleTest;
using Engine::Color;
using Engine::Particle;
using Engine::ParticleSystem;
using Engine::Vector3;

namespace {

// Drives particle systems frame by frame and compares what is left with counts, ages and positions
// that follow from rate, lifetime and elapsed time. A test takes a system from MakeSystem, on the
// shared object or on an owner of its own, writes its public settings, advances time with Frames
// and then reads the particles. Where a test wants exactly the particles it asks Emit for, it sets
// the rate to zero first. Frames names no system and one call can advance several, so tests that
// loop over systems destroy each owner before making the next.
class ParticleSystemTest : public ParticleTestBase {};

// One row of the rate table. The simulated time is frames times frameSeconds, and expected is that
// time multiplied by rate with the fraction dropped: 0.5 per second over 3 s makes 1.5, so 1.
struct RateCase {
    const char* what;
    float rate;
    double frameSeconds;
    int frames;
    int expected;
};

TEST_F(ParticleSystemTest, TheRateGivesItsCountPerSecondAtAnyFrameRate)
{
    // The fraction of a particle earned in a frame has to carry over to the next. At 25 per second
    // a 60 fps frame earns about 0.42 of a particle: dropping that in each frame would give 0
    // after a second, and rounding it up would give 60.
    const RateCase cases[] = {
        {"10 per second, 1 s at 60 fps", 10, 1.0 / 60, 60, 10},
        {"10 per second, 2.5 s at 30 fps", 10, 1.0 / 30, 75, 25},
        {"25 per second, 1 s at 60 fps", 25, 1.0 / 60, 60, 25},
        {"7 per second, one frame of 1 s", 7, 1.0, 1, 7},
        {"100 per second, 0.5 s at 60 fps (several a frame)", 100, 1.0 / 60, 30, 50},
        {"0.5 per second, 3 s at 60 fps", 0.5f, 1.0 / 60, 180, 1},
    };
    for (const RateCase& c : cases) {
        Engine::SceneObject* owner = Engine::SceneObject::Create(c.what);
        ParticleSystem* system = MakeSystem(owner);
        system->rateOverTime = c.rate;
        Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(system->ParticleCount(), c.expected) << c.what;
        Engine::DestroyImmediate(owner);
    }
}

// Each particle is aged by the part of the frame since its own moment of emission, so that in
// one long frame they come out spread over it, not all at once.
TEST_F(ParticleSystemTest, ParticlesOfOneFrameAreSpreadOverIt)
{
    ParticleSystem* system = MakeSystem();
    system->rateOverTime = 4;
    Frames(1, 1.0);
    ASSERT_EQ(system->ParticleCount(), 4);
    // At 4 per second the particles fall due 0.25, 0.5, 0.75 and 1 s into the frame, so at its end
    // they are 0.75, 0.5, 0.25 and 0 s old. The list holds the oldest first.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(system->Particles()[i].age, expected[i], 1e-5f) << i;
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLives)
{
    ParticleSystem* system = MakeSystem();
    system->rateOverTime = 10;
    system->startLifetime = 0.5f;
    // Two seconds emit 20 particles, of which those from the last 0.5 s remain. A particle whose
    // age reaches its lifetime is already gone, hence the strict comparison below.
    Frames(120);
    EXPECT_EQ(system->ParticleCount(), 5) << "half a second's worth lives at a time";
    for (const Particle& p : system->Particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, AOnceCycleStopsEmittingAtItsDurationAndLivesOnUntilItsLastParticleGoes)
{
    ParticleSystem* system = MakeSystem();
    system->looping = false;
    system->duration = 1.0f;
    system->rateOverTime = 10;
    system->startLifetime = 0.5f;
    // Emissions fall at 0.1, 0.2 and so on up to 1.0 s, the last exactly on the end of the cycle.
    // At that moment those from 0.6 to 1.0 s are younger than half a second, which makes five.
    Frames(60);
    EXPECT_FALSE(system->IsPlaying()) << "the cycle is over at 1 s";
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->ParticleCount(), 5);
    Frames(6);
    EXPECT_EQ(system->ParticleCount(), 4) << "the one emitted at 0.5 s has gone; none came";
    Frames(24);
    EXPECT_EQ(system->ParticleCount(), 0) << "the last, emitted at 1 s, is gone at 1.5 s";
    EXPECT_FALSE(system->IsAlive());

    // Play on a finished once system starts a whole new cycle. After half a second its oldest
    // particle, emitted at 0.1 s, is only 0.4 s old, so all five are there.
    system->Play();
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 5) << "a new cycle";
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesWhileLiveOnesFinish)
{
    ParticleSystem* system = MakeSystem();
    system->rateOverTime = 10;
    system->startLifetime = 1.0f;
    Frames(60);
    ASSERT_EQ(system->ParticleCount(), 10);

    system->emissionEnabled = false;
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    // The particles were emitted at 0.1 to 1.0 s and live for 1 s. At 1.5 s those from 0.5 s and
    // before have finished, and those from 0.6 to 1.0 s are left.
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 5) << "the older half has finished, nothing new";
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsAlive()) << "the cycle still runs";

    system->emissionEnabled = true;
    // Emission was off for 60 frames. Had that second been credited, ten extra particles would
    // come out at once on top of the five that half a second earns.
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 5) << "no credit was saved up while off";
}

TEST_F(ParticleSystemTest, ColourOverLifetimeFadesTheAlphaFromTheStartColour)
{
    ParticleSystem* system = MakeSystem();
    system->rateOverTime = 0;
    system->startLifetime = 2.0f;
    system->startColor = {1.0f, 0.5f, 0.0f, 0.8f};
    ASSERT_EQ(system->Emit(1), 1);
    const Particle& p = system->Particles().front();
    EXPECT_EQ(system->CurrentColor(p), (Color{1.0f, 0.5f, 0.0f, 0.8f})) << "off, the start colour stays";

    system->colorOverLifetime = true;
    // One second is half of the two-second life. Alpha has fallen from 0.8 to 0.4 while red and
    // green have not moved, so the end colour in force before it is set below has zero alpha and
    // leaves those two channels alone.
    Frames(60);
    Color half = system->CurrentColor(system->Particles().front());
    EXPECT_NEAR(half.a, 0.4f, 1e-4f);
    EXPECT_NEAR(half.r, 1.0f, 1e-6f);
    EXPECT_NEAR(half.g, 0.5f, 1e-6f);

    // Green is now half way from 0.5 to 0.5 * 0, and alpha half way from 0.8 to 0.8 * 1. No frame
    // runs in between, so CurrentColor works from the settings at the time of the call.
    system->endColor = {1.0f, 0.0f, 1.0f, 1.0f};
    Color tinted = system->CurrentColor(system->Particles().front());
    EXPECT_NEAR(tinted.g, 0.25f, 1e-4f) << "any channel blends towards startColor * endColor";
    EXPECT_NEAR(tinted.a, 0.8f, 1e-6f);
}

// The path under gravity is exact for a constant acceleration, so the frame rate does not move it.
TEST_F(ParticleSystemTest, GravityBendsThePathTheSameAtEveryFrameRate)
{
    std::vector<Vector3> ends;
    for (double frameSeconds : {1.0 / 60, 1.0 / 10, 0.5}) {
        Engine::SceneObject* owner = Engine::SceneObject::Create("thrown");
        ParticleSystem* system = MakeSystem(owner);
        system->rateOverTime = 0;
        system->startSpeed = 4.0f;
        system->gravity = {0, -10, 0};
        system->Emit(1);
        // Adding 0.5 rounds to the nearest count before the cast cuts the fraction off; a quotient
        // just under 60 would otherwise lose a frame. The three step sizes give 60, 10 and 2
        // frames, one second each.
        Frames(static_cast<int>(1.0 / frameSeconds + 0.5), frameSeconds);
        ends.push_back(system->Particles().front().position);
        Engine::DestroyImmediate(owner);
    }
    // Updating the speed first and then the position would fail here: with 0.5 s frames it gives
    // -1 * 0.5 + -6 * 0.5 = -3.5, where the exact path ends at -1.
    for (Vector3 end : ends) {
        EXPECT_NEAR(end.x, 0.0f, 1e-4f);
        EXPECT_NEAR(end.y, -1.0f, 1e-3f) << "4 t - 5 t^2 at 1 s";
    }
}

// Local particles move with their object; world particles stay where they were emitted.
TEST_F(ParticleSystemTest, TheSimulationSpaceDecidesWhetherParticlesFollowTheObject)
{
    object->GetTransform()->SetLocalPosition({10, 0, 0});
    ParticleSystem* local = MakeSystem();
    local->rateOverTime = 0;
    local->Emit(1);
    Engine::SceneObject* worldObject = Engine::SceneObject::Create("trail");
    worldObject->GetTransform()->SetLocalPosition({10, 0, 0});
    ParticleSystem* world = MakeSystem(worldObject);
    world->rateOverTime = 0;
    world->simulationSpace = Engine::ParticleSimulationSpace::World;
    world->Emit(1);

    object->GetTransform()->SetLocalPosition({20, 5, 0});
    worldObject->GetTransform()->SetLocalPosition({20, 5, 0});
    // The positions are compared exactly after this frame, so the test relies on systems from
    // MakeSystem having neither start speed nor gravity that would let a particle drift.
    Frames(1);
    EXPECT_EQ(local->WorldPosition(local->Particles().front()), (Vector3{20, 5, 0}));
    EXPECT_EQ(world->WorldPosition(world->Particles().front()), (Vector3{10, 0, 0}));
}

// The emitter's +y axis, fanned out by the spread about z: a turned object aims its particles.
TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheEmittersUpAxisWithinTheSpread)
{
    object->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -90)); // up now points along +x
    ParticleSystem* system = MakeSystem();
    system->simulationSpace = Engine::ParticleSimulationSpace::World;
    system->rateOverTime = 0;
    system->startSpeed = 2.0f;
    system->spreadAngle = 60.0f;
    system->Emit(200);
    // The smallest cosine of an angle between a velocity and +x, which belongs to the particle
    // furthest off the axis. It starts at 1, the cosine of a particle exactly on it.
    float lowest = 1.0f;
    for (const Particle& p : system->Particles()) {
        EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
        lowest = std::min(lowest, p.velocity.x / 2.0f);
    }
    // spreadAngle is the full width of the fan, so 60 allows 30 degrees to either side. The cosine
    // of 30 degrees is about 0.866, and the lowest value has to lie between that and 0.9.
    EXPECT_GE(lowest, std::cos(30.0f * Engine::Mathf::Deg2Rad) - 1e-4f) << "none outside 30 degrees of +x";
    EXPECT_LT(lowest, 0.9f) << "and the fan is used";
}

// Gives the seed tests one function that builds, plays and destroys a system, so that two results
// can differ only through the seed arguments and the state of the engine's random numbers.
class SeedTest : public ParticleSystemTest {
protected:
    // The velocities of a second of a fanned, random-sized emission from a fresh system.
    std::vector<Vector3> Burst(bool autoSeed, std::uint32_t seed)
    {
        Engine::SceneObject* owner = Engine::SceneObject::Create("burst");
        auto* system = owner->AttachComponent<ParticleSystem>();
        // An enabled system starts playing by itself. It is stopped and emptied first, so that the
        // seed and the ranges are in place when Play begins the run that counts.
        system->Stop(Engine::ParticleStopBehavior::StopEmittingAndClear);
        system->useAutoRandomSeed = autoSeed;
        system->randomSeed = seed;
        system->spreadAngle = 90.0f;
        system->startSpeed = {1.0f, 3.0f};
        system->startSize = {0.5f, 1.5f};
        system->rateOverTime = 30;
        system->Play();
        Frames(60);
        std::vector<Vector3> velocities;
        // Multiplying by the size folds direction, speed and size into one vector, so a change in
        // any of the three drawn values shows in the comparison.
        for (const Particle& p : system->Particles()) velocities.push_back(p.velocity * p.size);
        Engine::DestroyImmediate(owner);
        return velocities;
    }
};

TEST_F(SeedTest, AFixedSeedRepeatsTheParticlesAndTheEnginesSeedRepeatsAutoSeeds)
{
    EXPECT_EQ(Burst(false, 42), Burst(false, 42));
    EXPECT_NE(Burst(false, 42), Burst(false, 43));

    // Both auto-seeded bursts pass the same 0, so the difference between them can only come from
    // the seeds they draw. Setting the engine's seed again rewinds those draws, and the next burst
    // gets the seed that the first one had.
    Engine::Random::SetSeed(5);
    std::vector<Vector3> first = Burst(true, 0);
    std::vector<Vector3> second = Burst(true, 0);
    EXPECT_NE(first, second) << "each play draws its own seed";
    Engine::Random::SetSeed(5);
    EXPECT_EQ(Burst(true, 0), first) << "and the engine's seed fixes the draws";
}

TEST_F(ParticleSystemTest, PlaysOnEnableAndADisabledSystemStopsAndClears)
{
    ParticleSystem* system = MakeSystem();
    EXPECT_TRUE(system->IsPlaying()) << "play on awake";
    Frames(60);
    ASSERT_EQ(system->ParticleCount(), 10);

    // Deactivating the object drops the live particles at once. Reactivating it starts a new cycle
    // because playOnAwake is still set, and the count is 0 since no frame has run yet.
    object->SetActiveSelf(false);
    EXPECT_FALSE(system->IsAlive());
    object->SetActiveSelf(true);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);

    // playOnAwake is looked at on every enable, not just the first, so switching it off now
    // affects a system that has already played.
    system->playOnAwake = false;
    system->SetEnabled(false);
    system->SetEnabled(true);
    EXPECT_FALSE(system->IsPlaying()) << "without play on awake it waits for Play";
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishOrClearsThem)
{
    ParticleSystem* system = MakeSystem();
    system->startLifetime = 1.0f;
    Frames(60);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 5) << "no new ones, the old ones finish";
    system->Play();
    system->Stop(Engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    // Emit works on a stopped system too and returns how many particles it really made: 3 of the 5
    // asked for.
    system->maxParticles = 3;
    EXPECT_EQ(system->Emit(5), 3) << "never more than maxParticles";
}

TEST_F(ParticleSystemTest, ACopyHasTheSettingsAndPlaysOnItsOwn)
{
    ParticleSystem* system = MakeSystem();
    system->rateOverTime = 20;
    Frames(30);
    // The copy is made while the original has 20 * 0.5 = 10 particles. It takes over the settings
    // but none of those, and begins its own cycle, so half a second later it has 10 and the
    // original 20.
    Engine::SceneObject* copy = Engine::Instantiate(object);
    auto* copied = copy->FindComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->rateOverTime, 20);
    EXPECT_EQ(copied->ParticleCount(), 0);
    EXPECT_TRUE(copied->IsPlaying());
    Frames(30);
    EXPECT_EQ(copied->ParticleCount(), 10);
    EXPECT_EQ(system->ParticleCount(), 20);
}

} // namespace
