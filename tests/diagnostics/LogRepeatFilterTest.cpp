// The log repeat filter under a scripted clock: a flood shows its first lines, then one count a
// period; kinds are counted apart; a quiet kind starts afresh; nothing held back is lost.
#include "diagnostics/LogRepeatFilter.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = LogRepeatFilter::Clock;

TEST(LogRepeatFilter, AFloodShowsItsFirstLinesThenOneCountAPeriod)
{
    LogRepeatFilter filter(3, 1s);
    const Clock::time_point start{};
    int shown = 0;
    std::uint64_t counted = 0;
    std::vector<Clock::duration> summaryTimes;
    // 1000 lines of one kind over 2.5 s, the owner looking for due summaries after each
    for (int line = 0; line < 1000; ++line) {
        Clock::time_point now = start + line * 2500us;
        shown += filter.Admit("bad envelope", now) ? 1 : 0;
        for (const auto& summary : filter.TakeDue(now)) {
            EXPECT_EQ(summary.Kind, "bad envelope");
            EXPECT_GE(summary.Over, 1s);
            counted += summary.HeldBack;
            summaryTimes.push_back(now - start);
        }
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(summaryTimes, (std::vector<Clock::duration>{1000ms, 2000ms}));
    // another kind in the middle of the flood is shown on its own account
    EXPECT_TRUE(filter.Admit("wrong key", start + 2500ms));
    // the rest of the flood comes out a period after the last summary, nothing lost
    EXPECT_TRUE(filter.TakeDue(start + 2999ms).empty());
    for (const auto& summary : filter.TakeDue(start + 3000ms)) counted += summary.HeldBack;
    EXPECT_EQ(shown + counted, 1000u);

    // a kind quiet for a whole period starts afresh: its next lines are shown again
    EXPECT_TRUE(filter.TakeDue(start + 4000ms).empty());
    EXPECT_TRUE(filter.Admit("bad envelope", start + 4001ms));
}

TEST(LogRepeatFilter, TakeAllHandsOverWhatIsHeldBackBeforeItsPeriod)
{
    LogRepeatFilter filter(1, 1s);
    const Clock::time_point start{};
    EXPECT_TRUE(filter.Admit("a", start));
    EXPECT_FALSE(filter.Admit("a", start + 1ms));
    EXPECT_FALSE(filter.Admit("a", start + 2ms));
    EXPECT_TRUE(filter.Admit("b", start + 3ms));
    EXPECT_TRUE(filter.TakeDue(start + 10ms).empty());
    auto all = filter.TakeAll(start + 10ms);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Kind, "a");
    EXPECT_EQ(all[0].HeldBack, 2u);
    EXPECT_TRUE(filter.TakeAll(start + 20ms).empty());
}
