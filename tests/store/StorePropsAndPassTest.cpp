// The store's battle props, the main screen's free diamonds and the pass window, by taps: a paid prop is
// kept in the battle field's saved counts, the free box opens on its buttons, the free-diamond button pays
// only after its claim went through and hides for 30 s, and a locked pass row opens the pass window, whose
// purchase unlocks the row once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "game/model/GameTables.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "live/DailyForgeWindows.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/services/Services.h"
#include "runtime/events/EventSystem.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "store/windows/ESStoreAdGem.h"
#include "store/windows/UIInGameStore.h"
#include "store/windows/UIPurchaseBP.h"
#include "tests/common/ScreenRect.h"
#include "tests/store/StoreFixture.h"
#include "ui/reward/UIGameReward.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Adds a simulated ad network to the store fixture, plus helpers that open windows, tap their
// buttons and step enough frames for the result to show. A test calls Start first, then opens a
// window through a helper, taps, and runs past the configured latency or ad length before it
// checks anything. The helpers look windows up again on each call, so they keep working after a
// window has closed or the game has been relaunched.
class StorePropsAndPassTest : public test::StoreTest {
protected:
    void SetUp() override {
        test::StoreTest::SetUp();
        // Installed here and not in Start, so the network is already in place when StartWithStore
        // launches the game. The fixture keeps its own reference in order to script outcomes and
        // read the network's state.
        ads_ = std::make_shared<eng::SimulatedAdNetwork>();
        eng::SetAds(ads_);
    }
    void TearDown() override {
        // The game goes down first, while its ad network is still installed; the network is
        // removed afterwards.
        test::StoreTest::TearDown();
        eng::SetAds(nullptr);
    }
    void Start() {
        StartWithStore();
        RunMs(ads_->Config().loadMs + 200);  // the first ad loads
        // The first table's unlock window of a new game covers the main screen.
        UIComponentSystem::HideWindow<UIForgeTableUnlock>(UI());
        // Gives the hidden window some frames to go, so that later taps land on the main screen.
        RunMs(100);
    }

    UIComponent* UI() { return game_->GetComponent<UIComponent>(); }
    // Opens the store through its event, while OpenStoreAtProps below calls the coroutine that
    // goes to the props section. Both may return null if the window did not load within the 200
    // ms, so callers assert on the result.
    UIInGameStore* OpenStore() {
        EventSystem::Instance()->Publish(game_, OpenInGameStoreEvent{});
        RunMs(200);
        return UIComponentSystem::GetWindow<UIInGameStore>(UI());
    }
    UIInGameStore* OpenStoreAtProps() {
        UIInGameStoreSystemHerlper::ToProp(game_).StartDetached();
        RunMs(200);
        return UIComponentSystem::GetWindow<UIInGameStore>(UI());
    }
    // Either reward window: a store row's own, or the one the reward lists open.
    bool RewardShown() {
        return UIComponentSystem::IsWindowInVisible<UIReward>(UI()) || UIComponentSystem::IsWindowInVisible<UIGameReward>(UI());
    }
    void TakeReward() {
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(RewardShown());
        // UIGameReward is tried first, so if both reward windows are up this one is closed and
        // UIReward remains. One call closes one window, which lets a test check afterwards that no
        // second one is showing.
        if (UIComponentSystem::IsWindowInVisible<UIGameReward>(UI()))
            driver_->Click(UIComponentSystem::GetWindow<UIGameReward>(UI())->View()->E_YesButtonButton()->GetNode());
        else
            driver_->Click(UIComponentSystem::GetWindow<UIReward>(UI())->View()->E_YesButtonButton()->GetNode());
        RunMs(500);
    }
    // Closes the purchase wait window by its own button. It must be visible at this point, so a
    // purchase that never raised it fails here. The tests call this after TakeReward.
    void ConfirmWait() {
        UIIAPWait* wait = UIComponentSystem::GetWindow<UIIAPWait>(UI());
        ASSERT_TRUE(wait && UIComponentSystem::IsWindowInVisible<UIIAPWait>(UI()));
        driver_->Click(wait->View()->E_CloseButtonButton()->GetNode());
        RunMs(100);
    }
    // The pictures of the lines the store row's reward window shows now.
    std::vector<std::string> RewardLinePictures() {
        std::vector<std::string> out;
        UIReward* reward = UIComponentSystem::GetWindow<UIReward>(UI());
        eng::Node* group = reward && reward->View() ? reward->View()->EG_GroupRectTransform() : nullptr;
        if (!group) return out;
        for (eng::Node* line : group->Children()) {
            // Inactive lines are skipped, so rows left hidden in the group do not count as
            // rewards.
            eng::Node* image = line->ActiveSelf() ? line->Find("E_Image1") : nullptr;
            const eng::Image* picture = image ? image->Get<eng::Image>() : nullptr;
            if (picture) out.push_back(picture->sprite ? picture->sprite->Name() : "<none>");
        }
        return out;
    }
    int32_t Props(int32_t id) { return BattlePropComponentSystem::Count(BattlePropHelper::Of(game_), id); }
    static std::string Text(eng::Text* text) { return text ? text->text : "<none>"; }
    // Asks about the whole hierarchy: a node that is active itself but sits under a hidden parent
    // counts as off, and so does a null pointer.
    static bool On(eng::Behaviour* b) { return b && b->GetNode().ActiveInHierarchy(); }
    static bool On(eng::Node* n) { return n && n->ActiveInHierarchy(); }

    std::shared_ptr<eng::SimulatedAdNetwork> ads_;
};

// --- prop rows -----------------------------------------------------------------------------------------------

TEST_F(StorePropsAndPassTest, PropRowsReadAsTheTablesSayAndAPaidProductIsKeptOnceAcrossARelaunch) {
    Start();
    UIInGameStore* store = OpenStoreAtProps();
    ASSERT_NE(store, nullptr);
    // Two bundles and four single products are expected from the tables. The indexed accesses
    // below depend on these counts, so they are asserted and not merely expected.
    ASSERT_EQ(store->esPropsBags.size(), 2u);
    ASSERT_EQ(store->esPropsItems.size(), 4u);
    ESPropsBagViewComponent* bag = store->esPropsBags[0]->View();
    EXPECT_EQ(Text(bag->E_DiscountNumText()), "45%");
    EXPECT_EQ(Text(bag->E_PriceTextText()), "$4.99");
    EXPECT_EQ(Text(bag->ESBoxProps1()->View()->E_PropCountText()), "5");
    EXPECT_EQ(Text(store->esPropsBags[1]->View()->ESBoxProps2()->View()->E_PropCountText()), "15");
    // Over the counts the bundles show the pictures of their first two props (laid out with them), not blank
    // squares.
    for (const auto& row : store->esPropsBags) {
        // The expected pictures come from the table row that the bundle itself names, so changed
        // table data needs no edit here. At least two rewards must exist, because the loop reads
        // rewards[0] and rewards[1].
        const auto& rewards = GameTables().TbStorePropComboBundle.Get(row->data->configId).Rewards;
        ASSERT_GE(rewards.size(), 2u);
        ESBoxProps* const cells[] = {row->View()->ESBoxProps1(), row->View()->ESBoxProps2()};
        for (size_t c = 0; c < 2; ++c) {
            const auto& sprite = cells[c]->View()->E_PropImgImage()->sprite;
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->Name(), rewards[c].Image) << "prop " << c;
        }
    }
    // A product without a discount hides its badge.
    ESPropsItemViewComponent* shield = store->esPropsItems[0]->View();
    EXPECT_EQ(Text(shield->E_CountTextText()), "3");
    EXPECT_EQ(Text(shield->E_BuyTextText()), "$0.99");
    EXPECT_FALSE(On(shield->E_DiscountBg()));
    EXPECT_TRUE(On(store->esPropsItems[3]->View()->E_DiscountBg()));
    EXPECT_EQ(Text(store->esPropsItems[3]->View()->E_DiscountNumText()), "20%");

    driver_->Click(shield->E_BuyButtonButton()->GetNode());
    // Waits out the store's answer and leaves 300 ms more for the grant and the reward window.
    RunMs(config_.latencyMs + 300);
    TakeReward();
    ConfirmWait();
    EXPECT_EQ(Props(1), 3) << "the three shields are kept on the battle field";
    // SetUp zeroed the counters, so the 1 is this purchase alone.
    EXPECT_EQ(StorePurchases::RunCounters().transactionsGranted, 1);

    // The windows of the first run go away with it, so store, bag and shield must not be used past
    // this point. Props goes through game_ and reads the new run. A second grant of the same
    // transaction would show as 6 shields here instead of 3.
    Relaunch();
    EXPECT_EQ(Props(1), 3) << "saved, read back, and not granted again";
}

// Every prop row's "more" badge, on the bundles and on the single products, stands whole beside the row's buy
// button: the button is drawn after the badge and would hide the part of it that it covers.
TEST_F(StorePropsAndPassTest, ThePropRowsDiscountBadgesStandClearOfTheirBuyButtons) {
    Start();
    UIInGameStore* store = OpenStoreAtProps();
    ASSERT_NE(store, nullptr);
    // Each pair holds a badge and the buy button of the same row. Bundles and single products name
    // these nodes differently, so both are reduced to plain nodes and share one check.
    std::vector<std::pair<eng::Node*, eng::Node*>> rows;
    for (const auto& bag : store->esPropsBags)
        rows.emplace_back(&bag->View()->E_DiscountBgImage()->GetNode(),
                          &bag->View()->E_PropsBagButtonButton()->GetNode());
    for (const auto& item : store->esPropsItems)
        rows.emplace_back(item->View()->E_DiscountBg(), &item->View()->E_BuyButtonButton()->GetNode());
    // 2 bundles and 4 products; without this check an empty list would let the loop pass with
    // nothing tested.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i].first, nullptr) << "row " << i;
        EXPECT_FALSE(test::ScreenRectOf(*rows[i].first).Overlaps(test::ScreenRectOf(*rows[i].second)))
            << "row " << i << ": the badge under the buy button";
    }
}

TEST_F(StorePropsAndPassTest, TheFreeBoxOpensForAnAdThenCoolsDownAndWithAdsRemovedItsGetButtonOpensIt) {
    Start();
    UIInGameStore* store = OpenStoreAtProps();
    ASSERT_NE(store, nullptr);
    ESRadomPropBox* box = store->esRadomPropBox.get();
    ASSERT_NE(box, nullptr);
    ESRadomPropBoxViewComponent* view = box->View();
    EXPECT_EQ(box->esBoxPropsList.size(), 3u) << "one prize cell per prize";
    // The layout has four cells but there are three prizes, so indexes 0 to 2 are filled and index
    // 3 must be switched off.
    const auto& cells = view->EG_RadomBoxProps()->Children();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(On(cells[2]));
    EXPECT_FALSE(On(cells[3])) << "the cell no prize fills is not drawn as a blank square";
    EXPECT_EQ(Text(box->esBoxPropsList[0]->View()->E_PropChanceText()), "50%");
    ASSERT_TRUE(On(view->ES_AdButtonProp()->View()->uiTransform.Get()));
    EXPECT_EQ(Text(view->ES_AdButtonProp()->View()->E_TextLabel()), "3/3");

    // Fixes the outcome of the coming ad, so the prize does not depend on the network's default
    // behaviour.
    ads_->ScriptRewarded({{eng::AdOutcome::Complete, 1000}});
    driver_->Click(view->ES_AdButtonProp()->View()->E_BtnButton()->GetNode());
    RunMs(ads_->Config().rewardedMs + 1000);
    TakeReward();
    // The draw may pick any of the three props, so the test checks their sum and not one count.
    // The new game starts with none of them, which makes the sum the number of prizes won.
    EXPECT_EQ(Props(1) + Props(2) + Props(3), 1) << "one prize drawn and kept";
    EXPECT_EQ(box->data->count, 2);
    EXPECT_FALSE(On(view->ES_AdButtonProp()->View()->uiTransform.Get())) << "off while the cool-down runs";
    EXPECT_EQ(Text(view->ES_AdButtonProp()->View()->E_TextLabel()), "2/3");
    ASSERT_TRUE(On(view->E_WaitButtonButton()));
    // One more frame, so that the countdown text is written before it is read.
    driver_->Step(1);
    EXPECT_EQ(Text(view->E_TimeInfoText()).substr(0, 2), "04") << Text(view->E_TimeInfoText());

    // Ads removed: the get buttons replace the ad buttons; once the cool-down ends the box opens for free.
    AdComponentSystem::RemoveAllAds(game_->GetComponent<AdComponent>());
    // Five minutes, or 300000 / 20 + 1 = 15001 steps, outlasts the cool-down that began with the
    // ad's prize. Ads are already removed by then, so the check below sees the get button and not
    // the ad button.
    RunMs(300000);
    ASSERT_TRUE(On(view->ES_GetButtonStore()->View()->uiTransform.Get()));
    EXPECT_FALSE(On(view->ES_AdButtonProp()->View()->uiTransform.Get()));
    EXPECT_EQ(Text(view->ES_GetButtonStore()->View()->E_GetTextLabel()), "Claim") << "no blank button";
    EXPECT_EQ(Text(view->ES_GetButtonStore()->View()->E_ADCountLabel()), "2/3");
    driver_->Click(view->ES_GetButtonStore()->View()->E_BtnButton()->GetNode());
    RunMs(200);
    TakeReward();
    // The second opening adds one prize and uses one more of the three: the counter goes from 2 to
    // 1, although no ad was shown.
    EXPECT_EQ(Props(1) + Props(2) + Props(3), 2);
    EXPECT_EQ(box->data->count, 1);
}

// The store's ad offers pay through the store, not its window: a window closed in the moment between an
// ad's reward and its payment still leaves the player the box's prize and the free diamonds, once each.
TEST_F(StorePropsAndPassTest, AStoreClosedBeforeAnAdsRewardArrivedStillPaysTheBoxAndTheFreeDiamonds) {
    Start();
    // These two are model objects and not parts of the window, so they can still be read after the
    // store has closed. The figures taken below are baselines, and the final checks expect each to
    // move by exactly one payment.
    StorePropBox* box = InGameStoreHelper::PropBoxByIndex(game_, 0);
    DiamondTradeAdItem* free = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem;
    const int32_t openings = box->count;
    const int32_t claims = free->claimedRewardTimes;
    const double diamonds = Diamonds();
    // Each offer finds its button through a function, because every pass of the loop opens a new
    // store window and a button pointer taken earlier would belong to a closed one.
    const struct {
        const char* name;
        bool atProps;  // the row is in the props section, further down
        std::function<eng::Button*(UIInGameStore*)> button;
    } offers[] = {
        {"the prop box", true,
         [](UIInGameStore* s) {
             return s->esRadomPropBox->View()->ES_AdButtonProp()->View()->E_BtnButton();
         }},
        {"the free diamonds", false,
         [](UIInGameStore* s) { return s->View()->ESDiamonTradeAdItem()->View()->E_AdButtonButton(); }},
    };
    for (const auto& offer : offers) {
        SCOPED_TRACE(offer.name);
        UIInGameStore* store = offer.atProps ? OpenStoreAtProps() : OpenStore();
        ASSERT_NE(store, nullptr);
        // The second offer needs a freshly loaded ad; the wait at the end of the loop body
        // provides it.
        ASSERT_TRUE(ads_->IsRewardReady());
        driver_->Click(offer.button(store)->GetNode());
        RunMs(100);
        ASSERT_TRUE(ads_->Showing());
        while (ads_->Showing()) driver_->Step(1);
        // The network's count runs on across the loop. Comparing the addresses tells whether this
        // is the first offer, which expects 1; the second expects 2.
        ASSERT_EQ(ads_->RewardedCompleted(), &offer == offers ? 1 : 2);
        // The ad has closed; its payment comes a moment later, and the player closes the store first.
        driver_->Click(store->View()->E_CloseButtonButton()->GetNode());
        RunMs(500);
        // The window must be gone altogether, not just hidden; otherwise the payment could still
        // have come through it. TakeReward then proves that the reward appears without the store.
        ASSERT_FALSE(UIComponentSystem::GetWindow<UIInGameStore>(UI()));
        TakeReward();
        // Covers the pause after an ad closes and the loading of the next one, with 200 ms to
        // spare.
        RunMs(ads_->Config().reloadAfterCloseMs + ads_->Config().loadMs + 200);
    }
    // One opening and one claim are used up. A payment made twice would show here as a drop of 2,
    // or below as double the table's RewardValue.
    EXPECT_EQ(box->count, openings - 1);
    EXPECT_EQ(Props(1) + Props(2) + Props(3), 1) << "one prize drawn and kept";
    EXPECT_EQ(free->claimedRewardTimes, claims - 1);
    EXPECT_EQ(Diamonds(), diamonds + GameTables().TbDiamondAd.Get(free->configId).RewardValue);
}

// --- the main screen's free diamonds ---------------------------------------------------------------------------

class StoreAdGemTest : public StorePropsAndPassTest {
protected:
    // Null when there is no main screen or it has no such button. Shown treats that as not
    // visible, but tests that tap through Button need it to exist.
    ESStoreAdGem* Button() {
        UIMain* main = UIMainSystem::Of(game_);
        return main ? main->GetComponent<ESStoreAdGem>() : nullptr;
    }
    bool Shown() {
        ESStoreAdGem* button = Button();
        return button && On(button->View()->E_StoreAdGemBtnButton());
    }
    // Tests change flags and claim counts directly in the model, which does not update the screen,
    // so they ask for the redraw themselves.
    void Redraw() { UIMainSystem::RefreshStore(UIMainSystem::Of(game_)); }
    DiamondTradeAdItem* Item() { return InGameStoreHelper::FamilyOf<DiamondTradeComponent>(game_)->diamondTradeAdItem; }
};

TEST_F(StoreAdGemTest, ShowsWhileUnlockedWithClaimsLeftAndPaysForAnAdOnlyAfterItsClaim) {
    Start();
    Redraw();
    EXPECT_FALSE(Shown()) << "locked";
    // Unlocks the feature by its flag, without playing up to it. The button was checked as hidden
    // before this, so the flag is what makes it appear.
    UnlockFeatureComponentSystem::Flags(game_)->isUIMainStoreAdGemUnlock = true;
    Redraw();
    ASSERT_TRUE(Shown());

    // An ad closed before its reward pays nothing and leaves the button.
    const double before = Diamonds();
    const int32_t claims = Item()->claimedRewardTimes;
    // The ad ends early, so the claim count, the diamonds and the button must stay as they were.
    // The 3000 ms run below is well past the scripted 1000.
    ads_->ScriptRewarded({{eng::AdOutcome::CloseEarly, 1000}});
    driver_->Click(Button()->View()->E_StoreAdGemBtnButton()->GetNode());
    RunMs(3000);
    EXPECT_FALSE(RewardShown());
    EXPECT_EQ(Item()->claimedRewardTimes, claims);
    EXPECT_TRUE(Shown());

    // A watched ad: the claim, then its reward window; the button hides for 30 s of real time.
    RunMs(ads_->Config().reloadAfterCloseMs + ads_->Config().loadMs + 200);
    ads_->ScriptRewarded({{eng::AdOutcome::Complete, 1000}});
    driver_->Click(Button()->View()->E_StoreAdGemBtnButton()->GetNode());
    RunMs(ads_->Config().rewardedMs + 1000);
    EXPECT_EQ(Item()->claimedRewardTimes, claims - 1);
    // Compared with the balance taken before the abandoned ad, so this also proves that the first
    // ad paid nothing.
    EXPECT_EQ(Diamonds(), before + GameTables().TbDiamondAd.Get(Item()->configId).RewardValue);
    TakeReward();
    EXPECT_FALSE(Shown());
    // With the 500 ms inside TakeReward, about 25500 ms have passed since the reward was taken,
    // which is under the 30000 ms hide. The 6000 more below bring it to about 31500, past its end.
    RunMs(25000);
    EXPECT_FALSE(Shown());
    RunMs(6000);
    EXPECT_TRUE(Shown()) << "back after the hide";

    // The last claim used elsewhere: the button stays until its next redraw, and a tap then pays nothing.
    Item()->claimedRewardTimes = 0;
    // This ad is scripted to complete, so the missing reward window can only come from the lack of
    // a claim and not from an ad that was cut short.
    ads_->ScriptRewarded({{eng::AdOutcome::Complete, 1000}});
    driver_->Click(Button()->View()->E_StoreAdGemBtnButton()->GetNode());
    RunMs(ads_->Config().rewardedMs + 1000);
    EXPECT_FALSE(RewardShown()) << "no window without a claim";
    // The claims are at 0 now, and this redraw is what takes the button away.
    Redraw();
    EXPECT_FALSE(Shown());
}

TEST_F(StoreAdGemTest, RemovingAdsEndsTheHideAndKeepsTheButtonAwayUntilAdsReturn) {
    Start();
    UnlockFeatureComponentSystem::Flags(game_)->isUIMainStoreAdGemUnlock = true;
    Redraw();
    ads_->ScriptRewarded({{eng::AdOutcome::Complete, 1000}});
    driver_->Click(Button()->View()->E_StoreAdGemBtnButton()->GetNode());
    RunMs(ads_->Config().rewardedMs + 1000);
    TakeReward();
    // The timer must be running before ads are removed, or finding it gone afterwards would prove
    // nothing.
    ASSERT_TRUE(ESStoreAdGemSystem::HasReappearTimer(Button()));
    AdComponentSystem::RemoveAllAds(game_->GetComponent<AdComponent>());
    RunMs(100);
    EXPECT_FALSE(ESStoreAdGemSystem::HasReappearTimer(Button())) << "the hide ended at once";
    EXPECT_FALSE(Shown());
    // Longer than the 30 s hide, so a timer that had survived would have brought the button back
    // by now. It stays away because ads are removed.
    RunMs(40000);
    EXPECT_FALSE(Shown());
    AdComponentSystem::EnableAllAds(game_->GetComponent<AdComponent>());
    // No Redraw is called here: enabling ads has to bring the button back by itself.
    RunMs(100);
    EXPECT_TRUE(Shown());
}

// --- the pass window ----------------------------------------------------------------------------------------

TEST_F(StorePropsAndPassTest, ALockedPassRowOpensThePassWindowWhosePurchaseGrantsThePassOnceAndUnlocksTheRow) {
    Start();
    UIComponentSystem::ShowWindow<UIDailyForge>(UI()).StartDetached();
    RunMs(300);
    UIDailyForge* forge = UIComponentSystem::GetWindow<UIDailyForge>(UI());
    // A null window or an empty list stops the test before the first row is read.
    ASSERT_TRUE(forge && !forge->esBpRewardItems.empty());
    ESBPRewardItem* row = forge->esBpRewardItems[0].get();
    ASSERT_TRUE(On(row->View()->EG_BPLock()));
    // Taken just before the tap, so the comparison below shows that opening the window sends no
    // purchase request. The request comes from the window's own button.
    const int64_t askedBefore = StorePurchases::RunCounters().purchasesAsked;
    driver_->Click(row->View()->E_BgButton()->GetNode());
    RunMs(200);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIPurchaseBP>(UI())) << "the row opens the window";
    EXPECT_EQ(StorePurchases::RunCounters().purchasesAsked, askedBefore) << "and asks the store nothing itself";
    UIPurchaseBP* window = UIComponentSystem::GetWindow<UIPurchaseBP>(UI());
    EXPECT_EQ(Text(window->View()->E_TextText()), "$0.99");

    driver_->Click(window->View()->E_PurchaseButtonButton()->GetNode());
    RunMs(config_.latencyMs + 300);
    // The pass is held under the daily forging component and not on the game directly, hence the
    // two lookups.
    auto* pass = game_->GetComponent<DailyForgingComponent>()->GetComponent<DailyForgeBattlePassTradeComponent>();
    EXPECT_TRUE(pass->hasPurchase);
    EXPECT_EQ(StorePurchases::RunCounters().transactionsGranted, 1);
    // The whole list is compared, so an extra reward line fails this as surely as a wrong picture.
    EXPECT_EQ(RewardLinePictures(), std::vector<std::string>{"T_锻造通行证"})
        << "the pass's own line, not the automatic forge's";
    TakeReward();
    ConfirmWait();
    // TakeReward closes a single window, so a second one raised by the same purchase would still
    // be showing here.
    EXPECT_FALSE(RewardShown()) << "one reward window";
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIPurchaseBP>(UI())) << "the window hid itself";
    // The row pointer dates from before the purchase: the row already on screen has to update,
    // without the forge window being opened again.
    EXPECT_FALSE(On(row->View()->EG_BPLock())) << "the row is unlocked";
}

TEST_F(StorePropsAndPassTest, APassBoughtAfterItsWindowWasClosedStillShowsItsRewardAndTheWindowStaysHidden) {
    Start();
    UIComponentSystem::ShowWindow<UIPurchaseBP>(UI()).StartDetached();
    RunMs(200);
    UIPurchaseBP* window = UIComponentSystem::GetWindow<UIPurchaseBP>(UI());
    ASSERT_NE(window, nullptr);
    // No frames are run between this tap and the close below, so the purchase has been asked for
    // but its answer arrives with the window already hidden.
    driver_->Click(window->View()->E_PurchaseButtonButton()->GetNode());
    UIPurchaseBPSystem::OnClose(window);  // closed while the store has not answered yet
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIPurchaseBP>(UI()));
    // The store answers during this run, and the reward must appear although its window was
    // closed.
    RunMs(config_.latencyMs + 300);
    EXPECT_TRUE(RewardShown()) << "the hidden window still shows the pass's reward";
    TakeReward();
    ConfirmWait();
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIPurchaseBP>(UI()));
    // Hidden but still loaded, unlike the store window in the ad test above, which is gone after
    // closing. The window object therefore still exists when the answer arrives.
    EXPECT_NE(UIComponentSystem::GetWindow<UIPurchaseBP>(UI()), nullptr) << "it stays loaded";
}

}  // namespace
}  // namespace forge
