/*
 * Checks the device clock's local times and the frame clock's scaled delta. Both the installed
 * device clock and the frame time are shared by the whole process, so tests put them back when
 * done.
 */
#include <gtest/gtest.h>

#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

// Offsets are seconds east of UTC, the opposite sign to the zone string: "IST-5:30" is +19800, and
// "NST3:30" is -12600, which makes midnight UTC 20:30 the day before.
struct ZoneCase {
    const char* zone;
    int64_t utcMs;
    int standardOffset;
    int actualOffset;
    int localHour;
    int localMinute;
};

TEST(DeviceClock, ZonesGiveStandardAndActualOffsets) {
    const ZoneCase cases[] = {
        {"UTC0", 1767225600000, 0, 0, 0, 0},                         // 2026-01-01 00:00 UTC
        {"IST-5:30", 1767225600000, 19800, 19800, 5, 30},
        {"NST3:30", 1767225600000, -12600, -12600, 20, 30},
        // 2026-07-01 00:00 UTC: summer time, one hour above standard.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782864000000, 3600, 7200, 2, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1767225600000, 3600, 3600, 1, 0},
    };
    for (const auto& c : cases) {
        FakeDeviceClock clock(c.utcMs, c.zone);
        LocalDateTime local = clock.ToLocal(clock.UtcNowMs());
        EXPECT_EQ(clock.StandardOffsetSeconds(), c.standardOffset) << c.zone;
        EXPECT_EQ(local.utcOffsetSeconds, c.actualOffset) << c.zone;
        EXPECT_EQ(local.hour, c.localHour) << c.zone;
        EXPECT_EQ(local.minute, c.localMinute) << c.zone;
    }
}

TEST(DeviceClock, InstalledClockIsWhatEveryoneReads) {
    auto fake = std::make_shared<FakeDeviceClock>(1000, "UTC0");
    auto previous = SetDeviceClock(fake);
    fake->Advance(250);
    EXPECT_EQ(DeviceClock().UtcNowMs(), 1250);
    // One millisecond before the epoch belongs to the previous second, so the part rounds down to
    // 999 and is never negative.
    EXPECT_EQ(DeviceClock().ToLocal(-1).millisecond, 999);
    SetDeviceClock(previous);
    EXPECT_NE(&DeviceClock(), fake.get());
}

TEST(FrameTime, ScaledDeltaFollowsTimeScale) {
    ResetTime();
    Time().timeScale = 0.5f;
    BeginFrame(0.02f);
    EXPECT_FLOAT_EQ(Time().deltaTime, 0.01f);
    EXPECT_FLOAT_EQ(Time().unscaledDeltaTime, 0.02f);
    EXPECT_EQ(Time().frameCount, 1);
    ResetTime();
}

}  // namespace
}  // namespace forge::eng
