#include "game/model/VillageSystem.h"

#include <algorithm>

#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"

namespace forge {

namespace {

const TbWeaponShopConfig& ShopConfig() { return GameTables().TbWeaponShopConfig; }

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
    self->AddComponent<RepairShopComponent>();
    self->AddComponent<WeaponShopComponent>();
    self->AddComponent<TavernComponent>();
}

// A village saved before its gate or a building existed gains them here, fresh and locked, before any view
// reads them: the repair shop too, which the views need as much as the other two.
FORGE_DESERIALIZE_SYSTEM(VillageComponentDeserializeSystem, VillageComponent) {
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
    AddGateIfMissing(self, ShopConfig().WeaponShopFeatureId());
    AddBuildingIfMissing<WeaponShopResearchComponent>(self);
}

// --- the village -----------------------------------------------------------------------------------------

VillageComponent* VillageComponentSystem::Of(Scene* scene) {
    return scene ? scene->GetComponent<VillageComponent>() : nullptr;
}

bool VillageComponentSystem::IsUnlock(VillageComponent* self) { return FeatureComponentSystem::IsUnlockOf(self); }

bool VillageComponentSystem::HasRedDot(VillageComponent* self) {
    // The repair shop and the tavern have no upgrade tree yet.
    auto* shop = self->GetComponent<WeaponShopComponent>();
    return shop && WeaponShopComponentSystem::HasRedDot(shop);
}

bool VillageComponentSystem::HasBlueDot(VillageComponent* self) {
    // The repair shop and the tavern cannot be unlocked yet.
    auto* shop = self->GetComponent<WeaponShopComponent>();
    return shop && WeaponShopComponentSystem::CanUnlock(shop);
}

// --- the weapon shop -------------------------------------------------------------------------------------

int32_t WeaponShopComponentSystem::GetUnlockCost(const WeaponShopComponent*) { return ShopConfig().UnlockCost(); }

bool WeaponShopComponentSystem::CanUnlock(WeaponShopComponent* self) {
    if (!FeatureComponentSystem::IsUnlockOf(self) || self->isUnlock) return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    return wallet && wallet->diamond >= GetUnlockCost(self);
}

bool WeaponShopComponentSystem::Unlock(WeaponShopComponent* self) {
    if (!CanUnlock(self)) return false;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), -GetUnlockCost(self));
    DoUnlock(self);
    return true;
}

void WeaponShopComponentSystem::DoUnlock(WeaponShopComponent* self) {
    if (self->isUnlock) return;
    self->isUnlock = true;
    PublishInScene(self, WeaponShopUnlockEvent{});
}

double WeaponShopComponentSystem::GetMoney(WeaponShopComponent* self) {
    const float factor = 1.0f + WeaponShopResearchComponentSystem::GetTypeValueSum(
                                    Research(self), static_cast<int32_t>(WeaponShopResearchType::IncomeIncrease));
    const double income = static_cast<double>(ShopConfig().IncomeBase()) * static_cast<double>(factor);
    self->money += income;
    return income;
}

void WeaponShopComponentSystem::CalculateIncome(WeaponShopComponent* self) {
    const double income = GetMoney(self);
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
    const bool money = CollectMoney(self);
    const bool gem = CollectGem(self);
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

float WeaponShopComponentSystem::ClampedInterval(float base, float shortened) {
    return std::max(base * (1.0f - shortened), kMinSpawnIntervalSeconds);
}

bool WeaponShopComponentSystem::HasRedDot(WeaponShopComponent* self) {
    return self->isUnlock && WeaponShopResearchComponentSystem::HasRedDot(Research(self));
}

WeaponShopResearchComponent* WeaponShopComponentSystem::Research(WeaponShopComponent* self) {
    return self->GetComponent<WeaponShopResearchComponent>();
}

}  // namespace forge
