// The boosts' windows through taps on the headless engine: an offer window pays once and its decline counts
// toward an interstitial, the offline window sets every part it shows on each showing, and the rare-item
// offer switches a table once and leaves a hidden window alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/BoostOfferWindows.h"
#include "boosts/UIOfflineIncomeHelper.h"
#include "boosts/UIRareItem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "platform/services/Services.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeHelper.h"
#include "store/AdInterstitial.h"
#include "store/model/AdInterstitialComponents.h"
#include "tests/game/OfferWindowFixture.h"

namespace forge {
namespace {

// The part of the node path that a window's checks share. The tests pass the rest, such as "E_Ad"
// or "Image/E_TimeText", separately.
constexpr const char* kDoubleRoot = "Global/UIRoot/NormalRoot/UI_DoubleIncome/Panel/Bg/";
constexpr const char* kOfflineRoot = "Global/UIRoot/NormalRoot/UI_OfflineIncome/Panel/Bg/";
constexpr const char* kRareRoot = "Global/UIRoot/NormalRoot/UI_RareItem/Panel/Bg/";

// Sets the config values that the expected amounts are worked out from, and has the first ads
// loaded before a test opens a window. The tests then tap buttons by path and read the result from
// the boost, the wallet and the table.
class BoostWindowsTest : public test::OfferWindowTest {
protected:
    void EditTables(testing::TableFiles& files) override {
        UniversalConfig u = test::GameUniversalConfig();
        // The table counts in seconds and the boost's restTime in milliseconds: 120 here is the
        // "2m" on the window and 120000 in the boost.
        u.DoubleIncomeAdRewardValue = 120;
        u.UIDoubleIncomeClaimGemRewardCost = 30;
        // Offline time is paid in whole steps of 60 s up to 7200 s, which is 120 steps. The
        // absences below, 600 s and 120 s, are 10 and 2 steps and stay under the cap.
        u.OfflineIncomeMaxDuration = 7200;
        u.OfflineIncomeCalDuration = 60;
        u.OfflineIncomeAdMul = 3;
        files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        // The window fills {0} with the item's price bonus as a percentage, so 0.15 reads as 15.
        files[std::string(TbL10N::kFileKey)] = testing::KeyedFile(
            std::vector<DocL10N>{Row(kRareItemDescKey, "This rare item sells for {0}% more")});
    }
    void SetUp() override {
        OfferWindowTest::SetUp();
        boost_ = client_->GetComponent<DoubleIncomeComponent>();
        LoadFirstAds();
    }

    Ref<DoubleIncomeComponent> boost_;
};

TEST_F(BoostWindowsTest, AnOfferPaysOnceByItsAdAndItsDelayedDeclineCountsTowardAnInterstitial) {
    Open<UIDoubleIncome>();
    EXPECT_TRUE(ShownAt(kDoubleRoot, "E_Ad"));
    EXPECT_FALSE(ShownAt(kDoubleRoot, "E_GemButton")) << "ads are on: no diamond offer";
    EXPECT_EQ(At(kDoubleRoot, "Image/E_TimeText")->Get<eng::Text>()->text, "2m");
    EXPECT_FALSE(CameraCanMove());
    EXPECT_FALSE(Tappable(kDoubleRoot, "E_NoThanks")) << "the decline waits";

    Tap(kDoubleRoot, "E_Ad");
    // The ad's length in 20 ms frames and 20 frames more for its close and the payment. These 400
    // ms are less than one tick of the boost's one-second countdown, so the exact 120000 below
    // still holds.
    Step(static_cast<int>(network_->Config().rewardedMs / 20) + 20);
    EXPECT_EQ(boost_->restTime, 120000.0f);
    EXPECT_FALSE(Visible<UIDoubleIncome>());
    EXPECT_TRUE(CameraCanMove());
    EXPECT_EQ(boost_->dailyTimes, DoubleIncomeComponent::DailyMaxTimes) << "an offer is not a free claim";

    // The next showing: declined once the decline shows, 2.5 s later.
    Open<UIDoubleIncome>();
    // 100 steps are 2000 ms, still short of the 2.5 s; the 30 after them bring it to 2600 ms.
    Step(100);
    EXPECT_FALSE(Tappable(kDoubleRoot, "E_NoThanks"));
    Step(30);
    ASSERT_TRUE(Tappable(kDoubleRoot, "E_NoThanks"));
    // Read just before the tap. The boost from the first showing is still counting down, so the
    // check below allows a lower value but no higher one.
    const float rest = boost_->restTime;
    Tap(kDoubleRoot, "E_NoThanks");
    // One for two showings: the one that was paid by its ad did not count.
    EXPECT_EQ(counter_->currentCount, 1);
    EXPECT_FALSE(Visible<UIDoubleIncome>());
    EXPECT_LE(boost_->restTime, rest) << "a decline adds nothing";
}

TEST_F(BoostWindowsTest, WithAdsBoughtOffTheOfferIsForDiamondsAndShortDiamondsBuyNothing) {
    ads_->isRemoveAll = true;
    // One diamond short of the cost of 30 set in the tables.
    wallet_->diamond = 29;
    Open<UIDoubleIncome>();
    EXPECT_FALSE(ShownAt(kDoubleRoot, "E_Ad"));
    ASSERT_TRUE(ShownAt(kDoubleRoot, "E_GemButton"));
    EXPECT_EQ(At(kDoubleRoot, "E_GemButton/E_GemValue")->Get<eng::Text>()->text, "30");
    Tap(kDoubleRoot, "E_GemButton");
    EXPECT_FALSE(Visible<UIDoubleIncome>()) << "the window closes";
    EXPECT_EQ(boost_->restTime, 0.0f);
    EXPECT_EQ(wallet_->diamond, 29);

    wallet_->diamond = 30;
    Open<UIDoubleIncome>();
    Tap(kDoubleRoot, "E_GemButton");
    // Diamonds buy the same two minutes as the ad. No frame runs after the tap, so nothing has
    // been counted down yet.
    EXPECT_EQ(boost_->restTime, 120000.0f);
    EXPECT_EQ(wallet_->diamond, 0) << "exactly the cost";
}

// Ads bought off, or a timed removal running out, while an offer is open: the buttons follow at once, and a
// tap pays as the shown button says.
TEST_F(BoostWindowsTest, AnOpenOffersButtonsFollowTheAdState) {
    // Each case opens the offer in one ad state and changes to the other while it is open. The
    // button in hiddenAfter is therefore the one shown at the start.
    struct Case {
        const char* what;
        bool removedBefore;
        const char* shownAfter;
        const char* hiddenAfter;
        bool paysDiamonds;
    };
    for (const Case& c : std::vector<Case>{
             {"ads bought off", false, "E_GemButton", "E_Ad", true},
             {"ads back on", true, "E_Ad", "E_GemButton", false},
         }) {
        SCOPED_TRACE(c.what);
        ads_->isRemoveAll = c.removedBefore;
        wallet_->diamond = 30;
        Open<UIDoubleIncome>();
        ASSERT_TRUE(ShownAt(kDoubleRoot, c.hiddenAfter));
        // The change goes through AdComponentSystem, unlike the bare flag set before the opening,
        // because this test is about a window that is already open. No Step follows, so the
        // buttons have to change within the call.
        if (c.removedBefore) {
            AdComponentSystem::EnableAllAds(ads_.get());
        } else {
            AdComponentSystem::RemoveAllAds(ads_.get());
        }
        EXPECT_TRUE(ShownAt(kDoubleRoot, c.shownAfter));
        EXPECT_FALSE(ShownAt(kDoubleRoot, c.hiddenAfter));
        const float rest = boost_->restTime;
        Tap(kDoubleRoot, c.shownAfter);
        // A diamond tap pays inside the tap, while an ad has to play to its end first.
        if (!c.paysDiamonds) ThroughAnAd();
        // In the second case the boost from the first is still running and loses time while the ad
        // plays. The bound of 100 s instead of the full 120 s leaves room for that.
        EXPECT_GT(boost_->restTime, rest + 100000.0f) << "the offer's two minutes";
        EXPECT_EQ(wallet_->diamond, c.paysDiamonds ? 0 : 30);
        EXPECT_FALSE(Visible<UIDoubleIncome>());
    }
}

TEST_F(BoostWindowsTest, TheOfflineWindowShowsWhatThisShowingOffersAndPaysItOnce) {
    // Without an unlocked world there would be no income, and the payout checks would compare
    // nothing with nothing.
    WorldSystem::UnlockFirst(WorldOf(1));
    Ref<OfflineIncomeComponent> offline = client_->AddComponent<OfflineIncomeComponent>();
    // The income of one 60 s step, so an absence of 600 s is worth ten times this value.
    const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(NumericalCalculationComponent::Instance());
    ASSERT_GT(income, 0);

    // Ads bought off: only the multiplied amount, behind the remove-ad button.
    ads_->isRemoveAll = true;
    // The first offer of a run is measured from lastLoginTimeAtStart: 600 s are 10 steps, and with
    // the multiplier of 3 the close pays 30 times the step income.
    wallet_->lastLoginTimeAtStart = TimeHelper::ClientNowSeconds() - 600;
    Await(UIOfflineIncomeHelper::ShowOfflineIncome(client_.get()));
    Step(3);
    ASSERT_TRUE(Visible<UIOfflineIncome>());
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_RemoveAd"));
    EXPECT_FALSE(ShownAt(kOfflineRoot, "E_Ad"));
    EXPECT_FALSE(ShownAt(kOfflineRoot, "E_Reward"));
    double money = wallet_->money;
    Tap(kOfflineRoot, "E_CloseButton");
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::round(income * 10 * 3)) << "closing pays the multiplied amount";
    EXPECT_FALSE(Visible<UIOfflineIncome>());

    // Ads on again, a later absence of two minutes with no frame: the remove-ad button of the last showing
    // is gone.
    ads_->isRemoveAll = false;
    // Once the start offer is done, an absence is measured from lastLoginTime, so the test stamps
    // it itself before moving the clock on.
    wallet_->lastLoginTime = TimeHelper::ClientNowSeconds();  // the save at the leaving
    driver_->Clock().Advance(120 * 1000);
    Await(UIOfflineIncomeHelper::ShowOfflineIncome(client_.get()));
    Step(3);
    ASSERT_TRUE(Visible<UIOfflineIncome>());
    EXPECT_FALSE(ShownAt(kOfflineRoot, "E_RemoveAd"));
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_Ad"));
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_Reward"));
    EXPECT_EQ(At(kOfflineRoot, "E_Ad/E_MulBg/E_MulValue")->Get<eng::Text>()->text, "x3");
    money = wallet_->money;
    Tap(kOfflineRoot, "E_CloseButton");
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::round(income * 2)) << "the plain amount of two steps";
    // The amount on offer is cleared when it is paid, so nothing is left for a later claim to pay
    // again.
    EXPECT_EQ(offline->cacheRewardValue, 0);
    wallet_->lastLoginTime = TimeHelper::ClientNowSeconds();  // as the save at the next focus loss stamps it
    // With the stamp at the present second the absence holds no whole step, so the helper opens no
    // window.
    Await(UIOfflineIncomeHelper::ShowOfflineIncome(client_.get()));
    EXPECT_FALSE(Visible<UIOfflineIncome>()) << "nothing more to offer";
}

// A timed ad removal running out while the offline window is open brings back the plain amount and the ad
// button at once, and the close pays the plain amount it then shows; ads bought off turn it back.
TEST_F(BoostWindowsTest, TheOpenOfflineWindowFollowsTheAdState) {
    WorldSystem::UnlockFirst(WorldOf(1));
    client_->AddComponent<OfflineIncomeComponent>();
    const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(
        NumericalCalculationComponent::Instance());
    ads_->isRemoveAll = true;
    wallet_->lastLoginTimeAtStart = TimeHelper::ClientNowSeconds() - 600;
    Await(UIOfflineIncomeHelper::ShowOfflineIncome(client_.get()));
    Step(3);
    ASSERT_TRUE(ShownAt(kOfflineRoot, "E_RemoveAd"));
    // No Step runs between a switch and its checks: the open window has to change its parts within
    // the call.
    AdComponentSystem::EnableAllAds(ads_.get());
    EXPECT_FALSE(ShownAt(kOfflineRoot, "E_RemoveAd"));
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_Ad"));
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_Reward"));
    EXPECT_EQ(At(kOfflineRoot, "E_Ad/E_MulBg/E_MulValue")->Get<eng::Text>()->text, "x3");
    AdComponentSystem::RemoveAllAds(ads_.get());
    EXPECT_TRUE(ShownAt(kOfflineRoot, "E_RemoveAd"));
    EXPECT_FALSE(ShownAt(kOfflineRoot, "E_Ad"));
    // The last switch decides the payout: with ads on, the close pays 10 steps and not the 30 that
    // ads bought off would give.
    AdComponentSystem::EnableAllAds(ads_.get());
    const double money = wallet_->money;
    Tap(kOfflineRoot, "E_CloseButton");
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::round(income * 10)) << "the plain amount shown";
}

TEST_F(BoostWindowsTest, ARareItemSwitchesItsTableFreeOnceThenForDiamondsAndAHiddenOfferIsLeftAlone) {
    WorldSystem::UnlockFirst(WorldOf(1));
    ForgingTable* table = Table(101);
    ASSERT_NE(table, nullptr);
    // Makes an offered item the way the window expects it: a child of the table's producing
    // component, pointing back to its table and carrying the rare part with the price bonus. The
    // 20 is the item id that the table takes over when the offer is accepted.
    auto rareItem = [&] {
        auto* producing = table->GetComponent<ForgingTableProducingComponent>();
        Ref<ForgingTableItem> item = producing->AddChild<ForgingTableItem>(int32_t{20});
        item->parentForgingTable = table;
        item->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
        return item;
    };

    Ref<ForgingTableItem> first = rareItem();
    Open<UIRareItem>(first.get());
    EXPECT_EQ(At(kRareRoot, "E_DescText")->Get<eng::Text>()->text, "This rare item sells for 15% more");
    EXPECT_TRUE(ShownAt(kRareRoot, "E_GetButton"));
    // The table has not been switched yet, so the free button stands alone. rareModifyTimes,
    // raised by the tap, is what turns the next offer into one for diamonds.
    EXPECT_FALSE(ShownAt(kRareRoot, "E_GemButton"));
    EXPECT_FALSE(ShownAt(kRareRoot, "E_NoThanks"));
    Tap(kRareRoot, "E_GetButton");
    EXPECT_EQ(table->itemId, 20);
    EXPECT_EQ(table->rareModifyTimes, 1);
    EXPECT_TRUE(first->IsDisposed()) << "the offered item goes with the window";
    EXPECT_FALSE(Visible<UIRareItem>());

    // Hidden, the window holds no item: a diamond change touches nothing.
    EventSystem::Instance()->Publish(client_.get(), DiamondRefreshEvent{});

    // Half of the 10 that the second switch costs. The 5 added below bring it to exactly the cost,
    // and the tap then leaves zero.
    wallet_->diamond = 5;
    Ref<ForgingTableItem> second = rareItem();
    Open<UIRareItem>(second.get());
    EXPECT_FALSE(ShownAt(kRareRoot, "E_GetButton"));
    EXPECT_TRUE(ShownAt(kRareRoot, "E_GemGrayButton")) << "10 diamonds for the second switch";
    // Added through the component's system and not by setting the field, because the open window
    // has to hear of the change to swap its grey button.
    PlayerInfoComponentSystem::AddDiamond(wallet_, 5);
    EXPECT_TRUE(ShownAt(kRareRoot, "E_GemButton")) << "a diamond change refreshes the shown offer";
    Tap(kRareRoot, "E_GemButton");
    EXPECT_EQ(wallet_->diamond, 0);
    EXPECT_EQ(table->rareModifyTimes, 2);
    EXPECT_FALSE(Visible<UIRareItem>());
}

}  // namespace
}  // namespace forge
