// The log and its hooks.
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

using Engine::Debug;
using Engine::LogType;

// Hooks added to Engine::Debug collect what is logged, and the tests check content, type, order
// and thread. A line logged on the loop's own thread reaches the hooks at once; one from another
// thread waits for the loop, or goes straight through when there is no loop. The hooks capture
// local variables by reference, so each is removed by its id before those go out of scope. One
// further test covers the conversion between UTF-8 and UTF-16.
TEST(Log, HooksReceiveEveryLineWithItsTypeAndAStack)
{
    std::vector<std::tuple<std::string, LogType, bool>> seen;
    int id = Debug::AddLogHook(
        [&](const std::string& m, const std::string& stack, LogType t) { seen.emplace_back(m, t, !stack.empty()); });
    Debug::Log("info");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    Debug::LogAssertion("assert");
    Debug::LogException(Engine::InvalidOperationException("bad state"));
    Debug::RemoveLogHook(id);
    Debug::Log("unheard");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_tuple(std::string("info"), LogType::Log, true));
    EXPECT_EQ(std::get<1>(seen[1]), LogType::Warning);
    EXPECT_EQ(std::get<1>(seen[2]), LogType::Error);
    EXPECT_EQ(std::get<1>(seen[3]), LogType::Assert);
    // The exception's text is its type name without the namespace, a colon and its message.
    EXPECT_EQ(seen[4], std::make_tuple(std::string("InvalidOperationException: bad state"), LogType::Exception, true));
    // Pins two of the numeric values, so reordering the enum in a way that moves them fails here.
    EXPECT_EQ(static_cast<int>(LogType::Error), 0);
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Log, AHookThatLogsDoesNotFeedItselfForEver)
{
    int calls = 0;
    int id = Debug::AddLogHook([&](const std::string&, const std::string&, LogType) {
        ++calls;
        Debug::LogError("the hook failed");
    });
    Debug::LogError("first");
    Debug::RemoveLogHook(id);
    // One call is for "first" and one for the line the hook logs during it; the line logged during
    // that second call is not passed back to the hook.
    EXPECT_EQ(calls, 2);
}

TEST(TextEncoding, RoundTripsAndReplacesInvalidBytes)
{
    // The three-byte character becomes one UTF-16 unit and the four-byte one a surrogate pair,
    // four units in all with the "a".
    EXPECT_EQ(Engine::Utf8ToUtf16("a\xE4\xB8\xAD\xF0\x9F\x98\x80"), std::u16string(u"a中😀"));
    EXPECT_EQ(Engine::Utf16ToUtf8(u"a中😀"), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // The byte FF cannot occur in valid UTF-8, so it turns into the replacement character.
    EXPECT_EQ(Engine::Utf8ToUtf16("a\xFF"), std::u16string(u"a\uFFFD"));
    EXPECT_EQ(Engine::Utf8ToUtf16(""), std::u16string());
}

TEST(Log, LinesFromOtherThreadsReachTheHooksOnTheLoopsThread)
{
    std::vector<std::pair<std::string, std::thread::id>> seen;
    int id = Debug::AddLogHook(
        [&](const std::string& m, const std::string&, LogType) { seen.emplace_back(m, std::this_thread::get_id()); });
    {
        Engine::PlayerLoop loop(std::make_shared<Engine::ManualClock>());
        std::thread([] { Debug::LogError("from the poll thread"); }).join();
        EXPECT_TRUE(seen.empty()) << "delivered before the main thread took it";
        Debug::Log("on the main thread");
        loop.StepFrame(0.1);
        // No frame follows, so this line can only be delivered while the loop is being destroyed
        // at the end of the scope.
        std::thread([] { Debug::LogError("just before the loop ends"); }).join();
    }
    std::thread([] { Debug::Log("no loop: at once"); }).join();
    Debug::RemoveLogHook(id);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, "on the main thread");
    // Logged first but delivered second, as it had to wait for the frame while the main thread's
    // line went straight through.
    EXPECT_EQ(seen[1].first, "from the poll thread");
    EXPECT_EQ(seen[1].second, std::this_thread::get_id());
    EXPECT_EQ(seen[2].first, "just before the loop ends");
    EXPECT_EQ(seen[3].first, "no loop: at once");
    EXPECT_NE(seen[3].second, std::this_thread::get_id());
}
