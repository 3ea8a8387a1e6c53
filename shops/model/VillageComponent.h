#pragma once
// The village beside the worlds (a saved component of the client scene) and its three buildings, each a
// saved component of the village with its own gate (a FeatureComponent) and upgrade tree:
//
//     VillageComponent {isShow}            gate: TbUniversalConfig.VillageFeatureId
//       RepairShopComponent
//       WeaponShopComponent {isUnlock, money, gem}   gate: TbWeaponShopConfig.WeaponShopFeatureId
//         WeaponShopResearchComponent
//       TavernComponent
//
// Only the saved state is here. What reads the wallet (unlocks, the till's collect, the dots) and the
// creation and back-fill of the gates and buildings is game/model/VillageSystem.h; the village in the scene,
// its window and the buildings' views are shops/village/.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class VillageComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(VillageComponent, Entity)

    // True while the village is on screen; a loaded game always starts on a world.
    bool isShow = false;
    FORGE_FIELDS(isShow)
};

class WeaponShopComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(WeaponShopComponent, Entity)

    bool isUnlock = false;
    // The till: earnings waiting to be collected.
    double money = 0;
    // Diamonds waiting to be collected (the shop earns none; collected as the other buildings do).
    int32_t gem = 0;
    FORGE_FIELDS(isUnlock, money, gem)
};

// The weapon shop's upgrade tree. stand-in: no upgrade can be bought yet, so every sum is 0 and nothing is
// affordable; replaced by the building research trees.
class WeaponShopResearchComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(WeaponShopResearchComponent, Entity)
    FORGE_FIELDS()
};

class WeaponShopResearchComponentSystem {
public:
    // The summed Value of the bought upgrades of one WeaponShopResearchType.
    static float GetTypeValueSum(const WeaponShopResearchComponent*, int32_t) { return 0.0f; }
    // An upgrade is affordable now.
    static bool HasRedDot(const WeaponShopResearchComponent*) { return false; }
};

// stand-in: the tavern and the repair shop carry only their place in the save; neither has a gate yet, so
// neither opens, unlocks or earns. Replaced by the tavern and the repair shop.
class TavernComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(TavernComponent, Entity)
    FORGE_FIELDS()
};

class RepairShopComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(RepairShopComponent, Entity)
    FORGE_FIELDS()
};

}  // namespace forge
