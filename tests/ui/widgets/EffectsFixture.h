// A player loop on a manual clock at 60 frames a second, with the engine's random source seeded
// and the error lines of the log kept, for the effect and scene utilities.
#pragma once

#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EffectsTest {

class EffectsTestBase : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    std::vector<std::string> errors;
    int hook = Engine::Debug::AddLogHook([this](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error || type == Engine::LogType::Exception) errors.push_back(message);
    });

    EffectsTestBase() { Engine::Random::SetSeed(11); }
    ~EffectsTestBase() override { Engine::Debug::RemoveLogHook(hook); }

    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i) loop.StepFrame(seconds);
    }
    // Scaled seconds since start-up, as of this frame.
    static double Now() { return Engine::Time::TimeSinceStartUp(); }
};

} // namespace EffectsTest
