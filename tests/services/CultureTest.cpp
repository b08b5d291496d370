// Date-time texts of the default culture, and local date-times in ticks.
#include "platform/services/Culture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using Engine::Culture;

// Checks how a date-time becomes text or a count of ticks, for broken-down local times and for
// points on the system clock. Cases built from fields go straight to the formatter or the tick
// count. Cases built from a clock value first pass through the process's time zone, so they call
// SetZone before converting. The fixture saves the default culture and TZ before a case and puts
// them back afterwards, because both are shared by the whole process.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Restores the default culture and the time zone after each case.
class CultureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Culture = Culture::Default();
        // The text is copied because a later setenv may invalidate the pointer from getenv. If TZ
        // was unset, m_Zone stays empty and TearDown removes the variable instead of setting it.
        if (const char* tz = std::getenv("TZ")) {
            m_Zone = tz;
        }
    }
    void TearDown() override
    {
        Culture::SetDefault(m_Culture);
        m_Zone ? ::setenv("TZ", m_Zone->c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }
    static void SetZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::string m_Culture;
    std::optional<std::string> m_Zone;
};

TEST_F(CultureTest, UnitedStatesEnglishAndTheInvariantForm)
{
    // Hour 0 reads as 12 AM and hour 12 as 12 PM in the English text, which pads neither month,
    // day nor hour. The invariant text pads them to two digits and counts 24 hours. Both pad the
    // year to four, so 987 gives 0987.
    struct Case {
        std::tm time;
        const char* english;
        const char* invariant;
    } cases[] = {
        {LocalTime(2026, 12, 23, 14, 41, 41), "12/23/2026 2:41:41 PM", "12/23/2026 14:41:41"},
        {LocalTime(2027, 1, 5, 0, 7, 9), "1/5/2027 12:07:09 AM", "01/05/2027 00:07:09"},
        {LocalTime(2027, 1, 5, 12, 0, 0), "1/5/2027 12:00:00 PM", "01/05/2027 12:00:00"},
        {LocalTime(2027, 7, 31, 11, 59, 59), "7/31/2027 11:59:59 AM", "07/31/2027 11:59:59"},
        {LocalTime(2027, 7, 31, 23, 59, 59), "7/31/2027 11:59:59 PM", "07/31/2027 23:59:59"},
        {LocalTime(987, 3, 1, 9, 0, 0), "3/1/0987 9:00:00 AM", "03/01/0987 09:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culture::FormatDateTime(c.time, "en-US"), c.english);
        EXPECT_EQ(Culture::FormatDateTime(c.time, ""), c.invariant);
        EXPECT_EQ(Culture::FormatDateTime(c.time, "fr-FR"), c.invariant);
    }
}

TEST_F(CultureTest, TheDefaultCultureChoosesTheFormat)
{
    const std::tm time = LocalTime(2026, 12, 23, 14, 41, 41);
    for (const char* name : {"en-US", "en-us", "EN_US"}) {
        Culture::SetDefault(name);
        // The name comes back exactly as it was set; letter case and "_" in place of "-" are
        // overlooked only when the format is chosen.
        EXPECT_EQ(Culture::Default(), name);
        EXPECT_EQ(Culture::FormatDateTime(time), "12/23/2026 2:41:41 PM") << name;
    }
    Culture::SetDefault("");
    EXPECT_EQ(Culture::FormatDateTime(time), "12/23/2026 14:41:41");
}

TEST_F(CultureTest, APointInTimeIsFormattedInTheLocalZone)
{
    Culture::SetDefault("en-US");
    // 2026-12-23 14:41:41 UTC
    const auto when = std::chrono::system_clock::from_time_t(1798036901) + std::chrono::milliseconds(999);
    SetZone("UTC0");
    // The extra 999 ms are dropped, not rounded, so the second stays at 41.
    EXPECT_EQ(Culture::FormatDateTime(when), "12/23/2026 2:41:41 PM");
    SetZone("XST-9"); // nine hours east of UTC
    EXPECT_EQ(Culture::FormatDateTime(when), "12/23/2026 11:41:41 PM");
    SetZone("YST5"); // five hours west
    EXPECT_EQ(Culture::FormatDateTime(when), "12/23/2026 9:41:41 AM");
}

TEST_F(CultureTest, TicksCountFromTheStartOfYearOne)
{
    // A tick is 100 ns, so a second has 10,000,000 and a day 864,000,000,000. No zone is set here:
    // the count must follow from the fields alone.
    struct Case {
        std::tm time;
        std::int64_t ticks;
    } cases[] = {
        {LocalTime(1, 1, 1, 0, 0, 0), 0},
        {LocalTime(1, 1, 2, 0, 0, 1), 864'000'000'000 + 10'000'000},
        {LocalTime(1970, 1, 1, 0, 0, 0), 621'355'968'000'000'000},
        {LocalTime(2024, 2, 29, 0, 0, 0), 638'447'616'000'000'000},
        {LocalTime(2026, 12, 23, 14, 41, 41), 639'336'337'010'000'000},
        {LocalTime(9999, 12, 31, 23, 59, 59), 3'155'378'975'990'000'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Culture::ToTicks(c.time), c.ticks) << Culture::FormatDateTime(c.time, "");
    }
    // The second argument is added as plain ticks, here 123.4 microseconds.
    EXPECT_EQ(Culture::ToTicks(LocalTime(1970, 1, 1, 0, 0, 0), 1234), 621'355'968'000'001'234);
}

TEST_F(CultureTest, LocalTicksFollowTheZoneAndKeepTheFraction)
{
    const auto when = std::chrono::system_clock::from_time_t(1798036901) + std::chrono::microseconds(123'456);
    const std::int64_t utc = 639'336'337'010'000'000 + 1'234'560;
    SetZone("UTC0");
    EXPECT_EQ(Culture::LocalTicks(when), utc);
    SetZone("XST-9");
    // The LL suffix keeps the product in 64 bits; 324,000,000,000 would overflow an int.
    EXPECT_EQ(Culture::LocalTicks(when), utc + 9LL * 3600 * 10'000'000);
    // before the epoch the fraction still counts forwards from the whole second below
    SetZone("UTC0");
    // 250 ms before the epoch is second -1 plus 750 ms: -10,000,000 + 7,500,000 = -2,500,000
    // ticks.
    const auto early = std::chrono::system_clock::from_time_t(0) - std::chrono::milliseconds(250);
    EXPECT_EQ(Culture::LocalTicks(early), 621'355'968'000'000'000 - 2'500'000);
}

TEST_F(CultureTest, LocalNowTicksLiesBetweenTwoReadingsOfTheClock)
{
    // The zone is fixed before the first reading so that the three values share one offset. The
    // bounds are inclusive because readings may fall in the same tick.
    SetZone("XST-9");
    const auto before = std::chrono::system_clock::now();
    const std::int64_t now = Culture::LocalNowTicks();
    const auto after = std::chrono::system_clock::now();
    EXPECT_GE(now, Culture::LocalTicks(before));
    EXPECT_LE(now, Culture::LocalTicks(after));
}

} // namespace
