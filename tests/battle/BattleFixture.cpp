/*
 * Builds the battle campaign for the battle tests from table rows made in memory, and records the
 * battle events published while a test runs. The order matters: AddBattleTables writes its rows
 * into the file map, the tables are loaded from that map, a new game is made, and only then does
 * AddBattleField put the battle components on its scene. The event handlers append a line each to
 * one shared trace, which set-up empties last. The other fixture methods look up, buy, run or
 * reload parts of that game; a restart replaces the field and record components they work on.
 */
#include "tests/battle/BattleFixture.h"

#include <array>
#include <tuple>

#include "battle/model/BattleAI.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "config/ConfigComponent.h"
#include "game/model/FeatureComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/util/CsFormat.h"

namespace forge::test {

// The static list lives as long as the process and is shared by all tests in it, so lines stay
// until somebody clears them. It is returned by reference because handlers append to, and tests
// clear, the same vector.
std::vector<std::string>& BattleTrace() {
    static std::vector<std::string> trace;
    return trace;
}

namespace {

// Text is expanded inside the handler's body, which is why the uses below can refer to the event
// as `a`. Record is pasted into the handler's name to keep each one distinct, so an event can be
// listed only once. The co_return makes the body a coroutine although it awaits nothing.
#define FORGE_BATTLE_TRACE_(Record, Text)                         \
    FORGE_EVENT(Record##BattleTrace, SceneType::Client, Record) { \
        BattleTrace().push_back(Text);                            \
        co_return;                                                \
    }

// Tests compare these lines word for word, so a changed format or order of values changes their
// expected traces. Entries that test a.data print 0 for an event without an object; the others
// need the event to carry one.
FORGE_BATTLE_TRACE_(EnterBattleFieldEvent, "EnterBattleFieldEvent")
FORGE_BATTLE_TRACE_(EnterBatleMapEvent, CsFormat("EnterBatleMapEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(EnterBattleChapterEvent, CsFormat("EnterBattleChapterEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(EnterBattleStageEvent, CsFormat("EnterBattleStageEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(BattleStageCompleteEvent, CsFormat("BattleStageCompleteEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(BattleChapterCompleteEvent, CsFormat("BattleChapterCompleteEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(BattleStageReceiveRewardEvent,
                    CsFormat("BattleStageReceiveRewardEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(CreateUnitEvent, CsFormat("CreateUnitEvent {0}", a.data->configId))
FORGE_BATTLE_TRACE_(BattleGridUnlockEvent,
                    CsFormat("BattleGridUnlockEvent {0}", a.data ? a.data->configId : 0))
FORGE_BATTLE_TRACE_(BattleFieldGridRefreshEvent,
                    CsFormat("BattleFieldGridRefreshEvent {0} {1}", a.data->configId, a.data->currentCount))
FORGE_BATTLE_TRACE_(BattleWareHouseCreateEvent, "BattleWareHouseCreateEvent")
FORGE_BATTLE_TRACE_(BattleWareHouseSelectItemEvent,
                    CsFormat("BattleWareHouseSelectItemEvent {0}", a.data ? a.data->configId : 0))
FORGE_BATTLE_TRACE_(BattleWareHouseUnSelectItemEvent,
                    CsFormat("BattleWareHouseUnSelectItemEvent {0}", a.data ? a.data->configId : 0))
FORGE_BATTLE_TRACE_(WareHouseItemArriveEvent, "WareHouseItemArriveEvent")
FORGE_BATTLE_TRACE_(BattleStageIdleCompleteEvent,
                    CsFormat("BattleStageIdleCompleteEvent {0}", a.data ? a.data->configId : 0))

// "BattleGridProgressAddCountEvent 1 3/3 1/3": the grid, then each step as target/need.
FORGE_EVENT(BattleGridProgressAddCountEventBattleTrace, SceneType::Client, BattleGridProgressAddCountEvent) {
    std::string line = CsFormat("BattleGridProgressAddCountEvent {0}", a.data->configId);
    // One pair per step, in list order. With 3 weapons needed per soldier, 2 already in the grid
    // and 5 delivered, the 7 make two full steps and a rest of 1, so the line ends in "3/3 3/3
    // 1/3".
    for (const ProgressAddInfo& step : a.addInfos)
        line += CsFormat(" {0}/{1}", step.targetCount, step.needCount);
    BattleTrace().push_back(line);
    co_return;
}

// Gives a unit the values shared by all of them; callers overwrite what differs on the row
// afterwards. AI row 9 is deliberately absent from the AI table written below, so a unit that has
// to act needs its AIId replaced.
DocBattleUnit UnitRow(int id, int hp) {
    DocBattleUnit row;
    row.Id = id;
    row.Hp = hp;
    row.Atk = 10;
    row.DetectionRange = 3;
    row.MoveSpeed = 1.5f;
    row.LocalScale = {2, 4, 1};
    row.AIId = 9;
    row.SkillIdList = {5};
    return row;
}

// Derives the linked ids from the stage's own: stage 21 gets barrack unit 221 and idle row 21. A
// `next` of 0 ends the chapter's chain of stages.
DocBattleStage StageRow(int id, int next, int mul) {
    DocBattleStage row;
    row.Id = id;
    row.Name = "Stage " + std::to_string(id);
    row.NextId = next;
    row.BattleCampId = 200 + id;
    row.RewardMoneyMul = mul;
    row.BattleIdleId = id;
    return row;
}

}  // namespace

// Chapters are held per map, so every map is asked until one knows the id: chapter 3 is found only
// in map 2. The result is null when no map has it.
BattleChapter* BattleTest::Chapter(int id) {
    for (auto& [mapId, map] : Maps()->dict) {
        if (BattleChapter* chapter =
                BattleChapterComponentSystem::Get(map->GetComponent<BattleChapterComponent>(), id))
            return chapter;
    }
    return nullptr;
}

// The chapter must exist and be the one that holds the stage, since its component is used without
// a check: stage 22 is reached through chapter 2.
BattleStage* BattleTest::Stage(int chapter, int stage) {
    return BattleStageComponentSystem::Get(Chapter(chapter)->GetComponent<BattleStageComponent>(), stage);
}

// Each table is assigned under its file key, so an entry already in `files` under that key is
// replaced as a whole. Rows refer to one another only by id; an id changed in one table has to
// change in the others that name it.
void AddBattleTables(testing::TableFiles& files) {
    DocBattleFieldConfig fieldConfig;
    fieldConfig.PlayerBarrackId = 1;
    fieldConfig.FeatureId = 7;
    fieldConfig.RareItemReplaceAtkMul = 0.5f;
    files[std::string(TbBattleFieldConfig::kFileKey)] = testing::SingleRowFile(fieldConfig);
    // Row 7 is the gate named by the field config above, row 8 the one named by grid 2 further
    // down. Condition1 holds the forging table and Condition2 the level it must reach.
    DocFeature gate;
    gate.Id = 7;
    gate.Condition1 = 102;
    gate.Condition2 = 3;
    DocFeature gridGate;
    gridGate.Id = 8;
    gridGate.Condition1 = 101;
    gridGate.Condition2 = 2;
    files[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{gate, gridGate});

    DocBattleMap map1, map2;
    map1.Id = 1;
    map1.BattleChapterIdList = {1, 2};
    map2.Id = 2;
    map2.BattleChapterIdList = {3};
    files[std::string(TbBattleMap::kFileKey)] = testing::KeyedFile(std::vector<DocBattleMap>{map1, map2});
    std::vector<DocBattleChapter> chapters(3);
    for (int id = 1; id <= 3; ++id) {
        chapters[id - 1].Id = id;
        // Yields 11, 21 and 31, which must match the stage rows below. Only chapter 1 leads on to
        // another; chapter 3 is not linked from chapter 2 because it belongs to the second map.
        chapters[id - 1].BattleStageStartId = id * 10 + 1;
        chapters[id - 1].NextId = id == 1 ? 2 : 0;
    }
    files[std::string(TbBattleChapter::kFileKey)] = testing::KeyedFile(chapters);
    std::vector<DocBattleStage> stages = {StageRow(11, 0, 60), StageRow(21, 22, 120), StageRow(22, 0, 180),
                                          StageRow(31, 0, 60)};
    // Index 0 is stage 11, the only stage with rewards beside its money. For the prop reward,
    // Param is the prop's row and Count the number given.
    stages[0].Rewards.resize(2);
    stages[0].Rewards[0].Type = ERewardType::Diamond;
    stages[0].Rewards[0].Count = 5;
    stages[0].Rewards[1].Type = ERewardType::Prop;
    stages[0].Rewards[1].Count = 2;
    stages[0].Rewards[1].Param = 1;
    files[std::string(TbBattleStage::kFileKey)] = testing::KeyedFile(stages);
    // The idle income of stages 11 and 21 ({ms per cycle, income seconds, diamonds}); 22 and 31 have none.
    std::vector<DocBattleIdle> idles(2);
    idles[0].Id = 11;
    idles[0].IdleDuration = 60000;
    idles[0].MoneyRewardMul = 30;
    idles[0].GemRewardValue = 4;
    idles[1].Id = 21;
    idles[1].IdleDuration = 5000;
    idles[1].MoneyRewardMul = 2;
    idles[1].GemRewardValue = 1;
    files[std::string(TbBattleIdle::kFileKey)] = testing::KeyedFile(idles);
    // Status effects: 1 a shield, 2 a fuse (3 x attack within 2), 3 shields for 1.5 s of spawns, 4 fuses for
    // 10 s of spawns, 5 a row whose class does not exist.
    std::vector<DocStatusEffect> effects(5);
    for (int id = 1; id <= 5; ++id) effects[id - 1].Id = id;
    effects[0].Type = "SE_Shield";
    effects[0].Params2 = {"Shield"};
    effects[1].Type = "SE_SelfExplosion";
    effects[1].Params = {3};
    effects[1].Params2 = {"Bomb", "VFX_Explosion"};
    effects[1].Params3 = {{2, 0, 0}};
    effects[2].Type = "SE_SpawnUnitAddShield";
    // The time in milliseconds comes first, then the effect row given to the soldiers: 1 is the
    // shield here, and effect 4 passes on row 2, the fuse.
    effects[2].Params = {1500, 1};
    effects[3].Type = "SE_SpawnUnitAddExplosion";
    effects[3].Params = {10000, 2};
    effects[4].Type = "SE_Missing";
    effects[2].Icon = "T_Effect_Shield";
    effects[3].Icon = "T_Effect_Explosion";
    files[std::string(TbStatusEffect::kFileKey)] = testing::KeyedFile(effects);
    // Props: 1 gives the barrack effect 3, 2 effect 4, 3 throws fire ball 105; 9 names no handler class.
    std::vector<DocBattleProp> props(4);
    // Only the first entry spells out std::tuple; it fixes the element type that the braced
    // entries after it convert to. The leading number is the index, kept apart from the id because
    // the ids are not consecutive.
    for (auto [i, id, type, param, icon] : {std::tuple{0, 1, "BP_Shield", 3, "T_Prop_Shield"},
                                            {1, 2, "BP_Explosion", 4, "T_Prop_Explosion"},
                                            {2, 3, "BP_FireBall", 105, "T_Prop_FireBall"},
                                            {3, 9, "BP_Missing", 0, ""}}) {
        props[i].Id = id;
        props[i].Type = type;
        props[i].Template = icon;
        props[i].Params = {param};
    }
    files[std::string(TbBattleProp::kFileKey)] = testing::KeyedFile(props);
    std::vector<DocBattleUnit> units = {UnitRow(1, 500),  UnitRow(101, 50), UnitRow(102, 80),
                                        UnitRow(103, 60), UnitRow(104, 40), UnitRow(250, 300)};
    // These indexes follow the list above: 2 is unit 102, 3 is 103, 4 is 104 and 5 is 250. A row
    // inserted before them would shift the changes onto the wrong units.
    units[2].Atk = 25;
    units[3].AIId = 30;
    units[4].AIId = 31;
    units[5].AIId = 32;
    units.push_back(UnitRow(105, 1));
    units.back().SkillIdList = {7};
    units.push_back(UnitRow(106, 1));
    units.back().SkillIdList = {6};
    // Every other unit strikes with skill 5.
    auto action = [](int id, const char* name, int64_t invokeTime, float radius, IntList params) {
        DocBattleAction row;
        row.Id = id;
        row.Name = name;
        row.InvokeTime = invokeTime;
        row.Scale = {radius, radius, radius};
        row.Params = std::move(params);
        return row;
    };
    DocBattleSkill attack, spawnBall, ball;
    attack.Id = 5;
    // Params mean something different for each action name: here 500 is the length of the swing in
    // milliseconds, while for skill 6 the pair is the unit to make and the delay before its caster
    // goes.
    attack.Actions = {action(51, "Act_Attack", 200, 1, {500})};
    spawnBall.Id = 6;
    spawnBall.Actions = {action(61, "Act_SpawnFireBall", 0, 0, {105, 100})};
    ball.Id = 7;
    // The 50 is a percentage of maximum health: a victim with 80 hit points loses 40.
    ball.Actions = {action(71, "Act_FireBall", 300, 3, {200, 50})};
    files[std::string(TbBattleSkill::kFileKey)] =
        testing::KeyedFile(std::vector<DocBattleSkill>{attack, spawnBall, ball});
    // Adds barracks 211, 221, 222 and 231 from the stage rows, so a new stage gets its barrack by
    // itself. It has to run before the unit table is written on the next line.
    for (const DocBattleStage& s : stages) units.push_back(UnitRow(s.BattleCampId, 300));
    files[std::string(TbBattleUnit::kFileKey)] = testing::KeyedFile(units);
    // The set-out from the player barrack, and barrack 250's waves.
    DocBattleSpawn setOut;
    // Spawn rows carry the id of the barrack unit they serve, 1 and 250. The interval steps
    // through 1000, 900, 800, 700 and 600 and then holds, so SpawnMaxInterval is the lower bound.
    setOut.Id = 1;
    setOut.SpawnBaseInterval = 1000;
    setOut.SpawnIntervalAccelerate = 100;
    setOut.SpawnMaxInterval = 600;
    DocBattleSpawn waves;
    waves.Id = 250;
    waves.SpawnUnitIdList = {104, 104, 104};
    waves.SpawnBaseInterval = 300;
    waves.SpawnCoolDown = 3000;
    files[std::string(TbBattleSpawn::kFileKey)] =
        testing::KeyedFile(std::vector<DocBattleSpawn>{setOut, waves});
    auto node = [](int id, const char* name, IntList params) {
        DocBattleAIConfig config;
        config.Id = id;
        config.Name = name;
        config.Params = std::move(params);
        return config;
    };
    DocBattleAI march, guard, barrack;
    march.Id = 30;
    march.Configs = {node(301, "BAI_PlayerBarrackUnit", {800})};
    guard.Id = 31;
    guard.Configs = {node(311, "BAI_StageBarrackUnit", {800})};
    barrack.Id = 32;
    barrack.Configs = {node(321, "BAI_StageBarrackSpawnUnit", {}), node(322, "BAI_StageBarrackIdle", {})};
    files[std::string(TbBattleAI::kFileKey)] =
        testing::KeyedFile(std::vector<DocBattleAI>{march, guard, barrack});
    std::vector<DocBattleGrid> grids(4);
    for (int id = 1; id <= 4; ++id) {
        grids[id - 1].Id = id;
        // Chains the grids: grid 4 waits for 3, and grid 1 gets 0, meaning none before it.
        grids[id - 1].PreUnlockId = id - 1;
    }
    grids[0].IsFree = true;
    grids[1].IsManualFree = true;
    grids[1].FeatureId = 8;
    // The cost is a number and a power of ten: 5 and 3 make 5000.
    grids[2].MoneyCost = 5;
    grids[2].MoneyCostUnit = 3;
    grids[3].IsAD = true;
    files[std::string(TbBattleGrid::kFileKey)] = testing::KeyedFile(grids);
    // The soldiers of the weapons: {id, BattleUnitId, GridNeedCount, GridMaxCount}.
    std::vector<DocForgingItem> items;
    // All four values are ints, so a swapped pair would still compile. Item 10 reads as unit 101,
    // 3 weapons per soldier, 10 soldiers at most.
    for (auto [id, unit, need, max] : {std::array{10, 101, 3, 10},
                                       {11, 102, 1, 20},
                                       {12, 101, 4, 20},
                                       {13, 101, 2, 3},
                                       {14, 101, 1, 20},
                                       {20, 102, 2, 5},
                                       {21, 102, 2, 5},
                                       {22, 102, 2, 5}}) {
        DocForgingItem item;
        item.Id = id;
        item.BattleUnitId = unit;
        item.GridNeedCount = need;
        item.GridMaxCount = max;
        item.BattleGridIcon = "T_Grid_" + std::to_string(id);
        items.push_back(item);
    }
    files[std::string(TbForgingItem::kFileKey)] = testing::KeyedFile(items);
}

// The registries and the barracks' records go onto the scene before the field, so they are in
// place when the field is made. `records` may be null when the caller has no use for them.
Ref<BattleFieldComponent> AddBattleField(Scene* scene, Ref<BattleUnitSaveComponent>* records) {
    scene->AddComponent<BattleSpawnComponentManager>();
    scene->AddComponent<BattleTargetComponentManager>();
    scene->AddComponent<BattleAIComponentDispatcher>();
    scene->AddComponent<BattlePropDispatcher>();
    scene->AddComponent<StatusEffectComponentDispatcher>();
    scene->AddComponent<BattleSkillComponentDispatcher>();
    Ref<BattleUnitSaveComponent> made = scene->AddComponent<BattleUnitSaveComponent>();
    if (records) *records = made;
    return scene->AddComponent<BattleFieldComponent>();
}

void BattleTest::SetUp() {
    GameTest::SetUp();
    AddBattleTables(files_);
    // The tables are loaded again now that files_ holds the battle rows, and before NewGame, so
    // that the new game is made with them.
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));

    BsonHelper::Init();
    NewGame();
    field_ = AddBattleField(scene_, &records_);
    BattleTrace().clear();
}

// The money is added on top of what the wallet holds, and the cost is read before the purchase. A
// failed assertion here ends only this method; the calling test runs on.
void BattleTest::BuyTable(int id) {
    wallet_->money += ForgingTableSystem::GetUnlockCost(Table(id));
    ASSERT_TRUE(ForgingTableSystem::Unlock(Table(id)));
}

// At most 50 frames of 20 ms, which is 1000 ms, and fewer when the task ends earlier. The result
// is taken only once the task has completed.
void BattleTest::Await(CoTask<> task) {
    for (int i = 0; i < 50 && !task.IsCompleted(); ++i) Frame(20);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
}

// Creation has to finish without a single frame being run. If it does not, the test is marked
// failed and null is returned; an ASSERT cannot be used in a method that returns a value.
Ref<BattleUnit> BattleTest::NewUnit(const UnitInfo& info) {
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
    EXPECT_TRUE(made.IsCompleted());
    return made.IsCompleted() ? made.GetResult() : nullptr;
}

// The income is read after the world is opened, and the trace is cleared so that opening it leaves
// no lines. Tests can scale rewards from the result: at 2 per second, stage 11's 60 s come to 120.
double BattleTest::StartIncome() {
    WorldSystem::UnlockFirst(WorldOf(1));
    const double income = NumericalCalculationComponentSystem::GetTotalIncomeInSecond(
        NumericalCalculationComponent::Instance());
    EXPECT_GT(income, 0);
    BattleTrace().clear();
    return income;
}

// Both components are written before either is removed, and the records return to the scene before
// the field, as in AddBattleField. Pointers to grids, chapters or stages taken before the call
// belong to the old field and must be looked up again. The trace is not cleared here.
void BattleTest::Restart() {
    const std::vector<uint8_t> records = BsonHelper::Serialize(*records_);
    const std::vector<uint8_t> field = BsonHelper::Serialize(*field_);
    scene_->RemoveComponent<BattleFieldComponent>();
    scene_->RemoveComponent<BattleUnitSaveComponent>();
    records_ = BsonHelper::Deserialize<BattleUnitSaveComponent>(records);
    field_ = BsonHelper::Deserialize<BattleFieldComponent>(field);
    ASSERT_TRUE(records_ && field_);
    scene_->AddComponent(records_.get());
    scene_->AddComponent(field_.get());
}

}  // namespace forge::test
