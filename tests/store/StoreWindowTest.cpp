// The store window by taps: its rows are built from the model each time it opens, read their prices,
// amounts and claims, and a purchase goes through the wait window, whose closing event tells which
// answer (or none) the player closed; the row that sold a pack shows its reward once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/TimeFormat.h"
#include "game/ui/UIMain.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdNames.h"
#include "store/windows/UIInGameStore.h"
#include "tests/store/StoreFixture.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

// The rows of the list in list order, depth first (a row's own parts left out).
void CollectRows(eng::Node& node, std::vector<eng::Node*>& rows) {
    // An inactive child is passed over together with everything below it, so hidden groups add no
    // rows. A node whose name begins with ES_ is taken and not entered; other nodes count as mere
    // containers and are searched, which keeps the result in drawing order however deeply the rows
    // are grouped.
    for (eng::Node* child : node.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        // Searching from position 0 with rfind makes this a prefix test: "ES_Row" gives 0 and
        // matches, while "MyES_Row" gives npos and does not.
        if (child->Name().rfind("ES_", 0) == 0)
            rows.push_back(child);
        else
            CollectRows(*child, rows);
    }
}

// The world y of the top edge of a node's rectangle, where it is drawn now (nothing synced on asking).
float DrawnTop(eng::Node& node) {
    // The rectangle is in the node's own space with y at its bottom edge, so the top is y +
    // height: y = -40 with a height of 80 gives a local top of 40, which the node's matrix then
    // takes to world space.
    const eng::Rect r = eng::GetRect(node);
    return node.LocalToWorld().TransformPoint({r.x, r.y + r.height, 0.0f}).y;
}

// Fixture for tests that play the store through its buttons. It puts a recording analytics service
// in place of the installed one, so a test can read which events a tap sent.
class StoreWindowTest : public test::StoreTest {
protected:
    void SetUp() override {
        test::StoreTest::SetUp();
        // The recorder is shared between the fixture and the analytics slot: the game sends into
        // it, and the tests read the same object through analytics_.
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
    }
    void TearDown() override {
        // Undone in the reverse order of the set-up, and needed because the slot is global:
        // without it the next test would go on sending into this test's recorder.
        eng::SetAnalytics(previous_);
        test::StoreTest::TearDown();
    }

    UIComponent* UI() { return game_->GetComponent<UIComponent>(); }
    UIInGameStore* OpenStore() {
        // The window is asked for by event, as the game does it, and opens over several frames,
        // hence the 200 ms before it is looked up. The pointer is good until the store is closed;
        // closing unloads the window, so a test that reopens the store must take the new pointer.
        EventSystem::Instance()->Publish(game_, OpenInGameStoreEvent{});
        RunMs(200);
        return UIComponentSystem::GetWindow<UIInGameStore>(UI());
    }
    UIIAPWait* Wait() { return UIComponentSystem::GetWindow<UIIAPWait>(UI()); }
    static std::string Text(eng::Text* text) { return text ? text->text : "<none>"; }
    static bool On(eng::Behaviour* b) { return b && b->GetNode().ActiveInHierarchy(); }
    // Reads the localisation key and not the drawn text, so the expectations do not depend on the
    // language. It goes through Wait() without a null check and therefore needs a wait window that
    // has been opened before.
    std::string WaitKey() {
        auto* binder = Wait()->View()->E_DescText()->GetNode().Get<TextL10NBinder>();
        return binder ? binder->key : "<none>";
    }
    // The values of every closing event of the wait window, in order.
    std::vector<std::string> Closings() {
        // The events are walked in the order sent and filtered by the four names, each kept as
        // "<event> <first text>", where the first text is the product id. An empty result means
        // that none of the four was sent, which the restore test relies on.
        std::vector<std::string> out;
        for (const auto& e : analytics_->Sent()) {
            for (const char* name : {CustomEventType::ClickTenMinutesClose, CustomEventType::PurchaseFailConfirm,
                                     CustomEventType::PurchaseSuccessConfirm, CustomEventType::SuccessClickTenMinutesClose})
                if (e.name == name) out.push_back(e.name + " " + (e.texts.empty() ? "" : e.texts.front()));
        }
        return out;
    }
    void TakeReward() {
        // Without a visible reward this returns at once, so the parameterised test can call it for
        // failed and unanswered purchases as well as for successes.
        if (!UIComponentSystem::IsWindowInVisible<UIReward>(UI())) return;
        driver_->Click(UIComponentSystem::GetWindow<UIReward>(UI())->View()->E_YesButtonButton()->GetNode());
        RunMs(100);
    }
    void TapPack(UIInGameStore* store, size_t index) {
        // The index is the row's place in the list: 0 buys tarnvok_iap1 and 1 buys tarnvok_iap2,
        // as the closing events show. With at(), a missing row throws instead of reading past the
        // end.
        driver_->Click(store->esDiamonTradePurchaseItemList.at(index)->View()->E_PurchaseItemButtonButton()->GetNode());
    }

    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(StoreWindowTest, EachOpeningBuildsTheRowsAnewInModelOrderAndTheyReadAsTheTablesSay) {
    StartWithStore();
    UIInGameStore* store = OpenStore();
    ASSERT_NE(store, nullptr);
    auto* packs = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_);
    ASSERT_EQ(store->esDiamonTradePurchaseItemList.size(), packs->childDict.size());
    std::vector<int64_t> firstRows;
    for (size_t i = 0; i < packs->childDict.size(); ++i) {
        // Pointers are compared, so a row must hold the very entity of the model at its own index,
        // not an equal one from another place.
        EXPECT_EQ(store->esDiamonTradePurchaseItemList[i]->data.get(), packs->childDict[i]);
        // Ids are kept and not row pointers, because the rows are gone once the store closes and a
        // new row could come to lie at an old address.
        firstRows.push_back(store->esDiamonTradePurchaseItemList[i]->InstanceId());
    }
    EXPECT_EQ(store->esTimeWrapPurchaseItemList.size(), 3u);
    EXPECT_EQ(store->esProfitBoostPurchaseItemList.size(), 2u);
    EXPECT_EQ(store->esHammerCoinTradeItemList.size(), InGameStoreHelper::FamilyOf<HammerCoinTradeComponent>(game_)->childDict.size());

    auto* pack2 = store->esDiamonTradePurchaseItemList[1]->View();
    EXPECT_EQ(Text(pack2->E_PurchaseItemBtnTextText()), "$4.99");
    EXPECT_TRUE(On(pack2->E_FirstTimeRewardText()));
    EXPECT_FALSE(On(pack2->E_RewardText()));
    // Pack 2 is worth 150 diamonds, shown as the original amount, and 2 x 150 = 300 is the
    // first-time offer. The two reward texts exclude each other: the plain one stays hidden until
    // the pack has been bought once.
    EXPECT_EQ(Text(pack2->E_FirstTimeRewardText()), "300") << "doubled until the first purchase";
    EXPECT_EQ(Text(pack2->E_FirstTimeOriginRewardText()), "150");
    EXPECT_EQ(Text(store->View()->ESDiamonTradeAdItem()->View()->E_AdBtnTextText()), "5/5");
    auto* warp = store->esTimeWrapPurchaseItemList[0]->View();
    EXPECT_EQ(Text(warp->E_TimeTextText()), "1h");
    EXPECT_EQ(Text(warp->E_PurchaseItemBtnTextText()), "<sprite name=T_货币钻石> 20");
    auto* boost = store->esProfitBoostPurchaseItemList[0]->View();
    EXPECT_EQ(Text(boost->E_PurchaseItemBtnTextText()), "30") << "a bare number";
    EXPECT_EQ(Text(boost->E_RewardText()), "30m");

    driver_->Click(store->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    EXPECT_EQ(UIComponentSystem::GetWindow<UIInGameStore>(UI()), nullptr) << "closing unloads the window";
    // The old pointer went with the closed window, so it is replaced before any row is read again.
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->esDiamonTradePurchaseItemList.size(), firstRows.size());
    for (size_t i = 0; i < firstRows.size(); ++i) {
        EXPECT_NE(store->esDiamonTradePurchaseItemList[i]->InstanceId(), firstRows[i]) << "a new row";
        EXPECT_EQ(store->esDiamonTradePurchaseItemList[i]->data.get(), packs->childDict[i]) << "in the same order";
    }
}

// A player opens the store many times a session: each opening builds its rows anew, and what the closed
// store's rows held goes with them, so the scene's asset container does not grow with every visit.
TEST_F(StoreWindowTest, OpeningAndClosingTheStoreAgainAndAgainLeavesNothingHeld) {
    StartWithStore();
    auto* assets = game_->GetComponent<AddressableContainerComponent>();
    ASSERT_NE(assets, nullptr);
    // An ASSERT inside this lambda leaves the lambda and not the test: the failure is recorded,
    // but the loop below goes on to its next visit.
    auto visit = [&] {
        UIInGameStore* store = OpenStore();
        ASSERT_NE(store, nullptr);
        driver_->Click(store->View()->E_CloseButtonButton()->GetNode());
        RunMs(100);
    };
    // One visit comes before the counts are taken, so that whatever the first opening loads and
    // keeps is part of the baseline and not mistaken for growth.
    visit();
    const size_t loads = assets->handles.Count();
    const size_t instances = assets->instanceHandles.Count();
    for (int i = 0; i < 100; ++i) visit();
    EXPECT_EQ(assets->handles.Count(), loads);
    // If nothing were forgotten, 100 visits of more than ten rows would add over 1000 entries. The
    // limit of 300 is well below that, yet leaves room for entries of destroyed rows that have not
    // been dropped so far. The asset loads above have no such room and must match exactly.
    EXPECT_LT(assets->instanceHandles.Count(), instances + 300) << "a visit makes more than ten rows";
}

TEST_F(StoreWindowTest, APackBoughtByTapsWaitsThenShowsItsDoubledRewardOnceAndTheBarCounts) {
    StartWithStore();
    // Set before the store opens, since the end of the test reads the diamond amount from the
    // currency bar.
    game_->GetComponent<UnlockFeatureComponent>()->isCurrencyDiamondUnlock = true;
    UIInGameStore* store = OpenStore();
    const double before = Diamonds();
    int rewardsShown = 0;
    TapPack(store, 1);
    // Kept this short on purpose: the answer must still be outstanding, so that the loading text
    // and the hidden close button can be seen.
    RunMs(20);
    ASSERT_NE(Wait(), nullptr) << "the wait window is up before the store answers";
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIIAPWait>(UI()));
    EXPECT_EQ(WaitKey(), "加载界面");
    EXPECT_FALSE(On(Wait()->View()->E_CloseButtonButton()));
    // Looks for the reward in steps of 20 ms for up to 600 ms. Setting i to 30 ends the loop at
    // the first sight of it, so the counter ends as 0 or 1 and says whether the reward came; that
    // it does not come back is checked after the reward is taken.
    for (int i = 0; i < 30; ++i) {
        RunMs(20);
        if (UIComponentSystem::IsWindowInVisible<UIReward>(UI())) ++rewardsShown, i = 30;
    }
    EXPECT_EQ(rewardsShown, 1);
    EXPECT_EQ(WaitKey(), "支付等待界面/购买成功");
    // The first purchase grants the doubled amount, 2 x 150, and the balance already has it while
    // the reward window is still showing.
    EXPECT_EQ(Diamonds(), before + 300);
    UIReward* reward = UIComponentSystem::GetWindow<UIReward>(UI());
    ASSERT_NE(reward, nullptr);
    ASSERT_FALSE(reward->uiRewardInfo->childList.empty());
    EXPECT_EQ(reward->uiRewardInfo->childList.front()->rewardText1, "300");
    EXPECT_EQ(reward->uiRewardInfo->childList.front()->vfxCount1, 10);

    // The reward comes over the wait window: taken first, then the wait window is confirmed.
    TakeReward();
    const auto& sent = analytics_->Sent();
    EXPECT_EQ(std::count_if(
                  sent.begin(), sent.end(),
                  [](const eng::AnalyticsEvent& e) { return e.name == CustomEventType::ClickGetRewardBtn; }),
              1)
        << "taking the reward is reported";
    // Long enough for a second reward to turn up if the row asked for one again.
    RunMs(1500);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIReward>(UI())) << "shown once";
    driver_->Click(Wait()->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    EXPECT_EQ(Closings(), std::vector<std::string>{std::string(CustomEventType::PurchaseSuccessConfirm) + " tarnvok_iap2"});
    ESCurrency* bar = store->View()->ESCurrency();
    EXPECT_EQ(Text(bar->View()->E_DiamondText()), std::to_string(static_cast<int64_t>(Diamonds())));
    // The store has stayed open since the purchase, so this is the same row as before: it has to
    // switch from the doubled to the plain amount in place, without being rebuilt.
    auto* pack2 = store->esDiamonTradePurchaseItemList[1]->View();
    EXPECT_TRUE(On(pack2->E_RewardText())) << "only the plain amount after the first purchase";
    EXPECT_FALSE(On(pack2->E_FirstTimeRewardText()));
}

TEST_F(StoreWindowTest, QuittingWhileAPacksRewardShowsEndsTheGameWithoutAnError) {
    StartWithStore();
    UIInGameStore* store = OpenStore();
    TapPack(store, 1);
    // Stops at the first step that shows the reward, so that the quit falls into the time in which
    // the row is still waiting for it to be taken.
    for (int i = 0; i < 30 && !UIComponentSystem::IsWindowInVisible<UIReward>(UI()); ++i) RunMs(20);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIReward>(UI()));
    // The quit takes the tables down before the scene, whose reward wait then ends with the pack's row
    // still waiting on it.
    driver_->Loop().Quit();
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// One way for a purchase to be answered and its wait window to be closed. Both times count from
// the tap on the pack.
struct WaitCase {
    // Becomes the last part of the generated test's name, so it has to be unique among the cases
    // and made of letters, digits or underscores.
    const char* name;
    int64_t latencyMs;
    eng::PurchaseOutcome outcome;
    // Must lie after the answer or, where none comes, after the ten-second limit: until then the
    // close button is hidden and there is nothing to tap. An answer at 300 ms is closed at 1000, a
    // missing one at 10500.
    int64_t closeAfterMs;
    const char* closing;
};

class StoreWaitClosingTest : public StoreWindowTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(StoreWaitClosingTest, TheClosingEventTellsTheAnswerAndWhetherTenSecondsPassed) {
    const WaitCase& c = GetParam();
    eng::SimulatedStoreConfig config;
    config.latencyMs = c.latencyMs;
    // The configured store goes in before the game starts, so that the game is set up against it;
    // the outcome is scripted afterwards, but before the tap that uses it.
    InstallStore(config);
    StartWithStore();
    store_->ScriptPurchases({{c.outcome, 1}});
    UIInGameStore* store = OpenStore();
    TapPack(store, 0);
    RunMs(c.closeAfterMs);
    // On success the reward lies over the wait window and has to go before the close button can be
    // tapped; in the other cases this does nothing.
    TakeReward();
    ASSERT_TRUE(On(Wait()->View()->E_CloseButtonButton()));
    driver_->Click(Wait()->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    // The whole list is compared, so a case also fails if a second closing event is sent or if one
    // of the other three names turns up.
    EXPECT_EQ(Closings(), std::vector<std::string>{std::string(c.closing) + " tarnvok_iap1"});
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIIAPWait>(UI()));
}

// The limit played here is ten seconds, though the event names speak of minutes. In the late cases
// the limit passes at 10 s, the answer comes at 11 s and the tap at 11.5 s. A late success or
// failure still replaces the "no answer" state and sets the event. A deferred answer does so only
// when early: at 300 ms it closes as a failure, at 11 s it changes nothing and the close counts as
// unanswered.
INSTANTIATE_TEST_SUITE_P(
    Answers, StoreWaitClosingTest,
    testing::Values(WaitCase{"Success", 300, eng::PurchaseOutcome::Success, 1000, CustomEventType::PurchaseSuccessConfirm},
                    WaitCase{"Fail", 300, eng::PurchaseOutcome::Fail, 1000, CustomEventType::PurchaseFailConfirm},
                    WaitCase{"Pending", 300, eng::PurchaseOutcome::Deferred, 1000, CustomEventType::PurchaseFailConfirm},
                    WaitCase{"NoAnswer", 300, eng::PurchaseOutcome::NoAnswer, 10500, CustomEventType::ClickTenMinutesClose},
                    WaitCase{"LateSuccess", 11000, eng::PurchaseOutcome::Success, 11500, CustomEventType::PurchaseSuccessConfirm},
                    WaitCase{"LateFail", 11000, eng::PurchaseOutcome::Fail, 11500, CustomEventType::PurchaseFailConfirm},
                    WaitCase{"LatePending", 11000, eng::PurchaseOutcome::Deferred, 11500, CustomEventType::ClickTenMinutesClose}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(StoreWindowTest, AnAnswerThatComesAtOnceIsShownAndALateOneForAnotherProductIsNot) {
    eng::SimulatedStoreConfig config;
    // The failure is then reported while the purchase call is still running, so the wait window
    // must pick up an answer given before it began to wait; missing it would leave the loading
    // text up until the limit.
    config.initSucceeds = false;  // every purchase fails inside the call
    InstallStore(config);
    StartWithStore();
    UIInGameStore* store = OpenStore();
    TapPack(store, 0);
    RunMs(100);
    EXPECT_EQ(WaitKey(), "支付等待界面/购买失败") << "not ten seconds of loading";
    driver_->Click(Wait()->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    EXPECT_EQ(Closings(), std::vector<std::string>{std::string(CustomEventType::PurchaseFailConfirm) + " tarnvok_iap1"});
}

TEST_F(StoreWindowTest, ALateAnswerToAnEarlierPurchaseIsNotShownAsTheCurrentOne) {
    StartWithStore();
    // The outcomes are used up in the order of the taps: pack 1 is deferred, pack 2 gets no answer
    // at all, so anything heard later can only belong to pack 1.
    store_->ScriptPurchases({{eng::PurchaseOutcome::Deferred, 1}, {eng::PurchaseOutcome::NoAnswer, 1}});
    UIInGameStore* store = OpenStore();
    TapPack(store, 0);
    RunMs(1000);
    driver_->Click(Wait()->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    TapPack(store, 1);
    // Pack 2's wait has to be running before the old purchase is settled, otherwise the late
    // answer would have no other wait to be confused with.
    RunMs(1000);
    ASSERT_TRUE(store_->SettleDeferred(true));
    RunMs(1000);
    EXPECT_EQ(test::Heard().successes, std::vector<std::string>{"tarnvok_iap1 x1"}) << "the earlier pack is granted";
    EXPECT_EQ(WaitKey(), "加载界面") << "the wait for pack 2 goes on";
    // Only 2000 ms of this wait have gone by, well under ten seconds, so a visible close button
    // would mean that pack 1's success had ended the wait for pack 2.
    EXPECT_FALSE(On(Wait()->View()->E_CloseButtonButton()));
}

TEST_F(StoreWindowTest, ThePermanentAdRemovalHidesItsGroupWhileTheStoreIsOpen) {
    StartWithStore();
    UIInGameStore* store = OpenStore();
    // ActiveSelf reads the group's own switch, so the result cannot come from a hidden parent.
    EXPECT_TRUE(store->View()->EG_RemoveAds()->ActiveSelf());
    // Bought by product id and not through a row, with the store open: the window has to hear of
    // the purchase and hide the group without being reopened.
    Buy("tarnvok_noads2");
    EXPECT_FALSE(store->View()->EG_RemoveAds()->ActiveSelf());
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIReward>(UI()));
    EXPECT_EQ(UIComponentSystem::GetWindow<UIReward>(UI())->uiRewardInfo->childList.front()->rewardText1, "300")
        << "the bonus diamonds";
    TakeReward();
    driver_->Click(store->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    store = OpenStore();
    EXPECT_FALSE(store->View()->EG_RemoveAds()->ActiveSelf()) << "and on every later opening";
}

TEST_F(StoreWindowTest, TheTimedAdRemovalCountsDownEveryFrameInDaysOrInHours) {
    StartWithStore();
    UIInGameStore* store = OpenStore();
    ESRemoveAdForDays* row = store->View()->ESRemoveAdForDays();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->View()->EG_RemoveAdCountDown()->ActiveSelf()) << "no removal runs";
    EXPECT_EQ(Text(store->View()->ESPermanentlyAdRemove()->View()->E_PermanentlyRemoveReward1TextText()), "300");
    RemoveAllAdsForDaysComponent* days = InGameStoreHelper::RemoveForDays(game_);
    // The removal is set running by hand, without a purchase, so that exact remaining times can be
    // put on display.
    days->actionFinishTimestamp = 1;
    // 93784 s is 1 day, 2 h, 3 min and 4 s; from a day upwards the seconds are dropped. 18367 s is
    // 5 h, 6 min and 7 s, shown without days. 999 ms has no whole second left, but the countdown
    // still shows, as zeros.
    const struct {
        int64_t restMs;
        const char* text;
    } cases[] = {{93784000, "01D 02H 03M"}, {18367000, "05H 06M 07S"}, {999, "00H 00M 00S"}};
    for (const auto& c : cases) {
        days->actionRestTime = c.restMs;
        // A single frame must be enough for the text to follow the model.
        driver_->Step(1);
        EXPECT_TRUE(row->View()->EG_RemoveAdCountDown()->ActiveSelf());
        EXPECT_EQ(Text(row->View()->E_RemoveAdCountDownTextText()), c.text) << c.restMs << " ms";
    }
}

TEST_F(StoreWindowTest, BuyingTheTimedAdRemovalByItsRowShowsItsRewardAndStartsTheCountdown) {
    StartWithStore();
    UIInGameStore* store = OpenStore();
    ESRemoveAdForDays* row = store->View()->ESRemoveAdForDays();
    driver_->Click(row->View()->E_RemoveAdForDayButtonButton()->GetNode());
    RunMs(1000);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIReward>(UI()));
    EXPECT_TRUE(row->View()->EG_RemoveAdCountDown()->ActiveSelf());
    RemoveAllAdsForDaysComponent* days = InGameStoreHelper::RemoveForDays(game_);
    // Six days in milliseconds. A lower bound is used because the countdown has already been
    // running for part of the 1000 ms.
    EXPECT_GT(days->actionRestTime, 6 * 86400000LL);
    // The model counts in milliseconds and the formatter takes seconds, hence the division.
    EXPECT_EQ(Text(row->View()->E_RemoveAdCountDownTextText()), TimeFormat::DayHourMinuteUnitFormatThree(days->actionRestTime / 1000));
    EXPECT_EQ(WaitKey(), "支付等待界面/购买成功");
}

TEST_F(StoreWindowTest, TheAutoForgeBoughtWhileTheStoreIsOpenLeavesNoHoleInTheList) {
    StartWithStore();
    // The row shows only if the daily forging is unlocked, and that flag sits on a feature
    // component attached to the forging component itself. It is set before the opening, which
    // builds the rows.
    game_->GetComponent<DailyForgingComponent>()->GetComponent<FeatureComponent>()->unlock = true;
    UIInGameStore* store = OpenStore();
    // Positions are read as last drawn, so the layout gets time to settle here and again after the
    // purchase; measuring earlier could catch the list on its way.
    RunMs(300);
    eng::Node& autoForge = *store->View()->ESAutoForgeSlimeTradeAdItem()->View()->uiTransform.Get();
    ASSERT_TRUE(autoForge.ActiveInHierarchy());
    const float top = DrawnTop(autoForge);
    Buy("tarnvok_iap17");
    TakeReward();
    RunMs(300);
    EXPECT_FALSE(autoForge.ActiveSelf()) << "bought for good";
    // The first hammer coin row follows the auto-forge. Its top must land where the bought row's
    // top was, with one unit allowed for rounding.
    EXPECT_NEAR(DrawnTop(*store->esHammerCoinTradeItemList.front()->View()->uiTransform.Get()), top, 1.0f)
        << "the next row moves up into its place";
}

TEST_F(StoreWindowTest, ARestoreWaitsInTheWaitWindowAndItsCloseReportsNothing) {
    StartWithStore();
    Buy("tarnvok_iap17");  // the auto-forge, kept for good
    // The store is not open in this test: the restore brings up the wait window by itself.
    EventSystem::Instance()->Publish(game_, RestorePurchaseEvent{});
    RunMs(1000);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIIAPWait>(UI()));
    EXPECT_EQ(WaitKey(), "支付等待界面/恢复购买成功") << "the restored product's own success is not shown as a purchase";
    driver_->Click(Wait()->View()->E_CloseButtonButton()->GetNode());
    RunMs(100);
    // The wait window is the same as for a purchase, but a restore has no product being bought, so
    // closing it must send none of the four purchase events.
    EXPECT_TRUE(Closings().empty());
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIIAPWait>(UI()));
}

TEST_F(StoreWindowTest, EveryOpeningDrawsTheListStackedFromItsTop) {
    StartWithStore();
    for (int opening = 0; opening < 3; ++opening) {
        // Other windows come and go in between, and the interface comes to rest.
        UIComponentSystem::ShowWindow<UISetting>(UI()).StartDetached();
        RunMs(300);
        UIComponentSystem::HideWindow<UISetting>(UI());
        RunMs(300);
        UIInGameStore* store = OpenStore();
        ASSERT_NE(store, nullptr);
        RunMs(300);
        // The content's parent is the area the list is seen through. The first row's top has to
        // meet its top edge, which shows that the list starts unscrolled.
        eng::Node& viewport = *store->View()->E_Content()->Parent();
        std::vector<eng::Node*> rows;
        CollectRows(*store->View()->E_Content(), rows);
        // Also guards the loop below, which would pass without checking anything if no rows were
        // found.
        ASSERT_GT(rows.size(), 5u);
        EXPECT_NEAR(DrawnTop(*rows.front()), DrawnTop(viewport), 1.0f) << "opening " << opening;
        // World y grows upwards, so a later row must have a smaller top. The comparison is strict:
        // rows piled on the same spot, as in a list that was not laid out, fail it.
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(DrawnTop(*rows[i]), DrawnTop(*rows[i - 1]))
                << "opening " << opening << ": " << rows[i]->Name();
        driver_->Click(store->View()->E_CloseButtonButton()->GetNode());
        RunMs(100);
    }
}

}  // namespace
}  // namespace forge
