// The battlefield window through the window manager, taps and the finger: the set-out button and its
// march token, the introduction's tips and fingers, the bag and store buttons, the back buttons, and the
// event handlers that keep the window current while it is hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "battle/model/StatusEffect.h"
#include "battle/ui/ESPropTimeInfoGroup.h"
#include "battle/ui/UIGetProps.h"
#include "battle/views/UIBattlefield.h"
#include "battle/views/UIWeaponWareHouse.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "live/UnlockFeatureViewComponent.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdNames.h"
#include "tests/battle/BattleWindowFixture.h"

namespace forge {
namespace {

const std::string kRoot = "Global/UIRoot/NormalRoot/UI_Battlefield/";
const std::string kSetOut = kRoot + "E_Battlefield_SetOutBtn";
const std::string kSetOutFinger = kSetOut + "/E_SetOut/ES_GuideFingerSetOut";
const std::string kBag = kRoot + "E_Battlefield_BagBtn";
const std::string kBagFinger = kBag + "/ES_GuideFingerBag";

class UIBattlefieldTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
        BuyTable(101);  // warehouse entry 101; grid 1 is unlocked
        field_->isOpenGuideComplete = true;
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        BattleWindowTest::TearDown();
    }

    UIBattlefield* Window() { return UIComponentSystem::GetWindow<UIBattlefield>(UI()); }
    BattleWareHouseComponent* House() { return field_->GetComponent<BattleWareHouseComponent>(); }
    void SetWareHouseGate(bool open) { House()->GetComponent<FeatureComponent>()->unlock = open; }
    int Sent(const char* name) {
        int n = 0;
        for (const eng::AnalyticsEvent& e : analytics_->Sent()) n += e.name == name;
        return n;
    }
    // The finger's own switch, which stays on while the button around it is hidden.
    bool SelfActive(const std::string& path) {
        eng::Node* n = Find(path);
        return n && n->ActiveSelf();
    }
    // Soldiers in grid 1, told as the model tells them.
    void GiveSoldiers(int count) {
        BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
        Grid(1)->currentCount = count;
        EventSystem::Instance()->Publish(client_.get(), BattleFieldGridRefreshEvent{Grid(1)});
        Step();
    }
    eng::Vec2 SetOutPoint() {
        std::optional<eng::Vec2> p = driver_->ClickPoint(*Find(kSetOut));
        EXPECT_TRUE(p);
        return p.value_or(eng::Vec2{});
    }
    void Press() {
        eng::Fingers().Down(0, SetOutPoint());
        Step();
    }
    void Release() {
        eng::Fingers().Up(0, SetOutPoint());
        Step();
    }
    std::shared_ptr<CoCancellationToken> Token() { return Window()->setOutToken; }

    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(UIBattlefieldTest, APendingFirstSetOutHidesTheButtonUntilAGridHoldsSoldiers) {
    field_->isFirstSetOut = true;
    Open<UIBattlefield>();
    EXPECT_FALSE(Shown(kSetOut));
    EXPECT_FALSE(SelfActive(kSetOutFinger));

    // The window stays open: the grid's refresh brings the button with its finger.
    GiveSoldiers(2);
    EXPECT_TRUE(Shown(kSetOut));
    EXPECT_TRUE(Shown(kSetOutFinger));
}

TEST_F(UIBattlefieldTest, TheFirstPressClearsThePendingSetOutAndIsTrackedOnce) {
    field_->isFirstSetOut = true;
    GiveSoldiers(2);
    Open<UIBattlefield>();
    ASSERT_TRUE(Shown(kSetOutFinger));
    for (int i = 0; i < 2; ++i) {
        Press();
        Release();
    }
    EXPECT_FALSE(field_->isFirstSetOut);
    EXPECT_FALSE(Shown(kSetOutFinger));
    EXPECT_EQ(Sent(CustomEventType::BattleFieldSetout), 1);

    // From now on the button shows, soldiers or not, and never its finger.
    Grid(1)->currentCount = 0;
    EventSystem::Instance()->Publish(client_.get(), BattleFieldGridRefreshEvent{Grid(1)});
    Step();
    EXPECT_TRUE(Shown(kSetOut));
    EXPECT_FALSE(Shown(kSetOutFinger));
}

TEST_F(UIBattlefieldTest, EveryPressMarchesOnAFreshTokenThatItsReleaseCancels) {
    GiveSoldiers(2);
    UIBattlefield* window = Open<UIBattlefield>();
    EXPECT_EQ(window->setOutToken, nullptr);
    UIBattlefieldSystem::StopSetOut(window);  // a release before any press changes nothing

    Press();
    std::shared_ptr<CoCancellationToken> first = Token();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsDispose());
    Release();
    EXPECT_TRUE(first->IsDispose());

    Press();
    std::shared_ptr<CoCancellationToken> second = Token();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsDispose());
    EXPECT_TRUE(first->IsDispose());
    Release();
    EXPECT_TRUE(second->IsDispose());

    // A press whose release never came (a second finger, say): the next press stops that march first.
    UIBattlefieldSystem::OnSetOut(window);
    std::shared_ptr<CoCancellationToken> lost = Token();
    UIBattlefieldSystem::OnSetOut(window);
    EXPECT_TRUE(lost->IsDispose());
    EXPECT_FALSE(Token()->IsDispose());
    UIBattlefieldSystem::StopSetOut(window);
    EXPECT_TRUE(Token()->IsDispose());
}

TEST_F(UIBattlefieldTest, AHoldStopsWhenTheFingerLiftsOffTheButtonOrTheWindowHidesUnderIt) {
    GiveSoldiers(2);
    Open<UIBattlefield>();
    const eng::Vec2 off = SetOutPoint() + eng::Vec2{0, 500};

    // Slid off, the finger still down: the march goes on until it lifts, there too.
    Press();
    std::shared_ptr<CoCancellationToken> slid = Token();
    eng::Fingers().Move(0, off);
    Step();
    EXPECT_FALSE(slid->IsDispose());
    eng::Fingers().Up(0, off);
    Step();
    EXPECT_TRUE(slid->IsDispose());

    // The window hidden under the finger (a stage change hides it): its button gets no release.
    Press();
    std::shared_ptr<CoCancellationToken> held = Token();
    UIComponentSystem::HideWindow<UIBattlefield>(UI());
    Step();
    EXPECT_TRUE(held->IsDispose());
    eng::Fingers().Up(0, off);
    Step();
}

TEST_F(UIBattlefieldTest, TheTipsAndTheStoreFollowTheIntroduction) {
    // The select tip asks the player to open the bag: it waits for the warehouse's gate too.
    struct Case {
        bool guide, arrived, selected, usedProp, gate;
        bool waitTip, selectTip, store;
    };
    const Case cases[] = {
        {false, false, false, false, true, false, false, false},
        {true, false, false, false, true, true, false, false},
        {true, true, false, false, true, false, true, false},
        {true, true, false, false, false, false, false, false},
        {true, true, true, false, true, false, false, false},
        {false, true, false, true, true, false, false, true},
    };
    Open<UIBattlefield>();
    for (const Case& c : cases) {
        field_->isOpenGuideComplete = c.guide;
        field_->hasAddItemToGridByMove = c.arrived;
        House()->hasSelectedGuide = c.selected;
        field_->GetComponent<BattlePropComponent>()->hasUsePropGuideComplete = c.usedProp;
        SetWareHouseGate(c.gate);
        UIComponentSystem::HideWindow<UIBattlefield>(UI());
        Open<UIBattlefield>();
        const std::string label = std::to_string(c.guide) + std::to_string(c.arrived) +
                                  std::to_string(c.selected) + std::to_string(c.usedProp) +
                                  std::to_string(c.gate);
        EXPECT_EQ(Shown(kRoot + "EG_WaitingForSlimeTip"), c.waitTip) << label;
        EXPECT_EQ(Shown(kRoot + "EG_SelectItemGuide"), c.selectTip) << label;
        EXPECT_EQ(Shown(kRoot + "E_StoreButton"), c.store) << label;
    }
}

TEST_F(UIBattlefieldTest, TheBagFingerWaitsInsideTheHiddenBagUntilTheFirstOpening) {
    SetWareHouseGate(true);
    Open<UIBattlefield>();
    // No weapons carried in yet: the bag is hidden, its finger already on inside it.
    EXPECT_FALSE(Shown(kBag));
    EXPECT_TRUE(SelfActive(kBagFinger));
    EXPECT_TRUE(Shown(kRoot + "EG_WaitingForSlimeTip"));

    field_->hasAddItemToGridByMove = true;
    EventSystem::Instance()->Publish(client_.get(), WareHouseItemArriveEvent{});
    Step();
    EXPECT_TRUE(Shown(kBag));
    EXPECT_TRUE(Shown(kBagFinger));
    EXPECT_FALSE(Shown(kRoot + "EG_WaitingForSlimeTip"));
    EXPECT_TRUE(Shown(kRoot + "EG_SelectItemGuide"));

    for (int i = 0; i < 2; ++i) {
        Tap(kBag);
        Step(3);
        ASSERT_TRUE(Visible<UIWeaponWareHouse>());
        UIComponentSystem::HideWindow<UIWeaponWareHouse>(UI());
    }
    EXPECT_TRUE(House()->isOpenComplete);
    EXPECT_FALSE(SelfActive(kBagFinger));
    EXPECT_EQ(Sent(CustomEventType::BattleFieldWareHouse), 1);
    UIComponentSystem::HideWindow<UIBattlefield>(UI());
    Open<UIBattlefield>();
    EXPECT_FALSE(SelfActive(kBagFinger));
}

TEST_F(UIBattlefieldTest, TheUnlockCheckThatOpensTheWareHouseGateRedrawsTheBag) {
    // The warehouse on grid 2's gate row (table 101 at level 2), opened by a level-up.
    SetWareHouseGate(false);
    House()->GetComponent<FeatureComponent>()->configId = 8;
    field_->hasAddItemToGridByMove = true;
    Open<UIBattlefield>();
    EventSystem::Instance()->Publish(client_.get(), WareHouseItemArriveEvent{});
    Step();
    EXPECT_FALSE(Shown(kBag));
    EXPECT_FALSE(Shown(kRoot + "EG_SelectItemGuide")) << "no bag to open yet";

    Ref<UnlockFeatureViewComponent> check =
        client_->AddComponent<UnlockFeatureComponent>()->AddComponent<UnlockFeatureViewComponent>();
    ForgingTable* table = ForgingTableHelper::Get(client_.get(), 101);
    table->level = 2;
    UnlockFeatureViewComponentSystem::CheckUnlock(check.get(), table);
    Step();
    EXPECT_TRUE(Shown(kBag));
    EXPECT_TRUE(Shown(kBagFinger));
    EXPECT_TRUE(Shown(kRoot + "EG_SelectItemGuide"));
}

TEST_F(UIBattlefieldTest, AStageWonWhileTheWindowIsHiddenOpensNoRewardWindow) {
    Open<UIBattlefield>();
    UIComponentSystem::HideWindow<UIBattlefield>(UI());
    BattleStage* won = WinStage(1, 11);
    Step(5);
    EXPECT_FALSE(Visible<UIGetProps>());

    // Shown again, the next stage-complete event opens it.
    Open<UIBattlefield>();
    EventSystem::Instance()->Publish(client_.get(), BattleStageCompleteEvent{won});
    Step(5);
    EXPECT_TRUE(Visible<UIGetProps>());
}

TEST_F(UIBattlefieldTest, EventsWhileHiddenUpdateTheWidgets) {
    // Never opened: the handlers find no window and do nothing.
    EventSystem::Instance()->Publish(client_.get(), WareHouseItemArriveEvent{});
    EventSystem::Instance()->Publish(client_.get(), BattleGridUnlockEvent{});
    EXPECT_EQ(Window(), nullptr);

    field_->isFirstSetOut = true;
    Open<UIBattlefield>();
    UIComponentSystem::HideWindow<UIBattlefield>(UI());
    GiveSoldiers(3);
    BattlePropHelper::Get(client_.get(), 1, 2);
    Step(5);
    EXPECT_TRUE(SelfActive(kSetOut));
    EXPECT_TRUE(SelfActive(kSetOutFinger));
    EXPECT_EQ(TextAt(kRoot + "ES_BattleGrids/ES_WareHouse_WarGrid1/EG_Unlock/E_QuantityBg/E_Quantity")
                  .rfind("3/", 0),
              0u);
    ESPropsGroup* props = Window()->View()->ES_PropsGroup();
    EXPECT_EQ(props->childDict.size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UIBattlefieldTest, TheBackButtonsHideTheWindow) {
    Open<UIBattlefield>();
    Tap(kRoot + "ES_Battlefield_BackToMainBtn/E_BackBtn");
    Step(3);
    EXPECT_FALSE(Visible<UIBattlefield>());
    EXPECT_EQ(Sent(CustomEventType::BattleFieldStageReturnMain), 1);

    Open<UIBattlefield>();
    Tap(kRoot + "ES_Battlefield_BackToMap/E_BackBtn");
    Step(3);
    EXPECT_FALSE(Visible<UIBattlefield>());
    EXPECT_EQ(Sent(CustomEventType::BattleFieldStageReturnMain), 1);
}

// The effect-time rows in the window's column keep the row's own size, one under the other from the top:
// one running effect is a small row, not a panel stretched over the column's whole height.
TEST_F(UIBattlefieldTest, TheEffectTimeRowsKeepTheirSizeFromTheColumnsTop) {
    Await(BattleChapterHelper::EnterChapter(Chapter(1)), 50);
    BattleUnit* barrack = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    ASSERT_TRUE(barrack);
    Open<UIBattlefield>();
    Ref<ESPropTimeInfoGroup> column = Window()->View()->ES_PropTimeInfoGroup();
    ASSERT_TRUE(column);
    std::vector<eng::Vec2> sizes;
    for (int id : {3, 1}) {
        StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(barrack, id);
        effect->GetComponent<StatusEffectTimerComponent>()->restTime = 10000;
        ESPropTimeInfoGroupSystem::OnGet(column, effect).StartDetached();
        Step(3);
        ASSERT_EQ(column->childDict.count(id), 1u);
        eng::Node& row = *column->childDict[id]->View()->uiTransform;
        const eng::Vec2 size = eng::GetRectSize(row);
        EXPECT_FLOAT_EQ(size.x, 220.0f) << "row " << id;
        EXPECT_FLOAT_EQ(size.y, 80.0f) << "row " << id;
    }
    eng::Node& first = *column->childDict[3]->View()->uiTransform;
    eng::Node& second = *column->childDict[1]->View()->uiTransform;
    const eng::Vec3 top = eng::WorldRectPoint(*column->View()->EG_GroupRectTransform(), {0.0f, 1.0f});
    EXPECT_NEAR(eng::WorldRectPoint(first, {0.0f, 1.0f}).y, top.y, 0.01f)
        << "the first row starts at the top";
    EXPECT_LT(eng::WorldRectPoint(second, {0.0f, 1.0f}).y, eng::WorldRectPoint(first, {0.0f, 0.0f}).y + 0.01f)
        << "the second row lies under the first";
    EXPECT_TRUE(Errors().empty());
}

// The props bar's buttons keep the button's own size, side by side in the bar's middle: a prop is a square
// button to tap, not a strip that shares out the bar's whole width.
TEST_F(UIBattlefieldTest, ThePropButtonsKeepTheirSizeInTheBarsMiddle) {
    BattlePropHelper::Get(client_.get(), 1, 2);
    BattlePropHelper::Get(client_.get(), 2, 1);
    Open<UIBattlefield>();
    ESPropsGroup* bar = Window()->View()->ES_PropsGroup();
    ASSERT_EQ(bar->childDict.size(), 2u);
    float left = 1e9f;
    float right = -1e9f;
    for (auto& [id, button] : bar->childDict) {
        eng::Node& node = *button->View()->uiTransform;
        const eng::Vec2 size = eng::GetRectSize(node);
        EXPECT_FLOAT_EQ(size.x, 140.0f) << "prop " << id;
        EXPECT_FLOAT_EQ(size.y, 140.0f) << "prop " << id;
        left = std::min(left, eng::WorldRectPoint(node, {0.0f, 0.5f}).x);
        right = std::max(right, eng::WorldRectPoint(node, {1.0f, 0.5f}).x);
    }
    const float middle = eng::WorldRectPoint(*bar->View()->EG_GroupRectTransform(), {0.5f, 0.5f}).x;
    EXPECT_NEAR((left + right) / 2, middle, 0.01f) << "the buttons stand in the bar's middle";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace forge
