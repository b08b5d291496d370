// The string-keyed dispatcher: keys, revival, deferred purge, listeners added mid-dispatch.
#include "events/MsgUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its name and the number of arguments, so "a2" means that listener a was called with two
// arguments.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(const std::vector<std::any>& args) { log->push_back(name + std::to_string(args.size())); }
};

// The listeners write to the fixture's log, and MsgUtil keeps its lists beyond a single test.
// TearDown() therefore clears them before the objects they point to are gone.
struct MsgUtilTest : ::testing::Test {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    void TearDown() override { MsgUtil::removeAllEventListener(); }
};

} // namespace

TEST_F(MsgUtilTest, SameCallbackTwiceKeepsItsKeyAndRunsOnce)
{
    int k1 = MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    int k2 = MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    int k3 = MsgUtil::addEventListener("other", funcDelegate(&a, &Listener::On));
    EXPECT_EQ(k1, k2);
    // Keys are numbered across all types, and the repeated registration used none, so the next new
    // listener gets k1 + 1.
    EXPECT_EQ(k3, k1 + 1);
    MsgUtil::DispatchEvent("t", {1, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

TEST_F(MsgUtilTest, RemovalByKeyIsPurgedByTheNextDispatchAndTheTypeForgottenAfter)
{
    int key = MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    MsgUtil::removeEventListener("t", key);
    // Removal by key just marks the listener. The type still counts as having one until a dispatch
    // purges the entry without calling it.
    EXPECT_TRUE(MsgUtil::hasEventListener("t"));
    MsgUtil::DispatchEvent("t");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(MsgUtil::hasEventListener("t"));
    MsgUtil::DispatchEvent("t");
    // forgotten: a new listener starts a new list with a fresh key
    int again = MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    // Once the type is forgotten, the same callback counts as new. Revival with the old key works
    // only while the removed entry has not been purged.
    EXPECT_GT(again, key);
}

TEST_F(MsgUtilTest, RemovalByCallbackAndReviveByAdding)
{
    int key = MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    MsgUtil::addEventListener("t", funcDelegate(&b, &Listener::On));
    MsgUtil::removeEventListener("t", funcDelegate(&a, &Listener::On));
    // No dispatch ran in between, so adding the callback again revives the marked entry. It keeps
    // its key and also its place ahead of b, as the order "a0", "b0" shows.
    EXPECT_EQ(MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On)), key);
    MsgUtil::DispatchEvent("t");
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    // Without a key or callback the whole type goes at once, with no dispatch needed.
    MsgUtil::removeEventListener("t");
    EXPECT_FALSE(MsgUtil::hasEventListener("t"));
}

TEST_F(MsgUtilTest, ListenerAddedDuringDispatchRunsInTheSameDispatch)
{
    auto adder = funcDelegate::FromCallable([&](const std::vector<std::any>&) {
        log.push_back("adder");
        MsgUtil::addEventListener("t", funcDelegate(&b, &Listener::On));
    });
    MsgUtil::addEventListener("t", adder);
    MsgUtil::DispatchEvent("t");
    // The new listener is appended to the list being walked, so the running dispatch still reaches
    // it after the adder.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "b0"}));
}

TEST_F(MsgUtilTest, ListenerForgettingAllTypesMidDispatchIsSafe)
{
    MsgUtil::addEventListener("t", funcDelegate::FromCallable([&](const std::vector<std::any>&) {
                                  log.push_back("wipe");
                                  MsgUtil::removeAllEventListener();
                              }));
    MsgUtil::addEventListener("t", funcDelegate(&a, &Listener::On));
    MsgUtil::DispatchEvent("t");
    // The running dispatch goes on to a although all types were forgotten in the meantime; the
    // next check shows that the type is gone afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"wipe", "a0"}));
    EXPECT_FALSE(MsgUtil::hasEventListener("t"));
}
