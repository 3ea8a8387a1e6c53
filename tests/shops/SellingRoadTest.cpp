#include <gtest/gtest.h>

#include "game/model/WorldComponent.h"
#include "game/views/WorldViews.h"
#include "runtime/events/AEvent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/TreasureChestViewComponent.h"
#include "shops/racks/WeaponRackViews.h"
#include "tests/game/NewGameFixture.h"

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
    EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? std::string() : Errors().front());
}

}  // namespace
}  // namespace forge
