// The war grids: the three ways to buy one in their chain, the pouring of delivered weapons into soldiers
// with the fill steps the battle window plays, the cap, and what a reload keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "game/model/FeatureComponent.h"
#include "live/UnlockFeatureViewComponent.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;

class BattleGridTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // Tables 101 and 102 of world 1 bought: the warehouse lists their kinds.
        WorldSystem::UnlockFirst(WorldOf(1));
        BuyTable(102);
        BattleTrace().clear();
    }

    BattleGridComponent* Grids() { return field_->GetComponent<BattleGridComponent>(); }
    BattleGrid* Grid(int id) { return BattleGridComponentSystem::Get(Grids(), id); }
    // The grid offers its unlock button: its gate is open and the grid before it is bought.
    bool Offered(int id) {
        return FeatureComponentSystem::IsUnlockOf(Grid(id)) &&
               BattleGridComponentSystem::IsPreUnlock(Grids(), id);
    }
};

TEST_F(BattleGridTest, EachGridIsBoughtOnceInItsChainByItsOwnPath) {
    EXPECT_TRUE(Grid(1)->isUnlock) << "free from the start";
    EXPECT_FALSE(BattleGridSystem::DoUnlock(Grid(1)));
    EXPECT_FALSE(Grids()->hasManualDoUnlock);

    // Grid 2's free button shows once table 101 reaches level 2, through the unlock check of every level.
    Ref<UnlockFeatureViewComponent> check =
        scene_->AddComponent<UnlockFeatureComponent>()->AddComponent<UnlockFeatureViewComponent>();
    EXPECT_FALSE(Offered(2));
    Table(101)->level = 2;
    UnlockFeatureViewComponentSystem::CheckUnlock(check.get(), Table(101));
    EXPECT_TRUE(Offered(2));
    EXPECT_FALSE(BattleGridComponentSystem::IsPreUnlock(Grids(), 3)) << "grid 3 waits for grid 2";
    ASSERT_TRUE(BattleGridSystem::CanManualUnlock(Grid(2)));
    EXPECT_TRUE(BattleGridSystem::DoUnlock(Grid(2)));
    EXPECT_TRUE(Grids()->hasManualDoUnlock);
    EXPECT_TRUE(BattleGridComponentSystem::IsPreUnlock(Grids(), 3));

    // Grid 3 costs 5 x 10^3, taken exactly once.
    BattleGrid* bought = Grid(3);
    EXPECT_EQ(BattleGridSystem::GetMoneyCost(bought), 5000.0);
    wallet_->money = 4999;
    EXPECT_FALSE(BattleGridSystem::CanUnlockByMoney(bought));
    EXPECT_FALSE(BattleGridSystem::UnlockByMoney(bought));
    EXPECT_FALSE(bought->isUnlock);
    wallet_->money = 12000;
    EXPECT_TRUE(BattleGridSystem::UnlockByMoney(bought));
    EXPECT_FALSE(BattleGridSystem::UnlockByMoney(bought));
    EXPECT_EQ(wallet_->money, 7000.0);

    // Grid 4 after its advertisement.
    EXPECT_TRUE(BattleGridSystem::UnlockByAd(Grid(4)));
    EXPECT_FALSE(BattleGridSystem::UnlockByAd(Grid(4)));
    EXPECT_EQ(BattleTrace(),
              (Trace{"BattleGridUnlockEvent 2", "BattleGridUnlockEvent 3", "BattleGridUnlockEvent 4"}));
}

TEST_F(BattleGridTest, WeaponsBecomeSoldiersWithOneFullStepPerSoldierThenThePartialOne) {
    struct Case {
        const char* what;
        int item;  // the weapon table 101 forges: its need per soldier and cap
        int progress, soldiers;
        std::vector<int> deliveries;
        int soldiersAfter, progressAfter;
        Trace trace;  // of the last delivery
    };
    const Case cases[] = {
        {"one weapon per soldier",
         14,
         0,
         0,
         {1},
         1,
         0,
         {"BattleGridProgressAddCountEvent 1 1/1 0/1", "BattleFieldGridRefreshEvent 1 1"}},
        {"three of four weapons, then the fourth",
         12,
         0,
         0,
         {1, 1, 1},
         0,
         3,
         {"BattleGridProgressAddCountEvent 1 3/4"}},
        {"the fourth weapon",
         12,
         3,
         0,
         {1},
         1,
         0,
         {"BattleGridProgressAddCountEvent 1 4/4 0/4", "BattleFieldGridRefreshEvent 1 1"}},
        {"five weapons on a progress of two",
         10,
         2,
         0,
         {5},
         2,
         1,
         {"BattleGridProgressAddCountEvent 1 3/3 3/3 1/3", "BattleFieldGridRefreshEvent 1 2"}},
        {"the last free place drops the rest",
         13,
         1,
         2,
         {2},
         3,
         0,
         {"BattleGridProgressAddCountEvent 1 2/2 0/2", "BattleFieldGridRefreshEvent 1 3"}},
        {"a full grid takes nothing", 13, 0, 3, {5}, 3, 0, {}},
        // Soldiers completed in one delivery are all added, even past the cap.
        {"past the cap in one delivery",
         13,
         0,
         2,
         {4},
         4,
         0,
         {"BattleGridProgressAddCountEvent 1 2/2 2/2 0/2", "BattleFieldGridRefreshEvent 1 4"}},
    };
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 101);
    BattleGrid* grid = Grid(1);
    ASSERT_EQ(grid->wareHouseGridId, 101);
    auto* progress = grid->GetComponent<BattleGridCountProgress>();
    for (const Case& c : cases) {
        Table(101)->itemId = c.item;
        progress->currentCount = c.progress;
        grid->currentCount = c.soldiers;
        for (int count : c.deliveries) {
            BattleTrace().clear();
            BattleGridHelper::AddCountToGrid(grid, count);
        }
        EXPECT_EQ(grid->currentCount, c.soldiersAfter) << c.what;
        EXPECT_EQ(progress->currentCount, c.progressAfter) << c.what;
        EXPECT_EQ(BattleTrace(), c.trace) << c.what;
    }
}

TEST_F(BattleGridTest, LockedEmptyOrUnfilledGridsAreNotAllFullAndNothingPoursIntoThem) {
    Table(101)->itemId = 13;  // 2 weapons a soldier, 3 soldiers at most
    EXPECT_FALSE(BattleGridHelper::IsGridsMax(scene_));
    EXPECT_FALSE(BattleGridComponentSystem::AnyNotEmpty(Grids()));
    BattleGridHelper::AddCountToGrid(Grid(1), 2);
    BattleGridHelper::AddCountToGrid(Grid(2), 2);
    BattleGridHelper::AddCountToGrid(nullptr, 2);
    EXPECT_TRUE(BattleTrace().empty()) << "an empty or a locked grid";

    BattleWareHouseHelper::SelectItemToEmpty(scene_, 101);
    BattleGridHelper::AddCountToGrid(Grid(1), 6);
    EXPECT_TRUE(BattleGridSystem::IsMax(Grid(1)));
    EXPECT_FALSE(BattleGridHelper::IsGridsMax(scene_)) << "grids 2-4 are still locked";
    EXPECT_TRUE(BattleGridComponentSystem::AnyHasCount(Grids()));
    EXPECT_EQ(BattleGridComponentSystem::GetBattlePower(Grids()), 10) << "unit 101; table 101 adds no bonus";

    // The set-out takes soldiers one at a time, and none below 0.
    BattleTrace().clear();
    for (int i = 0; i < 4; ++i) BattleGridSystem::ReduceCount(Grid(1));
    EXPECT_EQ(Grid(1)->currentCount, 0);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleFieldGridRefreshEvent 1 2", "BattleFieldGridRefreshEvent 1 1",
                                    "BattleFieldGridRefreshEvent 1 0"}));
}

TEST_F(BattleGridTest, AReloadKeepsSoldiersKindsAndPurchasesButNotTheProgress) {
    BattleGridSystem::DoUnlock(Grid(2));
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 101);
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 102);
    BattleGridHelper::AddCountToGrid(Grid(1), 7);  // item 10: 2 soldiers and 1 weapon
    ASSERT_EQ(Grid(1)->GetComponent<BattleGridCountProgress>()->currentCount, 1);

    Restart();
    EXPECT_TRUE(Grids()->hasManualDoUnlock);
    EXPECT_EQ(Grids()->battleGridDict.Count(), 4u);
    EXPECT_TRUE(Grid(2)->isUnlock);
    EXPECT_FALSE(Grid(3)->isUnlock);
    EXPECT_EQ(Grid(1)->currentCount, 2);
    EXPECT_EQ(Grid(1)->GetComponent<BattleGridCountProgress>()->currentCount, 0);
    EXPECT_EQ(BattleWareHouseHelper::GetBattleGrid(scene_, 101), Grid(1));
    EXPECT_EQ(BattleWareHouseHelper::GetBattleGrid(scene_, 102), Grid(2));
    EXPECT_EQ(Grid(2)->GetComponent<FeatureComponent>()->configId, 8);
    BattleGridHelper::AddCountToGrid(Grid(1), 3);
    EXPECT_EQ(Grid(1)->currentCount, 3) << "the grid still counts after the load";
}

// The build before the grids and the warehouse had their state saved each grid with its row alone and the
// warehouse empty, without gates.
TEST_F(BattleGridTest, GridsAndAWarehouseSavedBareGainTheirGatesStateAndEntries) {
    for (auto& [id, grid] : Grids()->battleGridDict) {
        grid->RemoveComponent<FeatureComponent>();
        grid->isUnlock = false;
    }
    Grid(4)->Dispose();  // a row the older tables did not have
    auto* store = field_->GetComponent<BattleWareHouseComponent>();
    WeaponWareHouseComponentSystem::Clear(store);
    store->RemoveComponent<FeatureComponent>();
    Restart();

    ASSERT_EQ(Grids()->battleGridDict.Count(), 4u);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(Grid(id)->isUnlock, id == 1) << "only the free grid is open, grid " << id;
        auto* gate = Grid(id)->GetComponent<FeatureComponent>();
        ASSERT_NE(gate, nullptr) << "grid " << id;
        EXPECT_EQ(gate->configId, id == 2 ? 8 : 0);
        EXPECT_NE(Grid(id)->GetComponent<BattleGridCountProgress>(), nullptr);
    }
    store = field_->GetComponent<BattleWareHouseComponent>();
    ASSERT_NE(store->GetComponent<FeatureComponent>(), nullptr);
    ASSERT_EQ(store->childList.size(), 2u) << "the tables bought before";
    EXPECT_EQ(store->childList[0]->configId, 101);
    EXPECT_EQ(store->childList[1]->configId, 102);
    // A grid bought and saved today is not taken for an older one.
    BattleGridSystem::DoUnlock(Grid(2));
    Restart();
    EXPECT_TRUE(Grid(2)->isUnlock);
}

}  // namespace
}  // namespace forge
