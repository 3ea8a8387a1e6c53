// The kit's ad manager over the simulated network, on a pinned clock: the interstitial pacing of a launch,
// the rewarded flow (each request runs at most one of its caller's actions), the interstitial standing in
// for a rewarded ad, the consent flags the network is started with, and a network installed in place of
// the first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "publisher/ads/AdBehaviorScoreService.h"
#include "publisher/ads/AdManager.h"
#include "publisher/ads/AdsHandler.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

// Drives the ad manager through a simulated network that shares the fixture's clock, so no test
// waits in real time. A test sets settings_ and, where needed, the network's script, calls Start,
// then asks for ads and moves time on with Run. Outcomes are read from three places: the counters
// done_ and failed_, the network's list of calls, and the stored preferences. Settings reach the
// kit in Start, so a change to settings_ after it has no effect until the next Start.
class AdManagerTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        settings_.enableAndroidInterstitialAsReward = false;
        Install({});
        ResetKitAds();
    }
    void TearDown() override {
        ResetKitAds();
        // These sources are static and would carry over into the next test, so both are emptied
        // here.
        AdsHandler::AgeSignalsSource = {};
        AdsHandler::PersonalisedAdsAllowed = {};
        eng::SetAds(nullptr);
        KitFixture::TearDown();
    }

    // Builds a new network and makes it the current one. network_ keeps a share of it, so a test
    // can script it and read its calls afterwards. Calls made on an earlier network are not
    // carried over, which is why loops that install one per case can expect a count of 1.
    void Install(eng::SimulatedAdConfig config) {
        config.openingGraceMs = 0;  // the kit paces, not the network
        config.interstitialIntervalMs = 0;
        // The clock is read through the fixture at each call, so the network and the manager see
        // the same pinned time.
        network_ = std::make_shared<eng::SimulatedAdNetwork>(config, [this] { return clock_->UtcNowMs(); });
        eng::SetAds(network_);
    }
    // The kit's start-up: the settings, then the ad manager; the first ads load.
    void Start() {
        SDKBundle::UseSettings(settings_);
        AdManager::Instance().Init();
        // The extra 100 ms takes the run past the end of the load, so the first ads are ready when
        // Start returns.
        Run(network_->Config().loadMs + 100);
    }
    // Moves time in 20 ms frames, as a game loop would. The clock goes first, so the network and
    // then the manager act on the new time, and the manager sees in the same frame what the pump
    // delivered. A length that is no multiple of 20 is rounded up: 30 ms runs two frames, 40 ms in
    // all.
    void Run(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 20) {
            clock_->Advance(20);
            eng::Ads().Pump();
            AdManager::Instance().Update();
        }
    }
    AdManager& Ads() { return AdManager::Instance(); }
    // The actions count rather than set a flag, so one that runs twice shows up as 2.
    void ShowReward() {
        Ads().ShowRewardAD(
            "KDV_Ad_Reward_15", [this] { ++done_; }, [this] { ++failed_; });
    }
    // Matches the whole text of a call; a rewarded call includes its placement, as in "reward
    // KDV_Ad_Reward_15".
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : network_->Calls()) n += c == call ? 1 : 0;
        return n;
    }

    std::shared_ptr<eng::SimulatedAdNetwork> network_;
    int done_ = 0;
    int failed_ = 0;
};

TEST_F(AdManagerTest, TheFirstInterstitialOfALaunchWaitsForTheOpenCoolDown) {
    struct Case {
        const char* name;
        bool openCoolDown;
        bool firstLaunch;
        int64_t allowedAfterMs;  // from the start
    };
    // The limits mirror the settings below, which are in seconds: 60 for a first launch, 30 for a
    // later one. With the open cool-down off, the ad may show right after the load.
    for (const Case& c : {Case{"first launch", true, true, 60000}, Case{"later launch", true, false, 30000},
                          Case{"no open cool-down", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        ResetKitAds();
        // An empty store forgets the first-open mark that the case before may have written; -1
        // then stands for a first launch already spent.
        eng::SetPrefs(std::make_shared<eng::Preferences>());
        if (!c.firstLaunch) eng::Prefs().SetInt(AdManager::AD_IS_FIRST_OPEN, -1);
        Install({});
        settings_.enableOpenIntervalTime = c.openCoolDown;
        settings_.firstOpenInterstitialIntervalTime = 60;
        settings_.OpenInterstitialIntervalTime = 30;
        settings_.interstitialIntervalTime = 30;
        Start();  // 2.1 s
        if (c.allowedAfterMs > 3000) {
            // Start used 2.1 s, so the 60 s case is at 2.1 + 57 = 59.1 s here and still refused.
            // The further second below brings it to 60.1 s, just past the limit.
            Run(c.allowedAfterMs - 3000);
            EXPECT_FALSE(Ads().ShowInterstitialAD());
            EXPECT_TRUE(LogMentions("Skip Inter, CutDown Open Time"));
            Run(1000);
        }
        EXPECT_TRUE(Ads().ShowInterstitialAD());
        EXPECT_EQ(Count("interstitial"), 1);
        // The third case never writes the key, so the read gives back its default of 1.
        EXPECT_EQ(eng::Prefs().GetInt(AdManager::AD_IS_FIRST_OPEN, 1), c.openCoolDown ? -1 : 1)
            << "only a launch that used the open cool-down spends it";
    }
}

// Both cool-downs are checked from each side of the same 60 s interval. The open cool-down is off
// so that it cannot be the reason for a refusal.
TEST_F(AdManagerTest, AShownInterstitialAndACompletedRewardedAdEachRestartTheCoolDown) {
    settings_.enableOpenIntervalTime = false;
    settings_.interstitialIntervalTime = 60;
    Start();
    ASSERT_TRUE(Ads().ShowInterstitialAD());
    Run(network_->Config().interstitialMs + 1000);  // shown and closed: 16 s
    Run(14000);                                     // 30 s after the show
    EXPECT_FALSE(Ads().ShowInterstitialAD());
    EXPECT_TRUE(LogMentions("Skip Inter, IsRemoveAD_False:InterTime_False"));
    ShowReward();
    Run(network_->Config().rewardedMs + 1000);  // completed 31 s later
    ASSERT_EQ(done_, 1);
    Run(45000);  // 76 s after the interstitial, 45 s after the reward
    EXPECT_FALSE(Ads().ShowInterstitialAD()) << "the reward started the cool-down again";
    // 45 s and 16 s make at least 61 s since the reward, past the 60 s interval.
    Run(16000);
    EXPECT_TRUE(Ads().ShowInterstitialAD());
    // The two refused attempts are not counted, and the stored count agrees with the one in
    // memory.
    EXPECT_EQ(Ads().InterstitialAdCount(), 2);
    EXPECT_EQ(eng::Prefs().GetInt(AdManager::INTERSTITIAL_AD_COUNT, 0), 2);
}

// An ad closed early is the case that runs neither action: the player gets no reward, yet nothing
// failed.
TEST_F(AdManagerTest, EveryRewardedRequestRunsAtMostOneOfItsCallersActions) {
    struct Case {
        const char* name;
        eng::AdOutcome outcome;
        int done;
        int failed;
    };
    for (const Case& c : {Case{"complete", eng::AdOutcome::Complete, 1, 0},
                          Case{"closed early", eng::AdOutcome::CloseEarly, 0, 0},
                          Case{"failed to show", eng::AdOutcome::FailToShow, 0, 1},
                          Case{"not ready", eng::AdOutcome::NotReady, 0, 1}}) {
        SCOPED_TRACE(c.name);
        ResetKitAds();
        Install({});
        Start();
        // The counters belong to the fixture, not to the case, so they start again at zero for
        // each one.
        done_ = failed_ = 0;
        network_->ScriptRewarded({{c.outcome, 3000}});
        ShowReward();
        if (c.outcome == eng::AdOutcome::NotReady) {
            // Checked before any Run: the failure is reported inside the request itself, not on a
            // later frame.
            EXPECT_EQ(failed_, 1) << "at once";
            EXPECT_TRUE(LogMentions("ShowRewardAD -> Failed, nothing ready"));
        }
        Run(network_->Config().rewardedMs);  // to the close, not past the reward's delay
        // The reward is granted a short delay after the ad closes, so done_ is still 0 here and
        // becomes 1 within the next second.
        if (c.outcome == eng::AdOutcome::Complete) {
            EXPECT_EQ(done_, 0) << "a moment after the reward";
        }
        Run(1000);
        EXPECT_EQ(done_, c.done);
        EXPECT_EQ(failed_, c.failed);
        EXPECT_FALSE(Ads().IsPlayingAD);
        // The next request is served on its own.
        Run(3000);
        // The script held one outcome, so this request completes normally. Exactly one more done_
        // and an unchanged failed_ also show that the first request's actions do not run again.
        ShowReward();
        Run(network_->Config().rewardedMs + 1000);
        EXPECT_EQ(done_, c.done + 1);
        EXPECT_EQ(failed_, c.failed);
    }
}

// A hung ad sends no closing event, so only the manager's own time limit can free it for the next
// request.
TEST_F(AdManagerTest, ARequestTheNetworkNeverEndsFailsAfterTheLongestAdAndTheNextIsServed) {
    Start();
    network_->ScriptRewarded({{eng::AdOutcome::Hang}});
    ShowReward();
    // One second short of the limit, which is the network's longest ad plus the manager's margin;
    // the next run ends one second past it.
    Run(network_->LongestAdMs() + AdManager::kRequestMarginMs - 1000);
    EXPECT_EQ(failed_, 0);
    Run(2000);
    EXPECT_EQ(failed_, 1);
    EXPECT_FALSE(Ads().IsPlayingAD);
    // Gives the network a full load time before the next request.
    Run(network_->Config().loadMs);
    ShowReward();
    Run(network_->Config().rewardedMs + 1000);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(failed_, 1);
}

TEST_F(AdManagerTest, ASecondRequestWhileOneIsUnderWayFailsAndTheFirstKeepsItsActions) {
    Start();
    ShowReward();
    int secondDone = 0, secondFailed = 0;
    // Has its own counters, so an action run for the wrong request would show.
    Ads().ShowRewardAD(
        "KDV_Ad_Reward_16", [&] { ++secondDone; }, [&] { ++secondFailed; });
    // The refusal comes at once, while the first ad is still under way, and the last check
    // confirms that this request never reached the network.
    EXPECT_EQ(secondFailed, 1);
    Run(network_->Config().rewardedMs + 1000);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(failed_, 0);
    EXPECT_EQ(secondDone, 0);
    EXPECT_EQ(Count("reward KDV_Ad_Reward_16"), 0);
}

TEST_F(AdManagerTest, AnInterstitialStandsInForAMissingRewardedAdAndGrantsTheRewardWhenDisplayed) {
    settings_.enableAndroidInterstitialAsReward = true;
    Start();
    // With no rewarded ad to offer, the readiness check below can only be true because of the
    // loaded interstitial.
    network_->ScriptRewarded({{eng::AdOutcome::NotReady}, {eng::AdOutcome::NotReady}});
    int shown = 0, closed = 0, interClosed = 0;
    AdsHandler& handler = AdsHandler::Instance();
    handler.OnRVShownEvent.Subscribe([&] { ++shown; });
    handler.OnRVCloseEvent.Subscribe([&] { ++closed; });
    handler.OnInterCloseEvent.Subscribe([&] { ++interClosed; });
    EXPECT_TRUE(Ads().IsRewardADReady());
    ShowReward();
    EXPECT_EQ(Count("interstitial"), 1);
    // Long enough for the display, far shorter than the interstitial, so the reward is seen before
    // the close.
    Run(200);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(done_, 1) << "granted on display, with the interstitial still on screen";
    ASSERT_TRUE(network_->Showing());
    Run(network_->Config().interstitialMs);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interClosed, 0);
    EXPECT_EQ(failed_, 0);
}

TEST_F(AdManagerTest, AStandInThatFailsToShowEndsInTheCallersFailure) {
    settings_.enableAndroidInterstitialAsReward = true;
    Start();
    network_->ScriptRewarded({{eng::AdOutcome::NotReady}, {eng::AdOutcome::NotReady}});
    // The rewarded ad is missing and its replacement fails too, so nothing is left to serve the
    // request and the failure must reach the caller.
    network_->ScriptInterstitial({{eng::AdOutcome::FailToShow}});
    ShowReward();
    Run(1000);
    EXPECT_EQ(done_, 0);
    EXPECT_EQ(failed_, 1);
}

TEST_F(AdManagerTest, AHigherPayingInterstitialIsShownInPlaceOfTheRewardedAd) {
    settings_.enableAndroidInterstitialAsReward = true;
    // Both formats are available here, so revenue alone decides: 0.02 for the interstitial beats
    // 0.01. The values are set before Start loads the first ads.
    network_->SetRevenue(eng::AdFormat::Rewarded, 0.01);
    network_->SetRevenue(eng::AdFormat::Interstitial, 0.02);
    Start();
    ShowReward();
    EXPECT_EQ(Count("interstitial"), 1);
    EXPECT_EQ(Count("reward KDV_Ad_Reward_15"), 0);
    EXPECT_EQ(AdsHandler::Instance().CurrentRewardShowType(), AdsHandler::RewardShowType::HighEcpm);
}

TEST_F(AdManagerTest, TheNetworkStartsWithConsentFlagsFromTheAgeSignalsAndThePlayersConsent) {
    struct Case {
        std::optional<bool> restricted;  // none: no age data
        bool personalised;
        bool consent;
        bool doNotSell;
    };
    // Either reason is enough to withhold consent: a restricted age even when personalised ads are
    // allowed, or the player's refusal even without a restriction. Missing age data counts as
    // unrestricted. In each case the two flags are opposites.
    for (const Case& c : {Case{std::nullopt, true, true, false}, Case{false, true, true, false},
                          Case{true, true, false, true}, Case{false, false, false, true}}) {
        ResetKitAds();
        Install({});
        // The case is captured by value because the static source outlives this pass of the loop.
        // Both sources must be in place before Start, when the network receives its flags.
        AdsHandler::AgeSignalsSource = [c]() -> std::optional<AdAgeSignals> {
            if (!c.restricted) return std::nullopt;
            return AdAgeSignals{*c.restricted, "Verified", "18+"};
        };
        AdsHandler::PersonalisedAdsAllowed = [c] { return c.personalised; };
        Start();
        EXPECT_TRUE(network_->Initialized());
        EXPECT_EQ(network_->HasUserConsent(), c.consent);
        EXPECT_EQ(network_->DoNotSell(), c.doNotSell);
    }
    EXPECT_TRUE(LogMentions("No Age Signals data, using default ad settings"));
}

TEST_F(AdManagerTest, ARewardEarnedJustBeforeQuitIsGrantedAtTheQuit) {
    Start();
    ShowReward();
    Run(network_->Config().rewardedMs + 20);  // closed, the reward's delay not yet over
    ASSERT_EQ(done_, 0);
    // Time does not move between the two checks, so it is the quit that grants the pending reward,
    // not the end of its delay.
    eng::Ads().CloseForQuit();
    EXPECT_EQ(done_, 1);
}

TEST_F(AdManagerTest, ANetworkInstalledInPlaceOfTheFirstIsStartedAndServesTheNextRequest) {
    Start();
    // Keeps the replaced network alive so that its calls can be checked at the end.
    auto first = network_;
    Install({});
    // Init is not called again; the frames run here are enough for the new network to be started
    // and loaded.
    Run(network_->Config().loadMs + 100);
    EXPECT_TRUE(network_->Initialized());
    EXPECT_TRUE(Ads().IsRewardADReady());
    ShowReward();
    Run(network_->Config().rewardedMs + 1000);
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(first->Calls().empty());
}

TEST_F(AdManagerTest, TheFifthCompletedRewardedAdIsCountedAndStored) {
    // Comes before the ads so that the count events have somewhere to go.
    AnalyticsManager::Initialize();
    Start();
    for (int i = 0; i < 6; ++i) {
        ShowReward();
        // The 3 s after each ad cover the reward's delay and the next load, so that all six
        // requests are served.
        Run(network_->Config().rewardedMs + 3000);
    }
    EXPECT_EQ(done_, 6);
    EXPECT_EQ(eng::Prefs().GetInt(AdManager::REWARD_AD_COUNT, 0), 6);
    // The 1st and the 5th send their count event to app analytics and the second attribution service;
    // the 6th sends none.
    for (const auto service : {eng::KitService::AppAnalytics, eng::KitService::Singular}) {
        std::vector<std::string> counts;
        for (const std::string& name : Port(service).EventNames())
            if (name.starts_with("ad_Reward_Count_")) counts.push_back(name);
        EXPECT_EQ(counts, (std::vector<std::string>{"ad_Reward_Count_1", "ad_Reward_Count_5"}))
            << eng::KitServiceName(service);
    }
}

}  // namespace
}  // namespace forge::kit

namespace forge::kit {
namespace {

// Tests the score service directly, without showing ads: records, plays and clicks are reported by
// hand. The base interval is 60 s, so each expected cool-down is 60 times the factors in force.
class AdBehaviorScoreTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        settings_.enableAndroidAdBehaviorScoreTiering = true;
        settings_.interstitialIntervalTime = 60;
        SDKBundle::UseSettings(settings_);
        ResetKitAds();
    }
    void TearDown() override {
        ResetKitAds();
        KitFixture::TearDown();
    }
    AdBehaviorScoreService& Score() { return AdBehaviorScoreService::Instance(); }
    void Add(LivingDaysAdActionType action, int times) {
        for (int i = 0; i < times; ++i) Score().AddLivingDaysAdRecord(action);
    }
};

TEST_F(AdBehaviorScoreTest, TheScoreCountsFromTheSixthRecordAndPicksTheCoolDownTier) {
    Add(LivingDaysAdActionType::ClosedInterAd, 5);
    EXPECT_EQ(Score().Profile().livingDaysAdActionScore, 0);
    // 60 s x 3.0 = 180 s: with no score yet the player is in the slowest tier.
    EXPECT_EQ(Score().GetCurrentInterstitialCooldown(), 180.0f) << "VeryLow: x3.0";
    Add(LivingDaysAdActionType::ClosedInterAd, 1);
    EXPECT_EQ(Score().Profile().livingDaysAdActionScore, 162);
    // High, staged: x2.0 before the fifth interstitial of the launch, x1.5 before the tenth.
    EXPECT_EQ(Score().GetCurrentInterstitialCooldown(), 120.0f);
    // Five shown interstitials move the launch to its next stage without any new record, and 60 s
    // x 1.5 gives 90 s.
    for (int i = 0; i < 5; ++i) Score().OnInterstitialShown();
    EXPECT_EQ(Score().GetCurrentInterstitialCooldown(), 90.0f);
}

TEST_F(AdBehaviorScoreTest, ActionScoresFollowTheDaysBandsAndTheActionsFactor) {
    struct Case {
        LivingDaysAdActionType action;
        int days;
        int score;
    };
    // The same action is worth less as days pass: 6 on day 0, 1 on day 2000. Leaving the game
    // through an ad earns nothing even on day 0.
    for (const Case& c :
         {Case{LivingDaysAdActionType::ClickRewardAdBtn, 0, 6},
          Case{LivingDaysAdActionType::ClickRewardAdBtn, 2000, 1},
          Case{LivingDaysAdActionType::GainRewardAd, 150, 9}, Case{LivingDaysAdActionType::ClickAd, 400, 14},
          Case{LivingDaysAdActionType::AdQuitGame, 1250, 12},
          Case{LivingDaysAdActionType::AdLeaveGame, 0, 0}})
        EXPECT_EQ(AdBehaviorScoreService::ActionScore(c.action, c.days), c.score)
            << static_cast<int>(c.action) << " on day " << c.days;
}

TEST_F(AdBehaviorScoreTest, AnAdLeftUnfinishedLowersTheCompletionRateAndStretchesTheCoolDown) {
    Score().RecordAdPlay();
    Score().RecordAdCompleted();
    EXPECT_EQ(Score().Profile().adCompletedRate, 1.0f);
    // A play counts as unfinished until its completion is recorded, so one completed out of two
    // gives 0.5 at once.
    Score().RecordAdPlay();
    EXPECT_EQ(Score().Profile().adCompletedRate, 0.5f);
    // No action has been recorded, so the score is 0 and the x3.0 tier applies: 60 x 3.0 x 1.2 =
    // 216 s, exactly what the cap allows.
    EXPECT_EQ(Score().GetCurrentInterstitialCooldown(), 216.0f) << "x3.0 x1.2, under the x3.6 cap";
}

// The order matters: a play, a click on it, then the move to the background half a second later
// leave a pending jump. The cold start settles it as one quit-game record and marks the play as
// incomplete for good.
TEST_F(AdBehaviorScoreTest, AClickThatLeftTheGameIsResolvedAtTheNextColdStart) {
    Score().RecordAdPlay();
    Score().OnAdClicked("INTER", "unit", "net", "p", "c");
    clock_->Advance(500);
    Score().OnNativeBackground();
    // The game was killed in the background: the next launch reads the profile back.
    Score().Reset();
    Score().OnColdStart();
    const AdBehaviorProfileData& p = Score().Profile();
    EXPECT_FALSE(p.pendingAdClickJump);
    ASSERT_EQ(p.livingDaysAdRecords.size(), 1u);
    EXPECT_EQ(p.livingDaysAdRecords.back().actionType, LivingDaysAdActionType::AdQuitGame);
    EXPECT_TRUE(p.adCompletedSamples.back().lockedIncomplete);
    EXPECT_TRUE(LogMentions("ResolvePendingAdClickJump: confidence=High"));
}

}  // namespace
}  // namespace forge::kit
