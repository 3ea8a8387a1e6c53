/*
 * Takes the campaign tree, in which maps hold chapters and chapters hold stages, through its life:
 * a new field, a save and reload, entry, completion, and the check that opens the field's gate.
 * The tests act on the nodes through the battle systems, then compare the nodes' state and the
 * exact order of events in BattleTrace(). That trace accumulates, so a test clears it before a
 * step whose events it wants to see alone. After Restart() nodes are looked up again rather than
 * reached through pointers taken earlier. One event handler can suspend unit creation, which lets
 * a test overlap two entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleFieldSystem.h"
#include "game/model/FeatureComponent.h"
#include "runtime/events/AEvent.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;

class BattleProgressTest : public test::BattleTest {};

// While set, every unit's creation waits here until the test lets it go, as a view that loads over frames
// holds it.
std::vector<CoTask<>>* heldCreations = nullptr;
FORGE_EVENT(HoldUnitCreation, SceneType::Client, CreateUnitEvent) {
    // With no list set the handler finishes at once, so tests that don't hold creations see units
    // made without a wait.
    if (!heldCreations) co_return;
    CoTask<> gate = CoTask<>::Create();
    // The list's copy shares its state with the gate awaited below, so SetResult on the copy
    // resumes this handler. It has to be stored before the await, or the test would have nothing
    // to release.
    heldCreations->push_back(gate);
    co_await gate;
}

// Ids come in the dictionary's own iteration order, so comparing the result with a list checks the
// order as well as the contents.
std::vector<int32_t> Keys(const auto& dict) {
    std::vector<int32_t> keys;
    for (const auto& [id, node] : dict) keys.push_back(id);
    return keys;
}

TEST_F(BattleProgressTest, ANewFieldHoldsTheWholeCampaignAtItsStart) {
    EXPECT_EQ(Keys(Maps()->dict), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Maps()->currentId, 1);
    const struct {
        int map;
        std::vector<int32_t> chapters;
    } maps[] = {{1, {1, 2}}, {2, {3}}};
    // A map starts on its first chapter: map 1 holds chapters 1 and 2 and stands at 1, map 2 holds
    // only chapter 3 and stands at 3.
    for (const auto& m : maps) {
        auto* chapters = BattleMapComponentSystem::Get(Maps(), m.map)->GetComponent<BattleChapterComponent>();
        EXPECT_EQ(Keys(chapters->dict), m.chapters) << "map " << m.map;
        EXPECT_EQ(chapters->currentConfigId, m.chapters.front()) << "map " << m.map;
    }
    // The chapter that opens a map starts in battle, here 1 and 3. Chapter 2 comes after chapter 1
    // and starts out of battle.
    const struct {
        int chapter;
        bool inBattle;
        std::vector<int32_t> stages;
    } chapters[] = {{1, true, {11}}, {2, false, {21, 22}}, {3, true, {31}}};
    for (const auto& c : chapters) {
        BattleChapter* chapter = Chapter(c.chapter);
        EXPECT_EQ(chapter->isInBattle, c.inBattle) << "chapter " << c.chapter;
        // A chapter without a barrack holds 0 here, while a stage without one holds -1 in
        // stageBarrackId. The two markers are not interchangeable.
        EXPECT_EQ(chapter->playerBarrackId, 0) << "chapter " << c.chapter;
        EXPECT_NE(chapter->GetComponent<BattleUnitComponent>(), nullptr) << "chapter " << c.chapter;
        auto* stages = chapter->GetComponent<BattleStageComponent>();
        EXPECT_EQ(Keys(stages->dict), c.stages) << "chapter " << c.chapter;
        EXPECT_EQ(stages->currentConfigId, c.stages.front());
        EXPECT_EQ(stages->tmpCurrentConfigId, c.stages.front());
        for (auto& [id, stage] : stages->dict) {
            EXPECT_EQ(stage->stageBarrackId, -1) << "stage " << id;
            EXPECT_NE(stage->GetComponent<BattleDoubleGate>(), nullptr);
            EXPECT_EQ(stage->GetComponent<BattleIdleComponent>()->configId, id);
        }
    }
    EXPECT_TRUE(field_->isFirstSetOut);
    EXPECT_NE(field_->GetComponent<BattlePropComponent>(), nullptr);
    EXPECT_EQ(field_->GetComponent<FeatureComponent>()->configId, 7);
    EXPECT_FALSE(field_->GetComponent<FeatureComponent>()->unlock);
    EXPECT_EQ(Keys(field_->GetComponent<BattleGridComponent>()->battleGridDict),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_NE(field_->GetComponent<BattleWareHouseComponent>(), nullptr);
    // The lookups of the current nodes.
    EXPECT_EQ(BattleChapterHelper::GetCurrent(scene_), Chapter(1));
    EXPECT_EQ(BattleStageHelper::GetCurrent(scene_), Stage(1, 11));
    EXPECT_EQ(BattleStageHelper::Get(scene_, 21), nullptr) << "only stages of the current chapter";
}

TEST_F(BattleProgressTest, TheCampaignComesBackFromTheSaveAsItWasLeft) {
    BattleMapComponentSystem::Get(Maps(), 1)->hasEnterChapter = true;
    BattleChapter* second = Chapter(2);
    second->playerBarrackId = 77;
    second->isInBattle = true;
    BattleStage* first = Stage(2, 21);
    first->isComplete = first->hasReveicedReward = true;
    // Set to a value other than 0, so that the 0 expected after the reload shows the field is not
    // carried through the save.
    first->chapterConfigId = 2;
    // Rewarded but not yet left: the stage on screen is still the rewarded one.
    second->GetComponent<BattleStageComponent>()->currentConfigId = 22;
    // Only currentConfigId was moved to 22; tmpCurrentConfigId still holds the 21 it got at
    // creation. Finding 22 in it after the reload shows that loading sets it from currentConfigId.
    Restart();

    EXPECT_EQ(Keys(Maps()->dict), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(BattleMapComponentSystem::Get(Maps(), 1)->hasEnterChapter);
    EXPECT_EQ(Chapter(2)->playerBarrackId, 77);
    EXPECT_TRUE(Chapter(2)->isInBattle);
    EXPECT_NE(Chapter(2)->GetComponent<BattleUnitComponent>(), nullptr) << "a new, empty unit container";
    auto* stages = Chapter(2)->GetComponent<BattleStageComponent>();
    EXPECT_EQ(Keys(stages->dict), (std::vector<int32_t>{21, 22}));
    EXPECT_EQ(stages->tmpCurrentConfigId, 22) << "after a load the next stage is the one on screen";
    BattleStage* loaded = Stage(2, 21);
    EXPECT_TRUE(loaded->isComplete && loaded->hasReveicedReward);
    EXPECT_EQ(loaded->stageBarrackId, -1);
    EXPECT_EQ(loaded->chapterConfigId, 0) << "set again when the stage is entered";
    EXPECT_EQ(
        loaded->GetComponent<BattleIdleComponent>()->GetComponent<BattleIdleTimerTypeComponent>()->timerType,
        228);
    EXPECT_FALSE(Stage(2, 22)->isComplete);
    EXPECT_EQ(Keys(field_->GetComponent<BattleGridComponent>()->battleGridDict),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(field_->GetComponent<FeatureComponent>()->configId, 7);
}

// A field saved by a build before the campaign: only its flags.
TEST_F(BattleProgressTest, AFieldSavedWithItsFlagsAloneGainsTheCampaignAndItsParts) {
    field_->isOpenGuideComplete = true;
    // Saved as false but expected to be true after the reload, whereas isOpenGuideComplete has to
    // keep its saved value.
    field_->isFirstSetOut = false;
    // The parts are taken off before the restart, so the save carries none of them and loading has
    // to build each one anew.
    field_->RemoveComponent<BattleMapComponent>();
    field_->RemoveComponent<BattlePropComponent>();
    field_->RemoveComponent<FeatureComponent>();
    field_->RemoveComponent<BattleGridComponent>();
    field_->RemoveComponent<BattleWareHouseComponent>();
    Restart();

    EXPECT_TRUE(field_->isOpenGuideComplete);
    EXPECT_TRUE(field_->isFirstSetOut) << "nothing was ever set out from it";
    EXPECT_EQ(Keys(Maps()->dict), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Keys(Chapter(2)->GetComponent<BattleStageComponent>()->dict), (std::vector<int32_t>{21, 22}));
    EXPECT_TRUE(Chapter(1)->isInBattle);
    EXPECT_NE(field_->GetComponent<BattlePropComponent>(), nullptr);
    EXPECT_EQ(field_->GetComponent<FeatureComponent>()->configId, 7);
    EXPECT_EQ(Keys(field_->GetComponent<BattleGridComponent>()->battleGridDict),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_NE(field_->GetComponent<BattleWareHouseComponent>(), nullptr);
}

TEST_F(BattleProgressTest, EnteringTheFieldEntersTheCurrentMapAfterTheFieldEvent) {
    Await(BattleFieldComponentSystem::Enter(field_));
    // The map entered is 1, the currentId of a new field. The exact match also shows that entering
    // the field stops at the map and enters no chapter.
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleFieldEvent", "EnterBatleMapEvent 1"}));
}

TEST_F(BattleProgressTest, AChapterEnteredTwiceLoadsItsBarracksOnceAndAReloadRestoresThem) {
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    // The chapter event goes out before the player's barrack is loaded, the stage event after the enemy's.
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleChapterEvent 1", "CreateUnitEvent 1", "CreateUnitEvent 211",
                                    "EnterBattleStageEvent 11"}));
    // Both ids are kept to compare with later entries: entering again, even after a reload, must
    // bring back the same barracks under the same ids.
    const int64_t playerId = Chapter(1)->playerBarrackId;
    const int64_t enemyId = Stage(1, 11)->stageBarrackId;
    ASSERT_GT(playerId, 0);
    ASSERT_GT(enemyId, 0);
    EXPECT_EQ(Stage(1, 11)->chapterConfigId, 1);

    BattleTrace().clear();
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    // No CreateUnitEvent this time, because both barracks already live in the chapter. Only the
    // two entry events repeat.
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleChapterEvent 1", "EnterBattleStageEvent 11"}));
    EXPECT_EQ(Chapter(1)->playerBarrackId, playerId);
    EXPECT_EQ(Stage(1, 11)->stageBarrackId, enemyId);
    EXPECT_EQ(Chapter(1)->GetComponent<BattleUnitComponent>()->Children().Count(), 2u);
    EXPECT_EQ(records_->Children().Count(), 2u);

    // Both saved values differ from the table's, so the source of each restored value can be told:
    // hit points come back as the saved 123 with a maximum of 500, while the scale returns to the
    // table's 2 instead of 9.
    BattleChapterSystem::GetPlayerBarrack(Chapter(1))->GetComponent<BattleHpComponent>()->currentHp = 123;
    BattleStageSystem::GetStageBarrack(Stage(1, 11))->localScale = {9, 9, 9};
    Restart();
    EXPECT_EQ(BattleChapterSystem::GetPlayerBarrack(Chapter(1)), nullptr) << "no unit lives before the entry";
    BattleTrace().clear();
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    // The units are created again after the reload, so the trace matches that of a first entry.
    // The unchanged ids below tell a restored barrack from a new one.
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleChapterEvent 1", "CreateUnitEvent 1", "CreateUnitEvent 211",
                                    "EnterBattleStageEvent 11"}));
    EXPECT_EQ(Chapter(1)->playerBarrackId, playerId);
    EXPECT_EQ(Stage(1, 11)->stageBarrackId, enemyId);
    BattleUnit* player = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Id, playerId);
    EXPECT_EQ(player->GetComponent<BattleHpComponent>()->currentHp, 123)
        << "the saved hit points, not the table's";
    EXPECT_EQ(player->GetComponent<BattleHpComponent>()->maxHp, 500);
    BattleUnit* enemy = BattleStageSystem::GetStageBarrack(Stage(1, 11));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->localScale.x, 2) << "the table's size wins over the saved one";
    EXPECT_EQ(enemy->GetComponent<BattleUnitCheckStageComponent>()->data, 11);
    EXPECT_TRUE(enemy->GetComponent<BattleTargetComponent>()->CanBeDetected);
    EXPECT_EQ(records_->Children().Count(), 2u) << "a restore writes no new record";
}

// The map's start pressed again while the first entry still waits on its barracks' views.
TEST_F(BattleProgressTest, ASecondEntryWhileTheFirstLoadsItsBarracksMakesNoSecondBarrack) {
    std::vector<CoTask<>> gates;
    heldCreations = &gates;
    CoTask<> first = BattleChapterHelper::EnterChapter(Chapter(1));
    // Starts while the first entry is still suspended in the handler above, before its barracks
    // have finished loading.
    CoTask<> second = BattleChapterHelper::EnterChapter(Chapter(1));
    // Releasing a gate can resume an entry that goes on to create its next unit, which adds
    // another gate to this list. The size is therefore read again on each pass, and no iterator is
    // held across the release.
    for (size_t i = 0; i < gates.size(); ++i) {
        // Copied out of the vector first, since a gate added during SetResult may reallocate the
        // storage and leave a reference into it dangling.
        CoTask<> gate = gates[i];
        gate.SetResult();
    }
    // Reset before the assertions: a failing ASSERT returns from the test, and the global would
    // then point at a local vector that is gone.
    heldCreations = nullptr;
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    first.GetResult();
    second.GetResult();

    EXPECT_EQ(Chapter(1)->GetComponent<BattleUnitComponent>()->Children().Count(), 2u)
        << "one barrack of each side";
    EXPECT_EQ(records_->Children().Count(), 2u);
    BattleUnit* player = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    BattleUnit* enemy = BattleStageSystem::GetStageBarrack(Stage(1, 11));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(player->unitProperty.unitType, UnitType::PlayerBarrack);
    EXPECT_EQ(enemy->GetComponent<BattleUnitCheckStageComponent>()->data, 11);
    // Counted instead of comparing the whole trace, so the test does not depend on how the events
    // of the two entries interleave.
    EXPECT_EQ(std::count(BattleTrace().begin(), BattleTrace().end(), "EnterBattleStageEvent 11"), 2)
        << "each entry still announces its stage";
}

TEST_F(BattleProgressTest, TheLastStageOfAChapterCompletesTheChapterBeforeTheStage) {
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    BattleTrace().clear();
    BattleStageSystem::Complete(Stage(1, 11));
    // Stage 11 is the only stage of chapter 1, so completing it also completes the chapter, whose
    // event goes out first.
    EXPECT_EQ(BattleTrace(), (Trace{"BattleChapterCompleteEvent 1", "BattleStageCompleteEvent 11"}));
    EXPECT_TRUE(Chapter(1)->isComplete);
    EXPECT_EQ(Stage(1, 11)->stageBarrackId, -1);
    BattleTrace().clear();
    BattleStageSystem::Complete(Stage(1, 11));
    EXPECT_TRUE(BattleTrace().empty()) << "a stage completes once";

    // A complete stage entered again loads no barrack, and is still announced.
    Await(BattleStageHelper::EnterStage(Chapter(1)));
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleStageEvent 11"}));
    EXPECT_EQ(Stage(1, 11)->stageBarrackId, -1);
}

// A stage table whose NextId comes back round would make the chain endless: it stops at the first stage
// met again.
TEST_F(BattleProgressTest, AStageChainThatComesRoundEndsAtTheFirstStageMetAgain) {
    DocBattleStage first, second;
    first.Id = 21;
    first.NextId = 22;
    second.Id = 22;
    second.NextId = 21;
    files_[std::string(TbBattleStage::kFileKey)] =
        testing::KeyedFile(std::vector<DocBattleStage>{first, second});
    // The tables are rebuilt from the changed files; editing files_ alone would leave the loaded
    // stage rows as they were.
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    BattleChapter* chapter = Chapter(2);
    // The existing component built its stages from the earlier tables, so it is replaced by one
    // that walks the new chain: 21, then 22, whose NextId of 21 is already present and ends the
    // walk.
    chapter->RemoveComponent<BattleStageComponent>();
    auto* chain = chapter->AddComponent<BattleStageComponent>(int32_t{21}).get();
    EXPECT_EQ(Keys(chain->dict), (std::vector<int32_t>{21, 22}));
}

TEST_F(BattleProgressTest, TheGateOpensOnceAtTheTableAndLevelOfItsRow) {
    const struct {
        int table, level;
        bool opens;
    } offers[] = {{101, 5, false}, {102, 2, false}, {102, 3, true}, {102, 3, false}, {201, 9, false}};
    // The offers run in order against one field, and the result says whether this call opened the
    // gate, not whether it is open. Table 101 is the wrong one and 102 at level 2 is too low; 102
    // at level 3 opens it. The same offer again returns false, as does 201 at level 9, yet the
    // gate stays open.
    for (const auto& o : offers) {
        EXPECT_EQ(BattleFieldComponentSystem::CheckUnlock(field_, o.table, o.level), o.opens)
            << o.table << " at " << o.level;
    }
    EXPECT_TRUE(BattleFieldComponentSystem::IsUnlock(field_));
}

}  // namespace
}  // namespace forge
