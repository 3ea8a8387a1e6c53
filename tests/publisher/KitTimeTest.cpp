// Kit time, value tiers and milestones: living days and the day counter, the minute events, the precise
// first open, the tiers' thresholds and windows, and what stays pending over a restart.

#include <set>

#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/time/QZLtvTracker.h"
#include "publisher/time/QZSDKTime.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::KitService;

// Adds an install of a chosen age, ad revenue of a chosen amount and the names of the pending
// tiers to the shared fixture.
class KitTimeTest : public KitFixture {
protected:
    // An install whose first open was `days` ago.
    void FirstOpenDaysAgo(int days) {
        // The division drops the half day in kNow and gives day 20454, which is 2026-01-01. Three
        // days ago is then day 20451, or 2025-12-29.
        eng::Prefs().SetString(QZPrefKeys::kFirstTime, FormatKitDate((kNow / kDayMs) - days));
        // A stored minute count marks an install that has been played; the test of the precise
        // first open finds it again as 6000 seconds.
        eng::Prefs().SetInt(QZPrefKeys::kCountMinute, 100);
    }
    static AdInfo Revenue(double revenue) {
        AdInfo info;
        info.revenue = revenue;
        return info;
    }
    // Names come in the order of the queue, so the comparisons check that order too.
    std::vector<std::string> PendingNames() {
        std::vector<std::string> names;
        for (const auto& event : QZLtvTracker::Pending()) names.push_back(event.EventName);
        return names;
    }
};

TEST_F(KitTimeTest, FirstLaunchSendsMinuteZeroAndEveryMinuteAfterUpToTheLimit) {
    // Start itself sends minute 0. The ten ticks of 60 seconds then bring the counter to 10.
    QZSDKTime::Instance().Start();
    for (int i = 0; i < 10; ++i) QZSDKTime::Instance().Tick(60.0f, 60.0);
    std::vector<std::string> ids;
    for (const auto& event : AnalyticsManager::CachedEvents()) ids.push_back(event.EventName);
    ASSERT_GE(ids.size(), 4u);
    // Only the first four cached events are compared: two for minute 0 and two for minute 1.
    EXPECT_EQ(
        std::vector<std::string>(ids.begin(), ids.begin() + 4),
        (std::vector<std::string>{"minutes_thousand:0", "minutes:0", "minutes_thousand:1", "minutes:1"}));
    EXPECT_EQ(QZSDKTime::Instance().CountMinutes(), 10);
    // Minute 10 goes to the second attribution service (kept until it starts).
    SingularMgr::Instance().Init();
    EXPECT_EQ(Port(KitService::Singular).EventNames(), std::vector<std::string>{"minutes_10"});

    // One tick takes 299 to 300. The restart has emptied the cache, so the empty list also shows
    // that Start sends no minute 0 to an install that already has minutes.
    eng::Prefs().SetInt(QZPrefKeys::kCountMinute, 299);
    Restart();
    QZSDKTime::Instance().Start();
    QZSDKTime::Instance().Tick(60.0f, 0.0);
    EXPECT_TRUE(AnalyticsManager::CachedEvents().empty());  // minute 300 sends no minute events
}

TEST_F(KitTimeTest, TheDayCounterMovesOnWithTheLivingDays) {
    // One living day and a stored counter of 1 agree, so the first Start leaves the counter alone.
    FirstOpenDaysAgo(1);
    eng::Prefs().SetInt(QZPrefKeys::kCountDay, 1);
    QZSDKTime::Instance().Start();
    EXPECT_EQ(QZSDKTime::Instance().CountDayKey(), 1);
    // One day old plus two days makes 3 living days. The counter goes straight from 1 to 3, in
    // memory and in the preferences.
    clock_->Advance(2 * kDayMs);
    Restart();
    QZSDKTime::Instance().Start();
    EXPECT_EQ(QZSDKTime::Instance().LivingDays(), 3);
    EXPECT_EQ(QZSDKTime::Instance().CountDayKey(), 3);
    EXPECT_EQ(eng::Prefs().GetInt(QZPrefKeys::kCountDay, 0), 3);
}

TEST_F(KitTimeTest, AnOlderInstallGetsItsPreciseFirstOpenFromItsFirstOpenDate) {
    FirstOpenDaysAgo(3);
    // The stored date has no time of day, so the start of the following day is taken: first open
    // on day 20451 gives midnight UTC of day 20452.
    const int64_t dayAfter = ((kNow / kDayMs) - 2) * kDayMs;
    EXPECT_EQ(QZSDKTime::Instance().PreciseFirstOpenUtcMs(), dayAfter);
    EXPECT_DOUBLE_EQ(QZSDKTime::Instance().ActivePlaySeconds(), 100 * 60.0);
    // Asking for the value also stores it, as ticks of which 10000 make a millisecond, shifted by
    // kEpochTicks.
    EXPECT_EQ(eng::Prefs().GetString(QZPrefKeys::kPreciseFirstOpenUtcTicks),
              std::to_string(dayAfter * 10000 + QZSDKTime::kEpochTicks));
    struct Case {
        const char* text;
        int64_t days;
    };
    // The result counts days from 1970-01-01, and -1 stands for text that is not a real date in
    // full form: a 30 February, a one-digit month or a trailing letter.
    for (const Case& c : {Case{"2026-01-01", 20454}, Case{"1970-01-01", 0}, Case{"2026-02-30", -1},
                          Case{"2026-1-01", -1}, Case{"", -1}, Case{"2026-01-01x", -1}})
        EXPECT_EQ(ParseKitDate(c.text), c.days) << c.text;
}

TEST_F(KitTimeTest, TiersQueueByThresholdAndLivingDays) {
    struct Case {
        int livingDays;
        double total;
        std::vector<std::string> queued;
    };
    // The last number in a name is the threshold in hundredths, and reaching it exactly is enough:
    // 0.15 queues the 15 tier, 0.049 misses the 5 tier. The 1d tiers are open at 0 and 1 living
    // days and closed at 2, where 2d_15 is still open.
    const Case cases[] = {
        {1, 0.12, {"qz_ltv_1d_5", "qz_ltv_1d_10"}},
        {2, 0.12, {}},
        {2, 0.15, {"qz_ltv_2d_15"}},
        {0, 0.049, {}},
        {0,
         0.6,
         {"qz_ltv_1d_5", "qz_ltv_1d_10", "qz_ltv_1d_15", "qz_ltv_1d_20", "qz_ltv_1d_30", "qz_ltv_1d_40",
          "qz_ltv_1d_50", "qz_ltv_1d_60", "qz_ltv_2d_15"}},
    };
    for (const Case& c : cases) {
        // Stored tallies and done marks would leak into the next row, so they go first. The
        // restart then clears what the kit remembers, and the install date is written again.
        eng::Prefs().DeleteAll();
        Restart();
        FirstOpenDaysAgo(c.livingDays);
        // The whole total arrives in one event, so a single call may queue several tiers.
        QZLtvTracker::OnPaidEvent(Revenue(c.total));
        EXPECT_EQ(PendingNames(), c.queued) << c.livingDays << " " << c.total;
    }
}

TEST_F(KitTimeTest, ATierWaitsForEveryServiceItIsMeantForAcrossARestart) {
    // Comes first, because the install date below must be written to the preferences that last.
    UsePersistedPrefs();
    FirstOpenDaysAgo(0);
    QZLtvTracker::OnPaidEvent(Revenue(0.03));
    // Neither event reaches 0.05 alone; the tier queues because the tally is kept between them.
    QZLtvTracker::OnPaidEvent(Revenue(0.03));  // 0.06 in all
    EXPECT_EQ(PendingNames(), std::vector<std::string>{"qz_ltv_1d_5"});
    // One service gets the tier now, but it stays pending until the others it is meant for have
    // started.
    FBMgr::Instance().Init();
    Restart();
    // The tally and the pending tier come back; the social service has it already.
    EXPECT_FLOAT_EQ(eng::Prefs().GetFloat(QZPrefKeys::kLtvTotalAdRevenue), 0.06f);
    ASSERT_EQ(QZLtvTracker::Pending().size(), 1u);
    EXPECT_TRUE(QZLtvTracker::Pending()[0].FacebookSent);
    EXPECT_EQ(QZLtvTracker::Pending()[0].RequiredPlatforms, 7);
    AppsFlyerMgr::Instance().Init();
    AnalyticsManager::InstantiateGameAnalytics();
    EXPECT_TRUE(QZLtvTracker::Pending().empty());
    // The done mark replaces the queue entry, whose key is removed once nothing is pending.
    EXPECT_EQ(eng::Prefs().GetInt("QZ_LTV_DONE_qz_ltv_1d_5"), 1);
    EXPECT_FALSE(eng::Prefs().HasKey(QZPrefKeys::kLtvPendingEvents));
    EXPECT_EQ(Port(KitService::GameAnalytics).EventNames().back(), "user_value_achieved:qz_ltv_1d_5");
    // Done for good: the same total again queues nothing.
    QZLtvTracker::OnPaidEvent(Revenue(0.01));
    // The total is now 0.07, still above the threshold, so only the done mark keeps the tier from
    // queuing again.
    EXPECT_TRUE(QZLtvTracker::Pending().empty());
}

// A pending queue that an edited preferences file damaged is dropped, with a warning: an error would stop the
// game's start-up, at every start. The next event queues afresh.
TEST_F(KitTimeTest, ADamagedPendingQueueIsDroppedWithAWarning) {
    FirstOpenDaysAgo(0);
    // Covers text that does not parse as well as valid JSON of the wrong shape: a number for an
    // event, an event without fields, a number for a name and a bare string.
    for (const char* text : {"not json", "[1]", "[{}]", R"([{"EventName":5}])", R"("a string")"}) {
        SCOPED_TRACE(text);
        // Emptied for each text, so both warnings have to come from this round.
        sink_->entries.clear();
        eng::Prefs().SetString(QZPrefKeys::kLtvPendingEvents, text);
        eng::Prefs().SetString(QZPrefKeys::kPendingRevenueEvents, text);
        Restart();
        EXPECT_TRUE(QZLtvTracker::Pending().empty());
        EXPECT_TRUE(FirebaseMgr::Instance().PendingRevenueEvents().empty());
        // The bad text is removed from the preferences too, so the next start does not meet it
        // again.
        EXPECT_FALSE(eng::Prefs().HasKey(QZPrefKeys::kLtvPendingEvents));
        EXPECT_FALSE(eng::Prefs().HasKey(QZPrefKeys::kPendingRevenueEvents));
        EXPECT_TRUE(Lines(eng::LogLevel::Error).empty());
        EXPECT_TRUE(LogMentions("Load pending ltv events failed: "));
        EXPECT_TRUE(LogMentions("Load pending revenue events failed: "));
    }
    QZLtvTracker::OnPaidEvent(Revenue(0.06));
    EXPECT_EQ(PendingNames(), std::vector<std::string>{"qz_ltv_1d_5"});
}

TEST_F(KitTimeTest, LevelMilestonesFollowTheirWindowsAndWaitForTheirServices) {
    UsePersistedPrefs();
    FirstOpenDaysAgo(0);
    AppsFlyerMgr::Instance().Init();
    // One call with level 12 also reports the milestones of the levels below it. On day 0 all the
    // windows are open, which gives 15 names.
    QZMilestoneTracker::OnLevelPass(12);
    const auto sent = Port(KitService::AppsFlyer).EventNames();
    const std::vector<std::string> expected = {
        "qz_level2_d90", "qz_level6_d90", "qz_level10_d90", "qz_level6_d0", "qz_level7_d0",
        "qz_level9_d0",  "qz_level12_d0", "qz_level7_d2",   "qz_level9_d2", "qz_level11_d2",
        "qz_level7_d3",  "qz_level9_d3",  "qz_level12_d3",  "qz_level8_d7", "qz_level10_d7"};
    EXPECT_EQ(sent, expected);
    // The social service was not ready: its milestones wait in the preferences, over a restart.
    Restart();
    FBMgr::Instance().Init();
    auto social = Port(KitService::SocialEvents).EventNames();
    // Compared as sets, because the order in which waiting milestones go out is not fixed here.
    // Repeats would be hidden, but the count at the end catches them.
    EXPECT_EQ(std::set<std::string>(social.begin(), social.end()),
              std::set<std::string>(expected.begin(), expected.end()));
    // And each goes out once per install.
    Restart();
    AppsFlyerMgr::Instance().Init();
    FBMgr::Instance().Init();
    QZMilestoneTracker::OnLevelPass(12);
    // The ports kept their records over the restarts, so a second sending would show as 30 events,
    // not 15.
    EXPECT_EQ(Port(KitService::AppsFlyer).EventNames().size(), expected.size());
    EXPECT_EQ(Port(KitService::SocialEvents).EventNames().size(), expected.size());
}

}  // namespace
}  // namespace forge::kit
