// Events with many listeners: removal by identity (target and method), the list taken as it is
// when the event is raised, and copies that do not share later changes.
#include "platform/core/base/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

struct Listener {
    Journal* journal;
    std::string tag;
    void Heard(int value) { journal->push_back(tag + std::to_string(value)); }
    void Other(int value) { journal->push_back(tag + "other" + std::to_string(value)); }
};

using IntEvent = Engine::Event<int>;

TEST(EventTest, ListenersRunInOrderAndAreRemovedByTargetAndMethod)
{
    Journal journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    IntEvent event;
    event.AddListener({&a, &Listener::Heard});
    event.AddListener({&b, &Listener::Heard});
    event.AddListener({&a, &Listener::Other});
    event.AddListener({&a, &Listener::Heard}); // twice: runs twice
    event.AddListener({});                     // empty: ignored
    EXPECT_EQ(event.ListenerCount(), 4u);
    event.Invoke(1);
    EXPECT_EQ(journal, (Journal{"a1", "b1", "aother1", "a1"}));

    // a new callback naming the same target and method finds the listener; the last one goes
    journal.clear();
    EXPECT_TRUE(event.RemoveListener({&a, &Listener::Heard}));
    EXPECT_FALSE(event.RemoveListener({&b, &Listener::Other}));
    event.Invoke(2);
    EXPECT_EQ(journal, (Journal{"a2", "b2", "aother2"}));

    journal.clear();
    event.RemoveListenersOf(&a);
    event.Invoke(3);
    EXPECT_EQ(journal, (Journal{"b3"}));
    EXPECT_TRUE(event.HasListener({&b, &Listener::Heard}));
    EXPECT_FALSE(event.HasListener({&a, &Listener::Heard}));
}

TEST(EventTest, ChangesMadeWhileRaisingTakeEffectNextTime)
{
    Journal journal;
    IntEvent event;
    auto late = IntEvent::Listener::FromCallable([&](int v) { journal.push_back("late" + std::to_string(v)); });
    auto second = IntEvent::Listener::FromCallable([&](int v) { journal.push_back("second" + std::to_string(v)); });
    auto first = IntEvent::Listener::FromCallable([&](int v) {
        journal.push_back("first" + std::to_string(v));
        if (v == 1) {
            event.RemoveListener(second);
            event.AddListener(late);
        }
    });
    event.AddListener(first);
    event.AddListener(second);

    event.Invoke(1);
    EXPECT_EQ(journal, (Journal{"first1", "second1"}));
    journal.clear();
    event.Invoke(2);
    EXPECT_EQ(journal, (Journal{"first2", "late2"}));

    // clearing from inside a listener lets the running call finish
    journal.clear();
    IntEvent clearing;
    clearing.AddListener(IntEvent::Listener::FromCallable([&](int) { clearing.RemoveAllListeners(); }));
    clearing.AddListener(late);
    clearing.Invoke(3);
    EXPECT_EQ(journal, (Journal{"late3"}));
    EXPECT_EQ(clearing.ListenerCount(), 0u);
}

TEST(EventTest, ACopyKeepsItsOwnList)
{
    Journal journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    IntEvent original;
    original.AddListener({&a, &Listener::Heard});
    IntEvent copy = original;
    copy.AddListener({&b, &Listener::Heard});
    original.Invoke(1);
    copy.Invoke(2);
    EXPECT_EQ(journal, (Journal{"a1", "a2", "b2"}));
}

} // namespace
