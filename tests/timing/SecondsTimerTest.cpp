// Seconds timers under the manual clock: at most one tick per second of real time, firing every
// ceil(delay) ticks, counted timers ending with their end callback, refused duplicates.
#include "TimerFixture.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace {

using TimingTest::Probe;
using TimingTest::TimerFixture;

class SecondsTimerTest : public TimerFixture {
protected:
    void SetUp() override
    {
        TimerFixture::SetUp();
        group = KTW_FrameTimerManager::getTimer("clock");
    }
    std::shared_ptr<KTW_TimerFrame> group;
};

TEST_F(SecondsTimerTest, DelayTwoRepeatOneFiresOnceAfterAboutTwoSecondsThenEnds)
{
    Probe p = MakeProbe("p");
    double firedAt = -1.0;
    std::vector<double> overAt;
    struct Stamp {
        double* at;
        void now() { *at = Engine::Time::RealTimeSinceStartUp(); }
    } stamp{&firedAt};
    group->add(2.0f, 1, KTW_TimeFrameItem::OnTick0{&stamp, &Stamp::now}, p.OverAsTick());
    Ticks(60 * 5);
    EXPECT_GT(firedAt, 2.0);
    EXPECT_LT(firedAt, 2.1);
    EXPECT_EQ(group->elapsedTime, 2); // an empty group does not count its ticks
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("p.over@", 0), 0u);
    EXPECT_TRUE(group->callList.empty());
}

TEST_F(SecondsTimerTest, ATimerFiresEveryCeilingOfItsDelayInTicks)
{
    struct Case {
        float delay;
        std::vector<int> ticks;
    } cases[] = {
        {0.5f, {1, 2, 3, 4, 5, 6}}, {1.0f, {1, 2, 3, 4, 5, 6}}, {1.5f, {2, 4, 6}}, {2.0f, {2, 4, 6}}, {3.0f, {3, 6}},
    };
    for (const Case& c : cases) {
        KTW_TimerFrame fresh;
        std::vector<int> fired;
        int t = 0;
        fresh.add(c.delay, 0, KTW_TimeFrameItem::OnTick0::FromCallable([&] { fired.push_back(t); }));
        for (t = 1; t <= 6; ++t) fresh.timerHandler();
        EXPECT_EQ(fired, c.ticks) << "delay " << c.delay;
    }
}

TEST_F(SecondsTimerTest, TicksComeAtMostOncePerSecondAndMissedSecondsAreNotMadeUp)
{
    Probe p = MakeProbe("p");
    group->add(1.0f, 0, p.Tick());
    Ticks(4, 0.25); // 1.0 s: not more than a second yet
    EXPECT_EQ(p.fired, 0);
    Tick(0.25); // 1.25 s
    EXPECT_EQ(p.fired, 1);
    Tick(10.0); // ten seconds in one frame are one tick
    EXPECT_EQ(p.fired, 2);
    Tick(0.5);
    EXPECT_EQ(p.fired, 2);
    EXPECT_EQ(group->elapsedTime, 2);
}

TEST_F(SecondsTimerTest, ASecondAddOfTheSameCallbackIsRefused)
{
    Probe p = MakeProbe("p");
    group->add(3.0f, 0, p.Tick());
    group->add(1.0f, 5, p.Tick());
    EXPECT_EQ(logs, (std::vector<std::string>{"E:计时器已存在，添加失败，请先移除再添加"}));
    ASSERT_EQ(group->callList.size(), 1u);
    EXPECT_EQ(group->callList[0]->delay, 3.0f);
    EXPECT_EQ(group->callList[0]->repeat, 0);
    group->remove(p.Tick());
    EXPECT_TRUE(group->callList.empty());
    group->add(1.0f, 5, p.Tick());
    EXPECT_EQ(group->callList.size(), 1u);
}

TEST_F(SecondsTimerTest, SerialNumbersAreUniqueAcrossGroups)
{
    Probe a = MakeProbe("a");
    group->add(1.0f, 0, a.Tick());
    KTW_FrameTimerManager::getTimer("other")->add(1.0f, 0, a.Tick());
    const std::uint32_t first = group->callList[0]->index;
    const std::uint32_t second = KTW_FrameTimerManager::getTimer("other")->callList[0]->index;
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(KTW_TimeFrameItem::TIME_FRAME_INDEX, second + 1);
}

// Removes its own timer when it fires, or empties the group.
struct SelfRemover {
    KTW_TimerFrame* group = nullptr;
    bool dispose = false;
    int fired = 0;
    void fire()
    {
        ++fired;
        if (dispose) group->dispose();
        else group->remove(KTW_TimeFrameItem::OnTick0{this, &SelfRemover::fire});
    }
};

TEST_F(SecondsTimerTest, ACallbackMayRemoveItsOwnTimerOrEmptyTheGroup)
{
    Probe over = MakeProbe("over");
    SelfRemover self{group.get()};
    SelfRemover emptier{group.get(), true};
    Probe p = MakeProbe("p");
    group->add(1.0f, 0, p.Tick());
    group->add(1.0f, 1, KTW_TimeFrameItem::OnTick0{&self, &SelfRemover::fire}, over.OverAsTick());
    group->timerHandler();
    EXPECT_EQ(self.fired, 1);
    ASSERT_EQ(events.size(), 2u); // its end callback still runs, then the first timer fires
    EXPECT_EQ(events[0].rfind("over.over@", 0), 0u);
    EXPECT_EQ(group->callList.size(), 1u);

    group->add(1.0f, 0, KTW_TimeFrameItem::OnTick0{&emptier, &SelfRemover::fire});
    group->timerHandler();
    EXPECT_EQ(emptier.fired, 1);
    EXPECT_TRUE(group->callList.empty());
    EXPECT_EQ(p.fired, 1); // the walk stopped with the group empty
}

TEST_F(SecondsTimerTest, ACountedTimerWhoseCallbackRemovesAnEarlierTimerStillEnds)
{
    Probe earlier = MakeProbe("earlier");
    Probe over = MakeProbe("over");
    int fired = 0;
    group->add(1.0f, 0, earlier.Tick());
    // taking out the timer before it shifts this one to a lower place in the list
    group->add(1.0f, 1, KTW_TimeFrameItem::OnTick0::FromCallable([&] {
                   ++fired;
                   group->remove(earlier.Tick());
               }),
               over.OverAsTick());
    for (int i = 0; i < 3; ++i) group->timerHandler();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("over.over@", 0) == 0; }),
        1);
    EXPECT_TRUE(group->callList.empty());
}

// A seconds timer that changes its group when it fires: removes the timers before it, empties
// the group, adds a new timer with delay 1.
struct Rearranger {
    KTW_TimerFrame* group = nullptr;
    std::vector<KTW_TimeFrameItem::OnTick0> removes = {};
    bool dispose = false;
    KTW_TimeFrameItem::OnTick0 adds = {};
    int fired = 0;
    void fire()
    {
        ++fired;
        for (const auto& callback : removes) group->remove(callback);
        if (dispose) group->dispose();
        if (adds) group->add(1.0f, 0, adds);
    }
};

TEST_F(SecondsTimerTest, EachTimerIsCheckedOnceATickAndNewOnesFromTheNextTick)
{
    // the list is a, b, then the rearranger with the given delay, walked from the rearranger down
    struct Case {
        const char* name;
        float delay;
        bool removesEarlier, dispose, adds;
    } cases[] = {
        {"removes the timers before it", 0.0f, true, false, false},
        {"removes them and adds one", 1.0f, true, false, true},
        {"empties the group and adds one", 1.0f, false, true, true},
        {"adds one", 1.0f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KTW_TimerFrame fresh;
        Probe a = MakeProbe("a");
        Probe b = MakeProbe("b");
        Probe added = MakeProbe("added");
        Rearranger rearranger{&fresh};
        if (c.removesEarlier) rearranger.removes = {a.Tick(), b.Tick()};
        rearranger.dispose = c.dispose;
        if (c.adds) rearranger.adds = added.Tick();
        fresh.add(1.0f, 0, a.Tick());
        fresh.add(1.0f, 0, b.Tick());
        fresh.add(c.delay, 0, KTW_TimeFrameItem::OnTick0{&rearranger, &Rearranger::fire});
        fresh.timerHandler();
        EXPECT_EQ(rearranger.fired, 1);
        EXPECT_EQ(added.fired, 0) << "a timer added during a tick fired in that tick";
        rearranger.adds = {};
        fresh.timerHandler();
        EXPECT_EQ(rearranger.fired, c.dispose ? 1 : 2); // it emptied the group, itself too
        EXPECT_EQ(added.fired, c.adds ? 1 : 0);
    }
}

} // namespace
