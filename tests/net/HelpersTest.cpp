// Join with trailing separators removed, and local-time second stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "net/DateTimeUtils.h"
#include "net/Extends.h"

using General::DateTimeUtils;
using General::Extends;

TEST(Helpers, JoinDropsEveryTrailingSeparator)
{
    const auto same = [](const std::string& s) { return s; };
    const struct {
        std::vector<std::string> items;
        const char* joined;
    } cases[] = {
        {{"a", "b", ""}, "a,b"}, {{}, ""}, {{"a", "", "b"}, "a,,b"}, {{"x,", ","}, "x"}, {{"", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Extends::Join(',', c.items, same), c.joined);
    EXPECT_EQ(Extends::Join('-', std::vector<int>{1, 2, 3}, [](int v) { return std::to_string(v * 2); }), "2-4-6");
}

namespace {

// Runs the test body with TZ set to `zone`, restoring the previous zone afterwards.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone()
    {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

std::chrono::system_clock::time_point AtUtc(int64_t seconds, int64_t millis = 0)
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds) + std::chrono::milliseconds(millis));
}

} // namespace

TEST(Helpers, TimeStampCountsLocalWallClockSecondsWithTheFractionDropped)
{
    // the reference is fixed at first use; in UTC it is the epoch itself
    LocalZone utc("UTC0");
    if (DateTimeUtils::DateTime1970() != 0) GTEST_SKIP() << "reference already fixed in another zone";
    EXPECT_EQ(DateTimeUtils::GetTimeStamp(AtUtc(1700000000, 999)), 1700000000);
    EXPECT_EQ(DateTimeUtils::GetTimeStamp(AtUtc(-1, 500)), 0); // toward zero, not down
    EXPECT_EQ(DateTimeUtils::GetTimeStamp(AtUtc(-2, 0)), -2);
    const int64_t now = DateTimeUtils::GetTimeStamp();
    const int64_t clock = std::time(nullptr);
    EXPECT_LE(std::llabs(now - clock), 2);

    // the reference stays as fixed at first use, while each reading follows the local offset of
    // its own moment: two hours ahead in summer, one in winter
    LocalZone central("CET-1CEST,M3.5.0,M10.5.0/3");
    const int64_t july2021 = 1625140800;    // 2021-07-01 12:00 UTC, summer time
    const int64_t january2021 = 1610539200; // 2021-01-13 12:00 UTC, winter time
    EXPECT_EQ(DateTimeUtils::GetTimeStamp(AtUtc(july2021)), july2021 + 7200);
    EXPECT_EQ(DateTimeUtils::GetTimeStamp(AtUtc(january2021)), january2021 + 3600);
}
