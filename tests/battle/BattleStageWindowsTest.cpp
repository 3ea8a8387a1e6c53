// The stage banner and the stage reward window, driven as the stage views and the player drive them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "battle/ui/UIGetProps.h"
#include "battle/ui/UIStage.h"
#include "game/model/NumberUnitConversion.h"
#include "runtime/time/TimeScaleComponent.h"
#include "tests/battle/BattleWindowFixture.h"
#include "ui/view/ESCacheComponent.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;

// Opens the stage banner and the reward window against a running client and compares what they
// show with the wallet, the prop counts and the recorded battle events. A stage is won first and
// then handed to the window as its context; opening the window pays the reward and marks the
// stage, so a later opening only shows the amounts. The continue button then moves the chapter on.
// A second fixture builds the prop offer widget directly and follows its grant, with adverts
// bought off or watched.
constexpr const char* kGetPropsRoot = "Global/UIRoot/NormalRoot/UI_GetProps/Panel/";

class BattleStageWindowsTest : public test::BattleWindowTest {
protected:
    // Dereferences the window without a check, so the reward window must have been opened once in
    // the test. Hiding it is no obstacle: the window can still be looked up afterwards.
    UIGetPropsViewComponent* RewardView() { return UIComponentSystem::GetWindow<UIGetProps>(UI())->View(); }
    std::string MoneyText() { return RewardView()->E_MoneyTextText()->text; }
    int Props(int id) {
        return BattlePropComponentSystem::Count(field_->GetComponent<BattlePropComponent>(), id);
    }
    // The reward lines on show, as "count" each.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        eng::Node* group = Find(std::string(kGetPropsRoot) + "EG_PropTitle/ES_GameRewardGroup/EG_Group");
        // A missing group counts as no lines. The conditional yields a temporary vector, which the
        // range-for keeps alive for the whole loop.
        for (eng::Node* line : group ? group->Children() : std::vector<eng::Node*>{}) {
            if (!line->ActiveSelf()) continue;
            eng::Node* count = line->Find("E_Bg/E_Count");
            // A line without a count text becomes "?", so the comparison fails with a readable
            // list instead of a null access.
            lines.push_back(count && count->Get<eng::Text>() ? count->Get<eng::Text>()->text : "?");
        }
        return lines;
    }
};

TEST_F(BattleStageWindowsTest, TheBannerNamesTheStageOnScreenAndClosesOnRealTime) {
    auto* stages = Chapter(1)->GetComponent<BattleStageComponent>();
    // The banner text expected below depends on this, so a different starting stage stops the test
    // here.
    ASSERT_EQ(stages->tmpCurrentConfigId, 11);
    // Game time five times faster does not shorten the banner.
    client_->GetComponent<TimeScaleComponent>()->timeScaleValue = 5;
    Open<UIStage>();
    ASSERT_TRUE(Visible<UIStage>());
    UIStageViewComponent* view = UIComponentSystem::GetWindow<UIStage>(UI())->View();
    EXPECT_EQ(view->E_TextText()->text, "Stage 11");
    // The checks at 1900 ms and 2100 ms bracket a duration of about 2 s. Counted in game time at
    // five times the speed, 2 s would be over after 400 ms and the first check would fail.
    RunMs(1900);
    EXPECT_TRUE(Visible<UIStage>());
    RunMs(200);
    EXPECT_FALSE(Visible<UIStage>());

    // The template's duration is read at every showing, and the name is the stage's on screen then.
    view->uiTransform->Get<UIStageBinder>()->hideDuration = 500;
    ASSERT_NE(Chapter(2), nullptr);
    BattleChapterComponentSystem::ToNext(
        BattleMapHelper::GetCurrent(client_.get())->GetComponent<BattleChapterComponent>());
    Open<UIStage>();
    EXPECT_EQ(view->E_TextText()->text, "Stage 21");
    // 400 ms and then 600 ms bracket the new 500 ms; the old duration would still show the banner
    // at the second check.
    RunMs(400);
    EXPECT_TRUE(Visible<UIStage>());
    RunMs(200);
    EXPECT_FALSE(Visible<UIStage>());
}

TEST_F(BattleStageWindowsTest, TheRewardIsPaidOnceWhenTheWindowOpensAndShowsWhatWasPaid) {
    const double income = StartIncome();
    BattleStage* stage = WinStage(1, 11);
    // Read after the win and before the opening, so the differences below hold only what the
    // window itself pays.
    const double money = wallet_->money;
    const double diamonds = wallet_->diamond;
    Open<UIGetProps>(stage);
    ASSERT_TRUE(Visible<UIGetProps>());
    EXPECT_TRUE(stage->hasReveicedReward);
    const std::string paid = "+" + NumberUnitConversion::ToUnit(wallet_->money - money, 1000);
    EXPECT_EQ(MoneyText(), paid);
    // The text is compared twice: with what the wallet really gained, and with sixty times the
    // income. Together they tie the amount shown to the amount paid and to the rule behind it.
    EXPECT_EQ(MoneyText(), "+" + NumberUnitConversion::ToUnit(income * 60, 1000));
    EXPECT_EQ(wallet_->diamond, diamonds + 5);
    EXPECT_EQ(Props(1), 2);
    EXPECT_TRUE(Shown(RewardView()->EG_PropTitleRectTransform()));
    // The 5 is the diamonds and the 2 is the count of prop 1, the same amounts the wallet and the
    // prop component gained.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"5", "2"}));

    // Shown again for the same stage: the same amounts, nothing paid; the earlier lines went back.
    UIComponentSystem::HideWindow<UIGetProps>(UI());
    // Hiding drops the context, so the next opening has to be given the stage again.
    EXPECT_EQ(UIComponentSystem::GetWindow<UIGetProps>(UI())->data, nullptr);
    const double after = wallet_->money;
    Open<UIGetProps>(stage);
    // The stage is already marked as rewarded, yet the text must equal the first one, although the
    // wallet no longer moves.
    EXPECT_EQ(MoneyText(), paid);
    EXPECT_EQ(wallet_->money, after);
    EXPECT_EQ(wallet_->diamond, diamonds + 5);
    EXPECT_EQ(Props(1), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"5", "2"}));
}

TEST_F(BattleStageWindowsTest, WithoutIncomeOrLinesTheWindowShowsPlusZeroAndNoPropGroup) {
    BattleChapterComponentSystem::ToNext(
        BattleMapHelper::GetCurrent(client_.get())->GetComponent<BattleChapterComponent>());
    // A context that is no stage, with none bound before: an empty window that pays nothing.
    BattleStage* stage = WinStage(2, 21);
    Open<UIGetProps>(Chapter(2));
    // An empty text means no stage was bound; a stage that pays no money shows "+0" instead, as
    // checked further down.
    EXPECT_EQ(MoneyText(), "");
    EXPECT_FALSE(stage->hasReveicedReward);
    UIComponentSystem::HideWindow<UIGetProps>(UI());

    const double diamonds = wallet_->diamond;
    Open<UIGetProps>(stage);
    EXPECT_EQ(MoneyText(), "+0");
    EXPECT_FALSE(Shown(RewardView()->EG_PropTitleRectTransform()));
    EXPECT_TRUE(Lines().empty());
    // The mark is set even when the reward is nothing, so it tells that the window was opened for
    // the stage, not that money moved.
    EXPECT_TRUE(stage->hasReveicedReward);
    EXPECT_EQ(wallet_->diamond, diamonds);
}

TEST_F(BattleStageWindowsTest, ContinueReturnsToTheMapAfterAChaptersLastStageOrEntersTheNext) {
    StartIncome();
    // Stage 11 ends chapter 1: the map is entered and the chapter's units are cleared.
    Open<UIGetProps>(WinStage(1, 11));
    ASSERT_TRUE(Chapter(1)->isComplete && Chapter(1)->isInBattle);
    // Winning the stage and opening the window may leave events of their own; clearing here leaves
    // only those of the click.
    BattleTrace().clear();
    driver_->Click(std::string(kGetPropsRoot) + "E_BackBtn/E_BackBtn");
    EXPECT_FALSE(Visible<UIGetProps>());
    // The window is gone as soon as the click returns, but the move to the map is given 200 ms
    // before its events are compared.
    RunMs(200);
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBatleMapEvent 1"}));
    EXPECT_FALSE(Chapter(1)->isInBattle);
    EXPECT_EQ(Chapter(1)->playerBarrackId, -1);

    // Stage 21 is not chapter 2's last: the next stage is entered and the chapter stays in battle.
    BattleChapterComponentSystem::ToNext(
        BattleMapHelper::GetCurrent(client_.get())->GetComponent<BattleChapterComponent>());
    BattleChapterSystem::EnterBattle(Chapter(2));
    Open<UIGetProps>(WinStage(2, 21));
    BattleTrace().clear();
    driver_->Click(std::string(kGetPropsRoot) + "E_BackBtn/E_BackBtn");
    EXPECT_FALSE(Visible<UIGetProps>());
    RunMs(200);
    EXPECT_EQ(Chapter(2)->GetComponent<BattleStageComponent>()->tmpCurrentConfigId, 22);
    // The comparison is exact in content and order: the unit is created before the stage is
    // reported as entered, and a map event would fail it.
    EXPECT_EQ(BattleTrace(), (Trace{"CreateUnitEvent 222", "EnterBattleStageEvent 22"}));
    EXPECT_TRUE(Chapter(2)->isInBattle);
    EXPECT_GT(Chapter(2)->playerBarrackId, 0);
}

class GetPropItemTest : public test::BattleWindowTest {
protected:
    // An offer of `count` props of row 2, made as the stage window's widget set makes its widgets.
    ESGetPropItem* Offer(int count) {
        CoTask<Ref<ESGetPropItem>> made =
            ESCacheComponentSystem::Create<ESGetPropItem, ESGetPropItemViewComponent>(
                client_->GetComponent<ESCacheComponent>(), "ES_GetPropItem", WidgetRoot("Offer"));
        Ref<ESGetPropItem> item = Await(std::move(made));
        EXPECT_TRUE(item);
        // The events are registered and the data set before any test calls ShowWindow, so each
        // test starts from a complete offer that has not been shown.
        ESGetPropItemSystem::RegisterUIEvent(item.get());
        Await(ESGetPropItemSystem::SetData(item, "T_Prop_Explosion", 2, count, 0, 0));
        // Counts runs of the advert's action apart from the props, so a test can tell a grant
        // without an advert from a watched one.
        item->adSuccessAction = [this] { ++successes_; };
        return item.get();
    }
    int Props() { return BattlePropComponentSystem::Count(field_->GetComponent<BattlePropComponent>(), 2); }
    int successes_ = 0;
};

TEST_F(GetPropItemTest, WithAdsBoughtOffTheOfferGrantsAtOnceAndOncePerShowing) {
    // Set before the offer is made and shown, because ShowWindow grants during the call itself
    // when adverts are bought off: the count is 3 right after it, with no click.
    ads_->isRemoveAll = true;
    ESGetPropItem* item = Offer(3);
    ESGetPropItemViewComponent* view = item->View();
    EXPECT_EQ(view->E_CountTextText()->text, "3");
    EXPECT_EQ(view->E_ImageImage()->sprite->Name(), "T_Prop_Explosion");
    ESGetPropItemSystem::ShowWindow(item, nullptr);
    EXPECT_EQ(Props(), 3);
    EXPECT_TRUE(Shown(view->E_SuccessButtonImage()));
    EXPECT_FALSE(Shown(view->ESAdButtonProp()->View()->uiTransform.Get()));
    ESGetPropItemSystem::Refresh(item);
    EXPECT_EQ(Props(), 3) << "a second refresh of the same showing grants nothing";
    EXPECT_EQ(successes_, 0) << "no advertisement was watched";
}

TEST_F(GetPropItemTest, AWatchedAdGrantsTheOfferOnceAndRunsItsAction) {
    ESGetPropItem* item = Offer(2);
    ESGetPropItemSystem::ShowWindow(item, nullptr);
    ESGetPropItemViewComponent* view = item->View();
    // Showing the offer grants nothing while adverts are on; only the advert button is up.
    EXPECT_EQ(Props(), 0);
    EXPECT_TRUE(Shown(view->ESAdButtonProp()->View()->uiTransform.Get()));
    EXPECT_FALSE(Shown(view->E_SuccessButtonImage()));
    // Two watched ads for one showing (a double tap answered twice) grant once.
    ESGetPropItemSystem::OnAdSuccess(item);
    ESGetPropItemSystem::OnAdSuccess(item);
    // The offer is 2, so a second grant would make this 4.
    EXPECT_EQ(Props(), 2);
    EXPECT_EQ(successes_, 1);
    EXPECT_TRUE(Shown(view->E_SuccessButtonImage()));
    EXPECT_FALSE(Shown(view->ESAdButtonProp()->View()->uiTransform.Get()));
    // Its removal releases the icon.
    Ref<ESGetPropItem> keep = item;
    keep->Dispose();
    EXPECT_TRUE(keep->iconPath.empty());
}

}  // namespace
}  // namespace forge
