// The scripted source: actions land in the frame they were given for, pointers keep their state
// between frames, and the text form parses or names its bad line.
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Queues actions on a ScriptedInput and compares the InputFrame from each ReadFrame call with what
// those actions should produce. Calls queued before a read land in that frame unless a wait pushes
// them later, so the order of calls is the script. Mouse finds the sample with MousePointerId and
// returns null when there is none. Its result points into the frame passed in, so that frame must
// outlive it.
const PointerSample* Mouse(const InputFrame& frame)
{
    for (const PointerSample& s : frame.pointers)
        if (s.pointerId == MousePointerId) return &s;
    return nullptr;
}

} // namespace

TEST(ScriptedInputTest, PressMoveReleaseAcrossFrames)
{
    ScriptedInput input;
    input.Press({100, 100});
    InputFrame f1 = input.ReadFrame();
    ASSERT_NE(Mouse(f1), nullptr);
    EXPECT_TRUE(Mouse(f1)->pressedThisFrame);
    EXPECT_TRUE(Mouse(f1)->isDown);
    EXPECT_EQ(Mouse(f1)->position, Vector2(100, 100));

    // No release came in between, so this is a drag: the press flag drops after one frame while
    // isDown stays.
    input.MoveTo({103, 100});
    InputFrame f2 = input.ReadFrame();
    EXPECT_FALSE(Mouse(f2)->pressedThisFrame);
    EXPECT_TRUE(Mouse(f2)->isDown);
    EXPECT_EQ(Mouse(f2)->position, Vector2(103, 100));

    InputFrame idle = input.ReadFrame();
    EXPECT_TRUE(Mouse(idle)->isDown) << "a held pointer stays down in frames without actions";

    // Release takes no position here; the sample must still report the last one, (103, 100).
    input.Release();
    InputFrame f3 = input.ReadFrame();
    EXPECT_TRUE(Mouse(f3)->releasedThisFrame);
    EXPECT_FALSE(Mouse(f3)->isDown);
    EXPECT_EQ(Mouse(f3)->position, Vector2(103, 100));
}

TEST(ScriptedInputTest, TouchesWheelKeysAndWaits)
{
    ScriptedInput input;
    input.Press({10, 10}, PointerButton::Left, 0);
    input.Wheel({0, 2});
    input.Wheel({0, 1});
    input.Key(MoveDirection::Down);
    // The release moves from frame 1 to frame 3, leaving frame 2 without actions.
    input.Wait(2);
    input.Release(0);
    InputFrame f1 = input.ReadFrame();
    ASSERT_EQ(f1.pointers.size(), 1u);
    EXPECT_TRUE(f1.pointers[0].isTouch);
    EXPECT_EQ(f1.scrollDelta, Vector2(0, 3));
    EXPECT_EQ(f1.move, MoveDirection::Down);

    InputFrame f2 = input.ReadFrame();
    // Unlike a held pointer, a key direction lasts one frame.
    EXPECT_EQ(f2.move, MoveDirection::None);
    EXPECT_TRUE(f2.pointers[0].isDown);
    InputFrame f3 = input.ReadFrame();
    ASSERT_EQ(f3.pointers.size(), 1u);
    EXPECT_TRUE(f3.pointers[0].releasedThisFrame) << "the release waited two frames";
    EXPECT_TRUE(input.ReadFrame().pointers.empty()) << "a lifted finger is forgotten";
}

TEST(ScriptedInputTest, TextScripts)
{
    ScriptedInput input;
    // The two waits split the script into three frames: press, move, then release, wheel and key
    // together.
    input.Load("# drag the list up\npress 100 100\nwait 1\nmove 100 130\nwait 1\nrelease\nwheel 0 -1\nkey left\n");
    EXPECT_TRUE(Mouse(input.ReadFrame())->pressedThisFrame);
    EXPECT_EQ(Mouse(input.ReadFrame())->position, Vector2(100, 130));
    InputFrame last = input.ReadFrame();
    EXPECT_TRUE(Mouse(last)->releasedThisFrame);
    EXPECT_EQ(last.scrollDelta, Vector2(0, -1));
    EXPECT_EQ(last.move, MoveDirection::Left);
    EXPECT_FALSE(input.HasPendingActions());

    const char* bad[] = {"jump 1 2", "press 1", "press 1 2 sideways", "key north", "wait -1", "release now"};
    for (const char* line : bad) {
        ScriptedInput fresh;
        try {
            fresh.Load(std::string("press 1 1\n") + line + "\n");
            ADD_FAILURE() << line << " was accepted";
        } catch (const ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fresh.HasPendingActions()) << "nothing of a bad script is queued: " << line;
    }
}
