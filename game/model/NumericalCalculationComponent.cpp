/*
 * Works out the economy's numbers from the configuration, a table's own state and the boosts and
 * research around it: income, stroke counts and speeds, costs, rare odds and offline income. The
 * methods for income, strokes and speed locate the table once as a TablePlace and hand it to the
 * shared formulas Income, IncomeHammerCount and HammerSpeed. Called alone, these look up each
 * factor on the spot; the income total of a world passes them a PassFactors that remembers shared
 * factors during its loop. Both ways have to give the same values, so a changed factor must be
 * changed in both.
 */
#include "game/model/NumericalCalculationComponent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/Numeric.h"
#include "shops/model/ResearchComponent.h"
#include "store/model/InGameStoreComponent.h"

namespace forge {

FORGE_AWAKE_SYSTEM(NumericalCalculationComponentAwakeSystem, NumericalCalculationComponent) {
    // The component that awoke last is the one that Numerical hands out.
    NumericalCalculationComponent::instance_ = self;
}

FORGE_DESTROY_SYSTEM(NumericalCalculationComponentDestroySystem, NumericalCalculationComponent) {
    // Cleared only while it is still this component: if a newer one awoke before this one was
    // destroyed, the newer one stays registered.
    if (NumericalCalculationComponent::instance_ == self) NumericalCalculationComponent::instance_ = nullptr;
}

NumericalCalculationComponent* Numerical() {
    NumericalCalculationComponent* self = NumericalCalculationComponent::Instance();
    // Throwing here lets callers pass the result straight into the formulas without a null check.
    if (!self) throw InvalidOperationException("the scene has no NumericalCalculationComponent");
    return self;
}

float NumericalCalculationComponent::BaseUnlockCost() const {
    // The configuration is read on each call and no copy is kept in the component. Before the
    // tables are loaded, this and the accessors below throw.
    return UniversalConfigTable().BaseUnlockCost();
}
int32_t NumericalCalculationComponent::BaseUnlockCostMul() const {
    return UniversalConfigTable().BaseUnlockCostMul();
}
int32_t NumericalCalculationComponent::FloorBalanceMul() const {
    return UniversalConfigTable().FloorBalanceMul();
}
float NumericalCalculationComponent::BaseUpgradeCost() const {
    return UniversalConfigTable().BaseUpgradeCost();
}
float NumericalCalculationComponent::BaseUpgradeCostMul() const {
    return UniversalConfigTable().BaseUpgradeCostMul();
}
float NumericalCalculationComponent::BaseIncome() const {
    return UniversalConfigTable().BaseIncome();
}
int32_t NumericalCalculationComponent::BaseIncomeMul() const {
    return UniversalConfigTable().BaseIncomeMul();
}
float NumericalCalculationComponent::LevelIncomeMul() const {
    return UniversalConfigTable().LevelIncomeMul();
}
int32_t NumericalCalculationComponent::FixIncome() const {
    return UniversalConfigTable().FixIncome();
}
int32_t NumericalCalculationComponent::StarInterval() const {
    return UniversalConfigTable().StarInterval();
}
int32_t NumericalCalculationComponent::ResetBottomNumber() const {
    return UniversalConfigTable().ResetBottomNumber();
}

namespace {

// std::pow over the formulas' pairs (configured bases to small whole exponents: floors, medals), remembered
// by the bits of both arguments: the same bits in give the same bits out. A slot holds the pair last put in
// it.
double Pow(double base, double exponent) {
    struct Slot {
        uint64_t base = 0;
        uint64_t exponent = 0;
        double value = 0;
        // Needed because the pair 0.0 and 0.0 has all its bits zero and would match an untouched
        // slot, giving 0 where std::pow gives 1.
        bool set = false;
    };
    // One set of slots per thread, so no lock is needed.
    static thread_local Slot slots[256];
    // Bits are compared instead of values: 0.0 and -0.0 stay apart, and a NaN matches itself.
    const uint64_t b = std::bit_cast<uint64_t>(base);
    const uint64_t e = std::bit_cast<uint64_t>(exponent);
    // The top eight bits of the mixed product give an index from 0 to 255, exactly the size of the
    // array.
    Slot& slot = slots[((b ^ (e * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull) >> 56];
    // Two pairs may share a slot. Since both arguments are compared in full, a clash costs a new
    // calculation but never gives a wrong value.
    if (!slot.set || slot.base != b || slot.exponent != e) slot = {b, e, std::pow(base, exponent), true};
    return slot.value;
}

// The table's parent holds the tables of one line, and that parent's parent is the line. The
// result is null for a table that stands outside a line, and callers have to allow for it.
ProductionLine* LineOf(ForgingTable* table) {
    auto* tables = table->GetParent<ForgingTableComponent>();
    return tables ? tables->GetParent<ProductionLine>() : nullptr;
}

// A research sum of the table's world (0 without a world or research).
float ResearchSum(World* world, ResearchType type, int32_t conditionValue) {
    ResearchComponent* research = world ? world->GetComponent<ResearchComponent>() : nullptr;
    return research ? ResearchComponentSystem::GetTotalOneTypeSum(research, type, conditionValue) : 0.0f;
}

// Where a table stands, as every factor of its formulas reads it: found once per formula (or once per table
// in the income total) instead of once per factor. The same walks as ForgingTableSystem::GetWorld and
// GetEntityInfo.
struct TablePlace {
    // Both pointers may be null, and the ids then count as 0.
    ProductionLine* line = nullptr;
    World* world = nullptr;
    // Tells of the item on the anvil at the moment of the lookup, so a TablePlace must not be kept
    // until the next item starts.
    bool rare = false;

    int32_t LineId() const { return line ? line->configId : 0; }
    EntityInfo Info(const ForgingTable* table) const {
        return EntityInfo{world ? world->configId : 0, line ? line->configId : 0, table->configId};
    }
};

TablePlace PlaceOf(ForgingTable* table) {
    TablePlace at;
    at.line = LineOf(table);
    at.world = at.line ? ProductionLineSystem::GetWorld(at.line) : nullptr;
    at.rare = NumericalCalculationComponentSystem::IsForgingRareItem(table);
    return at;
}

// Research sums of the world in one walk of its pages, each with the additions of ResearchSum: per page the
// matching unlocked items in their order, then the pages' sums in order (a page without the type adds +0,
// which leaves the sum as it is).
struct ResearchAsked {
    ResearchType type;
    int32_t conditionValue;
};
// Answers N questions in a single walk. The sums come back in the order of the questions, and all
// are 0 without a world or its research.
template <size_t N>
std::array<float, N> ResearchSums(World* world, const std::array<ResearchAsked, N>& asked) {
    std::array<float, N> sums{};
    ResearchComponent* research = world ? world->GetComponent<ResearchComponent>() : nullptr;
    if (!research) return sums;
    for (auto& [pageType, page] : research->researchPageDict) {
        // Each page is summed on its own before it joins the total. Float addition depends on the
        // grouping, so adding the rows straight to the total could change the last digits and part
        // this result from ResearchSum.
        std::array<float, N> onPage{};
        ResearchPageSystem::ForEachUnlockedRow(page.get(), [&](const DocResearch& row) {
            for (size_t i = 0; i < N; ++i)
                if (row.Type == asked[i].type && row.Condition == asked[i].conditionValue)
                    onPage[i] += row.AddValue;
        });
        for (size_t i = 0; i < N; ++i) sums[i] += onPage[i];
    }
    return sums;
}

// The speed sums of a table's formulas: every line's, then its own line's.
std::array<ResearchAsked, 2> SpeedResearch(int32_t lineId) {
    // The order matters: HammerSpeed reads the first sum as the bonus for all lines and the second
    // as that of the table's own line.
    return {{{ResearchType::all_forging_speed_up, 0}, {ResearchType::produline_forging_speed_up, lineId}}};
}

// The factors that do not depend on the table, remembered over one read-only pass over many tables (the
// income total): nothing changes during the pass, so a factor asked again with the same arguments has the
// same value. Outside such a pass (null), every factor is computed where it is asked.
class PassFactors {
public:
    // The world of a line, found once for the run of tables on that line.
    World* WorldOf(ProductionLine* line) {
        // Holds just the latest line, which is enough because the income total goes through the
        // tables line by line. Another order would still be right, only slower.
        if (!lineKnown_ || line != line_) {
            line_ = line;
            lineWorld_ = ProductionLineSystem::GetWorld(line);
            lineKnown_ = true;
        }
        return lineWorld_;
    }
    // The world's factor and its boost components, found once for the pass's world (not null).
    struct WorldFactors {
        World* world = nullptr;
        double mul = 1.0;
        ClockInEnvironmentComponent* clock = nullptr;
        ChooseItemReduceTimesComponent* reduce = nullptr;
        ChooseItemDoubleIncomeComponent* chosen = nullptr;
    };
    const WorldFactors& FactorsOf(World* world) {
        // No separate flag is needed: factors_ starts with a null world, which differs from the
        // valid argument asked first. Absent boosts are remembered as null and count as absent for
        // the whole pass.
        if (factors_.world != world) {
            factors_ = {world, WorldSystem::GetMulValue(world),
                        world->GetComponent<ClockInEnvironmentComponent>(),
                        world->GetComponent<ChooseItemReduceTimesComponent>(),
                        world->GetComponent<ChooseItemDoubleIncomeComponent>()};
        }
        return factors_;
    }
    // The three research sums a table's formulas read, found in one walk of the world's research for the
    // run of tables on one line.
    struct LineResearch {
        ProductionLine* line = nullptr;
        World* world = nullptr;
        float allSpeed = 0.0f;
        float lineSpeed = 0.0f;
        float linePrice = 0.0f;
        bool known = false;
    };
    const LineResearch& ResearchOf(const TablePlace& at) {
        // Both line and world are compared, because the line decides which rows count and the
        // world which research is walked.
        if (!lineResearch_.known || lineResearch_.line != at.line || lineResearch_.world != at.world) {
            // The positions in this list decide what the sums mean in the assignment below, so the
            // two have to change together.
            const std::array<float, 3> sums =
                ResearchSums<3>(at.world, {{{ResearchType::all_forging_speed_up, 0},
                                            {ResearchType::produline_forging_speed_up, at.LineId()},
                                            {ResearchType::produline_forging_item_price_up, at.LineId()}}});
            lineResearch_ = {at.line, at.world, sums[0], sums[1], sums[2], true};
        }
        return lineResearch_;
    }
    // Slot 0 holds the double income factor and slot 1 the profit boost. There are only these two
    // places, so a third factor needs a larger scene_.
    template <class F>
    auto OfScene(Scene* scene, int slot, F compute) {
        SceneFactor& f = scene_[slot];
        // A null scene is a valid question here and its factor is 1. Without the known flag it
        // would match an untouched entry and return 0, wiping out the income.
        if (!f.known || f.scene != scene) f = {scene, static_cast<double>(compute(scene)), true};
        return f.value;
    }

private:
    struct SceneFactor {
        Scene* scene = nullptr;
        double value = 0;
        bool known = false;
    };
    WorldFactors factors_;
    LineResearch lineResearch_;
    SceneFactor scene_[2];
    ProductionLine* line_ = nullptr;
    World* lineWorld_ = nullptr;
    bool lineKnown_ = false;
};

// PlaceOf over a pass: the same walks, the world taken from the pass.
TablePlace PlaceOf(ForgingTable* table, PassFactors& pass) {
    TablePlace at;
    at.line = LineOf(table);
    at.world = at.line ? pass.WorldOf(at.line) : nullptr;
    // Asked for each table and not remembered, since it depends on that table's own item.
    at.rare = NumericalCalculationComponentSystem::IsForgingRareItem(table);
    return at;
}

float DoubleIncomeMul(Scene* scene) {
    auto* boost = scene ? scene->GetComponent<DoubleIncomeComponent>() : nullptr;
    // Without the boost the factor is 1, which leaves a product unchanged; the multipliers below
    // follow the same rule.
    return boost ? DoubleIncomeComponentSystem::GetMulValue(boost) : 1.0f;
}

int32_t ProfitBoostMul(Scene* scene) {
    // The profit boost is a component of the store, not of the scene, so both have to be present.
    auto* store = scene ? scene->GetComponent<InGameStoreComponent>() : nullptr;
    auto* boost = store ? store->GetComponent<ProfitBoostComponent>() : nullptr;
    return boost ? ProfitBoostComponentSystem::GetValue(boost) : 1;
}

// Both factors are small whole numbers or floats, held exactly by a double; each is converted to double
// where it is used, so a remembered one gives the same product.
double DoubleIncomeFactor(PassFactors* pass, Scene* scene) {
    if (!pass) return static_cast<double>(DoubleIncomeMul(scene));
    return pass->OfScene(scene, 0, DoubleIncomeMul);
}

double ProfitBoostFactor(PassFactors* pass, Scene* scene) {
    if (!pass) return static_cast<double>(ProfitBoostMul(scene));
    return pass->OfScene(scene, 1, ProfitBoostMul);
}

int32_t ChosenTableIncomeMul(World* world, ForgingTable* table, const TablePlace& at, PassFactors* pass) {
    ChooseItemDoubleIncomeComponent* boost = nullptr;
    if (world)
        boost = pass ? pass->FactorsOf(world).chosen : world->GetComponent<ChooseItemDoubleIncomeComponent>();
    if (!boost) return 1;
    // The boost is asked with the ids of world, line and table together, so that it can tell this
    // table from the others.
    return ChooseItemDoubleIncomeComponentSystem::GetMulValue(boost, at.Info(table));
}

float ClockMul(World* world, PassFactors* pass) {
    ClockInEnvironmentComponent* clock = nullptr;
    if (world)
        clock = pass ? pass->FactorsOf(world).clock : world->GetComponent<ClockInEnvironmentComponent>();
    return clock ? ClockInEnvironmentComponentSystem::GetMulValue(clock) : 1.0f;
}

double WorldMul(ForgingTable* table) {
    World* world = ForgingTableSystem::GetWorld(table);
    // A table outside a world has the factor 1, so its costs are not scaled.
    return world ? WorldSystem::GetMulValue(world) : 1.0;
}

double Income(NumericalCalculationComponent* self, ForgingTable* table, const TablePlace& at,
              PassFactors* pass) {
    // The income of one item: the table's own value from floor, level, medal and itemPriceMul,
    // then the rare factor, then the research, the boosts and the world's factor.
    const DocForgingTable& doc = ForgingTableSystem::DocData(table);
    const TbUniversalConfig& config = UniversalConfigTable();
    // The level step stays in single precision.
    float l = config.BaseIncome() + config.LevelIncomeMul() * static_cast<float>(table->level - 1);
    // With made-up figures: a BaseIncome of 4, a LevelIncomeMul of 0.5 and level 5 make l = 4 +
    // 0.5 * 4 = 6. On floor 3, with a BaseIncomeMul of 2 and a FixIncome of 10, the bracket is 4^2
    // * 6 * 2 + 10 = 202. One medal with a ResetBottomNumber of 3 raises this to 606, before
    // itemPriceMul. On floor 1 the power is 1.
    double b = NumericalCalculationComponentSystem::GetResetValue(self, table) *
               (Pow(static_cast<double>(config.BaseIncome()), static_cast<double>(doc.Floor - 1)) *
                    static_cast<double>(l) * static_cast<double>(config.BaseIncomeMul()) +
                static_cast<double>(config.FixIncome())) *
               static_cast<double>(table->itemPriceMul);
    // Applied after FixIncome was added, so a rare item multiplies the fixed part as well.
    if (at.rare) b *= static_cast<double>(config.RareItemIncomeMul());

    World* world = at.world;
    Scene* scene = SceneHelper::DomainScene(table);
    // The research sum is a bonus on top of 1: a sum of 0.25 raises the price by a quarter.
    float onePlusP =
        1.0f + (pass ? pass->ResearchOf(at).linePrice
                     : ResearchSum(world, ResearchType::produline_forging_item_price_up, at.LineId()));
    const double worldMul =
        world ? (pass ? pass->FactorsOf(world).mul : WorldSystem::GetMulValue(world)) : 1.0;
    // The order of these factors affects the rounding of the last digits. Keeping one expression
    // for both modes makes the world total agree with GetIncome.
    return b * static_cast<double>(onePlusP) * DoubleIncomeFactor(pass, scene) *
           static_cast<double>(ChosenTableIncomeMul(world, table, at, pass)) *
           ProfitBoostFactor(pass, scene) * worldMul;
}

int32_t IncomeHammerCount(ForgingTable* table, const TablePlace& at, PassFactors* pass) {
    int32_t n = ForgingTableSystem::DocData(table).HammerCount;
    if (at.rare) n *= UniversalConfigTable().RareItemHammerCountMul();
    World* world = at.world;
    // Rounded up, so part of a stroke costs a whole one: 5 strokes with a clock factor of 0.5 make
    // 2.5 and therefore 3.
    n = SaturateCast<int32_t>(std::ceil(ClockMul(world, pass) * static_cast<float>(n)));
    ChooseItemReduceTimesComponent* reduce = nullptr;
    if (world)
        reduce = pass ? pass->FactorsOf(world).reduce : world->GetComponent<ChooseItemReduceTimesComponent>();
    if (reduce) {
        const EntityInfo chosen = at.Info(table);
        // This boost replaces the count instead of scaling it, so the rare and clock factors
        // worked out above no longer matter for a chosen table.
        if (ChooseItemReduceTimesComponentSystem::IsTakeEffect(reduce, chosen))
            n = ChooseItemReduceTimesComponentSystem::GetMulValue(reduce, chosen);
    }
    // At least one stroke is needed: with none, the time per item would be 0 and the income per
    // second would divide by it.
    return n > 1 ? n : 1;
}

// The table is alive.
float HammerSpeed(ForgingTable* table, const TablePlace& at, PassFactors* pass) {
    // The level picks the row of TbSpeed, and the table's own forgingSpeedMul scales it.
    float speed = GameTables().TbSpeed.Get(table->level).Speed * table->forgingSpeedMul;
    if (at.rare) speed *= static_cast<float>(UniversalConfigTable().RareItemHammerSpeedMul());
    float all = 0.0f;
    float line = 0.0f;
    if (pass) {
        const PassFactors::LineResearch& research = pass->ResearchOf(at);
        all = research.allSpeed;
        line = research.lineSpeed;
    } else {
        const std::array<float, 2> sums = ResearchSums(at.world, SpeedResearch(at.LineId()));
        all = sums[0];
        line = sums[1];
    }
    // The two research bonuses are added, not multiplied together: 0.2 for all lines and 0.1 for
    // this line give a factor of 1.3.
    return speed * (all + 1.0f + line);
}

float HammerSpeedOf(ForgingTable* table, const TablePlace& at, PassFactors* pass) {
    // A table that is gone counts as speed 1 and not 0, because callers divide by the result.
    if (!table || table->IsDisposed()) return 1.0f;
    return HammerSpeed(table, at, pass);
}

}  // namespace

// False for a table without a producing component, with an empty anvil or with a disposed item.
// The answer can change with each new item, and with it the table's income, stroke count and
// speed.
bool NumericalCalculationComponentSystem::IsForgingRareItem(ForgingTable* table) {
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    if (!producing || !producing->CurrentItem || producing->CurrentItem->IsDisposed()) return false;
    return producing->CurrentItem->GetComponent<ForgingTableItemRareComponent>() != nullptr;
}

double NumericalCalculationComponentSystem::GetResetValue(NumericalCalculationComponent* self,
                                                          ForgingTable* table) {
    // A table without medals gets a factor of 1. With a ResetBottomNumber of 3, two medals give 9,
    // and the factor raises the income and the level cost alike.
    return Pow(static_cast<double>(self->ResetBottomNumber()), static_cast<double>(table->medal));
}

double NumericalCalculationComponentSystem::GetIncome(NumericalCalculationComponent* self,
                                                      ForgingTable* table) {
    return Income(self, table, PlaceOf(table), nullptr);
}

int32_t NumericalCalculationComponentSystem::GetIncomeHammerCount(NumericalCalculationComponent*,
                                                                  ForgingTable* table) {
    return IncomeHammerCount(table, PlaceOf(table), nullptr);
}

float NumericalCalculationComponentSystem::GetHammerSpeed(NumericalCalculationComponent*,
                                                          ForgingTable* table) {
    // Checked before PlaceOf, which already reads the table.
    if (!table || table->IsDisposed()) return 1.0f;
    return HammerSpeed(table, PlaceOf(table), nullptr);
}

float NumericalCalculationComponentSystem::GetHammerOnceTime(NumericalCalculationComponent* self,
                                                             ForgingTable* table) {
    return 1.0f / GetHammerSpeed(self, table);
}

float NumericalCalculationComponentSystem::GetProductingAItemTime(NumericalCalculationComponent*,
                                                                  ForgingTable* table) {
    // Speed and count use the same place, so both see the same item. At a speed of 2, an item of 5
    // strokes takes 2.5 seconds.
    const TablePlace at = PlaceOf(table);
    return 1.0f / HammerSpeedOf(table, at, nullptr) *
           static_cast<float>(IncomeHammerCount(table, at, nullptr));
}

double NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(
    NumericalCalculationComponent* self, World* world) {
    double total = 0;
    auto* lines = world->GetComponent<ProductionLineComponent>();
    if (!lines) return total;
    // Lives for this one call only. Nothing inside the loops may change a level, a boost or
    // research, or the remembered factors would be out of date.
    PassFactors pass;
    // Only unlocked lines, and within them unlocked tables, earn anything.
    for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
        auto* tables = line->GetComponent<ForgingTableComponent>();
        if (!tables) continue;
        for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock) {
            const TablePlace at = PlaceOf(table, pass);
            // The seconds per item stay in single precision.
            float perItem = 1.0f / HammerSpeedOf(table, at, &pass) *
                            static_cast<float>(IncomeHammerCount(table, at, &pass));
            // Income per item divided by seconds per item: 606 every 2.5 seconds adds 242.4 per
            // second.
            total += Income(self, table, at, &pass) / static_cast<double>(perItem);
        }
    }
    return total;
}

double NumericalCalculationComponentSystem::GetTotalIncomeInSecond(NumericalCalculationComponent* self) {
    double total = 0;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    if (!worlds) return total;
    // Each world is summed with a PassFactors of its own, so nothing is remembered from one world
    // to the next.
    for (auto& [id, world] : worlds->worlds) total += GetTotalIncomeInSecondPerWorld(self, world);
    return total;
}

double NumericalCalculationComponentSystem::GetForgingTableUnlockCost(NumericalCalculationComponent* self,
                                                                      ForgingTable* table) {
    // The price by formula alone; the free first table is not treated here but belongs to
    // ForgingTableSystem::GetUnlockCost.
    int32_t floor = ForgingTableSystem::DocData(table).Floor;
    // The bracketed product is integer arithmetic; it is widened (not wrapped) so absurd data cannot
    // overflow.
    int64_t factor = static_cast<int64_t>(self->BaseUnlockCostMul()) *
                     (static_cast<int64_t>(self->FloorBalanceMul()) * (floor - 1) + 1);
    // The power is one above the floor. With made-up figures, a BaseUnlockCost of 4 on floor 2
    // gives 4^3 = 64; a BaseUnlockCostMul of 5 and a FloorBalanceMul of 3 give a factor of 5 * (3
    // * 1 + 1) = 20, so the cost is 1280 times the world's factor. On floor 1 FloorBalanceMul
    // drops out.
    double cost =
        WorldMul(table) * (Pow(static_cast<double>(self->BaseUnlockCost()), static_cast<double>(floor) + 1) *
                           static_cast<double>(factor));
    return RoundHalfToEven(cost);
}

double NumericalCalculationComponentSystem::GetLevelUpgradeCost(NumericalCalculationComponent* self,
                                                                ForgingTable* table) {
    int32_t floor = ForgingTableSystem::DocData(table).Floor;
    // The cost grows in proportion to the present level, the one before the purchase. With a
    // BaseUpgradeCost of 3, floor 2, level 4, a BaseUpgradeCostMul of 1.5 and no medals it is 9 *
    // 2 * 4 * 1.5 = 108, times the world's factor.
    double cost = GetResetValue(self, table) *
                  (Pow(static_cast<double>(self->BaseUpgradeCost()), static_cast<double>(floor)) *
                   static_cast<double>(floor) * static_cast<double>(table->level) *
                   static_cast<double>(self->BaseUpgradeCostMul())) *
                  WorldMul(table);
    // Ties go to the even number, so 2.5 becomes 2 and 3.5 becomes 4.
    return RoundHalfToEven(cost);
}

int32_t NumericalCalculationComponentSystem::GetResetCost(NumericalCalculationComponent*,
                                                          ForgingTable* table) {
    // The row is chosen by the world medal and not by the table's own, so equal medals can cost
    // different amounts in different worlds.
    return GameTables().TbForgingQualityTable.Get(ForgingTableSystem::GetWorldMedal(table)).ResetCost;
}

int32_t NumericalCalculationComponentSystem::GetRareItemRate(NumericalCalculationComponent*,
                                                             ForgingTable* table) {
    // The bonus counts in whole percentage points, since NewItem compares the rate with a roll
    // from 0 to 99. A rate of 100 or more wins each roll, and one of 0 or less wins none.
    float bonus = ResearchSum(ForgingTableSystem::GetWorld(table), ResearchType::rare_item_probability_up, 0);
    // Summed wide: a research bonus may already stand at the top of the range.
    const int64_t rate = int64_t{UniversalConfigTable().RareItemRate()} + SaturateCast<int32_t>(bonus);
    return static_cast<int32_t>(
        std::clamp<int64_t>(rate, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t NumericalCalculationComponentSystem::GetRareItemCooldownDuration(NumericalCalculationComponent*) {
    // In seconds; StartRareItemCoolDown turns it into milliseconds and skips the cool-down when it
    // is 0 or less.
    return UniversalConfigTable().RareItemCooldownDuration();
}

int32_t NumericalCalculationComponentSystem::GetRareItemHammerSpeedMul(NumericalCalculationComponent*) {
    return UniversalConfigTable().RareItemHammerSpeedMul();
}

int32_t NumericalCalculationComponentSystem::GetRareItemHammerCountMul(NumericalCalculationComponent*) {
    return UniversalConfigTable().RareItemHammerCountMul();
}

float NumericalCalculationComponentSystem::GetCustomerSpeed(NumericalCalculationComponent*) {
    return static_cast<float>(UniversalConfigTable().CustomerSpeed());
}

float NumericalCalculationComponentSystem::GetConvoeySpeed(NumericalCalculationComponent*, World* world) {
    Scene* scene = SceneHelper::DomainScene(world);
    auto* speedUp = scene ? scene->GetComponent<TransportSpeedUpComponent>() : nullptr;
    float mul = speedUp ? TransportSpeedUpComponentSystem::GetTransportSpeedUpMulValue(speedUp) : 1.0f;
    // Research adds to 1 and the speed-up multiplies the result: a base speed of 2, a research sum
    // of 0.5 and a speed-up of 2 give 2 * 1.5 * 2 = 6.
    return UniversalConfigTable().TransportConveyorBaseSpeed() *
           (ResearchSum(world, ResearchType::minecar_speed_up, 0) + 1.0f) * mul;
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineIncomeCalDuration(
    NumericalCalculationComponent*) {
    return UniversalConfigTable().OfflineIncomeCalDuration();
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineIncomeMaxDuration(
    NumericalCalculationComponent*) {
    // Only reports the configured limit; GetOfflineIncome does not apply it.
    return UniversalConfigTable().OfflineIncomeMaxDuration();
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(NumericalCalculationComponent*) {
    return UniversalConfigTable().OfflineIncomeAdMul();
}

double NumericalCalculationComponentSystem_Offline::GetOfflineIncome(NumericalCalculationComponent* self) {
    // A rate per second over all worlds as they stand now, scaled by OfflineIncomeMul. No time is
    // multiplied in, so the caller has to apply the duration and its limit.
    return NumericalCalculationComponentSystem::GetTotalIncomeInSecond(self) *
           static_cast<double>(UniversalConfigTable().OfflineIncomeMul());
}

}  // namespace forge
