// Second time stamps measured in local wall-clock time from 1970-01-01 00:00:00 UTC, as the
// game's servers count them.
#pragma once

#include <chrono>
#include <cstdint>

namespace General {

struct DateTimeUtils {
    // Whole seconds from DateTime1970 to the current local time.
    static int64_t GetTimeStamp();
    // Whole seconds (fraction dropped toward zero) from DateTime1970 to `dateTime` in local time.
    static int64_t GetTimeStamp(std::chrono::system_clock::time_point dateTime);
    // 1970-01-01 00:00:00 UTC as local wall-clock seconds (fixed at first use).
    static int64_t DateTime1970();
};

} // namespace General
