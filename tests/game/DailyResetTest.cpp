#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/PeriodicResetComponent.h"
#include "runtime/time/TimeInfo.h"
#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Reset = PeriodicResetComponentSystem;
using Trace = std::vector<std::string>;

constexpr int64_t kHour = 3600000, kDay = 24 * kHour;
// Local midnights of the fixture's zone (UTC): the fixture's clock starts on Tuesday 2026-03-10 at noon.
constexpr int64_t kTuesday = test::kFixtureNow - 250 - 12 * kHour;
constexpr int64_t kWednesday = kTuesday + kDay;

class DailyResetTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        test::EventTrace().clear();
    }
    int Resets() const {
        int n = 0;
        for (const std::string& e : test::EventTrace()) n += e == "DailyMidnightResetEvent";
        return n;
    }
    // The device clock jumps to `now` and one frame runs.
    void At(int64_t now) {
        clock_.Clock().Set(now);
        Frame(0);
    }
};

TEST_F(DailyResetTest, ANewGameAnnouncesTheComingMidnightOnceThoughArmedTwice) {
    Ref<PeriodicResetComponent> daily = scene_->AddComponent<PeriodicResetComponent>();
    EXPECT_EQ(daily->dailyMidnightTimestamp, kWednesday);
    Reset::CheckTime(daily);
    EXPECT_EQ(Resets(), 0);
    At(kWednesday - 1);
    EXPECT_EQ(Resets(), 0);
    At(kWednesday + 500);
    EXPECT_EQ(Resets(), 1);
    EXPECT_EQ(daily->dailyMidnightTimestamp, kWednesday + kDay);
    At(kWednesday + kDay + 10);
    EXPECT_EQ(Resets(), 2);
}

TEST_F(DailyResetTest, StartUpAnnouncesMissedMidnightsOnce) {
    struct Case {
        std::string name;
        int64_t stored;
        int64_t now;
        int resets;
        int64_t storedAfter;
    };
    std::vector<Case> cases = {
        {"closed Monday evening, started Thursday", kTuesday, kTuesday + 2 * kDay + 9 * kHour, 1,
         kTuesday + 3 * kDay},
        {"started exactly at the stored midnight", kWednesday, kWednesday, 1, kWednesday + kDay},
        {"before the stored midnight", kWednesday, kWednesday - kHour, 0, kWednesday},
        // A clock set back by a day gains no reset and does not move the stored midnight back.
        {"clock set back a day", kWednesday + kDay, kWednesday - kHour, 0, kWednesday + kDay},
        // One launch with the clock years ahead must not hold every reset back until then.
        {"stored while the clock ran years ahead", kWednesday + 1000 * kDay, kWednesday - kHour, 0,
         kWednesday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        At(c.now);
        // As loaded from a save: the stored midnight, no timer yet.
        Ref<PeriodicResetComponent> daily = scene_->AddComponent<PeriodicResetComponent>();
        TimerComponent::Instance()->Remove(daily->dailyZeroTimerId);
        daily->dailyMidnightTimestamp = c.stored;
        Reset::CheckTime(daily);
        EXPECT_EQ(Resets(), c.resets);
        EXPECT_EQ(daily->dailyMidnightTimestamp, c.storedAfter);
        // Whatever happened at start-up, the next midnight is announced when it comes.
        At(c.storedAfter + 1);
        EXPECT_EQ(Resets(), c.resets + 1);
    }
}

// At -3:30 the day's stamp falls at 23:30 local, half an hour before local midnight. Each day is announced
// there once, while the game runs and over restarts in that half hour, and the next one is armed.
TEST_F(DailyResetTest, AHalfHourWestZoneAnnouncesEachDayOnce) {
    test::ClockScope zone(kTuesday + 15 * kHour, "NST3:30");  // 11:30 local
    TimeInfo::Instance()->TimeZone(StandardZoneHours());
    Frame(0);
    auto at = [&zone, this](int64_t now) {
        zone.Clock().Set(now);
        Frame(0);
    };
    // Wednesday 00:00 reckoned at -3, that is 23:30 local on Tuesday.
    const int64_t tuesdayStamp = kWednesday + 3 * kHour;
    Ref<PeriodicResetComponent> daily = scene_->AddComponent<PeriodicResetComponent>();
    EXPECT_EQ(daily->dailyMidnightTimestamp, tuesdayStamp);
    at(tuesdayStamp + 500);
    EXPECT_EQ(Resets(), 1);
    EXPECT_EQ(daily->dailyMidnightTimestamp, tuesdayStamp + kDay) << "the next day is armed";
    at(tuesdayStamp + kDay + 500);
    EXPECT_EQ(Resets(), 2);

    // Started twice in the half hour before local midnight, as loaded from a save of the day before.
    TimerComponent::Instance()->Remove(daily->dailyZeroTimerId);
    daily->dailyMidnightTimestamp = tuesdayStamp + kDay;
    at(tuesdayStamp + 2 * kDay + 15 * 60000);
    Reset::CheckTime(daily);
    at(tuesdayStamp + 2 * kDay + 16 * 60000);
    EXPECT_EQ(Resets(), 3);
    EXPECT_EQ(daily->dailyMidnightTimestamp, tuesdayStamp + 3 * kDay);
    TimerComponent::Instance()->Remove(daily->dailyZeroTimerId);
    Reset::CheckTime(daily);
    EXPECT_EQ(Resets(), 3) << "the second start finds the day announced";
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

}  // namespace
}  // namespace forge
