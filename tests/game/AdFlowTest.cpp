// A rewarded ad through the game's one ad call, on the scripted network: the reward and the watched-ad
// event come once, game time stands still while the ad shows, and every other outcome leaves the game as it
// was.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/services/Services.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimerComponent.h"
#include "store/model/AdViewComponent.h"
#include "tests/game/MainScreenFixture.h"
#include "ui/time/GameTimeWait.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

// The count lives in a function's static because the event handler below has no fixture to reach.
// It outlasts a test, so SetUp sets it back to zero.
int& WatchedAds() {
    static int n = 0;
    return n;
}

// SetUp leaves this count alone, so a test that reads it has to zero it first, as the outcome loop
// does for each case.
int& NotReadyToasts() {
    static int n = 0;
    return n;
}

FORGE_EVENT(AdNotReadyEventAdFlowTestCount, SceneType::Client, AdNotReadyEvent) {
    ++NotReadyToasts();
    co_return;
}

FORGE_EVENT(QuestAdWatchedEventAdFlowTestCount, SceneType::Client, QuestAdWatchedEvent) {
    ++WatchedAds();
    co_return;
}

// Puts a scripted ad network under the game's ad view and counts what comes back: the caller's two
// actions in rewards_ and fails_, the published events in the static counters. Ads move only with
// Step, so a test decides at which frame an answer arrives.
class AdFlowTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The view subscribes to the network installed when it is added.
        ads_->RemoveComponent<AdViewComponent>();
        network_ = std::make_shared<eng::SimulatedAdNetwork>();
        eng::SetAds(network_);
        ads_->AddComponent<AdViewComponent>();
        WatchedAds() = 0;
        // A step is 20 ms of game, so this runs the load time in frames, with two to spare.
        Step(static_cast<int>(network_->Config().loadMs / 20) + 2);  // the first ads load
    }
    void TearDown() override {
        // The game goes down first, while its ad view still has the network it subscribed to.
        WindowTest::TearDown();
        eng::SetAds(nullptr);
    }

    void Show(bool grantAtOnce = true) {
        AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(client_.get()), AdType::Forging_reset_reward,
                                            [this] { ++rewards_; }, [this] { ++fails_; }, grantAtOnce);
    }
    bool Paused() { return client_->GetComponent<TimeScaleComponent>()->isTimePause; }
    // Whole 20 ms frames, rounded down: 2000 ms gives 100 steps.
    int StepsOf(int64_t ms) { return static_cast<int>(ms / 20); }

    std::shared_ptr<eng::SimulatedAdNetwork> network_;
    int rewards_ = 0;
    int fails_ = 0;
};

TEST_F(AdFlowTest, ACompletedAdRewardsOnceAndFreezesGameTimeWhileItShows) {
    // Two waits of the same length start before the ad, one on game time and one on real time, so
    // the pause is the only thing that can set them apart.
    CoTask<> gameWait = GameTimeWait::Unscaled(ads_.get(), 1000);
    CoTask<> realWait = TimerComponent::Instance()->WaitAsync(1000);
    Show();
    EXPECT_EQ(rewards_, 0);
    EXPECT_FALSE(Paused()) << "the network answers from the frame pump, not inside the call";
    Step();
    EXPECT_TRUE(Paused());
    // 100 frames are twice the length of either wait, so game time that still ran would have
    // finished both.
    Step(StepsOf(2000));
    EXPECT_TRUE(realWait.IsCompleted()) << "real time runs on under the ad";
    EXPECT_FALSE(gameWait.IsCompleted()) << "game time stands still";
    Step(StepsOf(network_->Config().rewardedMs));
    EXPECT_FALSE(Paused());
    // A full second more covers the whole game wait, however little of it had passed before the
    // ad. It also gives a second reward time to show up in the counts below.
    Step(StepsOf(1000));
    EXPECT_TRUE(gameWait.IsCompleted());
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(WatchedAds(), 1);
    EXPECT_EQ(fails_, 0);
    EXPECT_EQ(network_->Delivered(), (std::vector<std::string>{"RewardShown", "RewardClosed"}));
}

TEST_F(AdFlowTest, OtherOutcomesGrantNothing) {
    // fails and toast are what the case expects: a failed show runs the fail action, while an ad
    // that is not ready runs no action and only publishes its event.
    struct Case {
        const char* name;
        eng::AdOutcome outcome;
        int fails;
        bool toast;
    };
    // An ad closed before its reward runs neither of the caller's actions.
    for (const Case& c : {Case{"closed early", eng::AdOutcome::CloseEarly, 0, false},
                          Case{"failed to show", eng::AdOutcome::FailToShow, 1, false},
                          Case{"not ready", eng::AdOutcome::NotReady, 0, true}}) {
        SCOPED_TRACE(c.name);
        // WatchedAds is not cleared here: no case may raise it, so it has to stay at SetUp's zero
        // through all three.
        rewards_ = fails_ = NotReadyToasts() = 0;
        network_->ScriptRewarded({{c.outcome, 3000}});
        Show();
        bool paused = false;
        for (int i = 0; i < StepsOf(network_->Config().rewardedMs + 3000); ++i) {
            Step();
            // Remembers a pause seen at any frame, since it is over again by the time the loop
            // ends.
            paused = paused || Paused();
        }
        EXPECT_EQ(rewards_, 0);
        EXPECT_EQ(WatchedAds(), 0);
        EXPECT_EQ(fails_, c.fails);
        EXPECT_EQ(paused, c.outcome == eng::AdOutcome::CloseEarly) << "only a shown ad pauses";
        EXPECT_FALSE(Paused());
        EXPECT_EQ(NotReadyToasts(), c.toast ? 1 : 0);
    }
}

TEST_F(AdFlowTest, AdsBoughtOffGrantAtOnceOnlyWhenTheCallerAsks) {
    ads_->isRemoveAll = true;
    Show(true);
    EXPECT_EQ(rewards_, 1) << "in the same call";
    EXPECT_EQ(WatchedAds(), 1);
    EXPECT_TRUE(network_->Calls().empty()) << "the network is not asked";
    Show(false);
    // The log holds this one call only, which also shows that the first claim left no trace in it.
    EXPECT_EQ(network_->Calls(), std::vector<std::string>{"reward KDV_Ad_Reward_15"}) << "the ad still plays";
}

TEST_F(AdFlowTest, AShowWithoutItsCloseLetsGameTimeRunAfterTheLongestAd) {
    network_->ScriptRewarded({{eng::AdOutcome::Hang}});
    Show();
    Step();
    ASSERT_TRUE(Paused());
    Step(StepsOf(network_->LongestAdMs()));
    EXPECT_TRUE(Paused()) << "within the longest ad the close may still come";
    // The margin and 200 ms, ten frames, take the clock past the watchdog's limit. It gives game
    // time back but pays no reward.
    Step(StepsOf(AdViewComponentSystem::kWatchdogMarginMs + 200));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(AdViewComponentSystem::Of(client_.get())->watchdogRestarts, 1);
    EXPECT_EQ(rewards_, 0);
}

// The rating question's yes reaches the platform's rating dialog through the kit; no asks nothing.
TEST_F(AdFlowTest, TheRatingQuestionsYesOpensThePlatformsRatingDialog) {
    // Counted once after both taps, so a request from the no button as well would make it two.
    auto rates = [this] { return std::count(network_->Calls().begin(), network_->Calls().end(), "rate"); };
    for (const char* button : {"E_NoButton", "E_YesButton"}) {
        Open<UIRate>();
        driver_->Click(std::string("Global/UIRoot/NormalRoot/UI_Rate/Bg/") + button);
        EXPECT_FALSE(Visible<UIRate>()) << button;
    }
    EXPECT_EQ(rates(), 1);
}

}  // namespace
}  // namespace forge
