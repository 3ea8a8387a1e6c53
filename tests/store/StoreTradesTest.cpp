// The store's saved trades over real time and restarts: the model a new game and an old save get, the timed
// ad removal, the free prop box, the free diamonds and the diamond boosts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "boosts/UIOfflineIncomeHelper.h"
#include "config/ConfigComponent.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIMain.h"
#include "live/model/DailyForgeComponent.h"
#include "store/model/AdComponent.h"
#include "tests/store/StoreFixture.h"

namespace forge {
namespace {

constexpr int64_t kMinute = 60000;
constexpr int64_t kDay = 86400000;

class StoreTradesTest : public test::StoreTest {
protected:
    RemoveAllAdsForDaysComponent* Timed() { return InGameStoreHelper::RemoveForDays(game_); }
    bool AdsRemoved() { return game_->GetComponent<AdComponent>()->isRemoveAll; }
    StorePropBox* Box() { return InGameStoreHelper::PropBoxByIndex(game_, 0); }
    int64_t Now() { return driver_->Clock().UtcNowMs(); }
};

TEST_F(StoreTradesTest, ANewGameAndAnOldSaveHoldOneItemPerRowOfEveryFamily) {
    auto check = [this](const char* which, int32_t boxCount) {
        SCOPED_TRACE(which);
        const Tables& t = *ConfigComponent::Instance()->tables;
        auto* diamonds = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_);
        ASSERT_NE(diamonds, nullptr);
        ASSERT_NE(diamonds->diamondTradeAdItem, nullptr);
        EXPECT_EQ(diamonds->diamondTradeAdItem->configId, 1);
        ASSERT_EQ(diamonds->childDict.size(), t.TbDiamondPurchase.DataList().size());
        for (size_t i = 0; i < diamonds->childDict.size(); ++i)
            EXPECT_EQ(diamonds->childDict[i]->configId, t.TbDiamondPurchase.DataList()[i].Id) << "file order";
        EXPECT_EQ(InGameStoreHelper::FamilyOf<TimeWrapComponent>(game_)->childDict.size(), t.TbTimeWrap.DataList().size());
        EXPECT_EQ(InGameStoreHelper::FamilyOf<ProfitBoostComponent>(game_)->childDict.size(), t.TbProfitBoost.DataList().size());
        EXPECT_EQ(InGameStoreHelper::FamilyOf<StorePropBoxComponent>(game_)->childDict.size(), t.TbStorePropBox.DataList().size());
        EXPECT_EQ(InGameStoreHelper::FamilyOf<StorePropComboBundleComponent>(game_)->childDict.size(),
                  t.TbStorePropComboBundle.DataList().size());
        EXPECT_EQ(InGameStoreHelper::FamilyOf<StorePropProductComponent>(game_)->childDict.size(),
                  t.TbStorePropProduct.DataList().size());
        EXPECT_EQ(InGameStoreHelper::FamilyOf<HammerCoinTradeComponent>(game_)->childDict.size(),
                  t.TbHammerCoinPurchase.DataList().size());
        EXPECT_NE(InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(game_), nullptr);
        EXPECT_NE(InGameStoreHelper::FamilyOf<PurchaseLedgerComponent>(game_), nullptr);
        EXPECT_NE(Timed(), nullptr);
        EXPECT_NE(InGameStoreHelper::RemovePermanently(game_), nullptr);
        EXPECT_EQ(Box()->count, boxCount < 0 ? t.TbStorePropBox.DataList().front().DailyCount : boxCount);
        EXPECT_EQ(InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->childDict.front()->isFirsetPurchase, boxCount < 0);
    };
    StartWithStore();
    check("a new game", -1);

    // A save of the hollow store, written before the families existed.
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    const char* source = std::getenv("FORGE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::remove_all(folder_.Path() / "Save");
    std::filesystem::create_directories(folder_.Path() / "Save");
    std::filesystem::copy_file(std::filesystem::path(source) / "tests/game/fixtures/golden-save/SaveFile1.data",
                               folder_.Path() / "Save/SaveFile1.data");
    NewGameTest::SetUp();
    InstallStore(config_);
    StartWithStore();
    check("an old save", -1);
    // And it keeps what it gained.
    InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->childDict.front()->isFirsetPurchase = false;
    Box()->count = 1;
    Relaunch();
    check("the old save again", 1);
}

TEST_F(StoreTradesTest, ABoxedCountAndAPurchaseFlagSurviveAReload) {
    StartWithStore();
    Buy("tarnvok_iap2");
    Buy("tarnvok_iap17");
    ASSERT_TRUE(StorePropBoxSystem::Get(Box()));
    Relaunch();
    EXPECT_FALSE(InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->childDict[1]->isFirsetPurchase);
    EXPECT_TRUE(InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->childDict[0]->isFirsetPurchase);
    EXPECT_TRUE(InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(game_)->hasPurchase);
    EXPECT_EQ(Box()->count, 2);
}

TEST_F(StoreTradesTest, TimedAdRemovalStacksAndEndsWhileTheGameIsClosed) {
    StartWithStore();
    const int64_t duration = RemoveAllAdsForDaysComponentSystem::GetActionDuration(Timed());
    ASSERT_GT(duration, kDay);
    Buy("tarnvok_noads1");
    const int64_t firstEnd = Timed()->actionFinishTimestamp;
    EXPECT_TRUE(AdsRemoved());
    Buy("tarnvok_noads1");
    EXPECT_EQ(Timed()->actionFinishTimestamp, firstEnd + duration) << "a second purchase adds a full period";

    // Still running after a day closed: counts down from its absolute end.
    Relaunch(kDay);
    EXPECT_TRUE(AdsRemoved());
    EXPECT_GT(Timed()->actionTimerId, 0);
    EXPECT_NEAR(static_cast<double>(Timed()->actionRestTime), static_cast<double>(firstEnd + duration - Now()), 1000.0);

    // Ended while closed: cleared at load, ads back.
    Relaunch(2 * duration);
    EXPECT_FALSE(AdsRemoved());
    EXPECT_EQ(Timed()->actionFinishTimestamp, 0);
    EXPECT_EQ(Timed()->actionTimerId, 0);
}

TEST_F(StoreTradesTest, ATimedAdRemovalBoughtAfterItsEndPassedInSleepRunsAFullPeriod) {
    StartWithStore();
    const int64_t duration = RemoveAllAdsForDaysComponentSystem::GetActionDuration(Timed());
    Buy("tarnvok_noads1");
    const int64_t firstEnd = Timed()->actionFinishTimestamp;
    // The machine sleeps past the end by more than a period: the countdown takes one second off when the game
    // wakes and still runs.
    driver_->Clock().Set(firstEnd + duration + kDay);
    RunMs(20);
    ASSERT_GT(Timed()->actionTimerId, 0);
    ASSERT_TRUE(AdsRemoved());
    Buy("tarnvok_noads1");
    EXPECT_NEAR(static_cast<double>(Timed()->actionFinishTimestamp), static_cast<double>(Now() + duration),
                1000.0);
    EXPECT_NEAR(static_cast<double>(Timed()->actionRestTime), static_cast<double>(duration), 1000.0);
    RunMs(3000);
    EXPECT_TRUE(AdsRemoved()) << "the period bought is not over at once";
}

TEST_F(StoreTradesTest, ThePermanentRemovalStopsTheTimedOneForGood) {
    StartWithStore();
    Buy("tarnvok_noads1");
    const double before = Diamonds();
    Buy("tarnvok_noads2");
    EXPECT_EQ(Diamonds(), before + RemoveAllAdsPermanentlyComponentSystem::GetRewardOneAmount(InGameStoreHelper::RemovePermanently(game_)));
    EXPECT_EQ(Timed()->actionTimerId, 0);
    EXPECT_FALSE(RemoveAllAdsForDaysComponentSystem::CanPurchase(Timed()));
    Buy("tarnvok_noads1");
    EXPECT_EQ(StorePurchases::RunCounters().transactionsGranted, 3) << "recorded, though it adds nothing";
    Relaunch(30 * kDay);
    EXPECT_TRUE(AdsRemoved()) << "ads never come back";
    EXPECT_EQ(Timed()->actionFinishTimestamp, 0);
}

TEST_F(StoreTradesTest, ThePropBoxCoolsDownOnRealTimeAcrossReloadsAndMidnightRefillsIt) {
    StartWithStore();
    const store::DocStorePropBox row = ConfigComponent::Instance()->tables->TbStorePropBox.DataList().front();
    ASSERT_GE(row.DailyCount, 3);
    ASSERT_GT(row.CoolDown, 3 * kMinute);
    // Two minutes before the first midnight.
    driver_->Clock().Set(1767225600000 + kDay - 2 * kMinute);
    RunMs(20);
    ASSERT_TRUE(StorePropBoxSystem::Get(Box()));
    EXPECT_TRUE(StorePropBoxSystem::HasCdTimer(Box()));
    EXPECT_FALSE(StorePropBoxSystem::Get(Box())) << "refused while cooling";
    const int64_t end = Box()->cdTillTime;
    EXPECT_EQ(end, Now() + row.CoolDown);

    // Midnight refills the count and leaves the cool-down running.
    RunMs(2 * kMinute + 100);
    EXPECT_EQ(Box()->count, row.DailyCount);
    EXPECT_TRUE(StorePropBoxSystem::HasCdTimer(Box()));

    // Closed for less than what is left: the same end, a new timer, over at the end.
    Relaunch(kMinute);
    EXPECT_EQ(Box()->cdTillTime, end);
    EXPECT_TRUE(StorePropBoxSystem::HasCdTimer(Box()));
    RunMs(end - Now() + 100);
    EXPECT_FALSE(StorePropBoxSystem::HasCdTimer(Box())) << "over at its end";

    // Closed past its end: simply over.
    ASSERT_TRUE(StorePropBoxSystem::Get(Box()));
    Relaunch(row.CoolDown + 1);
    EXPECT_FALSE(StorePropBoxSystem::HasCdTimer(Box()));
    EXPECT_EQ(Box()->count, row.DailyCount - 1);
    EXPECT_TRUE(StorePropBoxSystem::CanGet(Box()));

    // Opened while the device clock ran a year ahead, then started with the clock set right: what is left is
    // at most one cool-down, not a year.
    driver_->Clock().Advance(365 * kDay);
    RunMs(20);
    ASSERT_TRUE(StorePropBoxSystem::Get(Box()));
    Relaunch(-365 * kDay);
    EXPECT_TRUE(StorePropBoxSystem::HasCdTimer(Box()));
    EXPECT_LE(Box()->cdTillTime, Now() + row.CoolDown);
    RunMs(row.CoolDown + 100);
    EXPECT_FALSE(StorePropBoxSystem::HasCdTimer(Box()));
    EXPECT_TRUE(StorePropBoxSystem::CanGet(Box()));
}

TEST_F(StoreTradesTest, TheLastOpeningOfTheDayStartsNoCoolDown) {
    StartWithStore();
    const store::DocStorePropBox row = ConfigComponent::Instance()->tables->TbStorePropBox.DataList().front();
    for (int i = 0; i < row.DailyCount; ++i) {
        ASSERT_TRUE(StorePropBoxSystem::Get(Box())) << i;
        RunMs(row.CoolDown + 100);
    }
    EXPECT_EQ(Box()->count, 0);
    EXPECT_FALSE(StorePropBoxSystem::HasCdTimer(Box()));
    EXPECT_FALSE(StorePropBoxSystem::Get(Box()));
}

TEST_F(StoreTradesTest, FreeDiamondsForAnAdRunOutAndComeBackAtMidnight) {
    StartWithStore();
    DiamondTradeAdItem* item = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem;
    const int32_t max = ConfigComponent::Instance()->tables->TbDiamondAd.Get(1).MaxTimes;
    const double before = Diamonds();
    for (int i = 0; i < max; ++i) EXPECT_TRUE(DiamondTradeAdItemSystem::ClaimeReward(item));
    EXPECT_FALSE(DiamondTradeAdItemSystem::ClaimeReward(item));
    EXPECT_EQ(Diamonds(), before + max * DiamondTradeAdItemSystem::GetRewardValue(item));
    // A game loaded on a later day refills them at start-up.
    Relaunch(kDay);
    item = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem;
    EXPECT_EQ(item->claimedRewardTimes, max);
}

// A free-diamond item of a row the table does not have (a save edited by hand) is left out of use, as in the
// other families, and one of the first row takes its place: the claims and the midnight refill go on.
TEST_F(StoreTradesTest, AFreeDiamondItemOfNoRowGivesWayToANewOne) {
    StartWithStore();
    InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem->configId = 999;
    Relaunch(kDay);
    DiamondTradeAdItem* item = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->configId, 1);
    EXPECT_TRUE(DiamondTradeAdItemSystem::ClaimeReward(item));
}

// The automatic forge and the pass are always the same products: a save edited to rows the table does not
// have gets them back, and purchases go on.
TEST_F(StoreTradesTest, TheAutomaticForgeAndThePassKeepTheirProducts) {
    StartWithStore();
    auto pass = [this] {
        auto* forge = game_->GetComponent<DailyForgingComponent>();
        return forge->GetComponent<DailyForgeBattlePassTradeComponent>();
    };
    InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(game_)->configId = 999;
    pass()->configId = 0;
    Relaunch();
    EXPECT_EQ(InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(game_)->configId, 1);
    EXPECT_EQ(pass()->configId, DailyForgingModel::kPassPurchaseRow);
    const double before = Diamonds();
    Buy("tarnvok_iap1");
    EXPECT_GT(Diamonds(), before);
}

// The offline offer switches a running profit boost off and on to price each piece of the time away; the
// time it puts back is the time it took, whatever its size (a save may hold any whole number).
TEST_F(StoreTradesTest, TheOfflineOfferPutsAProfitBoostBackExactly) {
    StartWithStore();
    auto* boost = InGameStoreHelper::FamilyOf<ProfitBoostComponent>(game_);
    auto* offline = game_->GetComponent<OfflineIncomeComponent>();
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(offline, nullptr);
    for (const int64_t rest : {int64_t{90000}, (int64_t{1} << 53) + 1, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(rest);
        boost->actionRestTime = rest;
        OfflineIncomeComponentSystem::GetRewardFor(offline, 3600);
        EXPECT_EQ(boost->actionRestTime, rest);
    }
    boost->actionRestTime = 0;
}

TEST_F(StoreTradesTest, TheProfitBoostStacksCountsPlayTimeAndTheTimeWarpPaysAtTheBoostedRate) {
    StartWithStore();
    auto* boost = InGameStoreHelper::FamilyOf<ProfitBoostComponent>(game_);
    ProfitBoostPurchaseItem* offer = boost->childDict.front();
    const store::DocProfitBoost row = ConfigComponent::Instance()->tables->TbProfitBoost.Get(offer->configId);
    PlayerInfoComponentSystem::SetDiamond(PlayerInfoComponentSystem::Get(game_), row.Price * 2 + 1);
    TimeWrapPurchaseItem* warp = InGameStoreHelper::FamilyOf<TimeWrapComponent>(game_)->childDict.front();
    const double unboosted = TimeWrapPurchaseItemSystem::GetRewardValue(warp);

    ASSERT_TRUE(ProfitBoostPurchaseItemSystem::Purchase(offer));
    ASSERT_TRUE(ProfitBoostPurchaseItemSystem::Purchase(offer));
    EXPECT_FALSE(ProfitBoostPurchaseItemSystem::Purchase(offer)) << "one diamond left";
    EXPECT_EQ(boost->actionRestTime, int64_t{row.RewardValue} * 2000);
    EXPECT_EQ(ProfitBoostComponentSystem::GetValue(boost), 2);
    EXPECT_DOUBLE_EQ(TimeWrapPurchaseItemSystem::GetRewardValue(warp), unboosted * 2);

    RunMs(5000);
    const int64_t left = boost->actionRestTime;
    UIMainViewComponent* main = UIMainSystem::Of(game_)->View();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->E_ProfitBoostCountDownButtonButton()->GetNode().ActiveSelf()) << "the main screen counts down";
    EXPECT_LT(left, int64_t{row.RewardValue} * 2000);
    // Play time: a day closed takes nothing off it.
    Relaunch(kDay);
    boost = InGameStoreHelper::FamilyOf<ProfitBoostComponent>(game_);
    // Only the second of play through the start-up is gone.
    EXPECT_GE(boost->actionRestTime, left - 2000);
    EXPECT_GT(boost->actionTimerId, 0);
}

}  // namespace
}  // namespace forge
