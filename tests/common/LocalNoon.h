#pragma once
// Runs that play for minutes of game time start at the day's noon, local time: a start near midnight would
// meet the daily reset and its windows in the middle of what the test watches.

#include <cstdint>
#include <ctime>

namespace forge::test {

// How far the clock moves to reach today's noon, local time (negative in the afternoon).
inline int64_t SecondsToLocalNoon() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return 12 * 3600 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

}  // namespace forge::test
