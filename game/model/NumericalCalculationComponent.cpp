#include "game/model/NumericalCalculationComponent.h"

#include <cmath>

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
    NumericalCalculationComponent::instance_ = self;
}

FORGE_DESTROY_SYSTEM(NumericalCalculationComponentDestroySystem, NumericalCalculationComponent) {
    if (NumericalCalculationComponent::instance_ == self) NumericalCalculationComponent::instance_ = nullptr;
}

NumericalCalculationComponent* Numerical() {
    NumericalCalculationComponent* self = NumericalCalculationComponent::Instance();
    if (!self) throw InvalidOperationException("the scene has no NumericalCalculationComponent");
    return self;
}

float NumericalCalculationComponent::BaseUnlockCost() const {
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

ProductionLine* LineOf(ForgingTable* table) {
    auto* tables = table->GetParent<ForgingTableComponent>();
    return tables ? tables->GetParent<ProductionLine>() : nullptr;
}

// A research sum of the table's world (0 without a world or research).
float ResearchSum(World* world, ResearchType type, int32_t conditionValue) {
    ResearchComponent* research = world ? world->GetComponent<ResearchComponent>() : nullptr;
    return research ? ResearchComponentSystem::GetTotalOneTypeSum(research, type, conditionValue) : 0.0f;
}

int32_t LineIdOf(ForgingTable* table) {
    ProductionLine* line = LineOf(table);
    return line ? line->configId : 0;
}

float DoubleIncomeMul(Scene* scene) {
    auto* boost = scene ? scene->GetComponent<DoubleIncomeComponent>() : nullptr;
    return boost ? DoubleIncomeComponentSystem::GetMulValue(boost) : 1.0f;
}

int32_t ChosenTableIncomeMul(World* world, ForgingTable* table) {
    auto* boost = world ? world->GetComponent<ChooseItemDoubleIncomeComponent>() : nullptr;
    if (!boost) return 1;
    return ChooseItemDoubleIncomeComponentSystem::GetMulValue(boost, ForgingTableSystem::GetEntityInfo(table));
}

int32_t ProfitBoostMul(Scene* scene) {
    auto* store = scene ? scene->GetComponent<InGameStoreComponent>() : nullptr;
    auto* boost = store ? store->GetComponent<ProfitBoostComponent>() : nullptr;
    return boost ? ProfitBoostComponentSystem::GetValue(boost) : 1;
}

float ClockMul(World* world) {
    auto* clock = world ? world->GetComponent<ClockInEnvironmentComponent>() : nullptr;
    return clock ? ClockInEnvironmentComponentSystem::GetMulValue(clock) : 1.0f;
}

double WorldMul(ForgingTable* table) {
    World* world = ForgingTableSystem::GetWorld(table);
    return world ? WorldSystem::GetMulValue(world) : 1.0;
}

}  // namespace

bool NumericalCalculationComponentSystem::IsForgingRareItem(ForgingTable* table) {
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    if (!producing || !producing->CurrentItem || producing->CurrentItem->IsDisposed()) return false;
    return producing->CurrentItem->GetComponent<ForgingTableItemRareComponent>() != nullptr;
}

double NumericalCalculationComponentSystem::GetResetValue(NumericalCalculationComponent* self,
                                                          ForgingTable* table) {
    return std::pow(static_cast<double>(self->ResetBottomNumber()), static_cast<double>(table->medal));
}

double NumericalCalculationComponentSystem::GetIncome(NumericalCalculationComponent* self,
                                                      ForgingTable* table) {
    const DocForgingTable& doc = ForgingTableSystem::DocData(table);
    const TbUniversalConfig& config = UniversalConfigTable();
    // The level step stays in single precision.
    float l = self->BaseIncome() + self->LevelIncomeMul() * static_cast<float>(table->level - 1);
    double b = GetResetValue(self, table) *
               (std::pow(static_cast<double>(self->BaseIncome()), static_cast<double>(doc.Floor - 1)) *
                    static_cast<double>(l) * static_cast<double>(self->BaseIncomeMul()) +
                static_cast<double>(self->FixIncome())) *
               static_cast<double>(table->itemPriceMul);
    if (IsForgingRareItem(table)) b *= static_cast<double>(config.RareItemIncomeMul());

    World* world = ForgingTableSystem::GetWorld(table);
    Scene* scene = SceneHelper::DomainScene(table);
    float onePlusP =
        1.0f + ResearchSum(world, ResearchType::produline_forging_item_price_up, LineIdOf(table));
    return b * static_cast<double>(onePlusP) * static_cast<double>(DoubleIncomeMul(scene)) *
           static_cast<double>(ChosenTableIncomeMul(world, table)) *
           static_cast<double>(ProfitBoostMul(scene)) * WorldMul(table);
}

int32_t NumericalCalculationComponentSystem::GetIncomeHammerCount(NumericalCalculationComponent*,
                                                                  ForgingTable* table) {
    int32_t n = ForgingTableSystem::DocData(table).HammerCount;
    if (IsForgingRareItem(table)) n *= UniversalConfigTable().RareItemHammerCountMul();
    World* world = ForgingTableSystem::GetWorld(table);
    n = SaturateCast<int32_t>(std::ceil(ClockMul(world) * static_cast<float>(n)));
    auto* reduce = world ? world->GetComponent<ChooseItemReduceTimesComponent>() : nullptr;
    if (reduce) {
        const EntityInfo chosen = ForgingTableSystem::GetEntityInfo(table);
        if (ChooseItemReduceTimesComponentSystem::IsTakeEffect(reduce, chosen))
            n = ChooseItemReduceTimesComponentSystem::GetMulValue(reduce, chosen);
    }
    return n > 1 ? n : 1;
}

float NumericalCalculationComponentSystem::GetHammerSpeed(NumericalCalculationComponent*,
                                                          ForgingTable* table) {
    if (!table || table->IsDisposed()) return 1.0f;
    float speed = GameTables().TbSpeed.Get(table->level).Speed * table->forgingSpeedMul;
    if (IsForgingRareItem(table))
        speed *= static_cast<float>(UniversalConfigTable().RareItemHammerSpeedMul());
    World* world = ForgingTableSystem::GetWorld(table);
    float all = ResearchSum(world, ResearchType::all_forging_speed_up, 0);
    float line = ResearchSum(world, ResearchType::produline_forging_speed_up, LineIdOf(table));
    return speed * (all + 1.0f + line);
}

float NumericalCalculationComponentSystem::GetHammerOnceTime(NumericalCalculationComponent* self,
                                                             ForgingTable* table) {
    return 1.0f / GetHammerSpeed(self, table);
}

float NumericalCalculationComponentSystem::GetProductingAItemTime(NumericalCalculationComponent* self,
                                                                  ForgingTable* table) {
    return 1.0f / GetHammerSpeed(self, table) * static_cast<float>(GetIncomeHammerCount(self, table));
}

double NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(
    NumericalCalculationComponent* self, World* world) {
    double total = 0;
    auto* lines = world->GetComponent<ProductionLineComponent>();
    if (!lines) return total;
    for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
        auto* tables = line->GetComponent<ForgingTableComponent>();
        if (!tables) continue;
        for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock) {
            // The seconds per item stay in single precision.
            float perItem =
                1.0f / GetHammerSpeed(self, table) * static_cast<float>(GetIncomeHammerCount(self, table));
            total += GetIncome(self, table) / static_cast<double>(perItem);
        }
    }
    return total;
}

double NumericalCalculationComponentSystem::GetTotalIncomeInSecond(NumericalCalculationComponent* self) {
    double total = 0;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    if (!worlds) return total;
    for (auto& [id, world] : worlds->worlds) total += GetTotalIncomeInSecondPerWorld(self, world);
    return total;
}

double NumericalCalculationComponentSystem::GetForgingTableUnlockCost(NumericalCalculationComponent* self,
                                                                      ForgingTable* table) {
    int32_t floor = ForgingTableSystem::DocData(table).Floor;
    // The bracketed product is integer arithmetic; it is widened (not wrapped) so absurd data cannot
    // overflow.
    int64_t factor = static_cast<int64_t>(self->BaseUnlockCostMul()) *
                     (static_cast<int64_t>(self->FloorBalanceMul()) * (floor - 1) + 1);
    double cost = WorldMul(table) *
                  (std::pow(static_cast<double>(self->BaseUnlockCost()), static_cast<double>(floor) + 1) *
                   static_cast<double>(factor));
    return RoundHalfToEven(cost);
}

double NumericalCalculationComponentSystem::GetLevelUpgradeCost(NumericalCalculationComponent* self,
                                                                ForgingTable* table) {
    int32_t floor = ForgingTableSystem::DocData(table).Floor;
    double cost = GetResetValue(self, table) *
                  (std::pow(static_cast<double>(self->BaseUpgradeCost()), static_cast<double>(floor)) *
                   static_cast<double>(floor) * static_cast<double>(table->level) *
                   static_cast<double>(self->BaseUpgradeCostMul())) *
                  WorldMul(table);
    return RoundHalfToEven(cost);
}

int32_t NumericalCalculationComponentSystem::GetResetCost(NumericalCalculationComponent*,
                                                          ForgingTable* table) {
    return GameTables().TbForgingQualityTable.Get(ForgingTableSystem::GetWorldMedal(table)).ResetCost;
}

int32_t NumericalCalculationComponentSystem::GetRareItemRate(NumericalCalculationComponent*,
                                                             ForgingTable* table) {
    float bonus = ResearchSum(ForgingTableSystem::GetWorld(table), ResearchType::rare_item_probability_up, 0);
    return UniversalConfigTable().RareItemRate() + SaturateCast<int32_t>(bonus);
}

int32_t NumericalCalculationComponentSystem::GetRareItemCooldownDuration(NumericalCalculationComponent*) {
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
    return UniversalConfigTable().TransportConveyorBaseSpeed() *
           (ResearchSum(world, ResearchType::minecar_speed_up, 0) + 1.0f) * mul;
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineIncomeCalDuration(
    NumericalCalculationComponent*) {
    return UniversalConfigTable().OfflineIncomeCalDuration();
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineIncomeMaxDuration(
    NumericalCalculationComponent*) {
    return UniversalConfigTable().OfflineIncomeMaxDuration();
}

int32_t NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(NumericalCalculationComponent*) {
    return UniversalConfigTable().OfflineIncomeAdMul();
}

double NumericalCalculationComponentSystem_Offline::GetOfflineIncome(NumericalCalculationComponent* self) {
    return NumericalCalculationComponentSystem::GetTotalIncomeInSecond(self) *
           static_cast<double>(UniversalConfigTable().OfflineIncomeMul());
}

}  // namespace forge
