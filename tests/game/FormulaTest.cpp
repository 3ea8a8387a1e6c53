/*
 * Pins the numbers of the forging economy, from income, strokes and speed to prices and offline
 * income, by exact comparison. One test runs a table of cases, each a setup and a formula read in
 * a fresh game, against literal results. The other tests set up research on two lines of world one
 * and hold the world's income per second to a sum rebuilt table by table from the single formulas.
 * Research and rare items must be in place before either side is computed, since both read the
 * same live game state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "shops/model/ResearchComponent.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Numeric = NumericalCalculationComponentSystem;

// The helpers are public because the cases reach them through a FormulaTest& from lambdas and a
// free function. Protected access through such a base reference would not compile.
class FormulaTest : public test::GameTest {
public:
    // The base fixture has to stand before a game can be created in it. The case loop also calls
    // this by hand, so it must work repeatedly within one test.
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
    }
    // Looked up on each call: the case loop rebuilds the game, and a pointer kept from one case
    // could outlive its instance.
    NumericalCalculationComponent* N() { return NumericalCalculationComponent::Instance(); }
    // Puts a rare item on the table's anvil.
    void ForgeRare(ForgingTable* table) {
        // The item is made a child of the producing component and set as its CurrentItem first,
        // because the rare mark is a component added to that item. On table 101 this raises income
        // from 11 to 55, strokes from 5 to 10 and speed from 1.1 to 2.2.
        auto* producing = table->GetComponent<ForgingTableProducingComponent>();
        producing->CurrentItem = producing->AddChild<ForgingTableItem>(int32_t{20});
        producing->CurrentItem->AddComponent<ForgingTableItemRareComponent>();
    }
    // World one with its first line and table, and line 2 with table 201: two lines whose research differs.
    World* TwoLinesOfWorldOne() {
        World* world = WorldOf(1);
        WorldSystem::UnlockFirst(world);
        ProductionLineComponentSystem::AddUnlockChild(world->GetComponent<ProductionLineComponent>(), 2);
        ForgingTableComponentSystem::AddUnlockChild(Line(1, 2)->GetComponent<ForgingTableComponent>(), 201);
        return world;
    }
    // Tables 101 and 201's income per second, each from its own formulas.
    double IncomePerSecondOfBothTables() {
        // Two tables keep the sum independent of their order, since a + b equals b + a exactly.
        // With a third table, the order of adding could change the last bits.
        double sum = 0;
        for (ForgingTable* table : {Table(101), Table(201)}) {
            // The division comes first and both steps stay in float, as in the total being
            // checked. At speed 1.1 and 5 strokes an item takes about 4.545 seconds; working in
            // double would shift the last bits and could break the exact comparisons.
            float perItem = 1.0f / Numeric::GetHammerSpeed(N(), table) *
                            static_cast<float>(Numeric::GetIncomeHammerCount(N(), table));
            // The float time is widened before dividing, so the quotient is a double: 11 / 4.545
            // is about 2.42 for table 101 of a new game.
            sum += Numeric::GetIncome(N(), table) / static_cast<double>(perItem);
        }
        return sum;
    }
};

// One row of the table: setup changes a fresh game, then value reads one formula from it. Both get
// the fixture as an argument instead of capturing it, and float or integer results are widened to
// double, which keeps their exact value.
struct FormulaCase {
    std::string name;
    std::function<void(FormulaTest&)> setup;
    std::function<double(FormulaTest&)> value;
    double expected;
};

double Income(FormulaTest& t, int table) {
    return Numeric::GetIncome(Numerical(), t.Table(table));
}

// The long literals are float results written out as doubles, so they also pin where the code
// works in single precision. For income, level 1 gives 2.5 * 4 + 1 = 11 and level 4 gives
// 3.4000000953674316 * 4 + 1 = 14.600000381469727. A change of type or of grouping in a formula
// can fail a case even when the printed value looks the same.
TEST_F(FormulaTest, IncomesPricesStrokesAndSpeedsOfTheFixture) {
    auto none = [](FormulaTest&) {};
    std::vector<FormulaCase> cases = {
        // Income: B = RV * (BaseIncome^(Floor-1) * L * BaseIncomeMul + FixIncome) * itemPriceMul, times the
        // factors.
        {"income level 1", none, [](FormulaTest& t) { return Income(t, 101); }, 11},
        // L = 2.5 + 0.3 * 3 in single precision is 3.4000000953674316, not 3.4.
        {"income level 4", [](FormulaTest& t) { t.Table(101)->level = 4; },
         [](FormulaTest& t) { return Income(t, 101); }, 14.600000381469727},
        {"income medal 1", [](FormulaTest& t) { t.Table(101)->medal = 1; },
         [](FormulaTest& t) { return Income(t, 101); }, 22},
        {"income floor 2", none, [](FormulaTest& t) { return Income(t, 201); }, 26},
        {"income item price factor", [](FormulaTest& t) { t.Table(101)->itemPriceMul = 1.15f; },
         [](FormulaTest& t) { return Income(t, 101); }, 12.649999737739563},
        {"income rare on the anvil", [](FormulaTest& t) { t.ForgeRare(t.Table(101)); },
         [](FormulaTest& t) { return Income(t, 101); }, 55},
        {"income double income",
         [](FormulaTest& t) { t.scene_->AddComponent<DoubleIncomeComponent>()->restTime = 1000; },
         [](FormulaTest& t) { return Income(t, 101); }, 22},
        {"income world 2", none, [](FormulaTest& t) { return Income(t, 301); }, 11e6},
        {"income after a reset", [](FormulaTest& t) { t.WorldOf(1)->resetTimes = 1; },
         [](FormulaTest& t) { return Income(t, 101); }, 110},

        // Strokes: HammerCount (x2 when rare), ceil(clock * N) in float, at least 1.
        {"strokes", none,
         [](FormulaTest& t) { return double(Numeric::GetIncomeHammerCount(t.N(), t.Table(101))); }, 5},
        {"strokes rare", [](FormulaTest& t) { t.ForgeRare(t.Table(101)); },
         [](FormulaTest& t) { return double(Numeric::GetIncomeHammerCount(t.N(), t.Table(101))); }, 10},
        {"strokes clock boost",
         [](FormulaTest& t) {
             // With time left on this boost the 5 strokes drop to 3. Rounding up matters here: any
             // factor above 0.4 and up to 0.6 gives 3.
             t.WorldOf(1)->GetComponent<ClockInEnvironmentComponent>()->actionRestTime = 1000;
         },
         [](FormulaTest& t) { return double(Numeric::GetIncomeHammerCount(t.N(), t.Table(101))); }, 3},

        // Speed: TbSpeed(level) * forgingSpeedMul (x2 when rare) * (research + 1), in float.
        {"speed level 1", none,
         [](FormulaTest& t) { return double(Numeric::GetHammerSpeed(t.N(), t.Table(101))); },
         1.100000023841858},
        {"speed level 4", [](FormulaTest& t) { t.Table(101)->level = 4; },
         [](FormulaTest& t) { return double(Numeric::GetHammerSpeed(t.N(), t.Table(101))); },
         1.399999976158142},
        {"speed rare", [](FormulaTest& t) { t.ForgeRare(t.Table(101)); },
         [](FormulaTest& t) { return double(Numeric::GetHammerSpeed(t.N(), t.Table(101))); },
         2.200000047683716},
        {"speed factor", [](FormulaTest& t) { t.Table(101)->forgingSpeedMul = 1.5f; },
         [](FormulaTest& t) { return double(Numeric::GetHammerSpeed(t.N(), t.Table(101))); },
         1.6500000953674316},
        {"stroke time", none,
         [](FormulaTest& t) { return double(Numeric::GetHammerOnceTime(t.N(), t.Table(101))); },
         0.9090908765792847},

        // Table price: R(W * BaseUnlockCost^(Floor+1) * BaseUnlockCostMul * (FloorBalanceMul * (Floor-1) +
        // 1)).
        {"table price first table", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetUnlockCost(t.Table(101)); }, 0},
        {"table price floor 1", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetUnlockCost(t.Table(102)); }, 400},
        {"table price floor 2", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetUnlockCost(t.Table(201)); }, 4800},
        {"table price world 2 first table", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetUnlockCost(t.Table(301)); }, 0},
        {"table price world 2", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetUnlockCost(t.Table(302)); }, 400e6},

        // Level price: R(RV * BaseUpgradeCost^Floor * Floor * level * BaseUpgradeCostMul * W), ties to even.
        {"level price 4.5 charged 4", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetLevelUpgradeCost(t.Table(101)); }, 4},
        {"level price 13.5 charged 14", [](FormulaTest& t) { t.Table(101)->level = 3; },
         [](FormulaTest& t) { return ForgingTableSystem::GetLevelUpgradeCost(t.Table(101)); }, 14},
        {"level price medal 1", [](FormulaTest& t) { t.Table(101)->medal = 1; },
         [](FormulaTest& t) { return ForgingTableSystem::GetLevelUpgradeCost(t.Table(101)); }, 9},
        {"level price floor 2", none,
         [](FormulaTest& t) { return ForgingTableSystem::GetLevelUpgradeCost(t.Table(201)); }, 27},

        // Line price: R(10^Unit * UnlockCost * W); reset price 10^(3 * (2 * (id-1) + 3 * (resets+1))).
        {"line price", none, [](FormulaTest& t) { return ProductionLineSystem::GetUnlockCost(t.Line(1, 2)); },
         5000},
        {"line price world 2", none,
         [](FormulaTest& t) { return ProductionLineSystem::GetUnlockCost(t.Line(2, 3)); }, 1e6},
        {"reset price", none, [](FormulaTest& t) { return WorldSystem::GetResetMoneyCost(t.WorldOf(1)); },
         1e9},
        {"reset price after a reset", [](FormulaTest& t) { t.WorldOf(1)->resetTimes = 1; },
         [](FormulaTest& t) { return WorldSystem::GetResetMoneyCost(t.WorldOf(1)); }, 1e18},
        {"reset price world 2", none,
         [](FormulaTest& t) { return WorldSystem::GetResetMoneyCost(t.WorldOf(2)); }, 1e15},
        {"medal reset diamonds", [](FormulaTest& t) { t.Table(301)->medal = 1; },
         [](FormulaTest& t) { return double(ForgingTableSystem::GetResetCost(t.Table(301))); }, 40},

        // Income per second: income / ((1 / speed) * strokes), the divisor in float; offline: times 30.
        {"income per second", [](FormulaTest& t) { WorldSystem::UnlockFirst(t.WorldOf(1)); },
         [](FormulaTest& t) { return Numeric::GetTotalIncomeInSecond(t.N()); }, 2.4200000230789187},
        {"offline income", [](FormulaTest& t) { WorldSystem::UnlockFirst(t.WorldOf(1)); },
         [](FormulaTest& t) { return NumericalCalculationComponentSystem_Offline::GetOfflineIncome(t.N()); },
         72.60000069236756},
        {"income per second of a locked world", none,
         [](FormulaTest& t) { return Numeric::GetTotalIncomeInSecondPerWorld(t.N(), t.WorldOf(2)); }, 0},
        {"rare rate", none,
         [](FormulaTest& t) { return double(Numeric::GetRareItemRate(t.N(), t.Table(101))); }, 50},
        {"belt speed with the speed-up",
         [](FormulaTest& t) { t.scene_->AddComponent<TransportSpeedUpComponent>()->restTime = 1000; },
         [](FormulaTest& t) { return double(Numeric::GetConvoeySpeed(t.N(), t.WorldOf(1))); }, 3},
    };
    // The trace adds the case's name to a failure, since the cases share one EXPECT_EQ line.
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp before the body, so the standing game is torn
        // down first. Without a new game per case, a level, medal or boost set by one case would
        // leak into the next. The framework's own TearDown ends the last game.
        TearDown();
        SetUp();
        c.setup(*this);
        // Exact equality on purpose: a tolerance would hide a slip between float and double.
        EXPECT_EQ(c.value(*this), c.expected);
    }
}

// The income total remembers research sums over its pass; each table must still get its own line's, and its
// own rare item.
TEST_F(FormulaTest, IncomePerSecondGivesEachLineItsOwnResearch) {
    World* world = TwoLinesOfWorldOne();
    auto* research = world->GetComponent<ResearchComponent>();
    ResearchPage* page = ResearchComponentSystem::GetPage(research, ResearchPageType::One);
    ASSERT_NE(page, nullptr);
    // Price for line 1, speed for every line, speed for line 2 only.
    for (const Ref<Research>& item : page->researchList) {
        // Setting isUnlock directly skips the purchase, so no money or unlock order is involved.
        if (item->configId == 1001 || item->configId == 1002 || item->configId == 1005) item->isUnlock = true;
    }
    ASSERT_NE(ResearchComponentSystem::GetTotalOneTypeSum(research, ResearchType::produline_forging_speed_up, 1),
              ResearchComponentSystem::GetTotalOneTypeSum(research, ResearchType::produline_forging_speed_up, 2));
    // Rare doubles both speed and strokes, which cancel in the time per item: (1 / 2s) * 2n equals
    // (1 / s) * n. The income factor remains, so a total that misses the rare item, or applies it
    // to just one of speed and strokes, differs from the rebuilt sum.
    ForgeRare(Table(201));

    EXPECT_EQ(Numeric::GetTotalIncomeInSecondPerWorld(N(), world), IncomePerSecondOfBothTables());
}

// The income total reads all of a world's research in one walk: every page counts, each type and line
// its own, a locked item never; each table gets what its own formulas read.
TEST_F(FormulaTest, IncomePerSecondSumsTheResearchOfEveryPage) {
    World* world = TwoLinesOfWorldOne();
    auto* research = world->GetComponent<ResearchComponent>();
    ResearchPage* first = ResearchComponentSystem::GetPage(research, ResearchPageType::One);
    ASSERT_NE(first, nullptr);
    for (const Ref<Research>& item : first->researchList) {
        if (item->configId == 1002 || item->configId == 1005) item->isUnlock = true;
    }
    Ref<ResearchPage> second = research->AddChild<ResearchPage>(int32_t{2});
    // Emptied so that the page holds exactly the items pushed below, whatever its creation put
    // there.
    second->researchList.clear();
    // The first pair names the element type, which lets the braced ones after it go without. Id
    // 1002 stands here twice and 1001 stays locked, so the data covers both a repeated item and
    // one that must not count.
    for (auto [id, unlocked] :
         {std::pair{1006, true}, {1002, true}, {1001, false}, {1005, true}, {1002, true}}) {
        Ref<Research> item = second->AddChild<Research>(int32_t{id});
        item->isUnlock = unlocked;
        second->researchList.push_back(item);
    }
    // The key 99 differs from the page's own id 2. The sums must therefore walk the dictionary's
    // entries rather than look up known page types.
    research->researchPageDict.Add(99, second);
    // Id 1002 counts three times in this sum, once from the first page and twice from the second.
    ASSERT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(research, ResearchType::all_forging_speed_up, 0),
              0.75f);
    // A table's own speed reads both of its speed sums in one walk.
    for (auto [table, line] : {std::pair{Table(101), 1}, {Table(201), 2}}) {
        const float all =
            ResearchComponentSystem::GetTotalOneTypeSum(research, ResearchType::all_forging_speed_up, 0);
        const float own = ResearchComponentSystem::GetTotalOneTypeSum(
            research, ResearchType::produline_forging_speed_up, line);
        // The terms are added in this order, shared sum, then 1, then the line's own sum, because
        // float addition is not associative and the comparison is exact.
        EXPECT_EQ(Numeric::GetHammerSpeed(N(), table),
                  GameTables().TbSpeed.Get(table->level).Speed * table->forgingSpeedMul * (all + 1.0f + own))
            << line;
    }

    EXPECT_EQ(Numeric::GetTotalIncomeInSecondPerWorld(N(), world), IncomePerSecondOfBothTables());
}

// Float sums depend on their grouping: each page is summed on its own and the page sums are then added, so
// 2^24 on one page and 1 + 1 on the next make 2^24 + 2, where one running sum of the rows would stay at
// 2^24. Both the speed and the price research must keep that grouping, in the income total too.
TEST_F(FormulaTest, ResearchIsSummedPageByPage) {
    World* world = TwoLinesOfWorldOne();
    const auto& loaded = GameTables().TbResearch.DataList();
    // A copy, because the tables are replaced below. The loaded rows are kept beside the new ones,
    // so other research ids still resolve.
    std::vector<DocResearch> rows(loaded.begin(), loaded.end());
    // From 2^24 on, neighbouring floats lie 2 apart. Adding 1 gives 16777217, a tie that rounds to
    // the even 16777216, so the 1 is lost, while adding 2 at once is exact.
    const float big = 16777216.0f;
    // The argument before the value is the line: 0 in the two speed rows, which count for every
    // line, and 1 in the two price rows, matching the line asked for in the sums below.
    rows.push_back(
        test::ResearchRow(3001, ResearchType::all_forging_speed_up, ResearchCostType::Money, 1, 1, 0, big));
    rows.push_back(
        test::ResearchRow(3002, ResearchType::all_forging_speed_up, ResearchCostType::Money, 1, 1, 0, 1.0f));
    rows.push_back(test::ResearchRow(3003, ResearchType::produline_forging_item_price_up,
                                     ResearchCostType::Money, 1, 1, 1, big));
    rows.push_back(test::ResearchRow(3004, ResearchType::produline_forging_item_price_up,
                                     ResearchCostType::Money, 1, 1, 1, 1.0f));
    // The file has to hold the new rows before the tables are rebuilt from files_, and the tables
    // have to be rebuilt before research items with these ids are created.
    files_[std::string(TbResearch::kFileKey)] = testing::KeyedFile(rows);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));

    auto* research = world->GetComponent<ResearchComponent>();
    // Without the old pages, the four new rows are the sole source of research, which makes the
    // expected sums exact.
    research->researchPageDict.Clear();
    int pageKey = 0;
    // The large values go on the first page and the small ones, each id twice, on the second.
    // Speed and price rows alternate, so one walk has to keep the two types' page sums apart.
    for (const std::vector<int>& ids :
         {std::vector<int>{3001, 3003}, std::vector<int>{3002, 3004, 3002, 3004}}) {
        Ref<ResearchPage> page = research->AddChild<ResearchPage>(int32_t{2});
        page->researchList.clear();
        for (int id : ids) {
            Ref<Research> item = page->AddChild<Research>(int32_t{id});
            item->isUnlock = true;
            page->researchList.push_back(item);
        }
        // The pages take keys 1 and 2 although both were created with id 2, so neither overwrites
        // the other.
        research->researchPageDict.Add(++pageKey, page);
    }
    // Page by page this is 16777216 + (1 + 1) = 16777218. These asserts settle the single sums
    // first, so a later mismatch points to the formulas that use them.
    ASSERT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(research, ResearchType::all_forging_speed_up, 0),
              big + 2.0f);
    ASSERT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(research,
                                                          ResearchType::produline_forging_item_price_up, 1),
              big + 2.0f);

    // No line has speed research of its own.
    const float all = big + 2.0f;
    for (ForgingTable* table : {Table(101), Table(201)}) {
        // Order shows here too: 16777218 + 1 is a tie that rounds up to 16777220, whereas starting
        // from 1 would lose it against 2^24 and end at 16777218.
        EXPECT_EQ(Numeric::GetHammerSpeed(N(), table),
                  GameTables().TbSpeed.Get(table->level).Speed * table->forgingSpeedMul * (all + 1.0f + 0.0f))
            << table->configId;
    }
    EXPECT_EQ(Numeric::GetTotalIncomeInSecondPerWorld(N(), world), IncomePerSecondOfBothTables());
}

}  // namespace
}  // namespace forge
