/*
 * Builds a small game for tests: the row helpers and GameTableFiles() make configuration tables in
 * memory, and GameTest turns them into a client scene. SetUp() puts up the runtime, the ads, the
 * tables and the scene, in that order, and stops before the wallet and the worlds. A test then
 * calls NewGame(), after which WorldOf(), Line() and Table() look up live objects and Run() plays
 * frames. Rows refer to each other by id, so a change in one table often has to be followed
 * through the others.
 */
#include "tests/common/GameFixture.h"

#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/ads/AdManager.h"

namespace forge::test {

DocProductionLine LineRow(int id, int world, int next, int pre, int firstTable, int cost, int unit, int time) {
    DocProductionLine r;
    r.Id = id;
    r.WorldId = world;
    r.NextId = next;
    r.PreId = pre;
    r.ForgingTableId = firstTable;
    r.UnlockCost = cost;
    r.Unit = unit;
    r.UnlockCostTime = time;
    r.UnlockCostDiamond = 10;
    r.UnlockCostDiamondReduce = 3;
    return r;
}

DocForgingTable TableRow(int id, int world, int line, int next, int pre, int floor, int item, int strokes) {
    DocForgingTable r;
    r.Id = id;
    r.WorldId = world;
    r.ProductionLineId = line;
    r.NextId = next;
    r.PreId = pre;
    r.Floor = floor;
    // Matches the speed table in GameTableFiles(), which has rows for levels 1 to 20; raise both
    // together.
    r.MaxLevel = 20;
    r.MaxReset = 2;
    r.OriginItemId = item;
    r.HammerCount = strokes;
    return r;
}

UniversalConfig GameUniversalConfig() {
    UniversalConfig u;
    // Has to be the id of a row in the world table; 1 is the world that has no predecessor.
    u.OriginWorldId = 1;
    u.OriginMoney = 100;
    u.BaseUnlockCost = 4;
    u.BaseUnlockCostMul = 25;
    u.FloorBalanceMul = 2;
    u.BaseUpgradeCost = 3;
    u.BaseUpgradeCostMul = 1.5f;
    u.BaseIncome = 2.5f;
    u.LevelIncomeMul = 0.3f;
    u.BaseIncomeMul = 4;
    u.FixIncome = 1;
    u.StarInterval = 10;
    u.ResetBottomNumber = 2;
    u.TransportConveyorBaseSpeed = 2;
    u.RareItemRate = 50;
    u.RareItemCooldownDuration = 30;
    u.RareItemHammerCountMul = 2;
    u.RareItemHammerSpeedMul = 2;
    u.RareItemIncomeMul = 5;
    u.CustomerSpeed = 3;
    u.OfflineIncomeMul = 30;
    u.DoubleIncomeMulValue = 2;
    u.TransportSpeedUpMulValue = 1.5f;
    u.ClockInEnvironmentMulValue = 0.5f;
    u.RareItemModifyGemCostBase = 10;
    u.WorldBaseMul = 1;
    u.WorldIdMul = 6;
    u.WorldResetMul = 1;
    u.WorldResetBaseMul = 3;
    u.WorldResetIdMul = 2;
    u.WorldResetTimesMul = 3;
    return u;
}

DocResearch ResearchRow(int id, ResearchType type, ResearchCostType costType, double cost, int gem, int condition,
                        float add) {
    DocResearch r;
    r.Id = id;
    // Both texts follow from the id: 1001 gives "Research_1001" and "Research_1001_Desc".
    r.Title = "Research_" + std::to_string(id);
    r.Desc = r.Title + "_Desc";
    r.Type = type;
    r.CostType = costType;
    r.Cost = cost;
    r.CostGem = gem;
    r.Condition = condition;
    r.AddValue = add;
    r.IconPath = "T_Research_Speed";
    return r;
}

testing::TableFiles GameTableFiles() {
    using testing::KeyedFile;
    // Starting from the minimal set keeps a file for tables that are not filled below. Each
    // assignment to files[...] replaces the whole file under that key; it does not add rows to it.
    testing::TableFiles files = testing::MinimalTableFiles();

    files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(GameUniversalConfig());

    DocWorld w1;
    w1.Id = 1;
    w1.NextId = 2;
    w1.ProductionLineId = 1;
    w1.ResearchId = 1;
    w1.RareItemList = {20, 21, 22};
    w1.NextWorldProgress = 3;
    // The thresholds and the rewards below have the same length and belong together by position: 1
    // with 5, 3 with 10. The last threshold equals NextWorldProgress.
    w1.ProgressList = {1, 3};
    w1.ProgressRewardList = {5, 10};
    // World 2 starts as a copy, so the rare items, the progress steps and their rewards are
    // shared, and a later change to w1 above this point reaches both worlds.
    DocWorld w2 = w1;
    w2.Id = 2;
    w2.PreId = 1;
    w2.NextId = 0;
    w2.ProductionLineId = 3;
    w2.ResearchId = 2;
    w2.WorldForgeQualityDeviation = 2;
    files[std::string(TbWorld::kFileKey)] = KeyedFile(std::vector<DocWorld>{w1, w2});

    // Research: world 1 has seven items (1001-1007, not in cost order), world 2 one.
    DocResearchCatalog c1;
    // A world's ResearchId leads to a catalogue, its Page1Id to a page, and the page to a range of
    // item ids. World 2 goes from catalogue 2 to page 2 to item 2001.
    c1.Id = 1;
    c1.Page1Id = 1;
    DocResearchCatalog c2 = c1;
    c2.Id = 2;
    c2.Page1Id = 2;
    files[std::string(TbResearchCatalog::kFileKey)] = KeyedFile(std::vector<DocResearchCatalog>{c1, c2});
    DocResearchPage p1;
    p1.Id = 1;
    p1.Type = ResearchPageType::One;
    p1.ItemStartId = 1001;
    // The end id is part of the range: 1001 to 1007 is seven items, and page 2 has one item with
    // both ends at 2001. An item added to world 1 needs this end moved as well.
    p1.ItemEndId = 1007;
    DocResearchPage p2 = p1;
    p2.Id = 2;
    p2.ItemStartId = 2001;
    p2.ItemEndId = 2001;
    files[std::string(TbResearchPage::kFileKey)] = KeyedFile(std::vector<DocResearchPage>{p1, p2});
    files[std::string(TbResearch::kFileKey)] = KeyedFile(std::vector<DocResearch>{
        ResearchRow(1001, ResearchType::produline_forging_item_price_up, ResearchCostType::Money, 300, 4, 1, 0.5f),
        ResearchRow(1002, ResearchType::all_forging_speed_up, ResearchCostType::Money, 100, 2, 0, 0.25f),
        ResearchRow(1003, ResearchType::rare_item_probability_up, ResearchCostType::Diamond, 5, 3, 0, 2.5f),
        ResearchRow(1004, ResearchType::minecar_speed_up, ResearchCostType::Money, 400, 6, 0, 0.2f),
        ResearchRow(1005, ResearchType::produline_forging_speed_up, ResearchCostType::Money, 500, 7, 2, 0.25f),
        ResearchRow(1006, ResearchType::produline_forging_item_price_up, ResearchCostType::Money, 600, 8, 2, 0.5f),
        ResearchRow(1007, ResearchType::rare_item_probability_up, ResearchCostType::Money, 700, 9, 3, 1.0f),
        ResearchRow(2001, ResearchType::minecar_speed_up, ResearchCostType::Money, 10, 1, 0, 0.2f),
    });

    // The fifth value is the line's first table, which must exist among the table rows below and
    // carry this line's id.
    files[std::string(TbProductionLine::kFileKey)] = KeyedFile(std::vector<DocProductionLine>{
        LineRow(1, 1, 2, 0, 101, 0, 0, 0),
        LineRow(2, 1, 0, 1, 201, 5, 3, 300),
        LineRow(3, 2, 0, 0, 301, 1, 0, 0),
    });
    // Tables are chained only within their own line: 101 and 102 point at each other, while 201
    // stands alone with 0 on both sides.
    files[std::string(TbForgingTable::kFileKey)] = KeyedFile(std::vector<DocForgingTable>{
        TableRow(101, 1, 1, 102, 0, 1, 10, 5),
        TableRow(102, 1, 1, 0, 101, 1, 11, 3),
        TableRow(201, 1, 2, 0, 0, 2, 12, 4),
        TableRow(301, 2, 3, 302, 0, 1, 13, 5),
        TableRow(302, 2, 3, 0, 301, 1, 14, 5),
    });

    std::vector<DocSpeed> speeds;
    for (int level = 1; level <= 20; ++level) {
        DocSpeed s;
        s.Id = level;
        // Speed rises evenly from 1.1 at level 1 to 3.0 at level 20.
        s.Speed = 1.0f + 0.1f * static_cast<float>(level);
        speeds.push_back(s);
    }
    files[std::string(TbSpeed::kFileKey)] = KeyedFile(speeds);

    std::vector<DocForgingItem> items;
    // Covers each item named elsewhere: 10 to 14 are made by the forging tables, 20 to 22 are the
    // rare items of the worlds. A new table or rare item needs its id here too.
    for (int id : {10, 11, 12, 13, 14, 20, 21, 22}) {
        DocForgingItem item;
        item.Id = id;
        items.push_back(item);
    }
    files[std::string(TbForgingItem::kFileKey)] = KeyedFile(items);

    std::vector<DocForgingQualityTable> qualities;
    for (int id = 1; id <= 6; ++id) {
        DocForgingQualityTable q;
        q.Id = id;
        q.TemplatePath = "Quality_" + std::to_string(id);
        // Costs run from 10 for id 1 to 60 for id 6, so each quality can be told apart by its
        // cost.
        q.ResetCost = 10 * id;
        qualities.push_back(q);
    }
    files[std::string(TbForgingQualityTable::kFileKey)] = KeyedFile(qualities);

    std::vector<DocNumberUnit> units;
    const char* symbols[] = {"K", "M", "B"};
    // Ids start at 0 here, unlike the other tables, because the id is also the index into symbols;
    // the bound must match that array's length.
    for (int id = 0; id < 3; ++id) {
        DocNumberUnit unit;
        unit.Id = id;
        unit.Symbol = symbols[id];
        units.push_back(unit);
    }
    files[std::string(TbNumberUnit::kFileKey)] = KeyedFile(units);
    // The store: the free diamonds (row 1) and one prop box, which every new game's store reads.
    store::DocDiamondAd freeDiamonds;
    freeDiamonds.Id = 1;
    freeDiamonds.MaxTimes = 3;
    freeDiamonds.RewardValue = 10;
    files[std::string(store::TbDiamondAd::kFileKey)] = KeyedFile(std::vector<store::DocDiamondAd>{freeDiamonds});
    store::DocStorePropBox box;
    box.Id = 1;
    box.DailyCount = 3;
    box.CoolDown = 1800000;
    DocRewardProbability shield;
    shield.Reward.Type = ERewardType::Diamond;
    shield.Reward.Count = 1;
    shield.Probability = 1;
    // With a single entry, one diamond, a draw from this box has only one possible result.
    box.Rewards = {shield};
    // A second box that has nothing to draw (the table check refuses such a row; the box refuses it too).
    store::DocStorePropBox empty = box;
    empty.Id = 2;
    empty.Rewards = {shield};
    // Changes only the copy's own list; the first box keeps its probability of 1.
    empty.Rewards.front().Probability = 0;
    files[std::string(store::TbStorePropBox::kFileKey)] = KeyedFile(std::vector<store::DocStorePropBox>{box, empty});
    DocBattleProp shieldProp;
    shieldProp.Id = 1;
    shieldProp.Type = "BP_Shield";
    shieldProp.Template = "T_Prop_Shield";
    shieldProp.Params = {3};
    files[std::string(TbBattleProp::kFileKey)] = KeyedFile(std::vector<DocBattleProp>{shieldProp});
    return files;
}

void StartKitAds() {
    kit::SDKBundleSettings settings;
    settings.enableAndroidInterstitialAsReward = false;
    // The settings go in before the reset and Init(), so that the manager starts with them already
    // in force.
    kit::SDKBundle::UseSettings(settings);
    kit::ResetKitAds();
    kit::AdManager::Instance().Init();
}

void StopKitAds() {
    kit::ResetKitAds();
    // An empty optional takes the override from StartKitAds() away, so it does not carry over into
    // the next test.
    kit::SDKBundle::UseSettings(std::nullopt);
}

// The runtime goes down while the kit's ads and settings are still in place; they are reset only
// afterwards.
void GameTest::TearDown() {
    RuntimeTest::TearDown();
    StopKitAds();
}

void GameTest::SetUp() {
    RuntimeTest::SetUp();
    eng::SetAds(nullptr);  // a fresh ad network: nothing loaded, nothing scripted
    // Comes after SetAds(), because the manager starts on whichever ad network is installed at
    // that moment.
    StartKitAds();
    files_ = GameTableFiles();
    ConfigComponent* config = Game::AddSingleton<ConfigComponent>();
    config->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    // The tables were built directly from files_ instead of being loaded by the component, so the
    // flag is set by hand.
    config->hasLoaded = true;
    scene_ = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", ProcessScene());
    scene_->AddComponent<TimeScaleComponent>();
    scene_->AddComponent<NumericalCalculationComponent>();
}

// Kept out of SetUp() so that a test can first change the configuration or the scene. Call it
// before WorldOf(), Line() or Table(), which rely on the worlds being there.
void GameTest::NewGame() {
    wallet_ = scene_->AddComponent<PlayerInfoComponent>();
    worlds_ = scene_->AddComponent<WorldComponent>();
}

World* GameTest::WorldOf(int id) { return WorldComponentSystem::GetWorld(worlds_, id); }

ProductionLine* GameTest::Line(int world, int line) {
    // The world's component is fetched without a null check, so the world must already be present
    // in the game.
    return ProductionLineComponentSystem::GetChildFromDict(WorldOf(world)->GetComponent<ProductionLineComponent>(), line);
}

ForgingTable* GameTest::Table(int id) { return ForgingTableHelper::Get(scene_, id); }

void GameTest::Run(int64_t total, int64_t ms) {
    // Whole frames only, so the time played is rounded up: a total of 50 with 20 ms frames runs
    // three frames, 60 ms. A total of 0 runs none, and ms must be above 0 or the loop never ends.
    for (int64_t t = 0; t < total; t += ms) Frame(ms);
}

}  // namespace forge::test
