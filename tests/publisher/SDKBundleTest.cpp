// The kit's facade: the custom-event value cap, the level events and their guards, the purchase report,
// the build-version preferences and the A/B group as the facade reads it.

#include <cmath>
#include <limits>

#include "publisher/ab/LocalBuildVersion.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::KitService;
using eng::LogLevel;

// Calls the SDKBundle facade through its static methods and reads the outcome from three places:
// the events AnalyticsManager has cached, the calls each service port recorded, and the captured
// log lines. The facade and its managers hold static state, so a test that changes settings_ calls
// Restart before it asks the facade again, and that order has to be kept. The later tests follow
// the build suffix from the setter through the preferences to the full version, the A/B group and
// the analytics build number.
class SDKBundleTest : public KitFixture {
protected:
    // The design ids the game-analytics side has kept so far (nothing has started it).
    std::vector<std::string> CachedDesignIds() const {
        // Keeps the cache's order and skips other event types, so the tests compare both which ids
        // were made and their sequence.
        std::vector<std::string> ids;
        for (const auto& event : AnalyticsManager::CachedEvents())
            if (event.EventType == GAEventType::Design) ids.push_back(event.EventName);
        return ids;
    }
};

TEST_F(SDKBundleTest, ACustomEventOverFourValuesLogsOnceAndStillGoesOutWhole) {
    // Exactly four values is still within the cap, hence no error line yet; the next call passes
    // five, counting the empty one.
    SDKBundle::TrackCustomEvent("shop", std::vector<int32_t>{1, 2, 3, 4});
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    SDKBundle::TrackCustomEvent("shop", std::vector<std::string>{"a", "", "b", "c", "d"});
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{
                  " QZSDKBundle/Event Error: More than  4 events count, please use other methods!"});
    // Empty values are left out of the id; the fifth value is kept.
    EXPECT_EQ(CachedDesignIds(), (std::vector<std::string>{"shop:1:2:3:4", "shop:a:b:c:d"}));
}

TEST_F(SDKBundleTest, LevelEventsKeepToTheirCaps) {
    SDKBundle::LevelReliveEvent(250);     // past the default 200: dropped silently
    SDKBundle::LevelReliveEvent(250, 0);  // no cap
    SDKBundle::LevelHelpEvent(200);
    SDKBundle::LevelLifeEvent(3, -2);  // reported as 0, with a warning
    // Minutes are rounded up: 61 s becomes 2. The 4000 s below would be 67 minutes but is held at
    // 60.
    SDKBundle::LevelSuccessTimeEvent(5, 61.0f);
    SDKBundle::LevelTotalTimeEvent(5, 4000.0f);
    SDKBundle::LevelReliveEvent(-1);  // dropped, with a warning
    EXPECT_EQ(CachedDesignIds(), (std::vector<std::string>{
                                     "level_relive:250", "level_help:200", "level_life:3:0",
                                     "level_play_time:success_time:5:2", "level_play_time:total_time:5:60"}));
    // The two warnings come from the negative arguments, -2 and -1. The dropped 250 must not add a
    // third.
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 2u);

    // A maxMinutes of 0 means no cap, so 1e300 s has to stop at the largest int rather than
    // overflow the conversion. NaN, infinity and negative times all give 0, and an exact 60 s
    // stays 1 minute instead of rounding up to 2.
    struct Case {
        double seconds;
        int maxMinutes;
        int minutes;
    };
    // NaN compares false with everything, so a plain range check would let it through; its case
    // pins the result to 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{61, 60, 2}, Case{4000, 60, 60}, Case{0, 60, 0}, Case{nan, 60, 0},
                          Case{-5, 60, 0}, Case{60, 60, 1}, Case{1e300, 0, std::numeric_limits<int>::max()},
                          Case{std::numeric_limits<double>::infinity(), 0, 0}})
        EXPECT_EQ(SDKBundle::ToCeilMinutes(c.seconds, c.maxMinutes), c.minutes) << c.seconds;
}

TEST_F(SDKBundleTest, LevelResultsReachTheirTrackersWithinTheirCaps) {
    // The caps are tested from both sides: a failure at 301 vanishes while 300 is kept, and a
    // success at 301 is still within its own, higher cap.
    SDKBundle::GameFailed(301);  // beyond the failure cap: nothing anywhere
    SDKBundle::GameFailed(300);
    SDKBundle::GameSuccess(301);
    SDKBundle::GameSuccess(3001);  // the mediation tracker and milestones only
    SDKBundle::OnGameStarted(3001);
    std::vector<std::pair<GAEventType, std::string>> progression;
    // No filter by type here, so an unexpected event of any kind in the cache also fails the
    // comparison.
    for (const auto& event : AnalyticsManager::CachedEvents())
        progression.emplace_back(event.EventType, event.Progression01);
    EXPECT_EQ(progression,
              (std::vector<std::pair<GAEventType, std::string>>{{GAEventType::ProgressionFail, "300"},
                                                                {GAEventType::ProgressionComplete, "301"}}));
    // The expected list ends with app_open, so the level events reported before this call must
    // come out ahead of it, in the order they were made. The failure at level 300 has no entry
    // there.
    MaxEventTracker::OnMaxSdkInitialized();
    const auto& calls = Port(KitService::MediationTracker).Calls();
    std::vector<std::string> sent;
    // Only the first parameter's value is joined to the name; an event without parameters shows as
    // its bare name.
    for (const auto& call : calls)
        sent.push_back(call.name + (call.params.empty() ? "" : "=" + call.params[0].second));
    EXPECT_EQ(sent, (std::vector<std::string>{"level_complete=301", "level_complete=3001", "level_start=3001",
                                              "app_open"}));
}

TEST_F(SDKBundleTest, APurchaseReportsEightyPercentOfTheWholeCentsToEveryService) {
    settings_.facebookAppId.clear();
    Restart();
    AnalyticsManager::Initialize();
    AnalyticsManager::InstantiateGameAnalytics();
    const StoreProduct product{"gems_small", "T-1", "EUR", "1.99"};
    // The amount follows the product's price text, not the 2.0f passed beside it: 1.99 is 199
    // cents, 80 % of that is 159.2, and the fraction is cut to 159. Working from 2.0 would give
    // 160.
    SDKBundle::TrackPurchaseEvent(product, 2.0f, "gems", "shop");
    // The checks below read the last recorded call, so the purchase has to be the final thing each
    // service hears. The ASSERT stops the test before parameters of some other call are compared.
    ASSERT_EQ(Port(KitService::GameAnalytics).Calls().back().kind, "purchase");
    EXPECT_EQ(Port(KitService::GameAnalytics).Calls().back().params,
              (eng::ServiceParams{{"currency", "EUR"},
                                  {"amount", "159"},
                                  {"item_type", "gems"},
                                  {"item_id", "gems_small"},
                                  {"cart_type", "shop"}}));
    EXPECT_EQ(Port(KitService::AppAnalytics).EventNames().back(), "Total_Revenue");
    EXPECT_EQ(Port(KitService::Singular).Calls().back().kind, "purchase");
    EXPECT_EQ(Port(KitService::AppsFlyer).EventNames().back(), "af_purchase");

    // PriceTimes100 does not round: 4.999 stays 499.9, so cutting to whole cents is left to the
    // purchase report. Text that is no number, or is empty, counts as 0.
    struct Case {
        const char* price;
        double hundredths;
    };
    for (const Case& c : {Case{"1.99", 199}, Case{"0.5", 50}, Case{"12", 1200}, Case{"4.999", 499.9},
                          Case{"x", 0}, Case{"", 0}})
        EXPECT_DOUBLE_EQ(PriceTimes100({"p", "", "USD", c.price}), c.hundredths) << c.price;
}

TEST_F(SDKBundleTest, SettingsGettersTrimAndCutAsTheServicesWantThem) {
    // Spaces are trimmed before the leading "id" is cut, and the cut ignores case: "ID99" further
    // down becomes "99".
    settings_.appsFlyerIosAppId = "  id123456 ";
    settings_.appsFlyerDevKey = "  override  ";
    settings_.androidTikTokAppId = " tt ";
    Restart();
    EXPECT_EQ(SDKBundle::GetAppsFlyerIosAppId(), "123456");
    EXPECT_EQ(SDKBundle::GetAppsFlyerDevKey(), "af-dev-key");  // the override is off
    EXPECT_EQ(SDKBundle::GetAndroidTikTokAppId(), "tt");
    settings_.appsFlyerIosAppId = "ID99";
    // The override text is unchanged since the first half of the test; only this switch makes the
    // getter return it, trimmed.
    settings_.enableAppsFlyerDevKeyOverride = true;
    Restart();
    EXPECT_EQ(SDKBundle::GetAppsFlyerIosAppId(), "99");
    EXPECT_EQ(SDKBundle::GetAppsFlyerDevKey(), "override");
}

// The index is the number found in the group's name, as in "group3" giving 3. A name without
// digits, such as "abc" or "default", falls back to 1.
TEST_F(SDKBundleTest, BuildVersionAndGroupFollowTheMode) {
    struct Case {
        bool autoBuild;
        BuildNumberConfigSource source;
        const char* suffix;
        const char* fullVersion;
        const char* group;
        int index;
    };
    // The suffix is appended without a separator, so "1.2.0" and "12" read "1.2.012". It counts
    // only with the automatic number off and the local source chosen; in the first and last rows
    // "b12" is set and still appears in neither the version nor the group.
    const Case cases[] = {
        {true, BuildNumberConfigSource::Local, "b12", "1.2.0", "1.2.0", 0},  // neither mode: the version
        {false, BuildNumberConfigSource::Local, "b12", "1.2.0b12", "b12", 12},
        {false, BuildNumberConfigSource::Local, "", "1.2.0", "default", 1},
        {false, BuildNumberConfigSource::Local, "group3", "1.2.0group3", "group3", 3},
        {false, BuildNumberConfigSource::Local, "12", "1.2.012", "12", 12},
        {false, BuildNumberConfigSource::Local, "abc", "1.2.0abc", "abc", 1},
        {false, BuildNumberConfigSource::Remote, "b12", "1.2.0", "default",
         1},  // the A/B manager's, not yet set
    };
    for (const Case& c : cases) {
        settings_.enableAutoBuildNumber = c.autoBuild;
        settings_.buildNumberConfigSource = c.source;
        Restart();
        SDKBundle::SetBuildSuffix(c.suffix);
        EXPECT_EQ(SDKBundle::GetFullBuildVersion(), c.fullVersion) << c.suffix;
        EXPECT_EQ(SDKBundle::GetCurrentABGroup(), c.group) << c.suffix;
        // An index of 0 in the table means it is not checked for that row.
        if (c.index) {
            EXPECT_EQ(SDKBundle::GetCurrentABGroupIndex(), c.index) << c.suffix;
        }
    }
}

TEST_F(SDKBundleTest, BuildVersionTextsAreStoredAtOnceAndReadBackAfterARestart) {
    UsePersistedPrefs();
    SDKBundle::SetBuildSuffix("b2");
    SDKBundle::SetFirstAppVersion("1.0.0");
    SDKBundle::SetLocalABLastVersion("1.1.0");
    // Nothing else saved the preferences: the setters did.
    eng::SetPrefs(std::make_shared<eng::Preferences>(std::make_shared<eng::FileStore>(folder_)));
    // The preferences were just replaced by a new object over the same folder, and this clears the
    // facade's own state, so the values below can only come from what the setters wrote to disk.
    SDKBundle::Reset();
    EXPECT_EQ(SDKBundle::GetBuildSuffix(), "b2");
    EXPECT_EQ(SDKBundle::GetFirstAppVersion(), "1.0.0");
    EXPECT_EQ(SDKBundle::GetLocalABLastVersion(), "1.1.0");
}

TEST_F(SDKBundleTest, PreferencesThatCannotBeSavedAreSaidOnceUntilASaveGoesThrough) {
    UsePersistedPrefs();
    const auto failures = [this] {
        size_t n = 0;
        // The comparison adds 1 for a matching line and 0 otherwise.
        for (const std::string& line : Lines(eng::LogLevel::Warning))
            n += line.find("Saving preferences failed") != std::string::npos;
        return n;
    };
    // A folder where the file goes: each of the kit's saves fails.
    std::filesystem::create_directories(folder_ / "prefs.json");
    // Three saves fail in a row, yet only the first may log a warning.
    for (const char* suffix : {"a", "b", "c"}) SDKBundle::SetBuildSuffix(suffix);
    EXPECT_EQ(failures(), 1u);
    // With the folder gone the next save succeeds, which is what allows a later failure to be
    // logged again.
    std::filesystem::remove(folder_ / "prefs.json");
    SDKBundle::SetBuildSuffix("d");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "prefs.json"));
    // The saved file has to go first, since a directory cannot be created under a name a regular
    // file holds.
    std::filesystem::remove(folder_ / "prefs.json");
    std::filesystem::create_directories(folder_ / "prefs.json");
    SDKBundle::SetBuildSuffix("e");
    EXPECT_EQ(failures(), 2u) << "a failure after a save that went through is said again";
    // Preferences installed afresh (the next data folder) say their own first failure. They keep aside the
    // folder they find in the file's place, so it is made again to fail their save.
    eng::SetPrefs(std::make_shared<eng::Preferences>(std::make_shared<eng::FileStore>(folder_)));
    std::filesystem::create_directories(folder_ / "prefs.json");
    SDKBundle::SetBuildSuffix("f");
    EXPECT_EQ(failures(), 3u) << "the next preferences' first failure is said";
    std::filesystem::remove(folder_ / "prefs.json");
    SDKBundle::SetBuildSuffix("g");
}

TEST_F(SDKBundleTest, DeveloperHooksOnlyWarnOutsideDeveloperMode) {
    SDKBundle::TestForceABGroup("b");
    // The forced group must not even reach the preferences, or it would take effect once developer
    // mode is switched on.
    EXPECT_FALSE(eng::Prefs().HasKey("AB_TEST_OVERRIDE_GROUP"));
    EXPECT_TRUE(LogMentions("测试接口 TestForceABGroup 已忽略"));
    EXPECT_EQ(SDKBundle::TestGetABSnapshot(), "[AB][TEST] 非 DevMode，快照不可用");
    settings_.enableDevMode = true;
    Restart();
    SDKBundle::TestForceABGroup("b");
    EXPECT_EQ(SDKBundle::GetTestForcedGroupOrNull(), std::optional<std::string>("b"));
    SDKBundle::TestResetAB();
    EXPECT_EQ(SDKBundle::GetTestForcedGroupOrNull(), std::nullopt);
}

TEST_F(SDKBundleTest, TheLocalTestDrawsASuffixOnTheFirstLaunchAndAgainAfterAnUpdate) {
    settings_.enableAutoBuildNumber = false;
    settings_.manualBuilds = {"  ", " b ", "c"};
    Restart();
    const auto draw = [](int index) { return [index](int) { return index; }; };
    // Entry 0 is only spaces, so its position counted from 1 is used, as two digits: "01", which
    // makes "1.2.0" into "1.2.001".
    QZSDKBundleBehaviour::SetupManualBuildVersion(draw(0));  // a blank entry: its number
    EXPECT_EQ(SDKBundle::GetBuildSuffix(), "01");
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.001");
    EXPECT_EQ(SDKBundle::GetLocalABLastVersion(), "1.2.0");
    // A new draw would have picked "c". The stored last version still equals the app's, so the
    // earlier suffix stands.
    QZSDKBundleBehaviour::SetupManualBuildVersion(draw(2));  // same version: kept
    EXPECT_EQ(SDKBundle::GetBuildSuffix(), "01");
    // The app's version now differs from the stored "1.2.0", and that difference is what triggers
    // the new draw.
    eng::SetAppInfo({"1.2.1", ""});
    QZSDKBundleBehaviour::SetupManualBuildVersion(draw(1));  // an update: drawn again, trimmed
    EXPECT_EQ(SDKBundle::GetBuildSuffix(), "b");
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.1b");
    EXPECT_EQ(SDKBundle::GetLocalABLastVersion(), "1.2.1");
    // No list: the bare version.
    settings_.manualBuilds.clear();
    // With an empty list there is no entry 0 to pick, so the draw passed below must not be used as
    // an index.
    Restart();
    QZSDKBundleBehaviour::SetupManualBuildVersion(draw(0));
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.1");
}

}  // namespace
}  // namespace forge::kit
