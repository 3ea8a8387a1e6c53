// The analytics hub and the service managers: what each keeps before its service is ready, the order it
// sends that in, the bounds of those queues, and what reaches the services once they are.

#include <cmath>
#include <limits>

#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/time/QZLtvTracker.h"
#include "publisher/time/QZSDKTime.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::KitService;
using eng::KitServiceCall;
using eng::ServiceParams;

// Queues events through the singleton managers, starts the services, and reads back the calls each
// service's port recorded, so the checks cover content as well as order. Until a service starts,
// its manager holds events in a bounded queue, and starting it sends them on. Setting a port's
// failing flag makes that service refuse, while UsePersistedPrefs followed by Restart plays a
// second launch over the same preferences. The ad revenue tests feed AdInfo notices to the
// managers and watch which tallies, thresholds and time windows turn into events.
class AnalyticsHubTest : public KitFixture {};

// Four calls made before the start must come out in the order they were made. The build property
// and the start call go ahead of them, so the kept events begin at index 2.
TEST_F(AnalyticsHubTest, GameAnalyticsSendsWhatItKeptInArrivalOrderOnceStarted) {
    SDKBundle::TrackCustomEvent("shop", std::vector<int32_t>{3, 7});
    SDKBundle::OnGameStarted(4, "w1");
    AnalyticsManager::TrackPurchaseEvent("USD", 159, "gems", "gems_small", "shop");
    SDKBundle::GameFailed(4);
    EXPECT_TRUE(Port(KitService::GameAnalytics).Calls().empty());
    // Nothing starts it but the app-analytics check (here without a remote A/B test).
    AnalyticsManager::Initialize();
    // This is a reference to the port's own list, so the check on calls.back() at the end also
    // sees the event sent after the start.
    const auto& calls = Port(KitService::GameAnalytics).Calls();
    std::vector<std::string> seen;
    for (const auto& call : calls) seen.push_back(call.kind + ":" + call.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"user_property:build", "start:", "event:shop:3:7",
                                              "event:progression", "purchase:", "event:progression"}));
    // Both progression events have the same name, so only their status tells them apart. Index 3
    // is the level start and index 5 the failure, with the purchase between them.
    EXPECT_EQ(calls[3].params[0], (std::pair<std::string, std::string>{"status", "start"}));
    EXPECT_EQ(calls[5].params[0], (std::pair<std::string, std::string>{"status", "fail"}));
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.0");
    EXPECT_TRUE(AnalyticsManager::CachedEvents().empty());
    // Once started, an event goes straight out. Its values are joined to the name with colons, so
    // "after" with {1} becomes "after:1".
    SDKBundle::TrackCustomEvent("after", std::vector<int32_t>{1});
    EXPECT_EQ(calls.back().name, "after:1");
}

// A full queue refuses the newest event and keeps the oldest.
TEST_F(AnalyticsHubTest, EveryQueueBeforeStartIsBounded) {
    // Five more than the limit are sent. With a limit of N the values run from 0 to N + 4, and the
    // last one kept must be N - 1. Had old events been pushed out instead, the last would be N +
    // 4.
    for (size_t i = 0; i < AnalyticsManager::kMaxCachedGAEvents + 5; ++i)
        SDKBundle::TrackCustomEvent("e", std::vector<int32_t>{static_cast<int32_t>(i)});
    EXPECT_EQ(AnalyticsManager::CachedEvents().size(), AnalyticsManager::kMaxCachedGAEvents);
    EXPECT_EQ(AnalyticsManager::CachedEvents().back().EventName,
              "e:" + std::to_string(AnalyticsManager::kMaxCachedGAEvents - 1));

    bool social = true, firebase = true, attribution = true;
    for (size_t i = 0; i < kMaxStored; ++i) {
        // The log call stands to the left of &&, so it runs on every pass. With the flag first,
        // one refusal would skip the remaining calls and leave the queue short.
        social = FBMgr::Instance().LogEvent("s" + std::to_string(i)) && social;
        firebase = FirebaseMgr::Instance().Log_Event("f" + std::to_string(i)) && firebase;
        attribution = AppsFlyerMgr::Instance().LogEvent("a" + std::to_string(i)) && attribution;
        // These two give no result to check here. Their limit shows only after the start, when
        // "over" must be absent from what they send.
        SingularMgr::Instance().LogEvent("g" + std::to_string(i));
        MaxEventTracker::TrackEvent("m" + std::to_string(i));
    }
    EXPECT_TRUE(social && firebase && attribution);
    // The next one of each kind is dropped and says so.
    EXPECT_FALSE(FBMgr::Instance().LogEvent("over"));
    EXPECT_FALSE(FirebaseMgr::Instance().Log_Event("over"));
    EXPECT_FALSE(AppsFlyerMgr::Instance().LogEvent("over"));
    SingularMgr::Instance().LogEvent("over");
    MaxEventTracker::TrackEvent("over");
    AnalyticsManager::Initialize();
    // The mediation tracker's queue waits for this notice from its own SDK, so it is given
    // separately from Initialize.
    MaxEventTracker::OnMaxSdkInitialized();
    for (const auto service : {KitService::SocialEvents, KitService::AppAnalytics, KitService::AppsFlyer,
                               KitService::Singular, KitService::MediationTracker}) {
        const auto names = Port(service).EventNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "over"), 0) << eng::KitServiceName(service);
        // At least, not exactly, because a service may also receive events the test never logged,
        // such as the mediation tracker's app_open.
        EXPECT_GE(names.size(), kMaxStored) << eng::KitServiceName(service);
    }
}

// Flushing follows the kind of event, not the time of arrival, and each manager has an order of
// its own.
TEST_F(AnalyticsHubTest, EachManagerFlushesItsKindsInItsOwnOrder) {
    auto& firebase = FirebaseMgr::Instance();
    // These four are logged in exactly the reverse of the expected flush order, so a flush by
    // arrival could not pass.
    firebase.Log_Event("typed", ServiceParams{{"a", "1"}, {"b", "2"}});
    firebase.Log_Event("with_map", "p", std::string("v"));
    firebase.Log_Event("plain");
    // One purchase yields two events, "purchase" and then "Total_Revenue", which is why five names
    // are expected from four calls.
    firebase.Log_Purchase({"gems", "T-9", "USD", "1.00"}, 1.0f);
    auto& social = FBMgr::Instance();
    social.LogEvent("s_map", ServiceParams{{"k", "v"}});
    social.LogEvent("s_plain");
    social.LogPurchase(0.5f, "USD", std::nullopt);
    // Logged level first, yet tutorial_complete is expected ahead of level_start.
    MaxEventTracker::TrackLevelStart(2);
    MaxEventTracker::TrackTutorialComplete();

    firebase.Init();
    social.Init();
    MaxEventTracker::OnMaxSdkInitialized();
    // Purchases first, then plain events, then those with maps, then typed ones.
    EXPECT_EQ(Port(KitService::AppAnalytics).EventNames(),
              (std::vector<std::string>{"purchase", "Total_Revenue", "plain", "with_map", "typed"}));
    std::vector<std::string> seen;
    for (const auto& call : Port(KitService::SocialEvents).Calls())
        seen.push_back(call.kind + ":" + call.name);
    // The kind is compared along with the name because the start and purchase calls have empty
    // names. The start and the tracking choice come before anything that was queued.
    EXPECT_EQ(seen, (std::vector<std::string>{"start:", "user_property:advertiser_tracking",
                                              "purchase:", "event:s_plain", "event:s_map"}));
    // Nothing here tracks app_open; the tracker adds it itself, behind the queued events.
    EXPECT_EQ(Port(KitService::MediationTracker).EventNames(),
              (std::vector<std::string>{"tutorial_complete", "level_start", "app_open"}));
}

// With no choice made, the service is told "False". Only an explicit permission turns that into
// "True".
TEST_F(AnalyticsHubTest, TheSocialServiceIsToldThePlayersTrackingChoiceNotABlanketYes) {
    FBMgr::Instance().Init();
    const KitServiceCall refused{"user_property", "advertiser_tracking", {{"value", "False"}}};
    // Call 0 is the start, so index 1 demands that the choice comes directly after it and before
    // any event.
    EXPECT_EQ(Port(KitService::SocialEvents).Calls().at(1), refused);
    ResetKitAnalytics();
    // The choice has to be set before Init, since Init is what passes it on.
    AnalyticsManager::SetAdvertiserTrackingAllowed(true);
    // Without this, index 1 would still be the "False" call from the first start.
    Port(KitService::SocialEvents).Clear();
    FBMgr::Instance().Init();
    const KitServiceCall allowed{"user_property", "advertiser_tracking", {{"value", "True"}}};
    EXPECT_EQ(Port(KitService::SocialEvents).Calls().at(1), allowed);
}

// The two attribution services each hold their own event back until after their start call.
// Comparing the whole name list also shows that neither receives the event meant for the other.
TEST_F(AnalyticsHubTest, AttributionServicesHearNothingBeforeTheyStart) {
    SDKBundle::LevelTotalEvent();
    SDKBundle::TrackAppsFlyerCustomEvent("early");
    EXPECT_TRUE(Port(KitService::Singular).Calls().empty());
    EXPECT_TRUE(Port(KitService::AppsFlyer).Calls().empty());
    AnalyticsManager::Initialize();
    EXPECT_EQ(Port(KitService::Singular).Calls().front().kind, "start");
    // EventNames leaves out the start call, so the list holds just the one event.
    EXPECT_EQ(Port(KitService::Singular).EventNames(), std::vector<std::string>{"level_Total_Count"});
    EXPECT_EQ(Port(KitService::AppsFlyer).Calls().front().kind, "start");
    EXPECT_EQ(Port(KitService::AppsFlyer).EventNames(), std::vector<std::string>{"early"});
}

TEST_F(AnalyticsHubTest, AppAnalyticsPurchaseCarriesItsTransactionUnderTheTransactionParameter) {
    auto& firebase = FirebaseMgr::Instance();
    firebase.Init();
    firebase.Log_Purchase({"gems", "T-42", "EUR", "2.50"}, 3.0f);
    const auto& calls = Port(KitService::AppAnalytics).Calls();
    const auto purchase =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "purchase"; });
    // An ASSERT, because the next check dereferences the iterator, which is undefined if the
    // search reached the end.
    ASSERT_NE(purchase, calls.end());
    // The parameters are an ordered list, so their order is part of the check. Tax, shipping and
    // coupon are sent as empty texts, not left out, and the value goes out as "2" although the
    // purchase gave "2.50".
    EXPECT_EQ(purchase->params, (ServiceParams{{"transaction_id", "T-42"},
                                               {"affiliation", "Google Store"},
                                               {"currency", "EUR"},
                                               {"value", "2"},
                                               {"tax", ""},
                                               {"shipping", ""},
                                               {"coupon", ""}}));
    // The last call is the revenue event that follows the purchase. It carries its own value,
    // "2.4", which differs from the purchase event's.
    EXPECT_EQ(calls.back().params.front(), (std::pair<std::string, std::string>{"value", "2.4"}));
}

// Each threshold has its own running sum, which starts again once its event has fired. The sums
// live in the preferences, so a restart midway must not lose them.
TEST_F(AnalyticsHubTest, AdRevenueThresholdsFireOnTheirSumsAndKeepTheirTalliesOverARestart) {
    UsePersistedPrefs();
    FirebaseMgr::Instance().Init();
    AdInfo info;
    info.revenue = 0.004;
    // Each notice may send other events too, so only names that begin with the threshold prefix
    // are kept, in the order they were sent.
    const auto thresholdEvents = [&] {
        std::vector<std::string> names;
        for (const auto& name : Port(KitService::AppAnalytics).EventNames())
            if (name.rfind("Total_Ads_Revenue_", 0) == 0) names.push_back(name);
        return names;
    };
    for (int i = 0; i < 4; ++i) {
        FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        // The restart falls after two notices, with 0.008 counted. If that were lost, the
        // remaining two would again reach only 0.008 and no event would fire. Init is repeated
        // because a restarted manager is not yet started.
        if (i == 1) Restart(), FirebaseMgr::Instance().Init();  // the tallies come back from the preferences
    }
    // 0.012 on the third notice passes 0.01 and starts that tally again; the fourth is 0.004 on its own.
    EXPECT_EQ(thresholdEvents(), std::vector<std::string>{"Total_Ads_Revenue_001"});
    // The fifth notice brings the second threshold's sum to 5 x 0.004 = 0.02, so it fires. The
    // first stands at only 0.008 since its reset and stays silent.
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
    EXPECT_EQ(thresholdEvents(),
              (std::vector<std::string>{"Total_Ads_Revenue_001", "Total_Ads_Revenue_002"}));

    // An install past 31 living days reports only the impression's revenue
    clock_->Advance(40 * kDayMs);
    Port(KitService::AppAnalytics).Clear();
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Banner, info);
    FBMgr::Instance().Init();
    // The social service's start calls are removed, so the final check can demand that the notice
    // itself caused no call at all.
    Port(KitService::SocialEvents).Clear();
    FBMgr::Instance().OnAdRevenuePaid(AdKind::Banner, info);
    // (and its revenue windows): no impression event and no threshold.
    const auto old = Port(KitService::AppAnalytics).EventNames();
    EXPECT_EQ(old.front(), "Ad_Impression_Revenue");
    EXPECT_EQ(std::count(old.begin(), old.end(), "ad_impression"), 0);
    EXPECT_EQ(std::count_if(old.begin(), old.end(), [](const auto& n) { return n.rfind("Total_", 0) == 0; }),
              0);
    EXPECT_TRUE(Port(KitService::SocialEvents).Calls().empty());
}

// A NaN added to a sum would stay there and make every later comparison false, so that threshold
// could never fire again. Such a notice must therefore be dropped before any sum is touched.
TEST_F(AnalyticsHubTest, ANoticeWithoutAKnownRevenueLeavesEveryTallyAlone) {
    // Not known (the notice's default), or a damaged number: nothing is counted or reported, and the next
    // real revenue meets the thresholds as if it had never come.
    for (const double unknown : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Each round needs a fresh install's tallies, so the stored ones are deleted and the
        // managers restarted. The ports are cleared too, because the counts below must be exactly
        // one.
        eng::Prefs().DeleteAll();
        Restart();
        for (auto& port : ports_) port->Clear();
        // All four are started first, so a missing report cannot merely mean an event still
        // waiting in a queue.
        FirebaseMgr::Instance().Init();
        FBMgr::Instance().Init();
        AppsFlyerMgr::Instance().Init();
        SingularMgr::Instance().Init();
        AdInfo info;
        info.revenue = unknown;
        FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        FBMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        AppsFlyerMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        SingularMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        QZLtvTracker::OnPaidEvent(info);
        for (const auto service : {KitService::AppsFlyer, KitService::Singular, KitService::SocialEvents})
            for (const auto& call : Port(service).Calls()) EXPECT_NE(call.kind, "ad_revenue") << unknown;
        EXPECT_EQ(eng::Prefs().GetFloat(QZPrefKeys::kLtvTotalAdRevenue), 0.0f) << unknown;

        // This amount reaches the 0.01 threshold alone. Had the -1.0 been added before it, the sum
        // would be -0.99 and no event would fire.
        info.revenue = 0.01;
        FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        FBMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
        const auto names = Port(KitService::AppAnalytics).EventNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "Total_Ads_Revenue_001"), 1) << unknown;
        // Two notices were given but only one impression may appear. This is also what shows that
        // app analytics ignored the unknown revenue, as the loop above leaves that service out.
        EXPECT_EQ(std::count(names.begin(), names.end(), "ad_impression"), 1) << unknown;
        const auto& social = Port(KitService::SocialEvents).Calls();
        // The social service receives ad revenue as a call of kind "purchase", so a counted
        // unknown notice would make this two.
        EXPECT_EQ(
            std::count_if(social.begin(), social.end(), [](const auto& c) { return c.kind == "purchase"; }),
            1)
            << unknown;
    }
}

TEST_F(AnalyticsHubTest, RevenueWindowsWaitForTheirTimeAndUndeliveredEventsSurviveARestart) {
    UsePersistedPrefs();
    FirebaseMgr::Instance().Init();
    AdInfo info;
    info.revenue = 0.02;
    const auto sent = [&](const std::string& name) {
        const auto names = Port(KitService::AppAnalytics).EventNames();
        return std::count(names.begin(), names.end(), name);
    };
    // Fresh install: no window has come yet; the banner's revenue does not count for play time.
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
    EXPECT_EQ(sent("QZ_Ad_Play10M") + sent("QZ_Ad_After24H_001"), 0);
    // Reaching 600 on the clock opens the play-time window but sends nothing. The event waits for
    // the next notice that counts, so the banner leaves it unsent and the interstitial releases
    // it.
    QZSDKTime::Instance().Tick(0.0f, 600.0);
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Banner, info);
    EXPECT_EQ(sent("QZ_Ad_Play10M"), 0);
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Interstitial, info);
    EXPECT_EQ(sent("QZ_Ad_Play10M"), 1);
    EXPECT_EQ(Port(KitService::AppAnalytics).Calls().back().kind, "event");

    // A threshold event the service refuses stays in the preferences and goes out after a restart.
    Port(KitService::AppAnalytics).failing = true;
    // 0.02 is enough to pass a threshold, and the refused event is put in the pending queue.
    FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
    // An ASSERT, because the text edited below must be a list with an entry in it.
    ASSERT_FALSE(FirebaseMgr::Instance().PendingRevenueEvents().empty());
    Port(KitService::AppAnalytics).failing = false;
    Restart();
    // An older queue (schema 2) is read too, and upgraded.
    auto stored = eng::Prefs().GetString("QZ_GRT_PENDING_REVENUE_EVENTS");
    // Position 1 is just behind the opening bracket. The inserted entry ends in a comma, so it is
    // valid only if another entry follows.
    stored.insert(1, R"({"EventName":"Total_Ads_Revenue_old","TotalRevenue":0.5,"SchemaVersion":2},)");
    // Written back before Init, which reads the queue and sends it.
    eng::Prefs().SetString("QZ_GRT_PENDING_REVENUE_EVENTS", stored);
    Port(KitService::AppAnalytics).Clear();
    FirebaseMgr::Instance().Init();
    EXPECT_EQ(sent("Total_Ads_Revenue_old"), 1);
    EXPECT_GE(sent("Total_Ads_Revenue_001"), 1);
    EXPECT_TRUE(FirebaseMgr::Instance().PendingRevenueEvents().empty());
    // An emptied queue removes its key instead of storing an empty list.
    EXPECT_FALSE(eng::Prefs().HasKey("QZ_GRT_PENDING_REVENUE_EVENTS"));
}

// A service that refuses for a long time must not make the queue grow without end. At the limit
// further events are dropped, and the log names them.
TEST_F(AnalyticsHubTest, RevenueEventsARefusingServiceNeverTakesStayBounded) {
    FirebaseMgr::Instance().Init();
    Port(KitService::AppAnalytics).failing = true;
    AdInfo info;
    info.revenue = 0.01;  // passes the 0.01 threshold with every notice
    for (size_t i = 0; i < kMaxStored + 50; ++i)
        FirebaseMgr::Instance().OnAdRevenuePaid(AdKind::Rewarded, info);
    EXPECT_EQ(FirebaseMgr::Instance().PendingRevenueEvents().size(), kMaxStored);
    EXPECT_TRUE(LogMentions("dropped Total_Ads_Revenue_"));
    // What was kept still goes out once the service takes it.
    Port(KitService::AppAnalytics).failing = false;
    FirebaseMgr::Instance().FlushPendingRevenueEvents();
    EXPECT_TRUE(FirebaseMgr::Instance().PendingRevenueEvents().empty());
    // The exact count shows that every kept event went out once, and that refused attempts are not
    // in the port's record.
    EXPECT_EQ(Port(KitService::AppAnalytics).EventNames().size(), kMaxStored);
}

// The limit counts over the whole install, not per launch. Of 60 attempts, 30 pass before the
// restart and 20 after it, so the count has to come back from the preferences.
TEST_F(AnalyticsHubTest, LimitedAttributionEventsReachTheServiceFiftyTimesPerInstall) {
    UsePersistedPrefs();
    AppsFlyerMgr::Instance().Init();
    int sent = 0;
    for (int i = 0; i < 30; ++i) sent += AppsFlyerMgr::Instance().LogEvent("ad_Total_Reward_Showed");
    Restart();
    AppsFlyerMgr::Instance().Init();
    for (int i = 0; i < 30; ++i) sent += AppsFlyerMgr::Instance().LogEvent("ad_Total_Reward_Showed");
    EXPECT_EQ(sent, 50);
    // A name without a limit still passes after the other has used up its fifty.
    EXPECT_TRUE(AppsFlyerMgr::Instance().LogEvent("other"));
}

TEST_F(AnalyticsHubTest, ASocialPurchaseIsRefusedWithoutAnAppIdOrCurrency) {
    // The service is not started here, and a valid purchase would be queued. Missing data is
    // refused at once instead of being kept.
    EXPECT_FALSE(FBMgr::Instance().LogPurchase(1.0f, "", std::nullopt));
    EXPECT_TRUE(LogMentions("LogPurchase failed: currency is empty"));
    // Changed before the restart, so the restarted manager works without an App ID. The currency
    // is valid this time, leaving the ID as the only reason to refuse.
    settings_.facebookAppId.clear();
    Restart();
    EXPECT_FALSE(FBMgr::Instance().LogPurchase(1.0f, "USD", std::nullopt));
    EXPECT_TRUE(LogMentions("LogPurchase failed: Facebook App ID is not configured"));
}

TEST_F(AnalyticsHubTest, AFailedAppAnalyticsCheckStillStartsGameAnalytics) {
    Port(KitService::AppAnalytics).failing = true;
    bool heard = true;
    // The flag starts as true, so only a callback that delivers false can change it.
    FirebaseMgr::Instance().SubscribeToDependencyCheck([&](bool ok) { heard = ok; });
    FirebaseMgr::Instance().Init();
    EXPECT_FALSE(heard);
    EXPECT_FALSE(FirebaseMgr::Instance().IsInit());
    // Game analytics waits for the check to finish, not for it to succeed. Otherwise a failed app
    // analytics service would hold its events back too.
    EXPECT_TRUE(AnalyticsManager::IsGAInitialized());
    // A later subscriber hears the stored result at once.
    bool late = true;
    FirebaseMgr::Instance().SubscribeToDependencyCheck([&](bool ok) { late = ok; });
    EXPECT_FALSE(late);
}

}  // namespace
}  // namespace forge::kit
