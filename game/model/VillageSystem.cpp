/*
 * Holds the rules of the village and its repair shop, weapon shop and tavern: how they are created
 * and completed after a load, opened for diamonds, and how they earn. Unlock checks and pays, then
 * hands over to DoUnlock, which sets the flag and publishes the event; DoUnlock by itself charges
 * nothing. Earnings go into the building's own till first, and Collect later moves the till into
 * the wallet. Research sums raise the incomes and adjust values such as spawn intervals, stay time
 * and repair speed. The tavern's first fence depends on the repair shop, which it finds through
 * their common parent, the village.
 */
#include "game/model/VillageSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/model/BuildingResearchSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {

namespace {

const TbWeaponShopConfig& ShopConfig() { return GameTables().TbWeaponShopConfig; }
const DocTavernConfig& TavernRow() { return GameTables().TbTavernConfig.Row(); }
const DocRepairShopConfig& RepairRow() { return GameTables().TbRepairShopConfig.Row(); }

// A missing wallet counts as too few diamonds, so a CanUnlock that passes this test also
// guarantees PayDiamonds a wallet.
bool DiamondsReach(Entity* building, int32_t cost) {
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(building);
    return wallet && wallet->diamond >= cost;
}

// Does not look at the balance; the callers have tested it through their CanUnlock function just
// before.
void PayDiamonds(Entity* building, int32_t cost) {
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(building), -cost);
}

// A payout into a till, which holds at most the largest amount: the tavern pays from the whole income per
// second, which grows without bound with the world resets, and a till of no finite amount could not be read
// back from the save.
void IntoTill(double& till, double amount) {
    // Anything added to a NaN is NaN, so a single such payout would ruin the till for good; it is
    // dropped instead.
    if (std::isnan(amount)) return;
    // A sum beyond the range of a double becomes infinity, and the minimum brings it back to the
    // largest finite value.
    till = std::min(till + amount, std::numeric_limits<double>::max());
}

// The till of a village building into the wallet.
template <class Building>
bool CollectTillMoney(Building* self) {
    // An empty till returns false and leaves the wallet alone; otherwise the whole amount moves at
    // once and the till is back at 0.
    if (self->money <= 0) return false;
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(self), self->money);
    self->money = 0;
    return true;
}

// The same for diamonds. The bool tells Collect's caller which of the two tills paid something.
template <class Building>
bool CollectTillGem(Building* self) {
    if (self->gem <= 0) return false;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), self->gem);
    self->gem = 0;
    return true;
}

// The buildings are components of one village, so a sibling is reached through the parent. The
// result is null for a building that has no village above it.
RepairShopComponent* RepairShopBeside(const Entity* building) {
    auto* village = building->GetParent<VillageComponent>();
    return village ? village->GetComponent<RepairShopComponent>() : nullptr;
}

// The row id comes from the config, and a load makes the table anew, so a changed RepairTableId
// takes effect with the next load.
void MakeRepairTable(RepairShopComponent* self) {
    self->repairTable = ForgingTableFactory::NewChild(self, RepairRow().RepairTableId);
}

// Also used for the research trees. One that came with the save is kept with its state.
template <class T>
void AddBuildingIfMissing(Entity* owner) {
    if (!owner->GetComponent<T>()) owner->AddComponent<T>();
}

void AddGateIfMissing(Entity* owner, int32_t featureId) {
    if (!owner->GetComponent<FeatureComponent>()) owner->AddComponent<FeatureComponent>(featureId);
}

}  // namespace

// --- creation and back-fill ------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(VillageComponentAwakeSystem, VillageComponent) {
    self->isShow = false;
    self->AddComponent<FeatureComponent>(int32_t{UniversalConfigTable().VillageFeatureId()});
    // The three buildings have to share this parent, because the tavern looks for the repair shop
    // beside it and the repair shop asks the village for its gate.
    self->AddComponent<RepairShopComponent>();
    self->AddComponent<WeaponShopComponent>();
    self->AddComponent<TavernComponent>();
}

// A village saved before its gate or a building existed gains them here, fresh and locked, before any view
// reads them: the repair shop too, which the views need as much as the other two.
FORGE_DESERIALIZE_SYSTEM(VillageComponentDeserializeSystem, VillageComponent) {
    // A game quit in the village starts on a world: the village's show must not take it for shown.
    self->isShow = false;
    AddGateIfMissing(self, UniversalConfigTable().VillageFeatureId());
    AddBuildingIfMissing<RepairShopComponent>(self);
    AddBuildingIfMissing<WeaponShopComponent>(self);
    AddBuildingIfMissing<TavernComponent>(self);
}

FORGE_AWAKE_SYSTEM(WeaponShopComponentAwakeSystem, WeaponShopComponent) {
    self->isUnlock = false;
    self->money = 0;
    self->gem = 0;
    self->AddComponent<FeatureComponent>(int32_t{ShopConfig().WeaponShopFeatureId()});
    self->AddComponent<WeaponShopResearchComponent>();
}

FORGE_DESERIALIZE_SYSTEM(WeaponShopComponentDeserializeSystem, WeaponShopComponent) {
    // The unlock flag and both tills keep their saved values; only missing parts are added.
    AddGateIfMissing(self, ShopConfig().WeaponShopFeatureId());
    AddBuildingIfMissing<WeaponShopResearchComponent>(self);
}

FORGE_AWAKE_SYSTEM(TavernComponentAwakeSystem, TavernComponent) {
    self->isUnlock = self->isFirstFenceUnlock = self->isSecondFenceUnlock = false;
    self->money = 0;
    self->gem = 0;
    // Customers are counted afresh in each session: the count starts at 0 here and is set back to
    // 0 after a load.
    self->customereCount = 0;
    self->AddComponent<FeatureComponent>(int32_t{TavernRow().TavernFeatureId});
    self->AddComponent<TavernResearchComponent>();
}

// A tavern saved while it held nothing of its own (earlier builds) gains its gate and tree here.
FORGE_DESERIALIZE_SYSTEM(TavernComponentDeserializeSystem, TavernComponent) {
    self->customereCount = 0;
    // Earlier builds let a payout beyond any amount make the till endless: it reads back full.
    if (self->money > std::numeric_limits<double>::max()) self->money = std::numeric_limits<double>::max();
    AddGateIfMissing(self, TavernRow().TavernFeatureId);
    AddBuildingIfMissing<TavernResearchComponent>(self);
}

FORGE_AWAKE_SYSTEM(RepairShopComponentAwakeSystem, RepairShopComponent) {
    self->isUnlock = false;
    self->money = 0;
    self->gem = 0;
    // This shop gets no gate of its own, unlike the weapon shop and the tavern; its CanUnlock asks
    // the gate of the village.
    self->AddComponent<RepairShopResearchComponent>();
    MakeRepairTable(self);
}

// The repair table is never kept from a save: whatever tables the file holds go, and one new table is made.
FORGE_DESERIALIZE_SYSTEM(RepairShopComponentDeserializeSystem, RepairShopComponent) {
    AddBuildingIfMissing<RepairShopResearchComponent>(self);
    // The tables are gathered first and disposed afterwards, because disposing a child during the
    // loop could change the collection being walked.
    std::vector<Ref<ForgingTable>> saved;
    for (auto& [id, child] : self->Children())
        if (auto* table = dynamic_cast<ForgingTable*>(child.get())) saved.emplace_back(table);
    for (Ref<ForgingTable>& table : saved) table->Dispose();
    // Has to follow the disposal, or the new table would be among the children that are collected
    // and removed.
    MakeRepairTable(self);
}

// --- the village -----------------------------------------------------------------------------------------

VillageComponent* VillageComponentSystem::Of(Scene* scene) {
    return scene ? scene->GetComponent<VillageComponent>() : nullptr;
}

bool VillageComponentSystem::IsUnlock(VillageComponent* self) { return FeatureComponentSystem::IsUnlockOf(self); }

// The red dot is about research in buildings that are already unlocked, the blue dot below about a
// building or fence that can be bought now. A missing building adds to neither.
bool VillageComponentSystem::HasRedDot(VillageComponent* self) {
    auto* repair = self->GetComponent<RepairShopComponent>();
    auto* shop = self->GetComponent<WeaponShopComponent>();
    auto* tavern = self->GetComponent<TavernComponent>();
    return (repair && RepairShopComponentSystem::HasRedDot(repair)) || (shop && WeaponShopComponentSystem::HasRedDot(shop)) ||
           (tavern && TavernComponentSystem::HasRedDot(tavern));
}

bool VillageComponentSystem::HasBlueDot(VillageComponent* self) {
    auto* repair = self->GetComponent<RepairShopComponent>();
    auto* shop = self->GetComponent<WeaponShopComponent>();
    auto* tavern = self->GetComponent<TavernComponent>();
    // The tavern has three purchases that can light the dot: its two fences and the tavern itself.
    return (repair && RepairShopComponentSystem::CanUnlock(repair)) || (shop && WeaponShopComponentSystem::CanUnlock(shop)) ||
           (tavern && (TavernComponentSystem::CanFirstFenceUnlock(tavern) || TavernComponentSystem::CanSecondFenceUnlock(tavern) ||
                       TavernComponentSystem::CanUnlock(tavern)));
}

// --- the weapon shop -------------------------------------------------------------------------------------

int32_t WeaponShopComponentSystem::GetUnlockCost(const WeaponShopComponent*) { return ShopConfig().UnlockCost(); }

bool WeaponShopComponentSystem::CanUnlock(WeaponShopComponent* self) {
    // The gate says whether the shop is on offer at all, isUnlock whether it is already bought; it
    // can be bought only between the two.
    if (!FeatureComponentSystem::IsUnlockOf(self) || self->isUnlock) return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    return wallet && wallet->diamond >= GetUnlockCost(self);
}

bool WeaponShopComponentSystem::Unlock(WeaponShopComponent* self) {
    if (!CanUnlock(self)) return false;
    // The wallet cannot be null here, since CanUnlock has just read the diamonds from it.
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), -GetUnlockCost(self));
    DoUnlock(self);
    return true;
}

// Tests neither gate nor diamonds, so a direct call opens the shop for free. A second call
// publishes nothing.
void WeaponShopComponentSystem::DoUnlock(WeaponShopComponent* self) {
    if (self->isUnlock) return;
    self->isUnlock = true;
    PublishInScene(self, WeaponShopUnlockEvent{});
}

// Not a plain getter: a call pays one income into the till. With an IncomeBase of 200 and a
// research sum of 0.25 it pays 200 * 1.25 = 250.
double WeaponShopComponentSystem::GetMoney(WeaponShopComponent* self) {
    const float factor = 1.0f + WeaponShopResearchComponentSystem::GetTypeValueSum(
                                    Research(self), static_cast<int32_t>(WeaponShopResearchType::IncomeIncrease));
    const double income = static_cast<double>(ShopConfig().IncomeBase()) * static_cast<double>(factor);
    IntoTill(self->money, income);
    // The income as calculated, even if the full till could take only part of it.
    return income;
}

void WeaponShopComponentSystem::CalculateIncome(WeaponShopComponent* self) {
    const double income = GetMoney(self);
    // The event carries this one payout, not the content of the till.
    if (income > 0) PublishInScene(self, WeaponShopIncomeRefreshEvent{income});
}

bool WeaponShopComponentSystem::CollectMoney(WeaponShopComponent* self) {
    if (self->money <= 0) return false;
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(self), self->money);
    self->money = 0;
    return true;
}

bool WeaponShopComponentSystem::CollectGem(WeaponShopComponent* self) {
    if (self->gem <= 0) return false;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), self->gem);
    self->gem = 0;
    return true;
}

std::pair<bool, bool> WeaponShopComponentSystem::Collect(WeaponShopComponent* self) {
    if (!CanCollect(self)) return {false, false};
    // Two separate statements, because joining the calls with || would skip the diamonds whenever
    // there was money to collect.
    const bool money = CollectMoney(self);
    const bool gem = CollectGem(self);
    // Payouts publish only amounts above 0, so an amount of 0 tells handlers that the till changed
    // without new income.
    PublishInScene(self, WeaponShopIncomeRefreshEvent{0});
    return {money, gem};
}

float WeaponShopComponentSystem::GetCustomerSpawnInterval(WeaponShopComponent* self) {
    return ClampedInterval(ShopConfig().CustomerSpawnIntervalBase(),
                      WeaponShopResearchComponentSystem::GetTypeValueSum(
                          Research(self), static_cast<int32_t>(WeaponShopResearchType::CustomerSpawnIntervalShortened)));
}

float WeaponShopComponentSystem::GetDeliverySpawnInterval(WeaponShopComponent* self) {
    return ClampedInterval(ShopConfig().DeliverySpawnIntervalBase(),
                      WeaponShopResearchComponentSystem::GetTypeValueSum(
                          Research(self), static_cast<int32_t>(WeaponShopResearchType::DeliverySpawnIntervalShortened)));
}

// The research sum is a fraction of the base: 10 s shortened by 0.3 gives 7 s. A sum of 1 or more
// would give zero or a negative time, which the lower limit prevents.
float WeaponShopComponentSystem::ClampedInterval(float base, float shortened) {
    return std::max(base * (1.0f - shortened), kMinSpawnIntervalSeconds);
}

bool WeaponShopComponentSystem::HasRedDot(WeaponShopComponent* self) {
    // A locked shop shows no dot, whatever its research would offer.
    return self->isUnlock && BuildingResearchSystem::HasRedDot(Research(self));
}

WeaponShopResearchComponent* WeaponShopComponentSystem::Research(WeaponShopComponent* self) {
    return self->GetComponent<WeaponShopResearchComponent>();
}

// --- the tavern and its fences ---------------------------------------------------------------------------

int32_t TavernComponentSystem::GetUnlockCost(const TavernComponent*) { return TavernRow().UnlockCost; }
int32_t TavernComponentSystem::GetFirstFenceUnlockCost(const TavernComponent*) { return TavernRow().FirstFenceUnlockCost; }
int32_t TavernComponentSystem::GetSecondFenceUnlockCost(const TavernComponent*) { return TavernRow().SecondFenceUnlockCost; }

// The first fence can be opened only once the repair shop is bought; without a repair shop it is
// out of reach.
bool TavernComponentSystem::FirstFenceReachable(TavernComponent* self) {
    RepairShopComponent* repair = RepairShopBeside(self);
    return repair && repair->isUnlock;
}

bool TavernComponentSystem::CanUnlock(TavernComponent* self) {
    return !self->isUnlock && TavernReachable(self) && DiamondsReach(self, GetUnlockCost(self));
}

bool TavernComponentSystem::Unlock(TavernComponent* self) {
    if (!CanUnlock(self)) return false;
    PayDiamonds(self, GetUnlockCost(self));
    DoUnlock(self);
    return true;
}

void TavernComponentSystem::DoUnlock(TavernComponent* self) {
    // Reachability is tested here as well, so even a call that skips the payment cannot open the
    // tavern ahead of its turn. Unlock has asked the same through CanUnlock before paying.
    if (self->isUnlock || !TavernReachable(self)) return;
    self->isUnlock = true;
    PublishInScene(self, TavernUnlockEvent{});
}

bool TavernComponentSystem::CanFirstFenceUnlock(TavernComponent* self) {
    return !self->isFirstFenceUnlock && FirstFenceReachable(self) && DiamondsReach(self, GetFirstFenceUnlockCost(self));
}

bool TavernComponentSystem::CanSecondFenceUnlock(TavernComponent* self) {
    return !self->isSecondFenceUnlock && SecondFenceReachable(self) && DiamondsReach(self, GetSecondFenceUnlockCost(self));
}

// Follows the same order as Unlock: check, pay, then open. A refusal leaves diamonds and flag as
// they were.
bool TavernComponentSystem::UnlockFirstFence(TavernComponent* self) {
    if (!CanFirstFenceUnlock(self)) return false;
    PayDiamonds(self, GetFirstFenceUnlockCost(self));
    DoFirstFenceUnlock(self);
    return true;
}

bool TavernComponentSystem::UnlockSecondFence(TavernComponent* self) {
    if (!CanSecondFenceUnlock(self)) return false;
    PayDiamonds(self, GetSecondFenceUnlockCost(self));
    DoSecondFenceUnlock(self);
    return true;
}

void TavernComponentSystem::DoFirstFenceUnlock(TavernComponent* self) {
    // As with the tavern itself, a direct call saves the price but not the order of the fences.
    if (self->isFirstFenceUnlock || !FirstFenceReachable(self)) return;
    self->isFirstFenceUnlock = true;
    PublishInScene(self, TavernFirstFenceUnlockEvent{});
}

void TavernComponentSystem::DoSecondFenceUnlock(TavernComponent* self) {
    if (self->isSecondFenceUnlock || !SecondFenceReachable(self)) return;
    self->isSecondFenceUnlock = true;
    PublishInScene(self, TavernSecondFenceUnlockEvent{});
}

bool TavernComponentSystem::HasRedDot(TavernComponent* self) {
    return self->isUnlock && BuildingResearchSystem::HasRedDot(Research(self));
}

float TavernComponentSystem::GetMaxCustomer(TavernComponent* self) {
    // The research sum is added as a number of places, not as a share: 4 places and a sum of 2
    // make 6.
    return TavernRow().MaxCustomer +
           TavernResearchComponentSystem::GetTypeValueSum(Research(self), static_cast<int32_t>(TavernResearchType::AddNewLocation));
}

int32_t TavernComponentSystem::GetCustomerSpawnInterval(const TavernComponent*) {
    // The fraction is cut off, so 7.9 becomes 7, and a value beyond the 32-bit range is held at
    // its end. Research has no influence on this interval.
    return SaturateCast<int32_t>(std::trunc(TavernRow().CustomerSpawnIntervalBase));
}

// The research sum is subtracted in the unit of the base, not as a fraction: 20 less 5 leaves 15.
// No lower limit is applied here; StayFill answers 0 for a stay time that is not positive.
float TavernComponentSystem::GetCustomerStayTime(TavernComponent* self) {
    return TavernRow().CustomerStayTime -
           TavernResearchComponentSystem::GetTypeValueSum(Research(self),
                                                          static_cast<int32_t>(TavernResearchType::ImproveBartendingSkills));
}

float TavernComponentSystem::StayFill(float elapsed, float stayTime) {
    // Written as a negation so that a NaN stay time is caught too, along with zero and negative
    // ones.
    if (!(stayTime > 0.0f)) return 0.0f;
    // The share of the stay that is left: 5 of 20 elapsed gives 0.75. At 25 of 20 the value is
    // -0.25, which the clamp turns into 0.
    const float fill = 1.0f - elapsed / stayTime;
    return std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f);
}

double TavernComponentSystem::GetMoney(TavernComponent* self) {
    NumericalCalculationComponent* numbers = Numerical();
    // Without the component that adds up the income, the tavern earns 0 and CalculateIncome
    // publishes nothing.
    const double perSecond = numbers ? NumericalCalculationComponentSystem::GetTotalIncomeInSecond(numbers) : 0.0;
    const float factor = 1.0f + TavernResearchComponentSystem::GetTypeValueSum(
                                    Research(self), static_cast<int32_t>(TavernResearchType::TastyWines));
    // An income of 1000 per second, an IncomeMul of 3 and a research sum of 0.5 pay 1000 * 3 * 1.5
    // = 4500. As in the weapon shop, the call itself fills the till.
    const double amount = perSecond * static_cast<double>(TavernRow().IncomeMul) * static_cast<double>(factor);
    IntoTill(self->money, amount);
    return amount;
}

void TavernComponentSystem::CalculateIncome(TavernComponent* self) {
    const double amount = GetMoney(self);
    // A NaN amount fails this comparison, which matches IntoTill: nothing was paid in, so nothing
    // is announced.
    if (amount > 0) PublishInScene(self, TavernIncomeRefreshEvent{amount});
}

bool TavernComponentSystem::CollectMoney(TavernComponent* self) { return CollectTillMoney(self); }
bool TavernComponentSystem::CollectGem(TavernComponent* self) { return CollectTillGem(self); }

std::pair<bool, bool> TavernComponentSystem::Collect(TavernComponent* self) {
    if (!CanCollect(self)) return {false, false};
    const bool money = CollectMoney(self);
    const bool gem = CollectGem(self);
    // An amount of 0 marks the collection, as in the weapon shop.
    PublishInScene(self, TavernIncomeRefreshEvent{0});
    return {money, gem};
}

std::string TavernComponentSystem::CustomerCountText(TavernComponent* self) {
    return CsFormat("{0} / {1}", self->customereCount, GetMaxCustomer(self));
}

TavernResearchComponent* TavernComponentSystem::Research(TavernComponent* self) {
    return self->GetComponent<TavernResearchComponent>();
}

// --- the repair shop -------------------------------------------------------------------------------------

int32_t RepairShopComponentSystem::GetUnlockCost(const RepairShopComponent*) { return RepairRow().RepairShopUnlockGemCost; }

bool RepairShopComponentSystem::CanUnlock(RepairShopComponent* self) {
    auto* village = self->GetParent<VillageComponent>();
    // The village's gate is asked only when there is a village above the shop; without one the
    // diamonds alone decide.
    if (self->isUnlock || (village && !VillageComponentSystem::IsUnlock(village))) return false;
    return DiamondsReach(self, GetUnlockCost(self));
}

bool RepairShopComponentSystem::Unlock(RepairShopComponent* self) {
    if (!CanUnlock(self)) return false;
    PayDiamonds(self, GetUnlockCost(self));
    DoUnlock(self);
    return true;
}

// Sets the flag without asking for the gate or the diamonds, and publishes once.
void RepairShopComponentSystem::DoUnlock(RepairShopComponent* self) {
    if (self->isUnlock) return;
    self->isUnlock = true;
    PublishInScene(self, RepairShopUnlockEvent{});
}

bool RepairShopComponentSystem::HasRedDot(RepairShopComponent* self) {
    return self->isUnlock && BuildingResearchSystem::HasRedDot(Research(self));
}

// A base of 0.5 and a research sum of 0.2 give 0.5 * 1.2 = 0.6.
float RepairShopComponentSystem::GetRepairSpeed(RepairShopComponent* self) {
    return RepairRow().RepairSpeedBase *
           (1.0f + RepairShopResearchComponentSystem::GetTypeValueSum(Research(self), static_cast<int32_t>(RepairShopResearchType::Speed)));
}

float RepairShopComponentSystem::GetRepairOnceTime(RepairShopComponent* self) {
    const float speed = GetRepairSpeed(self);
    // The time for one repair is the inverse of the speed: 0.5 gives 2. A speed that is not
    // positive falls back to 1, which avoids dividing by zero.
    return speed > 0.0f ? 1.0f / speed : 1.0f;
}

// Also pays: a call puts the income of one repair into the till, so calling it just to show the
// number would earn money.
double RepairShopComponentSystem::GetRepairIncome(RepairShopComponent* self) {
    const float factor = 1.0f + RepairShopResearchComponentSystem::GetTypeValueSum(
                                    Research(self), static_cast<int32_t>(RepairShopResearchType::Income));
    const double income = static_cast<double>(RepairRow().RepairIncomeBase) * static_cast<double>(factor);
    IntoTill(self->money, income);
    return income;
}

float RepairShopComponentSystem::GetRepairGemProbability(RepairShopComponent* self) {
    // The research sum is added to the base, so 0.1 and 0.05 give 0.15. The result is not held to
    // 1.
    return RepairRow().RepairGemProbabilityBase +
           RepairShopResearchComponentSystem::GetTypeValueSum(Research(self), static_cast<int32_t>(RepairShopResearchType::Gem));
}

int32_t RepairShopComponentSystem::GetRepairGem(RepairShopComponent* self) {
    // A roll above the probability wins nothing: at 0.3, a roll of 0.45 gives 0 and one of 0.2
    // gives RepairGemBase.
    if (RandomGenerator::RandFloat01() > GetRepairGemProbability(self)) return 0;
    const int32_t gem = RepairRow().RepairGemBase;
    // A till at the most it can hold (an edited save) stays full rather than overflow.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    // Compares with the room left instead of adding first, since the sum itself could overflow.
    // With 2147483640 in the till and 10 won, the till is set to 2147483647. Testing gem > 0 first
    // keeps the subtraction in range as well.
    self->gem = gem > 0 && self->gem > kMost - gem ? kMost : self->gem + gem;
    // The amount won, even when the full till took less.
    return gem;
}

// Both calls fill their tills before the single event goes out, so a handler that reads the shop
// finds money and diamonds already booked.
void RepairShopComponentSystem::RepairComplete(RepairShopComponent* self) {
    const double money = GetRepairIncome(self);
    const int32_t gem = GetRepairGem(self);
    if (money > 0 || gem > 0) PublishInScene(self, RepairShopIncomeRefreshEvent{money, gem});
}

bool RepairShopComponentSystem::CollectMoney(RepairShopComponent* self) { return CollectTillMoney(self); }
bool RepairShopComponentSystem::CollectGem(RepairShopComponent* self) { return CollectTillGem(self); }

std::pair<bool, bool> RepairShopComponentSystem::Collect(RepairShopComponent* self) {
    if (!CanCollect(self)) return {false, false};
    const bool money = CollectMoney(self);
    const bool gem = CollectGem(self);
    // Both amounts 0 mark a collection; RepairComplete publishes only when at least one of them is
    // above 0.
    PublishInScene(self, RepairShopIncomeRefreshEvent{0, 0});
    return {money, gem};
}

// The table's component holds its own speed and time, so a change in the Speed research reaches it
// only when this runs again. Without a live table or its producing component nothing happens.
void RepairShopComponentSystem::RefreshForgeTableSpeed(RepairShopComponent* self) {
    ForgingTable* table = RepairTable(self);
    auto* producing = table ? table->GetComponent<ForgingTableProducingComponent>() : nullptr;
    if (!producing) return;
    producing->speed = GetRepairSpeed(self);
    producing->onceTime = GetRepairOnceTime(self);
}

ForgingTable* RepairShopComponentSystem::RepairTable(RepairShopComponent* self) {
    // The cast gives null both for an empty reference and for one to something other than a
    // forging table; a disposed table is treated as none too.
    auto* table = dynamic_cast<ForgingTable*>(self->repairTable.get());
    return table && !table->IsDisposed() ? table : nullptr;
}

RepairShopResearchComponent* RepairShopComponentSystem::Research(RepairShopComponent* self) {
    return self->GetComponent<RepairShopResearchComponent>();
}

}  // namespace forge
