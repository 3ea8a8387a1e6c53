#pragma once
// The village beside the worlds (a saved component of the client scene) and its three buildings, each a
// saved component of the village with its own gate (a FeatureComponent) and upgrade tree:
//
//     VillageComponent {isShow}            gate: TbUniversalConfig.VillageFeatureId
//       WeaponShopComponent {isUnlock, money, gem}   gate: TbWeaponShopConfig.WeaponShopFeatureId
//         WeaponShopResearchComponent
//       TavernComponent {isUnlock, isFirstFenceUnlock, isSecondFenceUnlock, money, gem}
//         FeatureComponent (TbTavernConfig.TavernFeatureId), TavernResearchComponent
//       RepairShopComponent {isUnlock, money, gem}   (covered by the village's gate)
//         RepairShopResearchComponent; the repair table (a ForgingTable, not saved)
//
// The upgrade trees are shops/model/BuildingResearch.h. Only the saved state is here. What reads the wallet (unlocks, the till's collect, the dots) and the
// creation and back-fill of the gates and buildings is game/model/VillageSystem.h; the village in the scene,
// its window and the buildings' views are shops/village/.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "shops/model/BuildingResearch.h"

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

// The tavern: bought once both fences on its way are removed (the first needs the repair shop). Seated
// customers are not saved: a loaded tavern starts empty.
class TavernComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(TavernComponent, Entity)

    bool isUnlock = false;
    bool isFirstFenceUnlock = false;
    bool isSecondFenceUnlock = false;
    // The till.
    double money = 0;
    // Diamonds waiting to be collected (the tavern earns none; a saved amount is collected all the same).
    int32_t gem = 0;
    FORGE_FIELDS(isUnlock, isFirstFenceUnlock, isSecondFenceUnlock, money, gem)

    // Not saved: customers seated now.
    int32_t customereCount = 0;
};

// The repair shop: one customer at a time brings a weapon to its repair table. The table is made afresh
// whenever the shop is made or loaded and is never saved.
class RepairShopComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(RepairShopComponent, Entity)

    bool isUnlock = false;
    double money = 0;
    int32_t gem = 0;
    FORGE_FIELDS(isUnlock, money, gem)

    // Not saved: the repair table (a ForgingTable child of this component).
    Ref<Entity> repairTable;
};

}  // namespace forge
