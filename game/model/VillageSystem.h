#pragma once
// The rules of the village and its weapon shop that read the wallet or the gates: creating the buildings
// with their gates, filling in what an older save lacks, the unlocks, the till and the dots of the main
// screen's village button. The saved state is shops/model/VillageComponent.h.
//
//     if (WeaponShopComponentSystem::CanUnlock(shop)) WeaponShopComponentSystem::Unlock(shop);  // pays
//     WeaponShopComponentSystem::CalculateIncome(shop);           // one sale into the till
//     auto [money, gems] = WeaponShopComponentSystem::Collect(shop);   // the till into the wallet

#include <cstdint>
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

}  // namespace forge
