// A player loop on a manual clock and a particle system on its own object, with the engine's
// random source seeded so that every run draws the same particles.
#pragma once

#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace ParticleTest {

class ParticleTestBase : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    Engine::SceneObject* object = (Engine::Random::SetSeed(7), Engine::SceneObject::Create("effect"));

    // A system that lives long and moves nothing, so that counts and places are easy to read;
    // it plays at once (play on awake).
    Engine::ParticleSystem* MakeSystem(Engine::SceneObject* on = nullptr)
    {
        Engine::SceneObject* owner = on ? on : object;
        auto* system = owner->AttachComponent<Engine::ParticleSystem>();
        system->startLifetime = 100.0f;
        system->startSpeed = 0.0f;
        return system;
    }
    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i) loop.StepFrame(seconds);
    }
};

} // namespace ParticleTest
