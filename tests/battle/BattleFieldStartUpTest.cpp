// The battle field through the game's start-up, on this build's tables: a new game saves the whole campaign
// at once, and a save of a build before the campaign, or before its stages had gates, gains it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/model/BattleAI.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "battle/model/StatusEffect.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/WorldComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "platform/services/Services.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

class BattleFieldStartUpTest : public test::NewGameTest {
protected:
    // Checks that `field` holds one node for every map, chapter and stage of the tables.
    static void ExpectWholeCampaign(BattleFieldComponent* field) {
        auto* maps = field->GetComponent<BattleMapComponent>();
        ASSERT_NE(maps, nullptr);
        const Tables& tables = GameTables();
        EXPECT_EQ(maps->dict.Count(), tables.TbBattleMap.DataList().size());
        EXPECT_EQ(maps->currentId, tables.TbBattleMap.DataList().front().Id);
        size_t stagesMade = 0;
        for (const DocBattleMap& row : tables.TbBattleMap.DataList()) {
            auto* chapters =
                BattleMapComponentSystem::Get(maps, row.Id)->GetComponent<BattleChapterComponent>();
            ASSERT_EQ(chapters->dict.Count(), row.BattleChapterIdList.size()) << "map " << row.Id;
            EXPECT_TRUE(BattleChapterComponentSystem::GetCurrent(chapters)->isInBattle) << "map " << row.Id;
            for (auto& [id, chapter] : chapters->dict) {
                auto* stages = chapter->GetComponent<BattleStageComponent>();
                stagesMade += stages->dict.Count();
                // Each stage has a closed gate of two pillars and an idle income not yet occupied.
                for (auto& [stageId, stage] : stages->dict) {
                    auto* gate = stage->GetComponent<BattleDoubleGate>();
                    ASSERT_NE(gate, nullptr) << "stage " << stageId;
                    ASSERT_TRUE(gate->pillar1 && gate->pillar2) << "stage " << stageId;
                    EXPECT_EQ(gate->Children().Count(), 2u) << "stage " << stageId;
                    EXPECT_FALSE(BattleDoubleGateSystem::IsOpen(gate)) << "stage " << stageId;
                    auto* idle = stage->GetComponent<BattleIdleComponent>();
                    ASSERT_NE(idle, nullptr) << "stage " << stageId;
                    EXPECT_EQ(idle->configId, BattleStageSystem::DocData(stage.get()).BattleIdleId);
                    EXPECT_FALSE(idle->isActivate || BattleChapterIdleComponentSystem::HasTimer(idle));
                }
            }
        }
        EXPECT_EQ(stagesMade, tables.TbBattleStage.DataList().size())
            << "every stage row is in one chapter's chain";
        EXPECT_NE(field->GetComponent<BattlePropComponent>(), nullptr);
        auto* gate = field->GetComponent<FeatureComponent>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->configId, tables.TbBattleFieldConfig.FeatureId());
        EXPECT_EQ(field->GetComponent<BattleGridComponent>()->battleGridDict.Count(),
                  tables.TbBattleGrid.DataList().size());
        EXPECT_NE(field->GetComponent<BattleWareHouseComponent>(), nullptr);
    }

    // Checks that every grid has its row's gate and state, and that the warehouse has its gate and an entry
    // for every table the save had bought, in the order of the worlds, lines and tables.
    void ExpectGridsAndWareHouseOfAnOlderSave(BattleFieldComponent* field, bool wareHouseOpen) {
        const Tables& tables = GameTables();
        auto* grids = field->GetComponent<BattleGridComponent>();
        for (const DocBattleGrid& row : tables.TbBattleGrid.DataList()) {
            BattleGrid* grid = BattleGridComponentSystem::Get(grids, row.Id);
            ASSERT_NE(grid, nullptr) << "grid " << row.Id;
            EXPECT_EQ(grid->isUnlock, row.IsFree) << "grid " << row.Id;
            EXPECT_TRUE(BattleGridSystem::IsEmpty(grid));
            auto* gate = grid->GetComponent<FeatureComponent>();
            ASSERT_NE(gate, nullptr) << "grid " << row.Id;
            EXPECT_EQ(gate->configId, row.FeatureId);
            // The tables of these saves passed every grid's gate long ago.
            EXPECT_TRUE(gate->unlock) << "grid " << row.Id;
        }
        auto* store = field->GetComponent<BattleWareHouseComponent>();
        auto* gate = store->GetComponent<FeatureComponent>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->configId, tables.TbBattleFieldConfig.WareHouseFeatureId());
        EXPECT_EQ(gate->unlock, wareHouseOpen);
        std::vector<int32_t> bought, listed;
        for (auto& [worldId, world] : worlds_->worlds)
            for (auto& [lineId, line] :
                 world->GetComponent<ProductionLineComponent>()->childWithConfigIdDictIsUnlock)
                for (auto& [tableId, table] :
                     line->GetComponent<ForgingTableComponent>()->childWithConfigIdDictIsUnlock)
                    bought.push_back(tableId);
        for (const Ref<WareHouseGrid>& entry : store->childList) listed.push_back(entry->configId);
        EXPECT_FALSE(bought.empty());
        EXPECT_EQ(listed, bought);
    }
    // The battle field of the save file on disk, read back on its own; none when it cannot be read.
    static Ref<BattleFieldComponent> SavedField() {
        Ref<Save> saved = BsonHelper2::Deserialize<Save>(eng::Files().Read("Save/SaveFile1.data"));
        Ref<BattleFieldComponent> written;
        if (!saved) return written;
        for (const Ref<Entity>& e : saved->saveEntityHashset)
            if (auto* f = Entity::Cast<BattleFieldComponent>(e.get())) written = f;
        return written;
    }
};

TEST_F(BattleFieldStartUpTest, ANewGameSavesTheWholeCampaignAtOnce) {
    StartGame();
    auto* field = game_->GetComponent<BattleFieldComponent>();
    ASSERT_NE(field, nullptr);
    ExpectWholeCampaign(field);
    EXPECT_FALSE(field->GetComponent<FeatureComponent>()->unlock);

    // The first save holds it: read back on its own, the field's tree is whole.
    Ref<BattleFieldComponent> written = SavedField();
    ASSERT_TRUE(written);
    game_->RemoveComponent<BattleFieldComponent>();
    game_->AddComponent(written.get());
    ExpectWholeCampaign(written.get());
}

// A save whose campaign lists lost entries (the stages of the chapter in battle, the map's next chapter, or
// the chapter in battle itself) reads back whole: the missing nodes come back as a new game has them, the
// current chapter in battle, and those it kept keep their state.
TEST_F(BattleFieldStartUpTest, ASaveMissingSomeOfItsCampaignGainsItBack) {
    StartGame();
    // The saved sets of the tree, as the reader filled them: the one entity of class T in `set`.
    const auto only = []<class T>(const std::unique_ptr<EntitySet>& set, T*) -> T* {
        if (!set) return nullptr;
        for (const Ref<Entity>& e : *set)
            if (T* found = Entity::Cast<T>(e.get())) return found;
        return nullptr;
    };
    for (const bool loseTheChapterInBattle : {false, true}) {
        SCOPED_TRACE(loseTheChapterInBattle ? "the chapter in battle lost" : "the next chapter lost");
        Ref<BattleFieldComponent> written = SavedField();
        ASSERT_TRUE(written);
        auto* maps =
            only(EntitySerializeAccess::ComponentsDB(*written), static_cast<BattleMapComponent*>(nullptr));
        ASSERT_NE(maps, nullptr);
        auto* map = only(EntitySerializeAccess::ChildrenDB(*maps), static_cast<BattleMap*>(nullptr));
        ASSERT_NE(map, nullptr);
        auto* chapters =
            only(EntitySerializeAccess::ComponentsDB(*map), static_cast<BattleChapterComponent*>(nullptr));
        ASSERT_NE(chapters, nullptr);
        auto& chapterSet = EntitySerializeAccess::ChildrenDB(*chapters);
        ASSERT_TRUE(chapterSet);
        ASSERT_GE(chapterSet->Count(), 2u) << "the test needs a map of two chapters";
        Ref<BattleChapter> inBattle, next;
        for (const Ref<Entity>& e : *chapterSet) {
            auto* chapter = Entity::Cast<BattleChapter>(e.get());
            ASSERT_NE(chapter, nullptr);
            (chapter->configId == chapters->currentConfigId ? inBattle : next) = chapter;
        }
        ASSERT_TRUE(inBattle && next);
        const int32_t currentChapter = chapters->currentConfigId;
        BattleStageComponent* stages = nullptr;
        int32_t currentStage = 0;
        if (loseTheChapterInBattle) {
            chapterSet->Remove(Ref<Entity>(inBattle.get()));
        } else {
            chapterSet->Remove(Ref<Entity>(next.get()));
            stages = only(EntitySerializeAccess::ComponentsDB(*inBattle),
                          static_cast<BattleStageComponent*>(nullptr));
            ASSERT_NE(stages, nullptr);
            EntitySerializeAccess::ChildrenDB(*stages).reset();
            currentStage = stages->currentConfigId;
        }

        game_->RemoveComponent<BattleFieldComponent>();
        game_->AddComponent(written.get());
        ExpectWholeCampaign(written.get());
        ASSERT_NE(BattleChapterComponentSystem::GetCurrent(chapters), nullptr);
        EXPECT_EQ(BattleChapterComponentSystem::GetCurrent(chapters)->configId, currentChapter);
        if (stages) {
            EXPECT_EQ(stages->currentConfigId, currentStage);
            EXPECT_EQ(BattleChapterComponentSystem::GetCurrent(chapters), inBattle.get());
        }
    }
}

TEST_F(BattleFieldStartUpTest, EveryAINodeSkillActionEffectAndPropOfTheTablesHasItsHandler) {
    StartGame();
    const Tables& tables = GameTables();
    auto* ai = game_->GetComponent<BattleAIComponentDispatcher>();
    auto* skills = game_->GetComponent<BattleSkillComponentDispatcher>();
    auto* effects = game_->GetComponent<StatusEffectComponentDispatcher>();
    auto* props = game_->GetComponent<BattlePropDispatcher>();
    ASSERT_TRUE(ai && skills && effects && props) << "the start-up adds the battle registries";
    for (const DocStatusEffect& row : tables.TbStatusEffect.DataList())
        EXPECT_NE(StatusEffectComponentDispatcherSystem::Get(effects, row.Type), nullptr) << row.Type;
    for (const DocBattleProp& row : tables.TbBattleProp.DataList())
        EXPECT_NE(BattlePropDispatcherSystem::GetHandler(props, row.Type), nullptr) << row.Type;
    EXPECT_FALSE(tables.TbBattleAI.DataList().empty());
    EXPECT_FALSE(tables.TbBattleSkill.DataList().empty());
    for (const DocBattleAI& row : tables.TbBattleAI.DataList()) {
        for (const DocBattleAIConfig& node : row.Configs)
            EXPECT_NE(BattleAIComponentDispatcherSystem::Get(ai, node.Name), nullptr) << node.Name;
    }
    for (const DocBattleSkill& row : tables.TbBattleSkill.DataList()) {
        for (const DocBattleAction& action : row.Actions)
            EXPECT_NE(BattleSkillComponentDispatcherSystem::Get(skills, action.Name), nullptr) << action.Name;
    }
    // A unit is assembled with its first skill, so every unit's first skill must exist.
    for (const DocBattleUnit& unit : tables.TbBattleUnit.DataList()) {
        if (unit.SkillIdList.empty()) continue;
        EXPECT_NE(tables.TbBattleSkill.GetOrDefault(unit.SkillIdList[0]), nullptr) << "unit " << unit.Id;
    }
}

// The first stage fought on this build's tables: ten soldiers of the first table's weapon set out from the
// player's barrack against the barrack of stage 1 and its waves, and take it.
TEST_F(BattleFieldStartUpTest, TenSoldiersOfTheFirstWeaponTakeTheFirstStageOfThisBuildsTables) {
    StartGame();
    auto* field = game_->GetComponent<BattleFieldComponent>();
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(game_);
    ASSERT_TRUE(chapter);
    CoTask<> entered = BattleChapterHelper::EnterChapter(chapter);
    ASSERT_TRUE(driver_->RunUntil([&] { return entered.IsCompleted(); }, 50));
    entered.GetResult();
    Ref<BattleStage> stage = BattleStageHelper::GetCurrent(game_);
    ASSERT_TRUE(stage && BattleStageSystem::GetStageBarrack(stage.get()));

    auto* store = field->GetComponent<BattleWareHouseComponent>();
    ASSERT_FALSE(store->childList.empty());
    BattleWareHouseHelper::SelectItemToEmpty(game_, store->childList.front()->configId);
    BattleGrid* grid = BattleGridComponentSystem::Get(field->GetComponent<BattleGridComponent>(), 1);
    ASSERT_TRUE(grid && grid->isUnlock);
    grid->currentCount = 10;
    auto token = std::make_shared<CoCancellationToken>();
    BattleSpawnHelper::StartPlayerSpawn(Ref<Scene>(game_), token);
    // Three minutes of play at most (it takes about twenty seconds).
    EXPECT_TRUE(driver_->RunUntil([&] { return stage->isComplete; }, 9000));
    token->Cancel();
    EXPECT_EQ(grid->currentCount, 0);
    EXPECT_EQ(BattleStageSystem::GetStageBarrack(stage.get()), nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleFieldStartUpTest, ASaveOfABuildBeforeTheCampaignGainsIt) {
    // The golden save's field holds its flags alone.
    StartFromFixtureSave("golden-save", 1798503707);
    auto* field = game_->GetComponent<BattleFieldComponent>();
    ASSERT_NE(field, nullptr);
    ExpectWholeCampaign(field);
    EXPECT_TRUE(field->isFirstSetOut);
    EXPECT_FALSE(field->isOpenGuideComplete);
}

// The fixture fixtures/battle-props-save/SaveFile1.data was written by the build of commit 328c9c9, the last
// before the campaign: `forge --headless --autoplay --seed 1 --seconds 1800 --clock-offset <to 1798632000>
// --data-dir <new folder>` with TZ=UTC. Its field holds its three flags and a prop store (5 props of row 1,
// 1 of row 3), and its table 4 stands at level 56.
TEST_F(BattleFieldStartUpTest, ASaveWithPropsButNoCampaignKeepsItsPropsAndOpensItsGate) {
    StartFromFixtureSave("battle-props-save", 1798633800);
    auto* field = game_->GetComponent<BattleFieldComponent>();
    ASSERT_NE(field, nullptr);
    ExpectWholeCampaign(field);
    auto* props = field->GetComponent<BattlePropComponent>();
    EXPECT_EQ(BattlePropComponentSystem::Count(props, 1), 5);
    EXPECT_EQ(BattlePropComponentSystem::Count(props, 3), 1);
    // Its tables passed the gate's row long ago: the gate opens as it is read, not on a later level-up.
    EXPECT_TRUE(field->GetComponent<FeatureComponent>()->unlock);
    ExpectGridsAndWareHouseOfAnOlderSave(field, true);
}

// The fixture fixtures/battle-campaign-save/SaveFile1.data was written by the build of commit f09fbd2, the
// first with the campaign, whose grids kept their rows alone and whose warehouse was saved empty:
// `forge --headless --autoplay --seed 1 --seconds 600 --clock-offset <to 1798632000> --data-dir <new
// folder>` with TZ=UTC. Its world 1 has tables 1 to 7, table 4 at level 9.
TEST_F(BattleFieldStartUpTest, ASaveWithBareGridsAndAnEmptyWarehouseGainsTheirGatesAndEntries) {
    StartFromFixtureSave("battle-campaign-save", 1798632600);
    auto* field = game_->GetComponent<BattleFieldComponent>();
    ASSERT_NE(field, nullptr);
    ExpectWholeCampaign(field);
    EXPECT_TRUE(field->GetComponent<FeatureComponent>()->unlock);
    // The warehouse's gate waits for table 4 at level 10; the save has it at 9.
    ExpectGridsAndWareHouseOfAnOlderSave(field, false);
    EXPECT_EQ(field->GetComponent<BattleWareHouseComponent>()->childList.size(), 7u);
}

}  // namespace
}  // namespace forge
