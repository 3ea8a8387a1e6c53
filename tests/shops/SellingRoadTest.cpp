#include <gtest/gtest.h>

#include <vector>

#include "game/model/NumberUnitConversion.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/views/WorldViews.h"
#include "runtime/events/AEvent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/TreasureChestViewComponent.h"
#include "shops/racks/WeaponRackViews.h"
#include "tests/common/NewGameFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

int& Sold() {
    static int n = 0;
    return n;
}
FORGE_EVENT(SellWeaponEventCountOnTheRoad, SceneType::Client, SellWeaponEvent) {
    ++Sold();
    co_return;
}

// The whole selling end on the game's own data: the first table forges, its items ride the belts into the
// racks, customers buy them and the sales reach the world's pending money and the chest.
class SellingRoadTest : public test::NewGameTest {};

TEST_F(SellingRoadTest, ForgedItemsAreRackedAndSoldToCustomers) {
    Sold() = 0;
    StartGame();
    World* world = worlds_->currentWorld.get();
    ASSERT_NE(world, nullptr);
    auto* view = world->GetComponent<WorldViewComponent>();
    ASSERT_NE(view, nullptr);
    auto* racks = view->GetComponent<WeaponRackComponentViewComponent>();
    auto* chest = view->GetComponent<TreasureChestViewComponent>();
    ASSERT_NE(racks, nullptr);
    ASSERT_NE(chest, nullptr);
    auto* customers = racks->GetComponent<WeaponRackCustomerGroupViewComponent>();
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(customers->isStart);

    StartFirstTable();
    driver_->RunUntil([] { return Sold() >= 3; }, 90 * 50);
    EXPECT_GE(Sold(), 3);
    EXPECT_GT(world->saleMoney, 0);
    driver_->Step(60);
    EXPECT_GE(chest->moneyCount, 3) << "every sale's coin lands in the chest";

    // Collecting the sale empties the chest, whose coins fly to the money icon of the main screen's bar.
    UIComponent* ui = game_->GetComponent<UIComponent>();
    UIComponentSystem::HideWindow<UIForgeTableUnlock>(ui);
    eng::Node* normal = ui->NormalRoot.Get();
    const int before = normal->ChildCount();
    driver_->Click("Global/UIRoot/NormalRoot/UI_Main/Panel/E_BottomGroup/E_SaleButton");
    EXPECT_EQ(chest->moneyCount, 0);
    driver_->Step(3);
    std::vector<eng::Node*> coins;
    for (eng::Node* child : normal->Children())
        if (child->Name() == "金币图" && child->ActiveSelf()) coins.push_back(child);
    EXPECT_GE(coins.size(), 6u);
    EXPECT_EQ(normal->ChildCount(), before + static_cast<int>(coins.size()));
    driver_->Step((400 + 700) / 20 + 2);
    ESCurrency* bar = UIMainSystem::Of(game_)->View()->ESCurrency();
    const eng::Vec3 icon = bar->View()->E_MoneyIcon()->GetNode().Position();
    for (eng::Node* coin : coins) EXPECT_NEAR((coin->Position() - icon).Length(), 0.0f, 0.01f);
    EXPECT_EQ(bar->View()->E_MoneyText()->text,
              NumberUnitConversion::ToUnit(PlayerInfoComponentSystem::Get(game_)->money, 1000));
    EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? std::string() : Errors().front());
}

}  // namespace
}  // namespace forge
