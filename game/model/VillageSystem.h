#pragma once
// The rules of the village and its weapon shop that read the wallet or the gates: creating the buildings
// with their gates, filling in what an older save lacks, the unlocks, the till and the dots of the main
// screen's village button. The saved state is shops/model/VillageComponent.h.
//
//     if (WeaponShopComponentSystem::CanUnlock(shop)) WeaponShopComponentSystem::Unlock(shop);  // pays
//     WeaponShopComponentSystem::CalculateIncome(shop);           // one sale into the till
//     auto [money, gems] = WeaponShopComponentSystem::Collect(shop);   // the till into the wallet

#include <cstdint>
#include <string>
#include <utility>

#include "shops/model/VillageComponent.h"

namespace forge {

class Scene;

// The weapon shop became unlocked (by diamonds or by an ad).
struct WeaponShopUnlockEvent {};
// A sale went into the till (`money` its income), or the till was collected (`money` 0).
struct WeaponShopIncomeRefreshEvent {
    double money = 0;
};

// The tavern was bought; a fence on its way was removed.
struct TavernUnlockEvent {};
struct TavernFirstFenceUnlockEvent {};
struct TavernSecondFenceUnlockEvent {};
// A departing customer paid the till (`money` the payout), or the till was collected (`money` 0).
struct TavernIncomeRefreshEvent {
    double money = 0;
};
// The repair shop was bought.
struct RepairShopUnlockEvent {};
// A repair paid the till, or the till was collected (both 0).
struct RepairShopIncomeRefreshEvent {
    double money = 0;
    int32_t gem = 0;
};

class ForgingTable;

class VillageComponentSystem {
public:
    static VillageComponent* Of(Scene* scene);
    static void Show(VillageComponent* self) { self->isShow = true; }
    static void Hide(VillageComponent* self) { self->isShow = false; }
    // The village's gate is open.
    static bool IsUnlock(VillageComponent* self);
    // An unlocked building has an affordable upgrade.
    static bool HasRedDot(VillageComponent* self);
    // Something can be unlocked with the diamonds at hand.
    static bool HasBlueDot(VillageComponent* self);
};

class WeaponShopComponentSystem {
public:
    // The intervals never go below this, whatever the upgrades add up to: at a sum of 1 or more the
    // configured formula would send a customer or a cart every frame.
    static constexpr float kMinSpawnIntervalSeconds = 0.5f;

    static int32_t GetUnlockCost(const WeaponShopComponent* self);
    // The gate is open, the shop is locked and the diamonds reach the cost.
    static bool CanUnlock(WeaponShopComponent* self);
    // Pays the cost and unlocks; false (nothing changes) when CanUnlock is false.
    static bool Unlock(WeaponShopComponent* self);
    // Unlocks without paying (the ad's reward); a shop already unlocked stays as it is and publishes
    // nothing, so a second reward cannot start the loops twice.
    static void DoUnlock(WeaponShopComponent* self);

    // One sale's income (IncomeBase × (1 + income upgrades)) added to the till; returns it.
    static double GetMoney(WeaponShopComponent* self);
    // One sale: GetMoney, then WeaponShopIncomeRefreshEvent when it earned something.
    static void CalculateIncome(WeaponShopComponent* self);
    static bool CanCollect(const WeaponShopComponent* self) { return self->money > 0 || self->gem > 0; }
    static bool CollectMoney(WeaponShopComponent* self);
    static bool CollectGem(WeaponShopComponent* self);
    // The till into the wallet: (money collected, diamonds collected); an empty till changes and publishes
    // nothing.
    static std::pair<bool, bool> Collect(WeaponShopComponent* self);

    // Seconds between customers and between carts: the configured base × (1 − upgrades), never below
    // kMinSpawnIntervalSeconds.
    static float GetCustomerSpawnInterval(WeaponShopComponent* self);
    static float GetDeliverySpawnInterval(WeaponShopComponent* self);
    // base × (1 − shortened), in single precision, never below kMinSpawnIntervalSeconds.
    static float ClampedInterval(float base, float shortened);

    static bool HasRedDot(WeaponShopComponent* self);
    static WeaponShopResearchComponent* Research(WeaponShopComponent* self);
};

// The tavern and its two fences. Each step of the chain repair shop, first fence, second fence, tavern
// needs the one before it: the model refuses an unlock (bought or by an ad) whose step before is missing,
// and the village's blue dot counts only what can be unlocked now.
class TavernComponentSystem {
public:
    static int32_t GetUnlockCost(const TavernComponent* self);
    // Both fences are removed, the tavern is not bought and the diamonds reach the cost.
    static bool CanUnlock(TavernComponent* self);
    static bool Unlock(TavernComponent* self);
    // Unlocks without paying (the ad's reward); nothing when bought already or a fence still stands.
    static void DoUnlock(TavernComponent* self);

    static int32_t GetFirstFenceUnlockCost(const TavernComponent* self);
    static int32_t GetSecondFenceUnlockCost(const TavernComponent* self);
    // The repair shop is bought (the first fence) or the first fence removed (the second), the fence stands
    // and the diamonds reach its cost.
    static bool CanFirstFenceUnlock(TavernComponent* self);
    static bool CanSecondFenceUnlock(TavernComponent* self);
    static bool UnlockFirstFence(TavernComponent* self);
    static bool UnlockSecondFence(TavernComponent* self);
    // The fence's removal without paying; nothing when removed already or its step before is missing.
    static void DoFirstFenceUnlock(TavernComponent* self);
    static void DoSecondFenceUnlock(TavernComponent* self);
    // The step before the fence is done (the repair shop bought; the first fence removed).
    static bool FirstFenceReachable(TavernComponent* self);
    static bool SecondFenceReachable(const TavernComponent* self) { return self->isFirstFenceUnlock; }
    static bool TavernReachable(const TavernComponent* self) { return self->isFirstFenceUnlock && self->isSecondFenceUnlock; }

    static bool HasRedDot(TavernComponent* self);
    // Seats: MaxCustomer + seat upgrades (may be fractional: 3.5 admits a fourth customer).
    static float GetMaxCustomer(TavernComponent* self);
    static bool IsNoSeat(TavernComponent* self) { return GetMaxCustomer(self) <= static_cast<float>(self->customereCount); }
    // Whole seconds between arrivals (the configured base truncated).
    static int32_t GetCustomerSpawnInterval(const TavernComponent* self);
    // Seconds of one stay period: the base less the bartending upgrades (may reach 0 or below).
    static float GetCustomerStayTime(TavernComponent* self);
    // The stay bar's fill for `elapsed` seconds into the period: 1 − elapsed / stay, within 0..1; 0 when the
    // stay time is 0 or less (a customer leaves every frame then).
    static float StayFill(float elapsed, float stayTime);
    // One payout: total income per second × IncomeMul × (1 + income upgrades), into the till; returns it.
    static double GetMoney(TavernComponent* self);
    // GetMoney, then TavernIncomeRefreshEvent when it paid something.
    static void CalculateIncome(TavernComponent* self);
    static bool CanCollect(const TavernComponent* self) { return self->money > 0 || self->gem > 0; }
    static bool CollectMoney(TavernComponent* self);
    static bool CollectGem(TavernComponent* self);
    static std::pair<bool, bool> Collect(TavernComponent* self);
    static void AddCustomer(TavernComponent* self) { ++self->customereCount; }
    static void ReduceCustomer(TavernComponent* self) { --self->customereCount; }
    // "seated / seats", the seats in their shortest form ("4 / 3.5").
    static std::string CustomerCountText(TavernComponent* self);
    static TavernResearchComponent* Research(TavernComponent* self);
};

class RepairShopComponentSystem {
public:
    static int32_t GetUnlockCost(const RepairShopComponent* self);
    // The village's gate is open, the shop not bought, and the diamonds reach the cost.
    static bool CanUnlock(RepairShopComponent* self);
    static bool Unlock(RepairShopComponent* self);
    // Unlocks without paying; a second call does nothing.
    static void DoUnlock(RepairShopComponent* self);
    static bool HasRedDot(RepairShopComponent* self);

    // Strokes per second: the base × (1 + speed upgrades).
    static float GetRepairSpeed(RepairShopComponent* self);
    // Seconds per stroke (1 / speed); a speed of 0 or less gives one second.
    static float GetRepairOnceTime(RepairShopComponent* self);
    // One repair's money (RepairIncomeBase × (1 + income upgrades)) into the till; returns it.
    static double GetRepairIncome(RepairShopComponent* self);
    static float GetRepairGemProbability(RepairShopComponent* self);
    // The diamond draw: RepairGemBase into the till when a uniform draw lands at or below the probability.
    static int32_t GetRepairGem(RepairShopComponent* self);
    // One finished repair: its money, its draw, and RepairShopIncomeRefreshEvent when either paid.
    static void RepairComplete(RepairShopComponent* self);
    static bool CanCollect(const RepairShopComponent* self) { return self->money > 0 || self->gem > 0; }
    static bool CollectMoney(RepairShopComponent* self);
    static bool CollectGem(RepairShopComponent* self);
    static std::pair<bool, bool> Collect(RepairShopComponent* self);
    // Puts the repair table's stroke speed and stroke time in line with the upgrades.
    static void RefreshForgeTableSpeed(RepairShopComponent* self);
    // The shop's one repair table.
    static ForgingTable* RepairTable(RepairShopComponent* self);
    static RepairShopResearchComponent* Research(RepairShopComponent* self);
};

}  // namespace forge
