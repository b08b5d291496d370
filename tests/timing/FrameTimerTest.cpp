// Frame timers stepped frame by frame: firing ticks, counted and endless timers, refresh on a
// second add, revival of a removed timer, keys, and timers added and removed during a tick.
#include "TimerFixture.h"

#include "platform/core/base/Exceptions.h"

#include <stdexcept>

namespace {

using TimingTest::Probe;
using TimingTest::TimerFixture;
using OnTick0 = KTW_FrameTimeItem::OnTick0;

class FrameTimerTest : public TimerFixture {
protected:
    void SetUp() override
    {
        TimerFixture::SetUp();
        group = KTW_FrameTimerManager::getInstance("battle");
    }
    std::shared_ptr<KTW_FrameTimer> group;
};

TEST_F(FrameTimerTest, DelayThreeRepeatTwoFiresOnTheFourthAndSeventhTicksThenEnds)
{
    Probe p = MakeProbe("p");
    group->add("p", 3, 2, p.Tick(), p.Over(), -1);
    Ticks(12);
    EXPECT_EQ(events, (std::vector<std::string>{"p@4", "p@7", "p.over@7"}));
    EXPECT_TRUE(group->callList.empty());
    EXPECT_FALSE(group->hasFunction(p.Tick()));
}

TEST_F(FrameTimerTest, CounterScalesTheDelayToTheStageFrameRate)
{
    struct Case {
        std::int32_t delay, frameRate, counter;
    } cases[] = {
        {10, 60, 5}, {10, 15, 20}, {10, -1, 10}, {10, 30, 10}, {7, 60, 3}, {10, 0, 0}, {2000000000, 1, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(KTW_FrameTimeItem::counterFor(c.delay, c.frameRate), c.counter) << c.delay << " at " << c.frameRate;
}

TEST_F(FrameTimerTest, ZeroCounterFiresOnEveryTickFromTheFirst)
{
    Probe p = MakeProbe("p");
    group->add("p", 0, 3, p.Tick(), {}, -1);
    Ticks(5);
    EXPECT_EQ(events, (std::vector<std::string>{"p@1", "p@2", "p@3"}));
}

TEST_F(FrameTimerTest, RepeatZeroFiresUntilRemoved)
{
    Probe p = MakeProbe("p");
    const std::int32_t key = group->add("p", 2, 0, p.Tick(), p.Over(), -1);
    Ticks(201);
    EXPECT_EQ(p.fired, 100); // ticks 3, 5, ..., 201
    group->remove(key);
    EXPECT_FALSE(group->hasFunction(p.Tick()));
    ASSERT_EQ(group->callList.size(), 1u); // marked, purged on the next tick
    Ticks(4);
    EXPECT_EQ(p.fired, 100);
    EXPECT_TRUE(group->callList.empty());
    EXPECT_EQ(events.back(), "p@201"); // no end callback for a timer that was removed
}

TEST_F(FrameTimerTest, AddingALiveCallbackAgainOnlyChangesDelayAndRepeat)
{
    Probe p = MakeProbe("p");
    const std::int32_t key = group->add("first", 10, 3, p.Tick(), p.Over(), 60);
    Ticks(2);
    const KTW_FrameTimeItem before = group->callList[0];
    EXPECT_EQ(group->add("second", 4, 9, p.Tick(), {}, 15), key);
    ASSERT_EQ(group->callList.size(), 1u);
    const KTW_FrameTimeItem after = group->callList[0];
    EXPECT_EQ(after.delay, 4);
    EXPECT_EQ(after.repeat, 9);
    EXPECT_EQ(after.counter, 2); // the new delay at the stored rate of 60
    EXPECT_EQ(after.frameRate, 60);
    EXPECT_EQ(after.name, "first");
    EXPECT_EQ(after.lastTime, before.lastTime);
    EXPECT_TRUE(after.onOver == p.Over());
    EXPECT_EQ(logs, (std::vector<std::string>{"I:刷新2second"}));
}

TEST_F(FrameTimerTest, RemoveThenAddBeforeTheNextTickRevivesTheTimerUnderANewKey)
{
    Probe p = MakeProbe("p");
    EXPECT_EQ(group->add("p", 1, 0, p.Tick(), {}, -1), 1);
    Ticks(3);
    const int firedBefore = p.fired;
    group->remove(1);
    EXPECT_EQ(group->add("p", 1, 0, p.Tick(), {}, -1), 2);
    EXPECT_EQ(logs, (std::vector<std::string>{"I:怎么会没移除的？p", "I:刷新1p"}));
    ASSERT_EQ(group->callList.size(), 1u);
    EXPECT_EQ(group->callList[0].key, 2);
    Ticks(2);
    EXPECT_EQ(p.fired, firedBefore + 2);
    EXPECT_TRUE(group->hasFunction(p.Tick()));
}

TEST_F(FrameTimerTest, KeysCountUpAcrossAddAndAddLuaTimer)
{
    Probe a = MakeProbe("a");
    Probe b = MakeProbe("b");
    EXPECT_EQ(group->add("a", 5, 0, a.Tick()), 1);
    EXPECT_EQ(group->addLuaTimer("b", 5, 0, b.Tick()), 2);
    // addLuaTimer never looks for an existing timer
    EXPECT_EQ(group->addLuaTimer("a", 5, 0, a.Tick()), 3);
    EXPECT_EQ(group->callList.size(), 3u);
    EXPECT_EQ(group->callList[1].frameRate, -1);
    EXPECT_TRUE(group->hasFunction(b.Tick()));
    group->printKeyCount("a");
    EXPECT_EQ(logs.back(), "I:a count:2");

    // dispose empties the group but keys go on
    group->dispose();
    EXPECT_TRUE(group->callList.empty());
    EXPECT_FALSE(group->hasFunction(a.Tick()));
    EXPECT_EQ(group->add("a", 5, 0, a.Tick()), 4);
}

TEST_F(FrameTimerTest, RemoveByCallbackWarnsAndMatchesOnlyThatCallback)
{
    Probe p = MakeProbe("p");
    group->add("p", 1, 0, p.Tick());
    group->remove(KTW_FrameTimeItem::OnTick2{});
    group->remove(p.OverAsTick()); // same object, other method
    EXPECT_TRUE(group->hasFunction(p.Tick()));
    EXPECT_FALSE(group->hasFunction(p.Over())); // an end callback is never a tick callback
    EXPECT_FALSE(group->hasFunction(std::string("p")));
    group->remove(p.Tick());
    EXPECT_FALSE(group->hasFunction(p.Tick()));
    EXPECT_EQ(group->callList[0].key, -1);
    EXPECT_EQ(logs, (std::vector<std::string>{"W:已准备弃用", "W:已准备弃用", "W:已准备弃用"}));
}

TEST_F(FrameTimerTest, EmptyCallbacksAreRefused)
{
    EXPECT_THROW(group->add("none", 1, 0, OnTick0{}), Engine::ArgumentNullException);
    EXPECT_THROW(group->addLuaTimer("none", 1, 0, nullptr), Engine::ArgumentNullException);
    EXPECT_TRUE(group->callList.empty());
}

TEST_F(FrameTimerTest, KeysAndCallbacksStillFindTheirTimersAfterPurgesMovedThem)
{
    // many timers, every third removed and purged: the rest move down the list
    std::vector<Probe> probes;
    probes.reserve(300);
    std::vector<std::int32_t> keys;
    for (int i = 0; i < 300; ++i) {
        probes.push_back(MakeProbe("t" + std::to_string(i)));
        keys.push_back(group->add(probes.back().label, 5, 0, probes.back().Tick(), {}, -1));
    }
    for (int i = 0; i < 300; i += 3) group->remove(keys[static_cast<std::size_t>(i)]);
    Tick();
    ASSERT_EQ(group->callList.size(), 200u);
    EXPECT_EQ(group->callList[0].name, "t1");
    EXPECT_EQ(group->callList[199].name, "t299");
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(group->hasFunction(probes[static_cast<std::size_t>(i)].Tick()), i % 3 != 0) << i;

    // a key and a callback of a moved timer still reach it; a purged callback comes back new
    group->remove(keys[299]);
    EXPECT_EQ(group->callList[199].key, -1);
    EXPECT_EQ(group->add("t298", 1, 0, probes[298].Tick(), {}, -1), keys[298]);
    EXPECT_EQ(group->callList[198].delay, 1);
    EXPECT_EQ(group->add("t0", 1, 0, probes[0].Tick(), {}, -1), 301);
    ASSERT_EQ(group->callList.size(), 201u);
    EXPECT_EQ(group->callList[200].name, "t0");
}

TEST_F(FrameTimerTest, OfTwoTimersWithOneCallbackTheEarlierIsTheOneFound)
{
    // addLuaTimer does not look for a timer with the same callback, so two may carry one
    Probe p = MakeProbe("p");
    group->addLuaTimer("once", 0, 1, p.Tick());
    group->addLuaTimer("always", 5, 0, p.Tick());
    group->addLuaTimer("third", 5, 0, p.Tick());
    Tick(); // the first ends and forgets the callback; the other two stay
    ASSERT_EQ(group->callList.size(), 2u);
    EXPECT_FALSE(group->hasFunction(p.Tick()));
    // not live: add looks for a timer with the callback and refreshes the earlier of the two
    EXPECT_EQ(group->add("again", 7, 3, p.Tick(), {}, -1), 2);
    EXPECT_EQ(group->callList[0].name, "always");
    EXPECT_EQ(group->callList[0].delay, 7);
    EXPECT_EQ(group->callList[1].delay, 5);
    group->remove(p.Tick());
    EXPECT_EQ(group->callList[0].key, -1);
    EXPECT_EQ(group->callList[1].key, 3);
}

// A timer whose callback changes the group while the group's tick walks it.
struct Meddler {
    KTW_FrameTimer* group = nullptr;
    Probe* added = nullptr;
    std::vector<std::int32_t> removeKeys = {};
    bool dispose = false;
    bool disposeThenAdd = false;   // empties the group, then adds `added`
    bool disposeThenReAdd = false; // empties the group, then adds itself again
    void fire()
    {
        if (disposeThenAdd || disposeThenReAdd) group->dispose();
        if (disposeThenReAdd) group->add("meddler", 1, 0, OnTick0{this, &Meddler::fire}, {}, -1);
        if (added) group->add("added", 0, 0, added->Tick(), {}, -1);
        for (std::int32_t key : removeKeys) group->remove(key);
        if (dispose) group->dispose();
    }
};

TEST_F(FrameTimerTest, TimersAddedOrRemovedDuringATickTakeEffectAsTheWalkReachesThem)
{
    // the tick walks from the last timer to the first: late, meddler, early
    Probe early = MakeProbe("early");
    Probe late = MakeProbe("late");
    Probe added = MakeProbe("added");
    Meddler meddler{group.get()};
    const std::int32_t earlyKey = group->add("early", 0, 0, early.Tick(), {}, -1);
    group->add("meddler", 2, 1, OnTick0{&meddler, &Meddler::fire}, {}, -1);
    const std::int32_t lateKey = group->add("late", 0, 0, late.Tick(), {}, -1);
    Ticks(2);
    events.clear();

    // tick 3: the meddler adds a timer and removes one walked already and one not walked yet
    meddler.added = &added;
    meddler.removeKeys = {earlyKey, lateKey};
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"late@3"}));
    EXPECT_FALSE(group->hasFunction(late.Tick()));
    Tick(); // the added timer is first checked now; the late one is purged without firing
    EXPECT_EQ(events, (std::vector<std::string>{"late@3", "added@4"}));
    ASSERT_EQ(group->callList.size(), 1u);
    EXPECT_EQ(group->callList[0].name, "added");
}

TEST_F(FrameTimerTest, DisposingDuringATickStopsTheRestOfIt)
{
    Probe p = MakeProbe("p");
    Meddler meddler{group.get()};
    meddler.dispose = true;
    group->add("p", 0, 0, p.Tick(), {}, -1);
    group->add("meddler", 0, 0, OnTick0{&meddler, &Meddler::fire}, {}, -1);
    Tick();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(group->callList.empty());
    EXPECT_EQ(group->add("p", 0, 0, p.Tick(), {}, -1), 3);
}

TEST_F(FrameTimerTest, ATimerAddedAfterItsGroupWasDisposedDuringATickWaitsForTheNextTick)
{
    // the meddler is walked first; after it empties the group, the list holds only the new timer
    Probe early = MakeProbe("early");
    Probe added = MakeProbe("added");
    Meddler meddler{group.get(), &added};
    meddler.disposeThenAdd = true;
    group->add("early", 0, 0, early.Tick(), {}, -1);
    group->add("meddler", 0, 1, OnTick0{&meddler, &Meddler::fire}, {}, -1);
    Tick();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(group->hasFunction(added.Tick()));
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"added@2"}));
}

TEST_F(FrameTimerTest, ACallbackThatDisposesOnItsLastFiringAndAddsItselfAgainStaysLive)
{
    Meddler meddler{group.get()};
    meddler.disposeThenReAdd = true;
    const OnTick0 callback{&meddler, &Meddler::fire};
    group->add("meddler", 0, 1, callback, {}, -1);
    Tick(); // its last firing: it empties the group and starts over as a new timer
    ASSERT_EQ(group->callList.size(), 1u);
    EXPECT_TRUE(group->hasFunction(callback));
    meddler.disposeThenReAdd = false;
    Ticks(3);
    EXPECT_TRUE(group->hasFunction(callback));
    EXPECT_EQ(group->callList.size(), 1u);
}

struct Thrower {
    void fire() { throw std::runtime_error("timer failed"); }
};

TEST_F(FrameTimerTest, AFailingCallbackEndsTheFrameAndReachesTheHost)
{
    Thrower thrower;
    Probe p = MakeProbe("p");
    group->add("throws", 0, 1, OnTick0{&thrower, &Thrower::fire}, {}, -1);
    auto later = KTW_FrameTimerManager::getInstance("later");
    later->add("p", 0, 0, p.Tick(), {}, -1);
    EXPECT_THROW(Tick(), std::runtime_error);
    EXPECT_TRUE(events.empty()); // the later group did not tick
    group->remove(OnTick0{&thrower, &Thrower::fire});
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"p@2"}));
}

} // namespace
