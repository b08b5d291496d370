// The tween base under the manual clock: timing with a delay, loops and ping-pongs over many
// periods, reverse play, sampling and rewinding, the static start, real and scaled time, the
// enabled switch and the finished callbacks.
#include "TweenFixture.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/base/Exceptions.h"

#include <cmath>
#include <string>

using namespace TweenTest;
using Engine::SceneObject;
using Engine::Tweener;
using Engine::TweenStyle;

namespace {

class TweenTiming : public TweenTestBase {
protected:
    RecordingTween* NewTween(float duration)
    {
        return Tweener::StartOn<RecordingTween>(SceneObject::Create("tweened"), duration);
    }
};

// 1 s after a 0.5 s delay: nothing until 0.5 s, half way at 1 s, the end with the finished flag
// at 1.5 s, on the frame where each falls, at frame rates whose float frame times sum a hair
// over (60, 30) and a hair under (50) the true time.
TEST_F(TweenTiming, DelayedSecondLandsOnItsFrames)
{
    for (int fps : {60, 50, 30}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        double frame = 1.0 / fps;
        RecordingTween* tween = NewTween(1.0f);
        tween->startDelay = 0.5f;
        int finishes = 0;
        tween->AddOnFinished([&] { ++finishes; });
        int delayEnd = fps / 2, half = fps, end = fps * 3 / 2;
        for (int f = 1; f <= end + fps / 2; ++f) {
            Frames(1, frame);
            if (f < delayEnd) {
                ASSERT_TRUE(tween->calls.empty()) << "frame " << f;
            }
            if (f <= delayEnd) {
                ASSERT_NEAR(tween->Factor(), 0.0f, 1e-6) << "frame " << f;
            }
            if (f == half) {
                EXPECT_NEAR(tween->LastFactor(), 0.5f, 1e-6);
            }
            ASSERT_EQ(tween->IsFinished(), f >= end) << "frame " << f;
            ASSERT_EQ(finishes, f >= end ? 1 : 0) << "frame " << f;
        }
        EXPECT_EQ(tween->Factor(), 1.0f);
        ASSERT_FALSE(tween->calls.empty());
        EXPECT_EQ(tween->calls.back().factor, 1.0f);
        EXPECT_TRUE(tween->calls.back().isFinished);
        EXPECT_FALSE(tween->IsEnabled()) << "a finished once tween stops";
        size_t lastCalls = tween->calls.size();
        Frames(10, frame);
        EXPECT_EQ(tween->calls.size(), lastCalls);
    }
}

// Loops and ping-pongs keep their phase to the sum of the frame times over many periods: a
// period that is no whole number of frames, a delay, and several thousand frames.
TEST_F(TweenTiming, LoopAndPingPongKeepPhaseOverManyPeriods)
{
    const float duration = 0.7f, delay = 0.25f;
    RecordingTween* loop = NewTween(duration);
    RecordingTween* pingPong = NewTween(duration);
    loop->style = TweenStyle::Loop;
    pingPong->style = TweenStyle::PingPong;
    loop->startDelay = pingPong->startDelay = delay;

    int done = 0;
    for (int checkpoint : {100, 433, 1000, 3601, 7777}) {
        Frames(checkpoint - done);
        done = checkpoint;
        double periods = (FrameSum(done) - delay) / duration;
        double whole = std::floor(periods), within = periods - whole;
        bool outward = std::fmod(whole, 2.0) == 0.0;
        SCOPED_TRACE("frame " + std::to_string(done) + ", periods " + std::to_string(periods));
        EXPECT_NEAR(loop->Factor(), within, 1e-6);
        EXPECT_NEAR(pingPong->Factor(), outward ? within : 1.0 - within, 1e-6);
        EXPECT_EQ(pingPong->IsForward(), outward);
        EXPECT_FALSE(loop->IsFinished() || pingPong->IsFinished());
    }
}

// A frame longer than several periods turns a ping-pong the right number of times.
TEST_F(TweenTiming, PingPongFoldsLongFrames)
{
    RecordingTween* tween = NewTween(0.1f);
    tween->style = TweenStyle::PingPong;
    Frames(1, 0.35); // out, back, out, and half of back
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-5);
    EXPECT_FALSE(tween->IsForward());
    Frames(1, 0.1); // to 0 at 0.4 s, then out to the middle: 0.45 s
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-5);
    EXPECT_TRUE(tween->IsForward());
}

TEST_F(TweenTiming, ReversePlayAndToggle)
{
    RecordingTween* tween = NewTween(1.0f);
    tween->Sample(1.0f, false);
    tween->PlayReverse();
    int finishes = 0;
    tween->AddOnFinished([&] { ++finishes; });
    Frames(30);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-6);
    EXPECT_EQ(tween->Direction(), Engine::TweenDirection::Reverse);
    Frames(30);
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_EQ(finishes, 1);

    // from the start, forward for a quarter, then turned round: back at 0 a quarter later
    tween->Toggle();
    Frames(15);
    EXPECT_NEAR(tween->Factor(), 0.25f, 1e-6);
    tween->Toggle();
    Frames(15);
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_EQ(finishes, 2);
}

TEST_F(TweenTiming, SampleAppliesAtOnceAndRewindRearmsTheDelay)
{
    RecordingTween* tween = NewTween(1.0f);
    tween->curve = Engine::EasingCurve::EaseInOut();
    tween->Sample(0.25f, false);
    ASSERT_EQ(tween->calls.size(), 1u);
    EXPECT_FLOAT_EQ(tween->calls[0].factor, 0.15625f) << "through the curve";
    EXPECT_EQ(tween->Factor(), 0.25f);
    tween->Sample(1.5f, true);
    EXPECT_EQ(tween->Factor(), 1.0f) << "the progress stays within 0..1";
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_TRUE(tween->calls.back().isFinished);

    tween->startDelay = 0.5f;
    tween->ResetToBeginning();
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_FALSE(tween->IsFinished());
    EXPECT_EQ(tween->calls.back().factor, 0.0f) << "rewinding applies the start";
    Frames(60);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-6);
    tween->ResetToBeginning();
    Frames(29);
    EXPECT_EQ(tween->Factor(), 0.0f) << "the delay runs again after a rewind";

    // in reverse the beginning is the end
    tween->PlayReverse();
    tween->ResetToBeginning();
    EXPECT_EQ(tween->Factor(), 1.0f);
    // the direction set alone neither plays nor moves; the rewind follows it
    tween->SetEnabled(false);
    tween->SetDirection(Engine::TweenDirection::Forward);
    EXPECT_EQ(tween->Factor(), 1.0f);
    tween->ResetToBeginning();
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_FALSE(tween->IsEnabled());
}

TEST_F(TweenTiming, StaticStartFindsOrAddsRewindsAndEnables)
{
    SceneObject* object = SceneObject::Create("badge");
    RecordingTween* first = Tweener::StartOn<RecordingTween>(object, 2.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_TRUE(first->calls.empty()) << "nothing applied before the caller sets the start";
    Frames(45);
    first->PlayReverse();
    first->SetEnabled(false);

    RecordingTween* again = Tweener::StartOn<RecordingTween>(object, 0.5f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(object->FindComponents<RecordingTween>().size(), 1u);
    EXPECT_TRUE(again->IsEnabled());
    EXPECT_TRUE(again->IsForward());
    EXPECT_EQ(again->Factor(), 0.0f);
    EXPECT_EQ(again->duration, 0.5f);
    Frames(30);
    EXPECT_TRUE(again->IsFinished());

    EXPECT_EQ(Tweener::StartOn<RecordingTween>(nullptr, 1.0f), nullptr);
}

TEST_F(TweenTiming, ZeroDurationEndsOnTheFirstStepWhateverTheStyle)
{
    for (TweenStyle style : {TweenStyle::Once, TweenStyle::Loop, TweenStyle::PingPong}) {
        RecordingTween* tween = NewTween(0.0f);
        tween->style = style;
        Frames(1);
        ASSERT_EQ(tween->calls.size(), 1u);
        EXPECT_EQ(tween->calls[0].factor, 1.0f);
        EXPECT_TRUE(tween->IsFinished());
    }
}

// The curve's own values reach the hook, also past 0..1 on either side.
TEST_F(TweenTiming, CurveValuesOutsideZeroToOnePassThrough)
{
    RecordingTween* tween = NewTween(1.0f);
    tween->curve = Engine::EasingCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, -0.3f, 0.0f, 0.0f}, {0.75f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Frames(15);
    EXPECT_NEAR(tween->LastFactor(), -0.3f, 1e-5);
    Frames(30);
    EXPECT_NEAR(tween->LastFactor(), 1.2f, 1e-5);
    Frames(15);
    EXPECT_EQ(tween->LastFactor(), 1.0f);
}

TEST_F(TweenTiming, RealTimeIgnoresTheTimeScale)
{
    RecordingTween* scaled = NewTween(1.0f);
    RecordingTween* real = NewTween(1.0f);
    real->useRealTime = true;
    Engine::Time::SetTimeScale(0.5f);
    Frames(30);
    EXPECT_NEAR(scaled->Factor(), 0.25f, 1e-6);
    EXPECT_NEAR(real->Factor(), 0.5f, 1e-6);
    Engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(scaled->Factor(), 0.25f, 1e-6) << "a paused game holds scaled tweens";
    EXPECT_TRUE(real->IsFinished());
}

TEST_F(TweenTiming, DisabledTweenIsFrozenAndResumesWhereItStopped)
{
    RecordingTween* tween = NewTween(1.0f);
    Frames(15);
    tween->SetEnabled(false);
    size_t calls = tween->calls.size();
    Frames(120);
    EXPECT_NEAR(tween->Factor(), 0.25f, 1e-6);
    EXPECT_EQ(tween->calls.size(), calls);
    tween->SetEnabled(true);
    Frames(15);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-6);
}

// Played by another component during a frame, the tween starts counting on the next frame:
// the time of the frame it was played in passed before the play.
TEST_F(TweenTiming, FramePlayedInDoesNotCount)
{
    struct Starter : Engine::Component {
        ENGINE_COMPONENT(Starter, "TweenTest.Starter")
    public:
        Tweener* tween = nullptr;
        int atFrame = 0;
        void OnUpdate() override
        {
            if (Engine::Time::FrameCount() == atFrame) tween->Restart();
        }
    };
    SceneObject* object = SceneObject::Create("button");
    auto* starter = object->AttachComponent<Starter>();
    RecordingTween* tween = object->AttachComponent<RecordingTween>();
    starter->tween = tween;
    starter->atFrame = 5;
    Frames(5); // the starter runs before the tween in frame 5
    EXPECT_EQ(tween->Factor(), 0.0f);
    Frames(30);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-6);
}

class FinishedCallbacks : public TweenTiming {};

TEST_F(FinishedCallbacks, EachOncePerFinishAndReplacedByOne)
{
    RecordingTween* tween = NewTween(0.5f);
    std::vector<std::string> heard;
    tween->AddOnFinished([&] { heard.push_back("a"); });
    tween->AddOnFinished([&] { heard.push_back("b"); });
    tween->AddOnFinished([&] { heard.push_back("once"); }, true);
    EXPECT_EQ(tween->AddOnFinished({}), 0) << "an empty callback is not added";
    Frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "once"}));

    tween->Restart();
    Frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "once", "a", "b"}));

    tween->SetOnFinished([&] { heard.push_back("only"); });
    EXPECT_EQ(tween->OnFinishedCount(), 1);
    tween->Restart();
    Frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "once", "a", "b", "only"}));
}

// While a finish calls them, callbacks add and remove callbacks and restart the tween.
TEST_F(FinishedCallbacks, MayChangeTheListAndRestartWhileCalled)
{
    RecordingTween* tween = NewTween(0.5f);
    std::vector<std::string> heard;
    int second = 0;
    tween->AddOnFinished([&] {
        heard.push_back("first");
        tween->RemoveOnFinished(second);
        tween->AddOnFinished([&] { heard.push_back("added"); });
    });
    second = tween->AddOnFinished([&] { heard.push_back("removed before its turn"); });
    int self = 0;
    self = tween->AddOnFinished([&] {
        heard.push_back("restarter");
        tween->RemoveOnFinished(self);
        tween->Restart();
    });
    Frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "restarter"}));
    EXPECT_TRUE(tween->IsEnabled()) << "restarted from its callback";
    EXPECT_FALSE(tween->IsFinished());
    Frames(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "restarter", "first", "added"}));
}

TEST_F(FinishedCallbacks, ThrowingCallbackIsLoggedAndTheOthersRun)
{
    RecordingTween* tween = NewTween(0.1f);
    std::vector<std::string> lines;
    int hook = Engine::Debug::AddLogHook(
        [&](const std::string& message, const std::string&, Engine::LogType) { lines.push_back(message); });
    bool after = false;
    tween->AddOnFinished([] { throw Engine::InvalidOperationException("no badge"); });
    tween->AddOnFinished([&] { after = true; });
    Frames(6);
    Engine::Debug::RemoveLogHook(hook);
    EXPECT_TRUE(after);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no badge"), std::string::npos);
}

} // namespace
