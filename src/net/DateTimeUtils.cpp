// Local wall-clock time stamps; both ends are local times, so a change of the local offset from
// UTC between 1970 and the measured moment shifts the result by that change.
#include "net/DateTimeUtils.h"

#include <ctime>

namespace General {

namespace {

// The local wall-clock reading at `t` (seconds since the epoch), counted as if it were UTC.
int64_t LocalWallSeconds(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int64_t>(timegm(&local));
}

} // namespace

int64_t DateTimeUtils::DateTime1970()
{
    static const int64_t value = LocalWallSeconds(0);
    return value;
}

int64_t DateTimeUtils::GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }

int64_t DateTimeUtils::GetTimeStamp(std::chrono::system_clock::time_point dateTime)
{
    using namespace std::chrono;
    const auto sinceEpoch = dateTime.time_since_epoch();
    // local time of the whole second at or before the moment, then the fraction dropped toward zero
    const auto floorSecs = floor<seconds>(sinceEpoch);
    const int64_t wall = LocalWallSeconds(static_cast<std::time_t>(floorSecs.count()));
    int64_t result = wall - DateTime1970();
    if (floorSecs != sinceEpoch && result < 0) result += 1; // a negative span with a fraction rounds up
    return result;
}

} // namespace General
