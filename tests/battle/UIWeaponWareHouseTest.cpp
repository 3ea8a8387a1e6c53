// The weapon warehouse window through the window manager and taps: its rows, the strip of war grids in its
// warehouse form, the total attack, the first-selection finger, the way to the weapon info window and back,
// and its event handlers, which keep it current (also hidden) once it exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattleWareHouseHelper.h"
#include "battle/views/UIWeaponInfo.h"
#include "battle/views/UIWeaponWareHouse.h"
#include "game/model/BattleGridSystem.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdNames.h"
#include "tests/battle/BattleWindowFixture.h"

namespace forge {
namespace {

const std::string kWareHouse = "Global/UIRoot/NormalRoot/UI_WeaponWareHouse/";
const std::string kInfoRoot = "Global/UIRoot/NormalRoot/UI_WeaponInfo/E_Bg/";

class UIWeaponWareHouseTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
        BuyTable(101);
        BuyTable(102);  // entries 101 and 102; only grid 1 is unlocked
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        BattleWindowTest::TearDown();
    }

    UIWeaponWareHouse* Window() { return UIComponentSystem::GetWindow<UIWeaponWareHouse>(UI()); }
    UIWeaponWareHouse* OpenWareHouse() {
        UIWeaponWareHouse* window = Open<UIWeaponWareHouse>();
        Step(5);  // the rows' sprites
        return window;
    }
    Scroll_ItemBattleWareHouse* Row(int index) {
        return ScrollViewHelper::ItemAt(Window()->scrollItemDict, index);
    }
    eng::Node* RowAt(int index, const std::string& path) {
        Scroll_ItemBattleWareHouse* row = Row(index);
        return row && row->uiTransform ? row->uiTransform->Find(path) : nullptr;
    }
    bool RowShown(int index, const std::string& path) {
        eng::Node* n = RowAt(index, path);
        return n && n->ActiveInHierarchy();
    }
    std::string RowText(int index, const std::string& path) {
        eng::Node* n = RowAt(index, path);
        return n && n->Get<eng::Text>() ? n->Get<eng::Text>()->text : "<none>";
    }
    std::string Cell(int i) {
        return kWareHouse + "ES_BattleGrids/ES_WareHouse_WarGrid" + std::to_string(i) + "/";
    }
    std::string Power() { return TextAt(kWareHouse + "Bg/E_TotalAttackPower"); }
    int Clicks() {
        int n = 0;
        for (const eng::AnalyticsEvent& e : analytics_->Sent())
            n += e.name == CustomEventType::BattleFieldClickWeapon;
        return n;
    }

    // The sprites the client's asset container holds for these owners.
    int SpritesOf(const std::vector<int64_t>& owners) {
        int n = 0;
        for (auto& [key, handle] : ClientAssets()->handles)
            n += std::find(owners.begin(), owners.end(), key.Item1) != owners.end();
        return n;
    }

    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(UIWeaponWareHouseTest, RowsFollowTheWarehouseAndMarkTheWeaponInAGrid) {
    OpenWareHouse();
    EXPECT_EQ(Power(), "0");
    ASSERT_TRUE(Row(0) && Row(1));
    EXPECT_EQ(Row(2), nullptr);
    // Entry 101 forges item 10 (unit 101, attack 10), entry 102 item 11 (unit 102, attack 25).
    EXPECT_EQ(RowText(0, "E_Panel/E_Bg/E_BoostBg/E_BoostText"), "10");
    EXPECT_EQ(RowText(1, "E_Panel/E_Bg/E_BoostBg/E_BoostText"), "25");
    EXPECT_FALSE(RowShown(0, "E_Panel/E_Bg/E_SelectedBg"));
    // The strip in its warehouse form: grid 1 with its empty card, the locked grids hidden.
    EXPECT_TRUE(Shown(Cell(1) + "EG_Unlock/ES_Grid/E_NotEquipBg"));
    EXPECT_FALSE(Shown(Cell(1) + "EG_Unlock/E_QuantityBg"));
    EXPECT_FALSE(Shown(Cell(2)));

    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 102);
    Step(5);
    EXPECT_EQ(Power(), "25");
    EXPECT_FALSE(RowShown(0, "E_Panel/E_Bg/E_SelectedBg"));
    EXPECT_TRUE(RowShown(1, "E_Panel/E_Bg/E_SelectedBg"));
    EXPECT_TRUE(Shown(Cell(1) + "EG_Unlock/ES_Grid/E_Bg"));
    EXPECT_EQ(TextAt(Cell(1) + "EG_Unlock/ES_Grid/E_Bg/E_BoostBg/E_Boost"), "25");
}

TEST_F(UIWeaponWareHouseTest, ARowOpensTheInfoWindowWhereEquipUpdatesTheWarehouseAtOnce) {
    BattleGridSystem::DoUnlock(Grid(2));  // the player's first unlock; grids 1 and 2 are empty
    OpenWareHouse();
    // The first selection is due: the finger points at row 0.
    EXPECT_TRUE(RowShown(0, "E_Panel/ES_GuideFinger"));
    EXPECT_FALSE(RowShown(1, "E_Panel/ES_GuideFinger"));

    driver_->Click(*RowAt(1, "E_Panel/E_Bg"));
    Step(3);
    EXPECT_EQ(Clicks(), 1);
    ASSERT_TRUE(Visible<UIWeaponInfo>());
    EXPECT_EQ(UIComponentSystem::GetWindow<UIWeaponInfo>(UI())->data2.get(), Entry(102));
    Tap(kInfoRoot + "E_EquipBtn");
    Step(5);
    EXPECT_FALSE(Visible<UIWeaponInfo>());
    EXPECT_EQ(Power(), "25");
    EXPECT_TRUE(RowShown(1, "E_Panel/E_Bg/E_SelectedBg"));
    EXPECT_EQ(TextAt(Cell(1) + "EG_Unlock/ES_Grid/E_Bg/E_BoostBg/E_Boost"), "25");
    // The rows were rebuilt; no finger after the first selection.
    EXPECT_FALSE(RowShown(0, "E_Panel/ES_GuideFinger"));

    driver_->Click(*RowAt(0, "E_Panel/E_Bg"));
    Step(3);
    EXPECT_EQ(Clicks(), 2);
    Tap(kInfoRoot + "E_EquipBtn");
    Step(5);
    EXPECT_EQ(Power(), "35");
    EXPECT_EQ(Grid(2)->wareHouseGridId, 101);
}

TEST_F(UIWeaponWareHouseTest, AFilledCellOpensTheInfoWindowOnItsGridAndUnequipEmptiesIt) {
    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    UIWeaponWareHouse* window = OpenWareHouse();
    Tap(Cell(1) + "EG_Unlock/ES_Grid/E_Bg");
    Step(3);
    ASSERT_TRUE(Visible<UIWeaponInfo>());
    EXPECT_EQ(UIComponentSystem::GetWindow<UIWeaponInfo>(UI())->data1.get(), Grid(1));
    Tap(kInfoRoot + "E_UnequipBtn");
    Step(5);
    EXPECT_EQ(Power(), "0");
    EXPECT_FALSE(RowShown(0, "E_Panel/E_Bg/E_SelectedBg"));
    EXPECT_FALSE(Shown(Cell(1) + "EG_Unlock/ES_Grid/E_Bg"));
    // The empty cell cannot be tapped, and its grid opens nothing.
    UIWeaponWareHouseSystem::OnGrid(window, Grid(1));
    Step(3);
    EXPECT_FALSE(Visible<UIWeaponInfo>());
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(UIWeaponWareHouseTest, TheHandlersWaitForTheWindowAndRedrawItHiddenWithOrWithoutTheUnlockedGrid) {
    // Never opened: the events find no window.
    BattleGridSystem::DoUnlock(Grid(2));
    EventSystem::Instance()->Publish(client_.get(), BattleGridUnlockEvent{});
    EXPECT_EQ(Window(), nullptr);

    OpenWareHouse();
    const std::vector<int64_t> rows = {Row(0)->Id, Row(1)->Id};
    EXPECT_EQ(SpritesOf(rows), 2);
    Tap(kWareHouse + "ES_WareHouse_BackBtn/E_BackBtn");
    EXPECT_FALSE(Visible<UIWeaponWareHouse>());
    EXPECT_EQ(Window()->scrollItemDict, nullptr);
    // The rows went, and their icons with them.
    EXPECT_EQ(SpritesOf(rows), 0);
    EXPECT_EQ(Window()->View()->ES_BattleGrids()->esWarGridList[0]->data, nullptr);

    // Hidden: an unlock, told with or without its grid, redraws the strip without failing.
    wallet_->money = 5000;
    EXPECT_TRUE(BattleGridSystem::UnlockByMoney(Grid(3)));
    EventSystem::Instance()->Publish(client_.get(), BattleGridUnlockEvent{});
    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    EXPECT_TRUE(Errors().empty());

    OpenWareHouse();
    EXPECT_EQ(Power(), "10");
    EXPECT_TRUE(Shown(Cell(3) + "EG_Unlock"));
    EXPECT_TRUE(Shown(Cell(4) + "EG_Lock/ES_AdButtonBattleField"));
    EXPECT_TRUE(RowShown(0, "E_Panel/E_Bg/E_SelectedBg"));
}

}  // namespace
}  // namespace forge
