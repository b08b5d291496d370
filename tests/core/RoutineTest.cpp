// Routines and delayed calls under the manual clock.
#include "CoreFixture.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Time.h"

#include <limits>

using namespace CoreTest;
using Engine::Routine;
using Engine::SceneObject;
namespace Wait = Engine::Wait;

namespace {

// A request-like operation that a test finishes by hand.
struct ManualOperation : Engine::AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

// Holds the routines the tests start by name. They share one journal with OnUpdate, so the entries
// show whether a routine resumed before or after the frame's update; tests that don't care filter
// "update" out.
class Runner : public Engine::Component {
    ENGINE_COMPONENT(Runner, "CoreTest.Runner")
public:
    Journal journal;
    std::shared_ptr<ManualOperation> operation = std::make_shared<ManualOperation>();

    Routine Seconds(float s, bool real)
    {
        journal.push_back("wait");
        if (real) co_await Wait::RealSeconds(s);
        else co_await Wait::Seconds(s);
        // The frame number in the entry lets a test tell exactly when the wait ended.
        journal.push_back("woke@" + std::to_string(Engine::Time::FrameCount()));
    }
    Routine Frames()
    {
        co_await Wait::NextFrame();
        journal.push_back("next@" + std::to_string(Engine::Time::FrameCount()));
        co_await Wait::EndOfFrame();
        journal.push_back("end@" + std::to_string(Engine::Time::FrameCount()));
    }
    Routine Request()
    {
        co_await Wait::For(operation);
        journal.push_back("request done");
    }
    // Has no end of its own, so it leaves off only when it is stopped or its object is deactivated
    // or destroyed.
    Routine Forever(std::string tag)
    {
        for (;;) {
            journal.push_back(tag);
            co_await Wait::NextFrame();
        }
    }
    Routine Restarting()
    {
        // a routine that restarts itself under its own name, as the boot's retries do
        journal.push_back("attempt");
        co_await Wait::NextFrame();
        // Stopping its own name from inside does not cut the body short: it runs on to the last
        // line, as the two "after restart" entries in the test show.
        StopRoutine("retry");
        // The size also counts OnUpdate's entries. On the first resume the journal holds "attempt"
        // and "update", 2 entries, so it restarts; on the second it holds 5, so it stops there.
        if (journal.size() < 3) StartRoutine("retry", Restarting());
        journal.push_back("after restart");
    }
    Routine Outer()
    {
        auto inner = StartRoutine("inner", Seconds(1.0f, false));
        // Waits on the handle of a routine that is itself waiting, so this one resumes only after
        // the inner one has ended.
        co_await Wait::For(inner);
        journal.push_back("outer done");
    }
    Routine Throws()
    {
        co_await Wait::NextFrame();
        throw std::runtime_error("routine failed");
    }

protected:
    void OnUpdate() override { journal.push_back("update"); }
};

class Routines : public LoopTest {
protected:
    void SetUp() override { runner = SceneObject::Create("runner")->AttachComponent<Runner>(); }
    void Only(const std::string& keep)
    {
        // Finding the text at position 0 means the entry begins with it; every other entry is
        // erased.
        std::erase_if(runner->journal, [&](const std::string& s) { return s.rfind(keep, 0) != 0; });
    }
    Runner* runner = nullptr;
};

} // namespace

TEST_F(Routines, WaitSecondsScaledAndReal)
{
    struct Case {
        bool real;
        float timeScale;
        float wait;
        int wokeAtFrame;
    };
    // The routine starts after frame 1 and each step is 0.5 s. At scale 1 a wait of 1 s takes two
    // more frames, so it wakes at 3; at scale 0.5 a frame counts 0.25 s, so it takes four and
    // wakes at 5. Real time ignores the scale and wakes at 3 again.
    for (Case c : {Case{false, 1.0f, 1.0f, 3}, Case{false, 0.5f, 1.0f, 5}, Case{true, 0.5f, 1.0f, 3}}) {
        // A new loop for each case starts the frame count afresh and takes over as the current
        // one, so the object below is created in it and not in the fixture's loop.
        Engine::PlayerLoop fresh(std::make_shared<Engine::ManualClock>());
        auto* r = SceneObject::Create("r")->AttachComponent<Runner>();
        Engine::Time::SetTimeScale(c.timeScale);
        fresh.StepFrame(0.5); // frame 1: the routine starts now
        r->StartRoutine("s", r->Seconds(c.wait, c.real));
        // Runs to frame 7, past the latest expected wake-up, so a second wake-up would be seen as
        // well.
        for (int i = 0; i < 6; ++i) fresh.StepFrame(0.5);
        std::erase_if(r->journal, [](const std::string& s) { return s == "update"; });
        EXPECT_EQ(r->journal, (Journal{"wait", "woke@" + std::to_string(c.wokeAtFrame)}))
            << "real " << c.real << " scale " << c.timeScale;
    }
}

TEST_F(Routines, NextFrameAndEndOfFrame)
{
    Frame();
    runner->StartRoutine("f", runner->Frames());
    Frame();
    Frame();
    // The routine starts after frame 1. In frame 2 it resumes after the update and again at the
    // end of that same frame, which leaves frame 3 with nothing but its update.
    EXPECT_EQ(runner->journal, (Journal{"update", "update", "next@2", "end@2", "update"}));
}

TEST_F(Routines, WaitsForAnOperation)
{
    runner->StartRoutine("r", runner->Request());
    Frame();
    Frame();
    EXPECT_TRUE(runner->IsRoutineRunning("r"));
    // Nothing notifies the routine; the next frame finds the operation done by asking IsDone.
    runner->operation->done = true;
    Frame();
    Only("request");
    EXPECT_EQ(runner->journal, (Journal{"request done"}));
    EXPECT_FALSE(runner->IsRoutineRunning("r"));
}

TEST_F(Routines, StopByNameLeavesTheOthers)
{
    runner->StartRoutine("a", runner->Forever("a"));
    runner->StartRoutine("b", runner->Forever("b"));
    Frame();
    runner->StopRoutine("a");
    Frame();
    Frame();
    std::erase_if(runner->journal, [](const std::string& s) { return s == "update"; });
    // Both run up to their first wait as soon as they are started, which gives the first pair;
    // frame 1 gives the second pair, and the two frames after the stop give b alone.
    EXPECT_EQ(runner->journal, (Journal{"a", "b", "a", "b", "b", "b"}));
}

TEST_F(Routines, StoppedWhenTheObjectIsDeactivatedOrDestroyed)
{
    runner->StartRoutine("a", runner->Forever("a"));
    Frame();
    runner->Owner()->SetActiveSelf(false);
    EXPECT_FALSE(runner->IsRoutineRunning("a"));
    Frame();
    runner->Owner()->SetActiveSelf(true);
    Frame();
    // The frame spent inactive adds nothing. After reactivation the update comes back but the
    // routine does not: it was stopped, not paused.
    EXPECT_EQ(runner->journal, (Journal{"a", "update", "a", "update"}));

    auto handle = runner->StartRoutine("b", runner->Forever("b"));
    Engine::DestroyImmediate(runner->Owner());
    // The handle outlives the component and reports done, so a routine waiting on it elsewhere
    // would not wait for ever.
    EXPECT_TRUE(handle.IsDone());
    Frame();
}

TEST_F(Routines, InactiveObjectCannotStartARoutine)
{
    runner->Owner()->SetActiveSelf(false);
    // The refused start still returns a handle, one that is already done.
    EXPECT_TRUE(runner->StartRoutine("a", runner->Forever("a")).IsDone());
}

TEST_F(Routines, RestartUnderTheSameNameFromInside)
{
    runner->StartRoutine("retry", runner->Restarting());
    for (int i = 0; i < 4; ++i) Frame();
    std::erase_if(runner->journal, [](const std::string& s) { return s == "update"; });
    EXPECT_EQ(runner->journal, (Journal{"attempt", "attempt", "after restart", "after restart"}));
    EXPECT_FALSE(runner->IsRoutineRunning("retry"));
}

TEST_F(Routines, WaitsForAnotherRoutineAndSurvivesAThrow)
{
    runner->StartRoutine("outer", runner->Outer());
    runner->StartRoutine("throws", runner->Throws());
    // 1.5 s in total, enough for the inner wait of 1 s to end and the outer routine to resume
    // after it. The exception comes in the first of these frames, so the later ones also show that
    // the loop survived it.
    for (int i = 0; i < 15; ++i) Frame(0.1);
    Only("o");
    EXPECT_EQ(runner->journal, (Journal{"outer done"}));
    EXPECT_FALSE(runner->IsRoutineRunning("throws"));
}

TEST_F(Routines, DelayedCallsByMethodName)
{
    int calls = 0;
    // Invoke takes a name, so the callback has to be registered under that name first.
    runner->RegisterMethod("gotoAutoUpdate", [&] { ++calls; });
    Frame(0.05);
    runner->Invoke("gotoAutoUpdate", 0.1f);
    EXPECT_TRUE(runner->IsInvoking("gotoAutoUpdate"));
    Frame(0.05);
    EXPECT_EQ(calls, 0);
    // The frames after the Invoke add up to 0.11 s, just past the delay of 0.1 s; after the first
    // one only 0.05 s had gone by.
    Frame(0.06);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(runner->IsInvoking("gotoAutoUpdate"));

    runner->Invoke("gotoAutoUpdate", 0.1f);
    runner->CancelInvoke("gotoAutoUpdate");
    // Longer than the delay, so the unchanged count is due to the cancel and not to the call still
    // waiting.
    Frame(0.2);
    EXPECT_EQ(calls, 1);

    runner->Invoke("missing", 0.0f); // logged, not fatal
    runner->Invoke("gotoAutoUpdate", 0.0f);
    Engine::DestroyImmediate(runner->Owner());
    Frame(0.2);
    EXPECT_EQ(calls, 1) << "a destroyed component's delayed calls never run";
}

TEST_F(Routines, ATimeScaleThatIsNoNumberStopsScaledTimeInsteadOfSpoilingIt)
{
    Frame();
    const double before = Engine::Time::TimeSinceStartUp();
    // Multiplying by NaN gives NaN, and a running total that took it in once would stay NaN for
    // good; the scale is therefore stored as 0.
    Engine::Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    Frame();
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Engine::Time::TimeSinceStartUp(), before);
    Engine::Time::SetTimeScale(1.0f);
    Frame(0.5);
    EXPECT_DOUBLE_EQ(Engine::Time::TimeSinceStartUp(), before + 0.5) << "scaled time goes on once the scale is sound";
}
