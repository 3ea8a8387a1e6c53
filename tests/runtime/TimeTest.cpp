#include <gtest/gtest.h>

#include <string>

#include "tests/common/RuntimeFixture.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"

namespace forge {
namespace {

class TimeTest : public ::testing::Test {
protected:
    void Start(int64_t nowMs, const std::string& zone) {
        test::ResetGame();
        clock_.reset();  // the old clock puts back what it replaced: let it go before the new one comes
        clock_ = std::make_unique<test::ClockScope>(nowMs, zone);
        time_ = Game::AddSingleton<TimeInfo>();
    }
    void TearDown() override { test::ResetGame(); }
    std::unique_ptr<test::ClockScope> clock_;
    TimeInfo* time_ = nullptr;
};

TEST_F(TimeTest, FrameClockAndDelta) {
    Start(1773144000999, "UTC0");
    EXPECT_EQ(time_->FrameTime, 1773144000999);
    EXPECT_EQ(TimeHelper::ClientNowSeconds(), 1773144000);  // truncated
    clock_->Clock().Advance(5);
    // The frame clock stands until the next update; ClientNow reads the device clock each time.
    EXPECT_EQ(TimeHelper::ClientFrameTime(), 1773144000999);
    EXPECT_EQ(TimeHelper::ClientNow(), 1773144001004);
    eng::ResetTime();
    eng::BeginFrame(0.02f);
    Game::Update();
    EXPECT_EQ(TimeHelper::ClientFrameTime(), 1773144001004);
    EXPECT_FLOAT_EQ(time_->deltaTime, 0.02f);
    time_->ServerMinusClientTime = 7;
    EXPECT_EQ(TimeHelper::ServerFrameTime(), 1773144001011);
}

TEST_F(TimeTest, DateTimeCalendar) {
    DateTime leap(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 30);
    EXPECT_EQ(leap.Millisecond(), 250);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks, DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks, 0);
    DateTime next = leap.AddDays(1);
    EXPECT_EQ(next.Month(), 3);
    EXPECT_EQ(next.Day(), 1);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), ArgumentOutOfRangeException);
}

// Midnight timestamps use the standard offset's whole hours as the local epoch, as the daily features
// expect, so in daylight saving time or a half-hour zone they fall off local midnight.
TEST_F(TimeTest, TomorrowMidnightInFixedZones) {
    struct Case {
        const char* zone;
        int64_t nowMs;        // the instant "now"
        int expectedHours;    // TimeZone the start-up sets
        int64_t tomorrowMs;   // the timestamp expected
        const char* meaning;  // what that instant is on the local clock
    };
    const Case cases[] = {
        // 2026-03-10 12:00 UTC.
        {"UTC0", 1773144000000, 0, 1773187200000, "00:00 on 11 March"},
        // 2026-07-01 10:00 UTC; summer time, actual offset +2.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782900000000, 1, 1782946800000, "01:00 local on 2 July"},
        // +5:30: 00:30 local tomorrow.
        {"IST-5:30", 1773144000000, 5, 1773187200000 - 5 * 3600000, "00:30 local on 11 March"},
        // -3:30: 23:30 local today.
        {"NST3:30", 1773144000000, -3, 1773187200000 + 3 * 3600000, "23:30 local on 10 March"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        Start(c.nowMs, c.zone);
        // Before TimeZone is set, wall-clock readings are taken as UTC readings.
        DateTime d(2026, 3, 10, 6, 0, 0);
        EXPECT_EQ(time_->Transition(d), 1773122400000);

        EXPECT_EQ(StandardZoneHours(), c.expectedHours);
        time_->TimeZone(StandardZoneHours());
        int64_t tomorrow = MyTimeHelper::GetTomorrowMidnightTimestamp();
        EXPECT_EQ(tomorrow, c.tomorrowMs) << c.meaning;
        EXPECT_EQ(MyTimeHelper::GetTargetTimeStamp(1, 0), tomorrow);
        EXPECT_EQ(MyTimeHelper::GetTargetTimeStamp(0, 0), MyTimeHelper::GetMidnightTimestamp());
        EXPECT_EQ(MyTimeHelper::GetTargetTimeStamp(-1, 23), MyTimeHelper::GetMidnightTimestamp() - 3600000);
        // Transition and ToDateTime invert each other on the wall-clock reading, to the millisecond.
        DateTime reading(2026, 5, 17, 8, 9, 10, 11);
        DateTime back = time_->ToDateTime(time_->Transition(reading));
        EXPECT_EQ(back.Ticks, reading.Ticks);
    }
}

TEST_F(TimeTest, TargetHourOutsideTheDayIsRefused) {
    Start(1773144000000, "UTC0");
    for (int hours : {24, -1}) {
        try {
            MyTimeHelper::GetTargetTimeStamp(0, hours);
            FAIL() << hours;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "addHours");
            EXPECT_STREQ(e.what(), "Input hours must between 0 and 23 (Parameter 'addHours')");
        }
    }
}

}  // namespace
}  // namespace forge
