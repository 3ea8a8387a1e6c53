// The weapon info window through the window manager and taps: which of equip, grey equip and unequip it
// offers, the soldier's figures, the first-selection finger, and what equip and unequip do to the grids.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "battle/model/BattleWareHouseHelper.h"
#include "battle/views/UIWeaponInfo.h"
#include "game/model/BattleGridSystem.h"
#include "tests/battle/BattleWindowFixture.h"

namespace forge {
namespace {

const std::string kInfoWindow = "Global/UIRoot/NormalRoot/UI_WeaponInfo/E_Bg/";

class UIWeaponInfoTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        BuyTable(101);
        BuyTable(102);  // entries 101 and 102; only grid 1 is unlocked
    }
    // Which of equip, grey equip and unequip show.
    std::tuple<bool, bool, bool> Buttons() {
        return {Shown(kInfoWindow + "E_EquipBtn"), Shown(kInfoWindow + "E_EquipGrayBtn"),
                Shown(kInfoWindow + "E_UnequipBtn")};
    }
    bool EquipFinger() { return Shown(kInfoWindow + "E_EquipBtn/ES_GuideFingerEquip"); }
    UIWeaponInfo* Window() { return UIComponentSystem::GetWindow<UIWeaponInfo>(UI()); }
};

TEST_F(UIWeaponInfoTest, OpenedFromAFilledGridItOffersOnlyUnequip) {
    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    Open<UIWeaponInfo>(Grid(1));
    EXPECT_EQ(Buttons(), std::make_tuple(false, false, true));
    EXPECT_EQ(Window()->data2.get(), Entry(101));
    // Table 101 forges item 10: unit 101 with 50 hit points, 10 to a grid.
    EXPECT_EQ(TextAt(kInfoWindow + "E_SlimeInfo/E_HPBg/E_HPCount"), "50");
    EXPECT_EQ(TextAt(kInfoWindow + "E_SlimeInfo/E_CAPBg/E_CAPCount"), "10");
    EXPECT_EQ(TextAt(kInfoWindow + "ES_Grid/E_Bg/E_BoostBg/E_Boost"), "10");
    EXPECT_FALSE(Shown(kInfoWindow + "E_UnequipBtn/ES_GuideFingerUnequip"));

    Tap(kInfoWindow + "E_UnequipBtn");
    EXPECT_FALSE(Visible<UIWeaponInfo>());
    EXPECT_TRUE(BattleGridSystem::IsEmpty(Grid(1)));
    EXPECT_EQ(Entry(101)->GetComponent<WareHouseGridSelectComponent>(), nullptr);
    EXPECT_FALSE(Window()->data1 || Window()->data2);
}

TEST_F(UIWeaponInfoTest, WithEveryUnlockedGridFilledEquipIsGreyAndDoesNothing) {
    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    Open<UIWeaponInfo>(Entry(102));
    EXPECT_EQ(Buttons(), std::make_tuple(false, true, false));
    // Table 102 forges item 11: unit 102 with 80 hit points, 20 to a grid.
    EXPECT_EQ(TextAt(kInfoWindow + "E_SlimeInfo/E_HPBg/E_HPCount"), "80");
    EXPECT_EQ(TextAt(kInfoWindow + "E_SlimeInfo/E_CAPBg/E_CAPCount"), "20");
    Tap(kInfoWindow + "E_EquipGrayBtn");
    EXPECT_TRUE(Visible<UIWeaponInfo>());
    EXPECT_EQ(Entry(102)->GetComponent<WareHouseGridSelectComponent>(), nullptr);
}

TEST_F(UIWeaponInfoTest, EquipFillsTheFirstFreeGridAndTheFingerOnlyLeadsToTheFirstSelection) {
    BattleGridSystem::DoUnlock(Grid(2));  // the player's first unlock
    Open<UIWeaponInfo>(Entry(102));
    EXPECT_EQ(Buttons(), std::make_tuple(true, false, false));
    EXPECT_TRUE(EquipFinger());

    Tap(kInfoWindow + "E_EquipBtn");
    EXPECT_FALSE(Visible<UIWeaponInfo>());
    EXPECT_EQ(Grid(1)->wareHouseGridId, 102);
    ASSERT_NE(Entry(102)->GetComponent<WareHouseGridSelectComponent>(), nullptr);

    // Grid 2 is still free, but a weapon was selected once: no finger any more.
    Open<UIWeaponInfo>(Entry(101));
    EXPECT_EQ(Buttons(), std::make_tuple(true, false, false));
    EXPECT_FALSE(EquipFinger());
}

TEST_F(UIWeaponInfoTest, AContextOfAnotherKindLeavesTheWindowUnbound) {
    Open<UIWeaponInfo>(field_.get());
    EXPECT_FALSE(Window()->data1 || Window()->data2);
    // An empty grid binds the grid but shows no kind; the buttons keep what the layout shows.
    UIComponentSystem::HideWindow<UIWeaponInfo>(UI());
    Open<UIWeaponInfo>(Grid(1));
    EXPECT_EQ(Window()->data1.get(), Grid(1));
    EXPECT_EQ(Window()->data2.get(), nullptr);
    Tap(kInfoWindow + "E_UnequipBtn");
    EXPECT_FALSE(Visible<UIWeaponInfo>());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace forge
