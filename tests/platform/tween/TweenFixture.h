// A player loop on a manual clock at 60 frames a second, and a tween that records what its hook
// was given.
#pragma once

#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace TweenTest {

// Keeps every call of its hook.
class RecordingTween : public Engine::Tweener {
    ENGINE_COMPONENT(RecordingTween, "TweenTest.RecordingTween")
public:
    struct Call {
        float factor;
        bool isFinished;
    };
    std::vector<Call> calls;

    // The factor of the last call (NaN when there was none).
    float LastFactor() const { return calls.empty() ? std::numeric_limits<float>::quiet_NaN() : calls.back().factor; }

protected:
    void OnUpdate(float factor, bool isFinished) override { calls.push_back({factor, isFinished}); }
};

class TweenTestBase : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};

    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i) loop.StepFrame(seconds);
    }
    // The seconds that count frames add up to: the frame clock hands out float frame times, and
    // the tweens should stay on their sum.
    static double FrameSum(int count, double seconds = kFrame)
    {
        return count * static_cast<double>(static_cast<float>(seconds));
    }
};

} // namespace TweenTest
