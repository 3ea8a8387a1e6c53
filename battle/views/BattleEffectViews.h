#pragma once
// What a unit shows of its status effects: the shield node while a shield holds, the fuse node and, on the
// explosion, its particle. stand-in: a unit has no view object yet, so there is no node to show and the
// loads only keep what they were given; replaced by the unit views.

#include <string>

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;
class StatusEffect;

class BattleShieldComponentView final : public Entity {
    FORGE_ENTITY(BattleShieldComponentView, Entity)

    // The shield node's path in the unit's view object.
    std::string path;
};

class BattleSelfExplosionComponentView final : public Entity {
    FORGE_ENTITY(BattleSelfExplosionComponentView, Entity)

    // The fuse node's path in the unit's view object, and the explosion particle's address.
    std::string path;
    std::string vfxPath;
};

class BattleShieldComponentViewSystem {
public:
    static CoTask<> Load(Ref<BattleShieldComponentView> self, std::string path);
};

class BattleExplosionComponentViewSystem {
public:
    static CoTask<> Load(Ref<BattleSelfExplosionComponentView> self, Ref<StatusEffect> statusEffect,
                         Ref<BattleUnit> caster);
};

}  // namespace forge
