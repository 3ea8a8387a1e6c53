// The simulated ad network: what each scripted outcome delivers, in which order, and that nothing is
// delivered inside the call that asked for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ads/AdService.h"

namespace forge::eng {
namespace {

// Drives a simulated ad network on a hand-moved clock and records what it delivers, so each test
// can compare whole sequences of notices and callbacks. Tests first let an ad load, then script
// its outcome, show it and pump frames. Notices and reward callbacks land in one shared list,
// which makes their relative order checkable. The network reads time through a lambda over the
// fixture's clock, so time stands still unless a test moves it.
class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest() : network_(SimulatedAdConfig{}, [this] { return now_; }) {
        // InterstitialLoadFailed is not subscribed here, so such a failure leaves no trace in
        // seen_.
        for (AdNotice n : {AdNotice::RewardShown, AdNotice::RewardClosed, AdNotice::RewardFailedToShow,
                           AdNotice::RewardLoadFailed, AdNotice::InterstitialShown, AdNotice::InterstitialClosed})
            network_.Subscribe(n, [this, n] { seen_.emplace_back(AdNoticeName(n)); });
    }
    // Moves the clock on in frames of 20 ms, pumping each one.
    void Run(int64_t ms) {
        // Rounds up to whole frames: Run(5) moves the clock by 20 ms. The clock moves before the
        // pump, so each pump sees the new time.
        for (int64_t t = 0; t < ms; t += 20) {
            now_ += 20;
            network_.Pump();
        }
    }
    // The first pump lets loading begin at the current time; the extra 20 ms is one frame of slack
    // past loadMs.
    void Loaded() {
        network_.Pump();
        Run(network_.Config().loadMs + 20);
    }
    void ShowReward() {
        network_.ShowReward("KDV_Ad_Reward_15", [this] { seen_.emplace_back("success"); },
                            [this] { seen_.emplace_back("fail"); });
    }

    // Declared before network_, because members are initialised in declaration order and the
    // network's clock reads this value.
    int64_t now_ = 1000000;
    SimulatedAdNetwork network_;
    std::vector<std::string> seen_;
};

TEST_F(AdNetworkTest, RewardedOutcomesDeliverTheirNotificationsInOrder) {
    struct Case {
        const char* name;
        AdScript script;
        std::vector<std::string> seen;
    };
    // The reward callbacks do not mirror the notices: an ad closed early or hanging calls neither
    // success nor fail, and a completed one reports RewardClosed before success.
    const std::vector<Case> cases = {
        {"complete", {AdOutcome::Complete}, {"RewardShown", "RewardClosed", "success"}},
        {"closed early", {AdOutcome::CloseEarly, 5000}, {"RewardShown", "RewardClosed"}},
        {"failed to show", {AdOutcome::FailToShow}, {"RewardFailedToShow", "fail"}},
        {"hangs", {AdOutcome::Hang}, {"RewardShown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        Loaded();
        ASSERT_TRUE(network_.IsRewardReady());
        // Scripted after the load, so the outcome falls on the ad about to be shown and not on its
        // loading.
        network_.ScriptRewarded({c.script});
        ShowReward();
        EXPECT_TRUE(seen_.empty()) << "nothing inside the call";
        Run(network_.Config().rewardedMs + 1000);
        EXPECT_EQ(seen_, c.seen);
        // Holds for the hanging ad too: it leaves the screen without a RewardClosed.
        EXPECT_FALSE(network_.Showing());
    }
    EXPECT_EQ(network_.RewardedCompleted(), 1);
}

TEST_F(AdNetworkTest, NotReadyAndLoadFailuresKeepTheAdBack) {
    // No pump has run yet, so no ad can be loaded. This refusal arrives inside the call, unlike
    // the outcomes of a loaded ad.
    network_.ShowReward("p", [this] { seen_.emplace_back("success"); }, [this] { seen_.emplace_back("fail"); });
    EXPECT_EQ(seen_, std::vector<std::string>{"fail"}) << "nothing loaded: fail at once";
    seen_.clear();
    network_.ScriptRewarded({{AdOutcome::LoadFail}});
    Run(network_.Config().loadMs + 20);
    EXPECT_EQ(seen_, std::vector<std::string>{"RewardLoadFailed"});
    EXPECT_FALSE(network_.IsRewardReady()) << "the retry is still loading";
    // The first retry wait of 2000 ms, then a full load, then one frame of slack.
    Run(2000 + network_.Config().loadMs + 20);
    EXPECT_TRUE(network_.IsRewardReady());
    // Asking uses up the scripted NotReady, so the same question gets a different answer the
    // second time.
    network_.ScriptRewarded({{AdOutcome::NotReady}});
    EXPECT_FALSE(network_.IsRewardReady()) << "scripted: not ready once";
    EXPECT_TRUE(network_.IsRewardReady());
}

// A network that keeps failing is asked again after 2, 4, ... 64 s, not at once; a load that succeeds starts
// the waits from 2 s again.
TEST_F(AdNetworkTest, FailedLoadsAreRetriedAfterAWaitThatDoublesUntilALoadSucceeds) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case& c : {Case{"rewarded", true}, Case{"interstitial", false}}) {
        SCOPED_TRACE(c.name);
        now_ = 1000000;
        // A network of its own for each kind, so that the waits grown in one pass do not carry
        // into the next. The fixture's network shares the clock but is not pumped here.
        SimulatedAdNetwork network(SimulatedAdConfig{}, [this] { return now_; });
        const int64_t load = network.Config().loadMs;
        std::vector<int64_t> failedAt;
        network.Subscribe(c.rewarded ? AdNotice::RewardLoadFailed : AdNotice::InterstitialLoadFailed,
                          [&] { failedAt.push_back(now_); });
        auto script = [&](std::vector<AdScript> scripts) {
            c.rewarded ? network.ScriptRewarded(std::move(scripts))
                       : network.ScriptInterstitial(std::move(scripts));
        };
        auto ready = [&] { return c.rewarded ? network.IsRewardReady() : network.IsInterstitialReady(); };
        auto run = [&](int64_t ms) {
            for (int64_t t = 0; t < ms; t += 20) {
                now_ += 20;
                network.Pump();
            }
        };
        // One entry is used per load: seven fail, and the eighth finds no script left and
        // succeeds.
        script(std::vector<AdScript>(7, AdScript{AdOutcome::LoadFail}));
        network.Pump();
        // Seven loads plus the six waits between them: 2 + 4 + 8 + 16 + 32 + 64 = 126 s, and a
        // frame of slack.
        run(load + 126000 + 6 * load + 20);
        ASSERT_EQ(failedAt.size(), 7u);
        const std::vector<int64_t> waits = {2000, 4000, 8000, 16000, 32000, 64000};
        // Failures are noticed on frames 20 ms apart, so this exact equality needs loadMs to be a
        // multiple of 20.
        for (size_t i = 0; i < waits.size(); ++i)
            EXPECT_EQ(failedAt[i + 1] - failedAt[i], waits[i] + load) << "after failure " << i + 1;
        EXPECT_FALSE(ready()) << "the seventh retry still waits its 64 s";
        // Jumps to one frame before the ad is due, with a single pump. The ad can be ready a frame
        // later only if its time counts from the failure, not from the pump that finds the wait
        // over.
        now_ = failedAt[6] + 64000 + load - 20;
        network.Pump();
        EXPECT_FALSE(ready());
        run(20);
        EXPECT_TRUE(ready());

        // The ad loaded: the next failure waits 2 s again.
        script({{AdOutcome::Complete}, {AdOutcome::LoadFail}});
        if (c.rewarded) {
            network.ShowReward("KDV_Ad_Reward_15", {}, {});
        } else {
            ASSERT_TRUE(network.ShowInterstitial());
        }
        failedAt.clear();
        const int64_t length = c.rewarded ? network.Config().rewardedMs : network.Config().interstitialMs;
        // Covers the ad's length, the pause before reloading and the load that is scripted to
        // fail.
        run(length + network.Config().reloadAfterCloseMs + load + 20);
        ASSERT_EQ(failedAt.size(), 1u);
        now_ = failedAt[0] + 2000 + load - 20;
        network.Pump();
        EXPECT_FALSE(ready());
        run(20);
        EXPECT_TRUE(ready());
    }
}

TEST_F(AdNetworkTest, ClosingARewardedAdBeforeItsEndEarnsNothing) {
    Loaded();
    ShowReward();
    Run(1000);
    ASSERT_TRUE(network_.Showing());
    EXPECT_GT(network_.Showing()->msLeft, 0);
    network_.CloseNow();
    Run(1000);
    EXPECT_EQ(seen_, (std::vector<std::string>{"RewardShown", "RewardClosed"}));
}

// A quit comes with no frame after it: the ad on screen closes at once, and a reward earned (on screen, or
// on its way from an ad just closed) is paid before the quit returns, once.
TEST_F(AdNetworkTest, AQuitClosesTheAdOnScreenAndPaysARewardItHasEarned) {
    struct Case {
        const char* name;
        int64_t watchedMs;  // how long the ad ran before the quit
        bool pumped;        // the frames delivered up to the quit (else the clock moved on without a frame)
        std::vector<std::string> seen;
    };
    const int64_t length = network_.Config().rewardedMs;
    const std::vector<Case> cases = {
        {"run its length, not yet closed", length + 5, false, {"RewardShown", "RewardClosed", "success"}},
        {"closed, its reward on its way", length + 40, true, {"RewardShown", "RewardClosed", "success"}},
        {"not yet earned", 1000, true, {"RewardShown", "RewardClosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        // Long enough for the first load as well as for a reload after the previous case's ad
        // closed.
        Run(network_.Config().reloadAfterCloseMs + network_.Config().loadMs + 20);
        ASSERT_TRUE(network_.IsRewardReady());
        ShowReward();
        // One frame puts the ad on screen, since ShowReward itself delivers nothing.
        Run(20);
        if (c.pumped) {
            Run(c.watchedMs - 20);
        } else {
            // With the 20 ms already run, the clock stands at length + 5 after the call, yet no
            // pump has seen the ad end. CloseForQuit has to find that out from the clock.
            now_ += c.watchedMs - 20;
        }
        network_.CloseForQuit();
        // Compared before any further pump, so everything must have been delivered inside
        // CloseForQuit.
        EXPECT_EQ(seen_, c.seen);
        EXPECT_FALSE(network_.Showing());
        Run(1000);
        EXPECT_EQ(seen_, c.seen) << "nothing more after the quit, the reward not twice";
    }
}

TEST_F(AdNetworkTest, InterstitialsAreSkippedInTheGraceTimeWithinTheIntervalAndWhenScripted) {
    // An ad is loaded first, so the refusal below comes from the grace time and not from a missing
    // ad.
    Loaded();
    EXPECT_FALSE(network_.ShowInterstitial()) << "the opening grace time";
    Run(network_.Config().openingGraceMs);
    ASSERT_TRUE(network_.IsInterstitialReady());
    EXPECT_TRUE(network_.ShowInterstitial());
    Run(network_.Config().interstitialMs + 20);
    EXPECT_EQ(seen_, (std::vector<std::string>{"InterstitialShown", "InterstitialClosed"}));
    Run(network_.Config().loadMs + 1000);
    EXPECT_FALSE(network_.ShowInterstitial()) << "within the interval";
    // Waits out a whole interval, which leaves the script as the reason for the next refusal.
    Run(network_.Config().interstitialIntervalMs);
    network_.ScriptInterstitial({{AdOutcome::Skip}});
    EXPECT_FALSE(network_.ShowInterstitial()) << "skipped silently";
    Run(1000);
    EXPECT_EQ(seen_.size(), 2u) << "no notification for a skip";
    // Refused calls are logged too: grace time, shown, within the interval, scripted skip.
    EXPECT_EQ(network_.Calls(), (std::vector<std::string>{"skip", "interstitial", "skip", "skip"}));
}

}  // namespace
}  // namespace forge::eng
