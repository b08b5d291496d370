// The skeletal animation stand-in under the manual clock: events raised once per crossing, once
// and looping, in small and long frames; tracks played, replaced, queried and cleared; listeners
// that change the track they hear; the time scales.
#include "platform/animation/SkeletalAnimation.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::RaisedEvent;
using Engine::SceneObject;
using Engine::SkeletalAnimation;

namespace {

using Heard = std::vector<std::string>;

// Fixture with one skeleton that holds two animations, driven by a clock the test moves by hand.
// Tests play on its tracks, step the loop with Frames and compare the event names gathered in
// heard.
class SkeletonTest : public ::testing::Test {
protected:
    // Declared before loop because members are initialised in declaration order and the loop is
    // built from this clock.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::PlayerLoop loop{clock};
    SkeletalAnimation* skeleton = SceneObject::Create("hero")->AttachComponent<SkeletalAnimation>();
    Heard heard;

    void SetUp() override
    {
        // One event sits at time 0, one inside and one exactly at the length, so both ends of the
        // animation are covered as well as its middle.
        skeleton->State().AddAnimation(
            {"walk", 1.0f, {{0.0f, "start", ""}, {0.25f, "step", "left"}, {1.0f, "end", ""}}});
        skeleton->State().AddAnimation({"jump", 0.5f, {{0.1f, "takeoff", ""}}});
        // This listener is registered ahead of those the tests add, so it has noted an event
        // before a later listener reacts to it.
        skeleton->AddEventListener([this](const RaisedEvent& e) { heard.push_back(std::string(e.event.name)); });
    }
    // Time passes for the skeleton only through these steps. At the default frame length,
    // Frames(30) is half a second.
    void Frames(int count, double seconds = 1.0 / 60)
    {
        for (int i = 0; i < count; ++i) loop.StepFrame(seconds);
    }
};

// One row of the crossing table: how "walk" is played, how its time is cut into frames, and the
// event names expected in order.
struct CrossingCase {
    const char* what;
    bool loop;
    double frameSeconds;
    int frames;
    Heard expected;
};

TEST_F(SkeletonTest, RaisesEachCrossingOnce)
{
    // Three whole loops give nine events. The fourth adds "start" at 3.0 s and "step" at 3.25 s,
    // while its "end" at 4.0 s is out of reach: eleven in all.
    const Heard threeAndAHalfLoops = {"start", "step", "end", "start", "step", "end",
                                      "start", "step", "end", "start", "step"};
    // The looping rows need not stop at the same moment, only between 3.25 s and 4.0 s: 12 frames
    // of 0.3 s make 3.6 s, and 14 of 0.25 s make 3.5 s. The same list therefore fits them all.
    const CrossingCase cases[] = {
        {"once at 60 fps, held at the end", false, 1.0 / 60, 120, {"start", "step", "end"}},
        {"once in one long frame", false, 5.0, 1, {"start", "step", "end"}},
        {"looping 3.5 s at 60 fps", true, 1.0 / 60, 210, threeAndAHalfLoops},
        {"looping 3.5 s in one frame", true, 3.5, 1, threeAndAHalfLoops},
        {"looping in frames that are no divisor of the length", true, 0.3, 12, threeAndAHalfLoops},
        {"looping in frames that end on the events", true, 0.25, 14, threeAndAHalfLoops},
        {"once in frames that end on the events", false, 0.25, 8, {"start", "step", "end"}},
    };
    for (const CrossingCase& c : cases) {
        heard.clear();
        // The rows share one skeleton, so this Play also replaces whatever the row before left on
        // track 0.
        skeleton->State().Play(0, "walk", c.loop);
        Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(heard, c.expected) << c.what;
        auto now = skeleton->State().Current(0);
        // A finished animation that does not loop still occupies its track, marked complete; this
        // is why Current must have a value in the "once" rows too.
        ASSERT_TRUE(now) << c.what;
        EXPECT_EQ(now->animation, "walk");
        EXPECT_EQ(now->complete, !c.loop) << c.what;
    }
}

TEST_F(SkeletonTest, EventsCarryTheirTrackAnimationAndText)
{
    std::vector<std::string> details;
    skeleton->AddEventListener([&](const RaisedEvent& e) {
        details.push_back(std::to_string(e.track) + " " + std::string(e.animation) + " " + e.event.name + " " +
                          e.event.text);
    });
    // Track 2 is started before track 0 on purpose: the expected order follows the track number,
    // not the order of the Play calls.
    skeleton->State().Play(2, "walk", false);
    skeleton->State().Play(0, "jump", false);
    // One frame of 0.3 s passes "takeoff" at 0.1 s on track 0, and "start" at 0 s and "step" at
    // 0.25 s on track 2. "takeoff" has no text, hence the trailing space in its expected line.
    Frames(1, 0.3);
    EXPECT_EQ(details, (std::vector<std::string>{"0 jump takeoff ", "2 walk start ", "2 walk step left"}))
        << "tracks in order within a frame";
}

TEST_F(SkeletonTest, PlayReplacesTheTrackAndCurrentTellsWhatPlays)
{
    EXPECT_FALSE(skeleton->State().Current(0));
    skeleton->State().Play(0, "walk", true);
    // Half a second into "walk", so that the time of 0 checked below can only come from the
    // replacement.
    Frames(30);
    skeleton->State().Play(0, "jump", false);
    auto now = skeleton->State().Current(0);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->animation, "jump");
    EXPECT_FALSE(now->loop);
    EXPECT_EQ(now->time, 0.0f) << "from its start";
    EXPECT_FALSE(skeleton->State().Current(1));
    // Asking about a negative track gives an empty answer, while playing on one throws.
    EXPECT_FALSE(skeleton->State().Current(-1));

    // An unknown name must be refused before the track is touched, or "jump" would be lost.
    EXPECT_THROW(skeleton->State().Play(0, "fly", false), Engine::ArgumentException);
    EXPECT_EQ(skeleton->State().Current(0)->animation, "jump") << "left as it was";
    EXPECT_THROW(skeleton->State().Play(-1, "walk", false), Engine::ArgumentOutOfRangeException);

    skeleton->State().ClearTrack(0);
    EXPECT_FALSE(skeleton->State().Current(0));
    // The half second of "walk" has already put names in the list; without clearing, the check for
    // silence would fail.
    heard.clear();
    Frames(60);
    EXPECT_TRUE(heard.empty());
}

// A listener that replaces the track it hears ends that track's step: the rest of the old
// animation's events in that frame are not raised. What it plays, there or on a later track,
// starts on the next frame.
TEST_F(SkeletonTest, ListenerThatReplacesItsTrackEndsTheOldAnimation)
{
    int listener = 0;
    // The identifier is captured by reference because it is assigned only after the lambda exists.
    // The listener removes itself while it is being called, so this also covers a change to the
    // listener list during a raise.
    listener = skeleton->AddEventListener([&](const RaisedEvent& e) {
        if (e.event.name != "step") return;
        skeleton->State().Play(0, "jump", false);
        skeleton->State().Play(1, "jump", false);
        skeleton->RemoveEventListener(listener);
    });
    skeleton->State().Play(0, "walk", false);
    Frames(1, 2.0); // start, step (replaced there), never end
    EXPECT_EQ(heard, (Heard{"start", "step"}));
    EXPECT_EQ(skeleton->State().Current(0)->time, 0.0f);
    EXPECT_EQ(skeleton->State().Current(1)->time, 0.0f) << "the frame it was played in does not count";
    // 0.2 s passes "takeoff" at 0.1 s on both tracks, so the name arrives twice.
    Frames(1, 0.2);
    EXPECT_EQ(heard, (Heard{"start", "step", "takeoff", "takeoff"}));
}

TEST_F(SkeletonTest, TimeScalesSlowAndHoldTheTracks)
{
    skeleton->timeScale = 0.5f;
    skeleton->State().Play(0, "walk", false);
    // 29 frames are about 0.483 s, which at half speed is 0.242 s of animation, just short of
    // "step" at 0.25 s. Two more frames bring it to about 0.258 s.
    Frames(29);
    EXPECT_EQ(heard, (Heard{"start"}));
    Frames(2);
    EXPECT_EQ(heard, (Heard{"start", "step"})) << "0.25 s of the animation after 0.5 s";
    Engine::Time::SetTimeScale(0.0f);
    Frames(600);
    EXPECT_EQ(heard, (Heard{"start", "step"}));
}

TEST_F(SkeletonTest, DisabledSkeletonHoldsItsTracks)
{
    skeleton->State().Play(0, "walk", true);
    skeleton->SetEnabled(false);
    // Even "start" at time 0 stays silent: Play raises nothing itself, the event waits for a frame
    // in which the skeleton is updated.
    Frames(120);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(skeleton->State().Current(0)->time, 0.0f);
}

TEST(AnimationTimeline, KeepsEventsInsideAndInOrder)
{
    // "b" and "c" share the time 0.5 and must keep the order they were given in, so sorting by
    // time has to be stable.
    Engine::AnimationTimeline walk("walk", 1.0f, {{0.5f, "b", ""}, {0.2f, "a", ""}, {0.5f, "c", ""}});
    ASSERT_EQ(walk.Events().size(), 3u);
    EXPECT_EQ(walk.Events()[0].name, "a");
    EXPECT_EQ(walk.Events()[1].name, "b");
    EXPECT_EQ(walk.Events()[2].name, "c");
    // An event at 1.5 s lies beyond the length of 1 s and is refused, as is a negative length.
    EXPECT_THROW(Engine::AnimationTimeline("x", 1.0f, {{1.5f, "late", ""}}), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Engine::AnimationTimeline("x", -1.0f), Engine::ArgumentOutOfRangeException);
}

} // namespace
