// The notification bus: class tables, order of delivery, sleep, errors.
#include "events/Notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Notify;

namespace {

enum class Msg { Opened, Closed, Moved };
// The name for Opened is the one that appears in the expected error text "Opened has added".
const char* ToString(Msg m)
{
    switch (m) {
    case Msg::Opened: return "Opened";
    case Msg::Closed: return "Closed";
    default: return "Moved";
    }
}
enum class OtherMsg { Opened };

// Handlers of several types write here, so the order of the entries is the order of delivery
// across notifiers. SetUp() empties it for each test.
std::vector<std::string> g_Log;

struct View {
    std::string name;
    explicit View(std::string n) : name(std::move(n)) {}
    // The number records how many parameters arrived: sending {1, "x"} gives ":opened:2".
    void OnOpened(const Notification& n) { g_Log.push_back(name + ":opened:" + std::to_string(n.Params.size())); }
    void OnClosed(const Notification&) { g_Log.push_back(name + ":closed"); }
    static SubscribeTable<View> NotifySubscriptions()
    {
        return {{Msg::Opened, &View::OnOpened}, {Msg::Closed, &View::OnClosed}};
    }
};

struct Panel : View {
    using View::View;
    void OnMoved(const Notification&) { g_Log.push_back(name + ":moved"); }
    static SubscribeTable<Panel> NotifySubscriptions()
    {
        // A table is typed by its class, so Include carries View's entries over into a Panel table
        // and adds Moved to them.
        return Include<Panel>(View::NotifySubscriptions(), {{Msg::Moved, &Panel::OnMoved}});
    }
};

// Lists the same message twice on purpose, to make the construction of a notifier fail.
struct Twice {
    void A(const Notification&) {}
    void B(const Notification&) {}
    static SubscribeTable<Twice> NotifySubscriptions() { return {{Msg::Opened, &Twice::A}, {Msg::Opened, &Twice::B}}; }
};

// a class derived from Notifier declares handlers on itself
struct SelfNotifier : Notifier {
    // Passing this makes the object its own target, so its handlers come from its own table.
    SelfNotifier() : Notifier(this) {}
    // Target tells a notification sent by this object from one sent through another notifier, such
    // as Instance().
    void OnClosed(const Notification& n) { g_Log.push_back(n.Target == this ? "self:closed:me" : "self:closed"); }
    static SubscribeTable<SelfNotifier> NotifySubscriptions() { return {{Msg::Closed, &SelfNotifier::OnClosed}}; }
};

struct NotifierTest : ::testing::Test {
    void SetUp() override { g_Log.clear(); }
};

} // namespace

TEST_F(NotifierTest, LatestSubscriberIsServedFirstAndTheSenderToo)
{
    View a("a"), b("b");
    Notifier na(&a);
    Notifier nb(&b);
    na.Send(Msg::Opened, {1, std::string("x")});
    // b subscribed last and is served first; a is the sender and still receives its own message.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"b:opened:2", "a:opened:2"}));
}

TEST_F(NotifierTest, AsleepNotifierIsSkippedUntilAwake)
{
    View a("a");
    Notifier na(&a);
    na.Sleep();
    Notifier::Instance().Send(Msg::Closed);
    EXPECT_TRUE(g_Log.empty());
    na.Awake();
    Notifier::Instance().Send(Msg::Closed);
    // One entry, not two: the message sent during sleep is lost and not delivered on waking.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a:closed"}));
}

TEST_F(NotifierTest, UnsubscribedTypesOtherEnumsRemovedAndDestroyedNotifiersGetNothing)
{
    View a("a");
    {
        View gone("gone");
        Notifier ng(&gone);
    }
    Notifier na(&a);
    Notifier::Instance().Send(Msg::Moved);
    // OtherMsg::Opened has the same numeric value as Msg::Opened, which a does handle, so routing
    // must take the enum type into account.
    Notifier::Instance().Send(OtherMsg::Opened);
    na.Remove(Msg::Opened);
    Notifier::Instance().Send(Msg::Opened);
    EXPECT_TRUE(g_Log.empty());
    na.Dispose();
    Notifier::Instance().Send(Msg::Closed);
    EXPECT_TRUE(g_Log.empty());
    // Disposing clears the target as well as the subscriptions.
    EXPECT_EQ(na.Target(), nullptr);
}

TEST_F(NotifierTest, DerivedTablesAndSelfTargetingNotifiers)
{
    Panel p("p");
    Notifier np(&p);
    SelfNotifier self;
    Notifier::Instance().Send(Msg::Moved);
    Notifier::Instance().Send(Msg::Closed);
    // Moved reaches just the panel. For Closed, self comes first because it subscribed after np,
    // and the panel answers through the entry inherited from View.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"p:moved", "self:closed", "p:closed"}));
    g_Log.clear();
    self.Send(Msg::Closed);
    // Only the front is checked, since the panel receives this message too.
    EXPECT_EQ(g_Log.front(), "self:closed:me");
}

TEST_F(NotifierTest, HandlerMayRemoveItsOwnNotifierDuringDelivery)
{
    View a("a");
    Notifier na(&a);
    // Has no target and so no table; its single handler is added by hand below.
    Notifier nb;
    nb.Add(Msg::Opened, Notifier::Receiver::FromCallable([&](const Notification&) {
               g_Log.push_back("b");
               nb.RemoveAll();
           }));
    Notifier::Instance().Send(Msg::Opened);
    Notifier::Instance().Send(Msg::Opened);
    // In the first round a is still served after nb has removed itself, and in the second round a
    // is alone.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"b", "a:opened:0", "a:opened:0"}));
}

TEST_F(NotifierTest, ErrorsCarryTheirTexts)
{
    struct Case {
        const char* text;
        std::function<void()> act;
    };
    View a("a");
    Notifier na(&a);
    const std::vector<Case> cases = {
        {"Target is null,please use New Notifier() instead", [] { Notifier bad(static_cast<View*>(nullptr)); }},
        {"Opened has added",
         [] {
             Twice t;
             Notifier bad(&t);
         }},
        {"Opened has added", [&] { na.Add(Msg::Opened, Notifier::Receiver(&a, &View::OnClosed)); }},
        {"Receiver is null", [&] { na.Add(Msg::Moved, Notifier::Receiver()); }},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Engine::Exception& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // The refused null receiver must not leave an entry for Moved behind.
    EXPECT_FALSE(na.Handles(Msg::Moved));
}

TEST_F(NotifierTest, FailedConstructionLeavesNoNotifierBehind)
{
    View a("a");
    Notifier na(&a);
    Twice t;
    // on the heap, so that a notifier left in the routing list is read after it was freed
    EXPECT_THROW(std::make_unique<Notifier>(&t), Engine::ArgumentException);
    // Opened is the message that Twice lists, so a half-built notifier still registered for it
    // would be reached by this send.
    Notifier::Instance().Send(Msg::Opened);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a:opened:0"}));
}
