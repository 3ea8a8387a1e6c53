#pragma once
// Time reads for game code: a facade over the TimeInfo singleton, and the local-midnight timestamps of the
// daily features.

#include <cstdint>

#include "runtime/time/DateTime.h"

namespace forge {

class TimeHelper {
public:
    static constexpr int64_t OneDay = 86400000;
    static constexpr int64_t Hour = 3600000;
    static constexpr int64_t Minute = 60000;

    static int64_t ClientNow();
    // Whole seconds since the epoch, truncated.
    static int64_t ClientNowSeconds();
    static int64_t ClientFrameTime();
    static int64_t ServerNow();
    static int64_t ServerFrameTime();
    // The current local wall-clock reading.
    static DateTime DateTimeNow();
};

class MyTimeHelper {
public:
    // Today's local date at 00:00:00, tagged local (the device's zone, daylight saving included).
    static DateTime GetMidnight();
    static int64_t GetMidnightTimestamp();
    // Today's local midnight plus 24 wall-clock hours.
    static int64_t GetTomorrowMidnightTimestamp();
    // Today's local midnight plus addDays days and addHours hours; addHours must lie in 0..23.
    static int64_t GetTargetTimeStamp(int addDays, int addHours);
};

}  // namespace forge
