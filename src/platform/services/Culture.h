// The process's default culture and the date-time texts and ticks that depend on local time.
// Only "en-US" has its own format ("12/23/2026 2:41:41 PM": month/day/year and a 12-hour clock
// with seconds and AM or PM); every other name, and the invariant culture "" that the process
// starts with, formats as "12/23/2026 14:41:41". Local time is the C library's (TZ honoured).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace Engine {

class Culture {
public:
    // Makes name the default culture ("en-US"; matched ignoring case, "_" counts as "-").
    static void SetDefault(const std::string& name);
    // The default culture's name as it was set ("" for the invariant culture).
    static std::string Default();

    // A local date-time (tm_year, tm_mon, tm_mday, tm_hour, tm_min, tm_sec) in the default culture.
    static std::string FormatDateTime(const std::tm& localTime);
    // The same in a named culture.
    static std::string FormatDateTime(const std::tm& localTime, const std::string& cultureName);
    // A point in time, converted to local time, in the default culture.
    static std::string FormatDateTime(std::chrono::system_clock::time_point when);
    // The current local date-time in the default culture.
    static std::string FormatLocalNow();

    // The current local date-time in ticks: 100-nanosecond units since 0001-01-01 00:00:00.
    static std::int64_t LocalNowTicks();
    // A local date-time in ticks (proleptic Gregorian calendar), plus extra 100-ns units.
    static std::int64_t ToTicks(const std::tm& localTime, std::int64_t extraTicks = 0);
    // A point in time, converted to local time, in ticks.
    static std::int64_t LocalTicks(std::chrono::system_clock::time_point when);
    // The point in time converted to local time with the C library.
    static std::tm ToLocalTime(std::chrono::system_clock::time_point when);
};

} // namespace Engine
