// Interstitial pacing on the scripted network and the game clocks: when the countdown runs and starts
// again, what holds it back, the declined-offer counter, the gate that waits for open windows, the idle
// speed-up, and a skipped interstitial that must not stop the pacing.

#include <gtest/gtest.h>

#include <memory>

#include "boosts/model/BoostOfferEvents.h"
#include "config/ConfigComponent.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/ads/AdManager.h"
#include "runtime/events/AEvent.h"
#include "store/AdInterstitial.h"
#include "store/StoreStartUp.h"
#include "store/model/AdViewComponent.h"
#include "tests/game/MainScreenFixture.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

// A function-local static, because the event handler below has no fixture to write to. It outlives
// a test, so SetUp puts it back to 0.
int& PacingRequests() {
    static int n = 0;
    return n;
}

// Shared with its event handler in the same way, but SetUp leaves it alone: a test that reads it
// clears it first.
std::vector<BoostOfferWindow>& OffersAsked() {
    static std::vector<BoostOfferWindow> asked;
    return asked;
}

FORGE_EVENT(OpenBoostOfferEventPacingTestRecord, SceneType::Client, OpenBoostOfferEvent) {
    OffersAsked().push_back(a.window);
    co_return;
}

// Counts requests, which come before the tip. Whether an ad followed is told by Interstitials(),
// from the network's own calls.
FORGE_EVENT(AdInterstitialShowEventPacingTestCount, SceneType::Client, AdInterstitialShowEvent) {
    ++PacingRequests();
    co_return;
}

// Puts the countdown, the decline counter and the window gate on the ad component of a new game,
// over a network the test can script. The gate is a child of the loop. The countdown stands still
// until a test calls StartSpawn.
class InterstitialPacingTest : public test::WindowTest {
protected:
    // Runs inside WindowTest::SetUp before the tables are built, so the durations have to be set
    // here and not in SetUp below.
    void EditTables(testing::TableFiles& files) override {
        UniversalConfig u = test::GameUniversalConfig();
        u.AdInterstitialLoopSpawnDuration = 120;
        u.InterstitialUIDuration = 120;
        files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        DocAD ad;
        ad.IntersitialSpeedUpMulValue = 2;
        files[std::string(TbAD::kFileKey)] = testing::SingleRowFile(ad);
    }
    void SetUp() override {
        WindowTest::SetUp();
        // The base SetUp has already added this component. It comes off while the network and the
        // kit are replaced, and a new one is added after Init.
        ads_->RemoveComponent<AdViewComponent>();
        eng::SimulatedAdConfig config;
        config.openingGraceMs = 0;
        config.interstitialIntervalMs = 0;
        network_ = std::make_shared<eng::SimulatedAdNetwork>(config);
        eng::SetAds(network_);
        // Nor does the kit pace them here: the game's own pacing is under test.
        kit::SDKBundleSettings settings;
        settings.enableAndroidInterstitialAsReward = false;
        settings.enableOpenIntervalTime = false;
        settings.interstitialIntervalTime = 0;
        // Settings and reset come before Init, so that the kit starts over with them and with the
        // network set above.
        kit::SDKBundle::UseSettings(settings);
        kit::ResetKitAds();
        kit::AdManager::Instance().Init();
        ads_->AddComponent<AdViewComponent>();
        flags_->isInterstitialLoopUnlock = true;
        counter_ = ads_->AddComponent<AdInterstitialCounterComponent>();
        loop_ = ads_->AddComponent<AdInterstitialLoopComponent>();
        gate_ = loop_->AddComponent<AdInterstitialUIViewComponent>();
        PacingRequests() = 0;
        // Read back from the loaded tables and turned from seconds into milliseconds: 120 becomes
        // 120000.
        fullMs_ = int64_t{ConfigComponent::Instance()->tables->TbUniversalConfig.AdInterstitialLoopSpawnDuration()} * 1000;
        // The tests stop up to ten seconds before the end of the countdown, which needs a
        // countdown clearly longer than that.
        ASSERT_GT(fullMs_, 20000);
    }
    void TearDown() override {
        WindowTest::TearDown();
        eng::SetAds(nullptr);
    }

    // A frame is 20 ms and the division drops the rest: 5100 ms is 255 frames, and less than 20 ms
    // runs none.
    void Run(int64_t ms) { Step(static_cast<int>(ms / 20)); }
    bool TipShown() { return Visible<UIAdInterstitialTip>(); }
    // A skipped ad is logged as "skip" and so is not counted here.
    int Interstitials() {
        int n = 0;
        for (const std::string& c : network_->Calls()) n += c == "interstitial" ? 1 : 0;
        return n;
    }
    bool Paused() { return client_->GetComponent<TimeScaleComponent>()->isTimePause; }

    std::shared_ptr<eng::SimulatedAdNetwork> network_;
    Ref<AdInterstitialCounterComponent> counter_;
    Ref<AdInterstitialLoopComponent> loop_;
    Ref<AdInterstitialUIViewComponent> gate_;
    int64_t fullMs_ = 0;
};

// The request is expected between 119000 and 120100 ms, the tip lasts about five seconds more, and
// the game stands paused while the ad is up.
TEST_F(InterstitialPacingTest, TheCountdownEndsInTheTipThenTheInterstitialAndStartsAgainAtItsClose) {
    AdInterstitialUIComponentSystem::StartSpawn(loop_.get());
    Run(fullMs_ - 1000);
    EXPECT_EQ(PacingRequests(), 0);
    Run(1100);
    EXPECT_EQ(PacingRequests(), 1);
    EXPECT_FALSE(AdInterstitialUIComponentSystem::HasTimer(loop_.get())) << "stopped until the ad is over";
    Step(3);
    EXPECT_TRUE(TipShown());
    Run(5100);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(Paused());
    Run(network_->Config().interstitialMs + 100);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(AdInterstitialUIComponentSystem::HasTimer(loop_.get())) << "the close starts the countdown again";
    // At most about 100 ms have passed since the close, less than one step of 1000 ms, so the rest
    // is still near 120000.
    EXPECT_GT(loop_->spawnRestTime, fullMs_ - 1000);
}

TEST_F(InterstitialPacingTest, HoldersKeepTheCountdownBackUntilTheLastKeyIsGiven) {
    AdInterstitialUIComponentSystem::StartSpawn(loop_.get());
    Run(fullMs_ - 10000);
    // A boost starts ten seconds before the end, and a second holder joins.
    AdInterstitialUIComponentSystem::AddSpawnLockKey(loop_.get(), 11);
    AdInterstitialUIComponentSystem::AddSpawnLockKey(loop_.get(), 12);
    EXPECT_FALSE(AdInterstitialUIComponentSystem::HasTimer(loop_.get()));
    // Three times the ten seconds that were left: a countdown still running would have asked by
    // now.
    Run(30000);
    AdInterstitialUIComponentSystem::RemoveSpawnLockKey(loop_.get(), 11);
    EXPECT_FALSE(AdInterstitialUIComponentSystem::HasTimer(loop_.get())) << "one holder is left";
    Run(30000);
    EXPECT_EQ(PacingRequests(), 0);
    AdInterstitialUIComponentSystem::RemoveSpawnLockKey(loop_.get(), 12);
    EXPECT_TRUE(AdInterstitialUIComponentSystem::HasTimer(loop_.get()));
    // The ten seconds left at the first lock are not resumed; the last unlock sets 120000 again.
    EXPECT_EQ(loop_->spawnRestTime, fullMs_) << "from its full length again";
    Run(fullMs_ - 1000);
    EXPECT_EQ(PacingRequests(), 0);
    Run(1100);
    EXPECT_EQ(PacingRequests(), 1);
}

TEST_F(InterstitialPacingTest, EveryThirdDeclineAsksAndAnAdInBetweenStartsTheCountOver) {
    // The counter asks by itself: StartSpawn is not called in this test, so the request cannot
    // come from the countdown.
    for (int i = 0; i < 3; ++i) AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    EXPECT_EQ(PacingRequests(), 1);
    EXPECT_EQ(counter_->currentCount, 0);
    Run(5200);  // the tip, then the interstitial
    Run(network_->Config().interstitialMs + 3000);
    ASSERT_EQ(Interstitials(), 1);

    AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    // Shown between the second and the third decline. Without the reset the next AddCount would be
    // the third and ask again; with it the count goes from 0 to 1.
    AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(client_.get()), AdType::Forging_reset_reward, [] {},
                                        nullptr, true);
    Step(2);
    EXPECT_EQ(counter_->currentCount, 0) << "an ad notification starts the count over";
    AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    EXPECT_EQ(PacingRequests(), 1);
}

TEST_F(InterstitialPacingTest, AWindowOpenedDuringTheTipPutsTheInterstitialAfterIt) {
    for (int i = 0; i < 3; ++i) AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    Step(3);
    ASSERT_TRUE(TipShown());
    Open<UIRate>();
    Step(3);
    EXPECT_FALSE(TipShown()) << "the tip goes";
    // Longer than the tip's five seconds, so an interstitial that merely ran late would show up
    // here.
    Run(6000);
    EXPECT_EQ(Interstitials(), 0) << "held while the window is open";
    UIComponentSystem::HideWindow<UIRate>(UI());
    // No frame is run after HideWindow, so the held interstitial has to start within that call.
    EXPECT_EQ(Interstitials(), 1) << "at once, without a tip";
    EXPECT_FALSE(TipShown());
}

TEST_F(InterstitialPacingTest, TheTipsBarAndSecondsRunDownSmoothlyToNothing) {
    for (int i = 0; i < 3; ++i) AdInterstitialCounterComponentSystem::AddCount(counter_.get());
    Step(1);
    ASSERT_TRUE(TipShown());
    UIAdInterstitialTipViewComponent* view = UIComponentSystem::GetWindow<UIAdInterstitialTip>(UI())->View();
    ASSERT_NE(view, nullptr);
    eng::Image* bar = view->E_ProgressImage();
    eng::Text* seconds = view->E_ProgressText();
    ASSERT_TRUE(bar && seconds);
    EXPECT_EQ(seconds->text, "5");
    // Half-way between two whole seconds the bar stands half-way too, not at the last second's mark.
    Run(2500);
    // About 2520 of 5000 ms are gone, which leaves 0.496. A bar moving in whole seconds would
    // stand at 0.6 or 0.4, outside the tolerance.
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.03f);
    Run(2000);
    EXPECT_NEAR(bar->FillAmount(), 0.1f, 0.03f);
    EXPECT_EQ(seconds->text, "0") << "the count reaches 0 before the tip goes";
    EXPECT_TRUE(TipShown());
}

TEST_F(InterstitialPacingTest, ASkippedInterstitialStartsTheCountdownAgain) {
    // One outcome is scripted, for the first interstitial; the second is expected to show
    // normally.
    network_->ScriptInterstitial({{eng::AdOutcome::Skip}});
    AdInterstitialUIComponentSystem::StartSpawn(loop_.get());
    Run(fullMs_ + 100);
    Run(5200);
    EXPECT_EQ(network_->Calls(), std::vector<std::string>{"skip"});
    EXPECT_TRUE(AdInterstitialUIComponentSystem::HasTimer(loop_.get())) << "the pacing goes on";
    // Covers a whole second countdown and its tip, which a pacing stopped by the skip would not
    // reach.
    Run(fullMs_ + 5300);
    EXPECT_EQ(Interstitials(), 1) << "the next one shows";
}

TEST_F(InterstitialPacingTest, IdleSecondsMultiplyTheStepAndATouchSetsItBack) {
    auto* idle = loop_->AddComponent<AdInterstitialLoopIdleSpeedUpComponent>().get();
    AdInterstitialLoopIdleSpeedUpComponentSystem::Start(idle);
    AdInterstitialUIComponentSystem::StartSpawn(loop_.get());
    const int64_t factor = ConfigComponent::Instance()->tables->TbAD.IntersitialSpeedUpMulValue();
    Run(5100);
    // The idle wait has run out within 5.1 seconds, and the step goes from 1000 to 2000 with the
    // factor of 2.
    EXPECT_EQ(loop_->timeDelta, 1000 * factor);
    const int64_t before = loop_->spawnRestTime;
    Run(1000);
    EXPECT_EQ(before - loop_->spawnRestTime, 1000 * factor);
    // A lock and an unlock restart the idle wait; a second expiry without a touch compounds.
    AdInterstitialUIComponentSystem::AddSpawnLockKey(loop_.get(), 5);
    AdInterstitialUIComponentSystem::RemoveSpawnLockKey(loop_.get(), 5);
    Run(5100);
    // The unlock keeps the raised step, so the second expiry multiplies 2000 again and gives 4000.
    EXPECT_EQ(loop_->timeDelta, 1000 * factor * factor);
    AdInterstitialLoopIdleSpeedUpComponentSystem::OnAction(idle);
    // One touch undoes both expiries, not just the last.
    EXPECT_EQ(loop_->timeDelta, 1000);
}

TEST_F(InterstitialPacingTest, AfterTheCoolDownEveryFifthLevelUpOpensAnOffer) {
    OffersAsked().clear();
    flags_->isInterstitialUIUnlock = true;
    auto* offers = client_->AddComponent<InterstitialUIViewComponent>().get();
    InterstitialUIViewComponentSystem::CheckStartTimer(offers);
    const auto levelUps = [&](int n) {
        // The check is a coroutine started without waiting for it; the frame after the loop lets
        // it go on.
        for (int i = 0; i < n; ++i) InterstitialUIViewComponentSystem::CheckCanUIOpen(offers).StartDetached();
        Step();
    };
    levelUps(7);
    // Still inside the 120-second cool-down, so the ten level-ups around it, enough for two
    // offers, must leave no trace.
    Run(110000);
    levelUps(3);
    EXPECT_TRUE(OffersAsked().empty()) << "level-ups in the cool-down count for nothing";
    // Brings the total to about 121 seconds, just past the cool-down.
    Run(11000);
    ASSERT_TRUE(offers->canOpenUI);
    levelUps(4);
    EXPECT_TRUE(OffersAsked().empty());
    levelUps(1);
    ASSERT_EQ(OffersAsked().size(), 1u);
    EXPECT_FALSE(offers->canOpenUI) << "the next cool-down";
    EXPECT_EQ(offers->currentUpgradeCount, 0);
    // The four offers are drawn alike.
    int drawn[4] = {};
    for (int round = 0; round < 40; ++round) {
        // Outlasts the cool-down begun by the last offer, so the five level-ups that follow bring
        // one offer a round.
        Run(120100);
        levelUps(5);
    }
    // The enum value serves as index, so the four windows must be numbered 0 to 3.
    for (BoostOfferWindow w : OffersAsked()) ++drawn[static_cast<int>(w)];
    // 41 offers drawn alike give about ten to a window; a bound of 4 leaves room for chance.
    for (int w = 0; w < 4; ++w) EXPECT_GE(drawn[w], 4) << "offer " << w;
}

}  // namespace
}  // namespace forge
