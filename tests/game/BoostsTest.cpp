// The game-wide boosts on the fake clock and the offline-earnings offer: how a boost counts down and hands
// back the interstitial's key, the day's free claims with ads bought off, and what an absence pays.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boosts/UIOfflineIncomeHelper.h"
#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/core/Game.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "store/model/AdInterstitialComponents.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

int& BoostStops() {
    static int n = 0;
    return n;
}

FORGE_EVENT(DoubleIncomeActionStopEventBoostsTestCount, SceneType::Client, DoubleIncomeActionStopEvent) {
    ++BoostStops();
    co_return;
}

FORGE_EVENT(TransportSpeedUpFinishEventBoostsTestCount, SceneType::Client, TransportSpeedUpFinishEvent) {
    ++BoostStops();
    co_return;
}

class BoostsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UniversalConfig u = test::GameUniversalConfig();
        u.OfflineIncomeMaxDuration = 7200;
        u.OfflineIncomeCalDuration = 60;
        u.OfflineIncomeAdMul = 3;
        u.DoubleIncomeRestTimeAddValue = 30;
        u.DoubleIncomeAdRewardValue = 120;
        u.TransportSpeedUpRestTimeAddValue = 30;
        u.TransportSpeedUpAdRewardValue = 120;
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        ads_ = scene_->AddComponent<AdComponent>();
        loop_ = ads_->AddComponent<AdInterstitialLoopComponent>();
        double_ = scene_->AddComponent<DoubleIncomeComponent>();
        speedUp_ = scene_->AddComponent<TransportSpeedUpComponent>();
        offline_ = scene_->AddComponent<OfflineIncomeComponent>();
        WorldSystem::UnlockFirst(WorldOf(1));
        BoostStops() = 0;
    }

    size_t Keys(const Entity* holder) {
        size_t n = 0;
        for (int64_t key : loop_->spawnLockKeyList) n += key == holder->InstanceId() ? 1 : 0;
        return n;
    }

    Ref<AdComponent> ads_;
    Ref<AdInterstitialLoopComponent> loop_;
    Ref<DoubleIncomeComponent> double_;
    Ref<TransportSpeedUpComponent> speedUp_;
    Ref<OfflineIncomeComponent> offline_;
};

TEST_F(BoostsTest, AThirtySecondBoostEndsOnItsThirtiethTickWithOneStopAndItsKeyGivenBack) {
    struct Twin {
        std::string name;
        Entity* holder;
        std::function<void()> claim;
        std::function<float()> rest;
        std::function<int64_t()> timer;
        std::function<float()> mul;
    };
    const std::vector<Twin> twins = {
        {"double income", double_.get(), [this] { DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(double_); },
         [this] { return double_->restTime; }, [this] { return double_->actionTimerId; },
         [this] { return DoubleIncomeComponentSystem::GetMulValue(double_); }},
        {"speed-up", speedUp_.get(), [this] { TransportSpeedUpComponentSystem::AddRestTimeFromSelfValue(speedUp_); },
         [this] { return speedUp_->restTime; }, [this] { return speedUp_->countDownTimerId; },
         [this] { return TransportSpeedUpComponentSystem::GetTransportSpeedUpMulValue(speedUp_); }},
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        BoostStops() = 0;
        t.claim();
        EXPECT_EQ(t.rest(), 30000.0f);
        EXPECT_EQ(Keys(t.holder), 1u) << "the running boost holds the interstitial back";
        EXPECT_FALSE(AdInterstitialUIComponentSystem::HasTimer(loop_.get()));
        Run(29500);
        EXPECT_EQ(t.rest(), 1000.0f) << "29 ticks";
        EXPECT_GT(t.mul(), 1.0f) << "the factor holds with the last second left";
        EXPECT_EQ(BoostStops(), 0);
        Run(1000);
        EXPECT_EQ(t.rest(), 0.0f);
        EXPECT_EQ(t.timer(), 0);
        EXPECT_EQ(t.mul(), 1.0f);
        EXPECT_EQ(BoostStops(), 1);
        EXPECT_EQ(Keys(t.holder), 0u);
        Run(3000);
        EXPECT_EQ(BoostStops(), 1) << "no second stop";
        EXPECT_EQ(t.rest(), 0.0f);
    }
    EXPECT_TRUE(loop_->spawnLockKeyList.empty());
}

// The button comes back 15 s of play after a claim, however long ads have held the game clock back while its
// timers ran (in a long session they always run, and an ad pauses them for every ad watched).
TEST_F(BoostsTest, TheButtonReturnsFifteenSecondsAfterAClaimAlsoAfterHoursOfAds) {
    struct Twin {
        const char* name;
        std::function<void()> claim;
        std::function<bool()> waits;
    };
    const std::vector<Twin> twins = {
        {"double income", [this] { DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(double_); },
         [this] { return DoubleIncomeComponentSystem::HasReappearTimer(double_); }},
        {"speed-up", [this] { TransportSpeedUpComponentSystem::AddRestTimeFromSelfValue(speedUp_); },
         [this] { return TransportSpeedUpComponentSystem::HasReappearTimer(speedUp_); }},
    };
    auto* time = scene_->GetComponent<TimeScaleComponent>();
    ASSERT_NE(time, nullptr);
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        // Two boosts ticking half a second apart keep timers of game time pending through the ad and after.
        DoubleIncomeComponentSystem::CliamAdReward(double_);
        Run(500);
        TransportSpeedUpComponentSystem::CliamAdReward(speedUp_);
        TimeScaleComponentSystem::Pause(time);
        Run(2 * 3600 * 1000, 1000);
        TimeScaleComponentSystem::Restart(time);
        Run(20000);
        t.claim();
        ASSERT_TRUE(t.waits());
        Run(14500);
        EXPECT_TRUE(t.waits());
        Run(1000);
        EXPECT_FALSE(t.waits());
    }
}

TEST_F(BoostsTest, AdsBoughtOffGiveFiveFreeClaimsADayAndOfferClaimsNeverCountAgainstThem) {
    ads_->isRemoveAll = true;
    ASSERT_EQ(double_->dailyTimes, DoubleIncomeComponent::DailyMaxTimes);
    for (int i = 0; i < 6; ++i) DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(double_);
    EXPECT_EQ(double_->restTime, 5 * 30000.0f) << "the sixth claim of the day does nothing";
    EXPECT_EQ(double_->dailyTimes, 0);
    DoubleIncomeComponentSystem::CliamAdReward(double_);
    EXPECT_EQ(double_->restTime, 5 * 30000.0f + 120000.0f) << "the offer window's claim is not a free claim";
    EXPECT_EQ(double_->dailyTimes, 0);
    EventSystem::Instance()->Publish(scene_.get(), DailyMidnightResetEvent{});
    EXPECT_EQ(double_->dailyTimes, 5);
    EXPECT_EQ(speedUp_->dailyTimes, 5);
    ads_->isRemoveAll = false;
    DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(double_);
    EXPECT_EQ(double_->dailyTimes, 5) << "with ads on, the claim is an ad, not a free claim";
    EXPECT_EQ(Keys(double_.get()), 1u) << "one countdown, one key, however many claims";
}

TEST_F(BoostsTest, AnAbsencePaysWholeStepsUpToTheCapAndARunningBoostOnlyForWhatItHadLeft) {
    const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(NumericalCalculationComponent::Instance());
    ASSERT_GT(income, 0);
    struct Case {
        std::string name;
        int64_t awaySeconds;
        float doubleIncomeMs;
        double steps;  // the offer in steps of one second's income
    };
    const std::vector<Case> cases = {
        {"59 s with a step of 60 s", 59, 0, 0},
        {"a minute and a half", 90, 0, 1},
        {"10 h with a cap of 2 h", 36000, 0, 120},
        {"the clock set back an hour", -3600, 0, 0},
        {"a double income with 1 s left", 36000, 1000, 120 + 1.0 / 60},
        {"a double income that outlasts the cap", 36000, 3 * 3600 * 1000.0f, 240},
        {"a double income of half the time counted", 36000, 3600 * 1000.0f, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double_->restTime = c.doubleIncomeMs;
        wallet_->lastLoginTimeAtStart = TimeHelper::ClientNowSeconds() - c.awaySeconds;
        offline_->startOfferDone = false;
        offline_->cacheRewardValue = 0;
        const double offer = OfflineIncomeComponentSystem::GetRewardValue(offline_);
        EXPECT_NEAR(offer, income * c.steps, 1e-9 * income * (c.steps + 1));
        EXPECT_EQ(double_->restTime, c.doubleIncomeMs) << "the boost is put back as it was";
    }

    // The first offer of a run counts from the save the run started from; later ones from the last save.
    double_->restTime = 0;
    wallet_->lastLoginTimeAtStart = TimeHelper::ClientNowSeconds() - 600;
    wallet_->lastLoginTime = TimeHelper::ClientNowSeconds();
    offline_->startOfferDone = false;
    offline_->cacheRewardValue = 0;
    EXPECT_NEAR(OfflineIncomeComponentSystem::GetRewardValue(offline_), income * 10, 1e-6);
    const double before = wallet_->money;
    OfflineIncomeComponentSystem::ClaimAdReward(offline_);
    EXPECT_EQ(wallet_->money, before + std::floor(income * 10 * 3)) << "the ad claim pays the offer times OfflineIncomeAdMul";
    EXPECT_EQ(offline_->cacheRewardValue, 0);
    EXPECT_EQ(OfflineIncomeComponentSystem::GetRewardValue(offline_), 0) << "nothing since the last save";
}

// Coming back after a leaving counts only the time the game stood still: a window that went on playing
// meanwhile (a desktop's, without the focus) earned that time already, however long ago the last save
// stamped it, however fast its fixed step ran and wherever its clock was set; a minimised window or a
// machine asleep did not, frames after the wake-up or not. What one offer counted, the next does not.
TEST_F(BoostsTest, AComebackIsOfferedOnlyTheTimeTheGameStoodStill) {
    const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(
        NumericalCalculationComponent::Instance());
    ASSERT_GT(income, 0);
    const int64_t minute = 60 * 1000;
    // Frames for `ms` of the device clock, each `clockMs` of it and `stepMs` of play.
    auto playOn = [this](int64_t ms, int64_t clockMs, int64_t stepMs) {
        for (int64_t t = 0; t < ms; t += clockMs) {
            clock_.Clock().Advance(clockMs);
            eng::BeginFrame(static_cast<float>(stepMs) / 1000.0f);
            Game::Update();
            Game::LateUpdate();
        }
    };
    struct Case {
        std::string name;
        int64_t playedOnMs;  // frames after the leaving
        int64_t stepMs;      // the play of each 20 ms frame
        int64_t setBackMs;   // the clock set back halfway through them
        int64_t stillMs;     // then the clock on with no frame
        int64_t wokeMs;      // then frames again before the comeback
        double steps;        // the offer, in steps of a minute's income
    };
    const std::vector<Case> cases = {
        {"ten minutes played on without the focus", 10 * minute, 20, 0, 0, 0, 0},
        {"five minutes minimised", 0, 20, 0, 5 * minute, 0, 5},
        {"a minute played on, then five minimised", minute, 20, 0, 5 * minute, 0, 5},
        {"the same with a fixed step faster than the clock", minute, 50, 0, 5 * minute, 0, 5},
        {"the same with the clock set back an hour", minute, 20, 60 * minute, 5 * minute, 0, 5},
        {"a night asleep, then a minute at the lock screen", 0, 20, 0, 8 * 60 * minute, minute, 120},
    };
    // The start offer, collected; a comeback with no leaving noted since (the focus lost during start-up).
    wallet_->lastLoginTimeAtStart = wallet_->lastLoginTime = TimeHelper::ClientNowSeconds() - 10 * 60;
    EXPECT_NEAR(OfflineIncomeComponentSystem::GetRewardValue(offline_), income * 10, 1e-9 * income * 11);
    OfflineIncomeComponentSystem::ClaimReward(offline_);
    playOn(2 * minute, 20, 20);
    OfflineIncomeComponentSystem::ComeBack(offline_);
    EXPECT_EQ(OfflineIncomeComponentSystem::GetRewardValue(offline_), 0) << "played on since the start offer";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame(20);
        offline_->cacheRewardValue = 0;
        wallet_->lastLoginTime = TimeHelper::ClientNowSeconds();  // the save at the leaving
        OfflineIncomeComponentSystem::Leave(offline_);
        playOn(c.playedOnMs / 2, 20, c.stepMs);
        clock_.Clock().Advance(-c.setBackMs);
        playOn(c.playedOnMs / 2, 20, c.stepMs);
        if (c.setBackMs) wallet_->lastLoginTime = TimeHelper::ClientNowSeconds();  // the minute save since
        clock_.Clock().Advance(c.stillMs);
        Run(c.wokeMs, 1000);
        OfflineIncomeComponentSystem::ComeBack(offline_);
        EXPECT_NEAR(OfflineIncomeComponentSystem::GetRewardValue(offline_), income * c.steps,
                    1e-9 * income * (c.steps + 1));
        OfflineIncomeComponentSystem::ClaimReward(offline_);
        OfflineIncomeComponentSystem::ComeBack(offline_);
        EXPECT_EQ(OfflineIncomeComponentSystem::GetRewardValue(offline_), 0)
            << "a second comeback, no leaving";
    }
}

}  // namespace
}  // namespace forge
