#pragma once
// stand-in (replaced by the village): The village beside the worlds (a saved component of the client scene) and its view. This is the least the
// game's start-up needs of them: the village itself fills them in.

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class VillageComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(VillageComponent, Entity)
    FORGE_FIELDS()
};

// The weapon shop and the tavern, components of VillageComponent that carry the gates the unlock checks
// visit. stand-in: neither is made yet, so neither opens; replaced by the weapon shop and the tavern.
class WeaponShopComponent final : public Entity {
    FORGE_ENTITY(WeaponShopComponent, Entity)
};

class TavernComponent final : public Entity {
    FORGE_ENTITY(TavernComponent, Entity)
};

// The village in the scene: a component of VillageComponent.
class VillageComponentView final : public Entity {
    FORGE_ENTITY(VillageComponentView, Entity)
};

class VillageComponentViewSystem {
public:
    static CoTask<> Load(VillageComponentView* self) {
        (void)self;
        co_return;
    }
};

}  // namespace forge
