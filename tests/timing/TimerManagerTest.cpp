// The registry of timer groups: separate name spaces, groups made during frameHandle handled in
// the same walk, and clear stopping every group without disposing it.
#include "TimerFixture.h"

namespace {

using TimingTest::Probe;
using TimingTest::TimerFixture;
using OnTick0 = KTW_FrameTimeItem::OnTick0;

using TimerManagerTest = TimerFixture;

TEST_F(TimerManagerTest, GroupsAreMadeOnceByNameInTwoNameSpaces)
{
    KTW_FrameTimerManager::frameHandle(); // no groups: nothing happens
    auto frames = KTW_FrameTimerManager::getInstance("ui");
    EXPECT_EQ(KTW_FrameTimerManager::getInstance("ui"), frames);
    auto seconds = KTW_FrameTimerManager::getTimer("ui");
    EXPECT_EQ(KTW_FrameTimerManager::getTimer("ui"), seconds);
    EXPECT_EQ(KTW_FrameTimerManager::keyDic.size(), 2u);
    EXPECT_EQ(KTW_FrameTimerManager::_dic.size(), 1u);
    EXPECT_EQ(KTW_FrameTimerManager::_timerDic.size(), 1u);
}

// Makes a new group from inside a tick and puts a timer in it.
struct GroupMaker {
    Probe* probe = nullptr;
    void fire() { KTW_FrameTimerManager::getInstance("made")->add("made", 0, 1, probe->Tick(), {}, -1); }
};

TEST_F(TimerManagerTest, AGroupMadeDuringFrameHandleTicksInTheSameFrame)
{
    Probe made = MakeProbe("made");
    GroupMaker maker{&made};
    KTW_FrameTimerManager::getInstance("first")->add("maker", 0, 1, OnTick0{&maker, &GroupMaker::fire}, {}, -1);
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"made@1"}));
    EXPECT_EQ(KTW_FrameTimerManager::getInstance("made")->elapsedTime, 1);
}

TEST_F(TimerManagerTest, ClearStopsEveryGroupWithoutDisposingIt)
{
    Probe p = MakeProbe("p");
    Probe s = MakeProbe("s");
    auto frames = KTW_FrameTimerManager::getInstance("f");
    auto seconds = KTW_FrameTimerManager::getTimer("s");
    frames->add("p", 0, 0, p.Tick(), {}, -1);
    seconds->add(1.0f, 0, s.Tick());
    Ticks(70);
    EXPECT_EQ(p.fired, 70);
    EXPECT_EQ(s.fired, 1);

    KTW_FrameTimerManager::clear();
    Ticks(70);
    EXPECT_EQ(p.fired, 70);
    EXPECT_EQ(s.fired, 1);
    EXPECT_EQ(frames->callList.size(), 1u);
    EXPECT_EQ(seconds->callList.size(), 1u);
    EXPECT_NE(KTW_FrameTimerManager::getInstance("f"), frames); // a new group under the old name
}

// Clears the registry from inside a tick.
struct Clearer {
    void fire() { KTW_FrameTimerManager::clear(); }
};

TEST_F(TimerManagerTest, ClearDuringFrameHandleEndsTheWalk)
{
    Clearer clearer;
    Probe p = MakeProbe("p");
    auto first = KTW_FrameTimerManager::getInstance("first");
    first->add("clear", 0, 0, OnTick0{&clearer, &Clearer::fire}, {}, -1);
    first.reset(); // only the registry holds it now: the walk must keep it alive
    KTW_FrameTimerManager::getInstance("second")->add("p", 0, 0, p.Tick(), {}, -1);
    Tick();
    EXPECT_EQ(p.fired, 0);
    EXPECT_TRUE(KTW_FrameTimerManager::keyDic.empty());
}

} // namespace
