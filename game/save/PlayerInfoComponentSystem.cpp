#include "game/save/PlayerInfoComponentSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/model/GameTables.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/util/Numeric.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

// balance + R(value), floored at 0 and capped at the largest double. A NaN amount adds nothing; paying an
// infinite price leaves 0, as any price above the balance does. An infinite gain (a multiplier past the range
// of a double, far into the world resets) fills the balance to the cap: the save keeps only finite amounts,
// and a balance of inf would be written into a file the next start refuses, backup and all.
double AddWhole(double balance, double value) {
    double amount = RoundHalfToEven(value);
    if (std::isnan(amount)) return balance;
    double sum = balance + amount;
    if (sum > std::numeric_limits<double>::max()) return std::numeric_limits<double>::max();
    return sum > 0 ? sum : 0;
}

// The interface reads and writes the settings switches of the scene's wallet.
const bool kSettingsBound = (PlayerSettingsHelper::Bind<PlayerInfoComponent>(
                                 &PlayerInfoComponent::musicOn, &PlayerInfoComponent::soundOn,
                                 &PlayerInfoComponent::vibrationOn, &PlayerInfoComponent::hasRate),
                             true);

}  // namespace

FORGE_AWAKE_SYSTEM(PlayerInfoComponentAwakeSystem, PlayerInfoComponent) {
    self->money = UniversalConfigTable().OriginMoney();
    self->diamond = 0;
    self->hammerCoin = 0;
    self->languageType = LanguageType::English;
    self->lastLoginTime = TimeHelper::ClientNowSeconds();
    self->hasRate = false;
    self->musicOn = true;
    self->soundOn = true;
    self->vibrationOn = true;
    self->isFirstCanGetMoney = true;
    self->isFirstCanUpgradeForgeTable = true;
    self->lastLoginTimeAtStart = self->lastLoginTime;
}

FORGE_DESERIALIZE_SYSTEM(PlayerInfoComponentDeserializeSystem, PlayerInfoComponent) {
    self->lastLoginTimeAtStart = self->lastLoginTime;
}

void PlayerInfoComponentSystem::AddMoney(PlayerInfoComponent* self, double value) {
    self->money = AddWhole(self->money, value);
    PublishEvent(self, MoneyRefreshEvent{});
}

void PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponent* self, double value) {
    self->diamond = AddWhole(self->diamond, value);
    PublishEvent(self, DiamondRefreshEvent{});
}

void PlayerInfoComponentSystem::AddHammerCoin(PlayerInfoComponent* self, double value) {
    self->hammerCoin = AddWhole(self->hammerCoin, value);
    PublishEvent(self, HammerCoinRefreshEvent{});
}

void PlayerInfoComponentSystem::SetMoney(PlayerInfoComponent* self, double value) {
    self->money = value;
    PublishEvent(self, MoneyRefreshEvent{});
}

void PlayerInfoComponentSystem::SetDiamond(PlayerInfoComponent* self, double value) {
    self->diamond = value;
    PublishEvent(self, DiamondRefreshEvent{});
}

void PlayerInfoComponentSystem::SetHammerCoin(PlayerInfoComponent* self, double value) {
    self->hammerCoin = value;
    PublishEvent(self, HammerCoinRefreshEvent{});
}

void PlayerInfoComponentSystem::AddSaleMoney(PlayerInfoComponent* self, World* world, double value) {
    world->saleMoney = AddWhole(world->saleMoney, value);
    PublishEvent(self, SaleMoneyRefreshEvent{0, 0});
}

void PlayerInfoComponentSystem::SetSaleMoney(PlayerInfoComponent* self, World* world, double value) {
    double old = world->saleMoney;
    world->saleMoney = value;
    PublishEvent(self, SaleMoneyRefreshEvent{old, value});
}

void PlayerInfoComponentSystem::AddMoneyFromSaleMoney(PlayerInfoComponent* self, World* world) {
    AddMoney(self, world->saleMoney);
    SetSaleMoney(self, world, 0);
    self->isFirstCanGetMoney = false;
}

void PlayerInfoComponentSystem::SaveLastLoginTime(PlayerInfoComponent* self) {
    // A device clock set before 1970 is written as 1970: the next start refuses a save stamped before it,
    // and the backup would hold the same stamp, so the game could never be started again.
    self->lastLoginTime = std::max<int64_t>(0, TimeHelper::ClientNowSeconds());
}

PlayerInfoComponent* PlayerInfoComponentSystem::Get(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    PlayerInfoComponent* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
    if (!wallet) throw InvalidOperationException("the scene has no PlayerInfoComponent");
    return wallet;
}

}  // namespace forge
