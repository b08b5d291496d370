// The keyed event bus: order, duplicates, removal of the last occurrence, separate buses.
#include "events/EventMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Synchronize::Game::Lockstep::Evt::EventMgr;

namespace {

// Both enums have the same enumerators, so only their types can keep the two buses apart.
enum class Key { A, B };
enum class OtherKey { A, B };

struct Recorder {
    std::vector<std::string> seen;
    void First(int v) { seen.push_back("first" + std::to_string(v)); }
    void Second(int v) { seen.push_back("second" + std::to_string(v)); }
};

// Listeners belong to the bus type and not to an object, so what one test leaves behind would be
// called in the next one, with a pointer to a destroyed Recorder.
class EventMgrTest : public ::testing::Test {
protected:
    using Bus = EventMgr<Key, int>;
    Recorder r;
    Bus::Action first{&r, &Recorder::First};
    Bus::Action second{&r, &Recorder::Second};
    void TearDown() override
    {
        // One removal takes away one occurrence, so the loop repeats it to clear duplicates.
        // Removing a listener that is not there changes nothing, which makes the surplus rounds
        // harmless.
        for (int i = 0; i < 4; ++i) {
            Bus::RemoveListener(Key::A, first);
            Bus::RemoveListener(Key::A, second);
        }
    }
};

} // namespace

TEST_F(EventMgrTest, CallsInAddOrderAndTwiceWhenAddedTwice)
{
    Bus::AddListener(Key::A, first);
    Bus::AddListener(Key::A, second);
    Bus::AddListener(Key::A, first);
    Bus::TriggerEvent(Key::A, 1);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"first1", "second1", "first1"}));

    // the last occurrence goes: first, second remain
    Bus::RemoveListener(Key::A, Bus::Action(&r, &Recorder::First));
    r.seen.clear();
    Bus::TriggerEvent(Key::A, 2);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"first2", "second2"}));
}

TEST_F(EventMgrTest, RemovedOnlyCallbackAndUnknownKeysDoNothing)
{
    Bus::AddListener(Key::A, first);
    Bus::RemoveListener(Key::A, first);
    Bus::RemoveListener(Key::A, second); // not there: no change
    Bus::TriggerEvent(Key::A, 1);
    Bus::TriggerEvent(Key::B, 1);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(Bus::ListenerCount(Key::A), 0u);
}

TEST_F(EventMgrTest, BusesOfOtherTypesAreUnrelated)
{
    Bus::AddListener(Key::A, first);
    // Key type and argument type together select the bus: changing either one reaches a separate
    // set of listeners.
    EventMgr<OtherKey, int>::TriggerEvent(OtherKey::A, 1);
    EventMgr<Key, long>::TriggerEvent(Key::A, 1);
    EXPECT_TRUE(r.seen.empty());
}

TEST_F(EventMgrTest, ListenerErrorEndsTheTriggerAndReachesTheCaller)
{
    auto thrower = Bus::Action::FromCallable([](int) { throw std::runtime_error("boom"); });
    Bus::AddListener(Key::A, thrower);
    Bus::AddListener(Key::A, first);
    // The error passes through TriggerEvent, and "first", which was added after the thrower, is
    // not called.
    EXPECT_THROW(Bus::TriggerEvent(Key::A, 1), std::runtime_error);
    EXPECT_TRUE(r.seen.empty());
    // TearDown() removes just first and second, so a test has to take away other listeners that it
    // leaves on the bus.
    Bus::RemoveListener(Key::A, thrower);
}

TEST_F(EventMgrTest, ListenerRemovingItselfDuringTriggerIsSafe)
{
    // Declared before it is assigned because the lambda captures it by reference and needs the
    // same delegate to remove itself.
    Bus::Action self;
    self = Bus::Action::FromCallable([&](int v) {
        r.seen.push_back("self" + std::to_string(v));
        Bus::RemoveListener(Key::A, self);
    });
    Bus::AddListener(Key::A, self);
    Bus::AddListener(Key::A, second);
    Bus::TriggerEvent(Key::A, 1);
    Bus::TriggerEvent(Key::A, 2);
    // The removal during the first trigger does not make it skip "second"; the second trigger no
    // longer finds "self".
    EXPECT_EQ(r.seen, (std::vector<std::string>{"self1", "second1", "second2"}));
}
