// Date-time formats of the default culture and local-time ticks.
#include "platform/services/Culture.h"

#include <cctype>
#include <cstdio>
#include <mutex>

namespace Engine {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

std::mutex g_Mutex;
std::string g_Default; // the invariant culture until the boot sets one

bool IsUnitedStatesEnglish(const std::string& name)
{
    static const char kName[] = "en-us";
    if (name.size() != sizeof kName - 1) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        if (c == '_') {
            c = '-';
        }
        if (c != kName[i]) {
            return false;
        }
    }
    return true;
}

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar (month 1..12).
std::int64_t DaysFromYearOne(std::int64_t year, int month, int day)
{
    // shift the year to start in March, so that the leap day is the last day of a year
    std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t daysFromMarchOfYearZero = era * 146097 + dayOfEra;
    // 0000-03-01 lies 306 days before 0001-01-01
    return daysFromMarchOfYearZero - 306;
}

} // namespace

void Culture::SetDefault(const std::string& name)
{
    std::lock_guard lock(g_Mutex);
    g_Default = name;
}

std::string Culture::Default()
{
    std::lock_guard lock(g_Mutex);
    return g_Default;
}

std::string Culture::FormatDateTime(const std::tm& localTime) { return FormatDateTime(localTime, Default()); }

std::string Culture::FormatDateTime(const std::tm& t, const std::string& cultureName)
{
    char text[96];
    const long year = 1900L + t.tm_year;
    if (IsUnitedStatesEnglish(cultureName)) {
        int hour = t.tm_hour % 12;
        if (hour == 0) {
            hour = 12;
        }
        std::snprintf(text, sizeof text, "%d/%d/%04ld %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, year, hour, t.tm_min,
                      t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d/%04ld %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, year, t.tm_hour,
                      t.tm_min, t.tm_sec);
    }
    return text;
}

std::string Culture::FormatDateTime(std::chrono::system_clock::time_point when)
{
    return FormatDateTime(ToLocalTime(when));
}

std::string Culture::FormatLocalNow() { return FormatDateTime(std::chrono::system_clock::now()); }

std::tm Culture::ToLocalTime(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    std::tm local{};
    ::tzset(); // pick up a TZ changed since the last call
    ::localtime_r(&seconds, &local);
    return local;
}

std::int64_t Culture::ToTicks(const std::tm& t, std::int64_t extraTicks)
{
    // normalise months outside 0..11 the way mktime would, without touching the time zone
    std::int64_t year = 1900LL + t.tm_year + t.tm_mon / 12;
    int month = t.tm_mon % 12;
    if (month < 0) {
        month += 12;
        year -= 1;
    }
    const std::int64_t days = DaysFromYearOne(year, month + 1, 1) + (t.tm_mday - 1);
    const std::int64_t seconds = static_cast<std::int64_t>(t.tm_hour) * 3600 + t.tm_min * 60 + t.tm_sec;
    return days * kTicksPerDay + seconds * kTicksPerSecond + extraTicks;
}

std::int64_t Culture::LocalTicks(std::chrono::system_clock::time_point when)
{
    const std::tm local = ToLocalTime(when);
    // the part below a whole second, in 100-ns units, taken from the same floored second
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
    std::int64_t subsecond = (sinceEpoch.count() % 1'000'000'000 + 1'000'000'000) % 1'000'000'000;
    return ToTicks(local, subsecond / 100);
}

std::int64_t Culture::LocalNowTicks() { return LocalTicks(std::chrono::system_clock::now()); }

} // namespace Engine
