// The weapon warehouse: which tables get an entry, selecting a kind into a war grid and taking it out, the
// re-select on a rare switch, the rare bonus in single precision, and the deliveries of the customers, which
// count only while a stage is being fought after the battle intro.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/GameTables.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;
using WareHouse = BattleWareHouseHelper;

class BattleWareHouseTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        BattleTest::TearDown();
    }

    BattleWareHouseComponent* Store() { return field_->GetComponent<BattleWareHouseComponent>(); }
    std::vector<int> Entries() {
        std::vector<int> ids;
        for (const Ref<WareHouseGrid>& entry : Store()->childList) ids.push_back(entry->configId);
        return ids;
    }
    BattleGrid* Grid(int id) { return BattleGridHelper::GetBattleGrid(scene_, id); }
    // Tables 101 and 102 bought and their kinds in grids 1 and 2.
    void TwoKindsInGrids() {
        WorldSystem::UnlockFirst(WorldOf(1));
        BuyTable(102);
        BattleGridSystem::DoUnlock(Grid(2));
        WareHouse::SelectItemToEmpty(scene_, 101);
        WareHouse::SelectItemToEmpty(scene_, 102);
    }
    Ref<ForgingTableItem> Weapon(int tableId) {
        ForgingTable* table = Table(tableId);
        Ref<ForgingTableItem> item =
            table->GetComponent<ForgingTableProducingComponent>()->AddChild<ForgingTableItem>(
                int32_t{table->itemId});
        item->parentForgingTable = table;
        return item;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : analytics_->Sent()) out.push_back(e.name);
        return out;
    }

    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(BattleWareHouseTest, ANewFieldListsEveryTableSoFarLaterOnlyTheFirstWorldsGainEntries) {
    WorldSystem::UnlockFirst(WorldOf(1));
    EXPECT_EQ(Entries(), (std::vector<int>{101}));
    EXPECT_EQ(BattleTrace(), (Trace{"BattleWareHouseCreateEvent"}));
    BattleTrace().clear();
    wallet_->money = 1e6;
    WorldSystem::UnlockFirst(WorldOf(2));
    ASSERT_TRUE(Table(301)->isUnlock);
    EXPECT_EQ(Entries(), (std::vector<int>{101})) << "table 301 is of world 2";
    EXPECT_TRUE(BattleTrace().empty());
    BuyTable(102);
    EXPECT_EQ(Entries(), (std::vector<int>{101, 102}));

    // A field made now, as for a save that gains battle mode, takes every table bought in any world.
    scene_->RemoveComponent<BattleFieldComponent>();
    field_ = scene_->AddComponent<BattleFieldComponent>();
    EXPECT_EQ(Entries(), (std::vector<int>{101, 102, 301}));
    EXPECT_EQ(Store()->GetComponent<FeatureComponent>()->configId,
              GameTables().TbBattleFieldConfig.WareHouseFeatureId());
    EXPECT_EQ(WareHouseGridSystem::GetIconPath(WareHouse::Get(scene_, 102)), "T_Grid_11");
}

TEST_F(BattleWareHouseTest, KindsGoIntoTheEarliestFreeGridOnceAndComeOutWithoutTheirSoldiers) {
    WorldSystem::UnlockFirst(WorldOf(1));
    BuyTable(102);
    EXPECT_FALSE(WareHouse::CheckSelectGuide(scene_)) << "no grid bought by the player yet";
    BattleGridSystem::DoUnlock(Grid(2));
    EXPECT_TRUE(WareHouse::CheckSelectGuide(scene_));
    BattleTrace().clear();
    analytics_->Clear();

    WareHouse::SelectItemToEmpty(scene_, 102);
    WareHouse::SelectItemToEmpty(scene_, 101);
    EXPECT_EQ(Grid(1)->wareHouseGridId, 102);
    EXPECT_EQ(Grid(2)->wareHouseGridId, 101);
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 101), Grid(2));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"KDV_Ad_Reward_208"})) << "the first selection only";
    EXPECT_FALSE(WareHouse::CheckSelectGuide(scene_));
    EXPECT_EQ(BattleTrace(), (Trace{"BattleWareHouseSelectItemEvent 1", "BattleWareHouseSelectItemEvent 2"}));
    EXPECT_ANY_THROW(WareHouse::SelectItem(scene_, 101, Grid(1))) << "a kind sits in one grid";
    EXPECT_EQ(Grid(1)->wareHouseGridId, 102);

    BattleTrace().clear();
    Grid(2)->currentCount = 4;
    WareHouse::UnSelectItem(scene_, 101);
    EXPECT_TRUE(BattleGridSystem::IsEmpty(Grid(2)));
    EXPECT_EQ(Grid(2)->currentCount, 0);
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 101), nullptr);
    WareHouse::UnSelectItem(scene_, 101);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleFieldGridRefreshEvent 2 0", "BattleWareHouseUnSelectItemEvent 2",
                                    "BattleWareHouseUnSelectItemEvent 0"}));
    // The freed grid takes a kind again.
    WareHouse::SelectItemToEmpty(scene_, 101);
    EXPECT_EQ(Grid(2)->wareHouseGridId, 101);
}

TEST_F(BattleWareHouseTest, ARareSwitchKeepsTheGridAndItsKindButNotItsSoldiers) {
    TwoKindsInGrids();
    Grid(1)->currentCount = 7;
    BattleTrace().clear();
    ForgingTable* table = Table(101);
    Ref<ForgingTableItem> rare =
        table->GetComponent<ForgingTableProducingComponent>()->AddChild<ForgingTableItem>(int32_t{20});
    ForgingTableSystem::DoModifyToRare(table, rare.get());
    EXPECT_EQ(BattleTrace(), (Trace{"BattleFieldGridRefreshEvent 1 0", "BattleWareHouseUnSelectItemEvent 1",
                                    "BattleWareHouseSelectItemEvent 1"}));
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 101), Grid(1));
    EXPECT_EQ(BattleGridHelper::GetNeedCount(scene_, 1), 2) << "the rare weapon's soldiers now";
    EXPECT_EQ(BattleGridHelper::GetMaxCount(scene_, 1), 5);

    // A kind that is in no grid is left alone.
    WareHouse::UnSelectItem(scene_, 102);
    BattleTrace().clear();
    Ref<ForgingTableItem> other =
        Table(102)->GetComponent<ForgingTableProducingComponent>()->AddChild<ForgingTableItem>(int32_t{21});
    ForgingTableSystem::DoModifyToRare(Table(102), other.get());
    EXPECT_TRUE(BattleTrace().empty());
}

TEST_F(BattleWareHouseTest, TheRareBonusIsCountedInSinglePrecisionAndRoundedUp) {
    struct Case {
        float mul;
        int times, atk, hp, wantAtk, wantHp;
    };
    // In double, 0.1 * 1 + 1 times 10 is just above 11 and would round up to 12.
    const Case cases[] = {
        {0.5f, 2, 10, 40, 20, 80}, {0.5f, 0, 10, 40, 10, 40}, {0.1f, 1, 10, 100, 11, 110},
        {0.3f, 3, 7, 50, 14, 96},  {0.2f, 3, 50, 0, 80, 0},
    };
    WorldSystem::UnlockFirst(WorldOf(1));
    for (const Case& c : cases) {
        DocBattleFieldConfig config;
        config.RareItemReplaceAtkMul = c.mul;
        files_[std::string(TbBattleFieldConfig::kFileKey)] = testing::SingleRowFile(config);
        DocForgingTable row = test::TableRow(101, 1, 1, 102, 0, 1, 10, 5);
        row.Atk = c.atk;
        row.Hp = c.hp;
        files_[std::string(TbForgingTable::kFileKey)] = testing::KeyedFile(std::vector<DocForgingTable>{row});
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        EXPECT_EQ(WareHouse::GetAtk(scene_, 101, c.times), c.wantAtk) << c.mul << " x " << c.times;
        EXPECT_EQ(WareHouse::GetHp(scene_, 101, c.times), c.wantHp) << c.mul << " x " << c.times;
    }
    // The short forms take the table's own switches; the kind's soldier adds its unit's attack.
    Table(101)->rareModifyTimes = 3;
    EXPECT_EQ(WareHouse::GetAtk(scene_, 101), 80);
    EXPECT_EQ(BattleUnitHelper::GetPlayerUnitAtk(scene_, 101), 10 + 80);
}

TEST_F(BattleWareHouseTest, DeliveriesCountOnlyWhileAStageIsFoughtAfterTheIntro) {
    TwoKindsInGrids();
    Ref<ForgingTableItem> dagger = Weapon(101);  // item 10: 3 weapons a soldier
    BattleTrace().clear();
    EXPECT_FALSE(WareHouse::CanAddItemToStage(scene_)) << "the battle intro is not done";
    WareHouse::AddItemToStage(scene_, dagger.get(), 3);
    EXPECT_TRUE(BattleTrace().empty());
    EXPECT_FALSE(field_->hasAddItemToGrid);

    field_->isOpenGuideComplete = true;
    ASSERT_TRUE(WareHouse::CanAddItemToStage(scene_));
    for (int i = 0; i < 3; ++i) WareHouse::AddItemToStage(scene_, dagger.get(), 1);
    EXPECT_EQ(Grid(1)->currentCount, 1);
    EXPECT_TRUE(field_->hasAddItemToGrid);
    EXPECT_EQ(BattleTrace().back(), "BattleFieldGridRefreshEvent 1 1");

    // A kind in no grid still arrives, and changes no grid.
    WareHouse::UnSelectItem(scene_, 102);
    BattleTrace().clear();
    WareHouse::AddItemToStage(scene_, Weapon(102).get(), 1);
    EXPECT_EQ(BattleTrace(), (Trace{"WareHouseItemArriveEvent"}));

    // While the stage waits for its reward, nothing is counted at all.
    BattleTrace().clear();
    Stage(1, 11)->isComplete = true;
    EXPECT_FALSE(WareHouse::CanAddItemToStage(scene_));
    WareHouse::AddItemToStage(scene_, dagger.get(), 3);
    EXPECT_TRUE(BattleTrace().empty());
    EXPECT_EQ(Grid(1)->currentCount, 1);
}

TEST_F(BattleWareHouseTest, ASaveWhoseGridAndEntryDisagreeEmptiesTheGridAndFreesTheKind) {
    TwoKindsInGrids();  // 101 in grid 1, 102 in grid 2
    // Edited or damaged: grid 1 names kind 102, whose entry names grid 2; grid 2 holds fewer than none.
    Grid(1)->wareHouseGridId = 102;
    Grid(1)->currentCount = 5;
    Grid(2)->currentCount = -3;
    // Grid 3 holds no kind, yet soldiers.
    ASSERT_NE(Grid(3), nullptr);
    Grid(3)->currentCount = 4;
    Restart();
    EXPECT_EQ(Grid(3)->currentCount, 0) << "soldiers of no kind are none";
    EXPECT_TRUE(BattleGridSystem::IsEmpty(Grid(1)));
    EXPECT_EQ(Grid(1)->currentCount, 0);
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 101), nullptr) << "its grid holds it no more";
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 102), Grid(2)) << "both sides agree: kept";
    EXPECT_EQ(Grid(2)->currentCount, 0);
    // The kind goes back into a grid and its weapons reach it.
    WareHouse::SelectItemToEmpty(scene_, 101);
    EXPECT_EQ(WareHouse::GetBattleGrid(scene_, 101), Grid(1));
    WareHouse::AddItemToGrid(scene_, 101, 3);
    EXPECT_EQ(Grid(1)->currentCount, 1);
}

}  // namespace
}  // namespace forge
