#pragma once
// What a unit shows of its status effects: the shield node while a shield holds, the fuse node and, when
// the fuse's holder dies, the explosion particle. Both nodes are part of the unit's view object and are only
// shown and hidden; a name that matches no node (or a unit without a view object) shows nothing.

#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;
class StatusEffect;

class BattleShieldComponentView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleShieldComponentView, Entity)

    // The shield node's path in the unit's view object, and the node.
    std::string path;
    eng::Ref<eng::Node> templateTransform;
};

class BattleSelfExplosionComponentView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleSelfExplosionComponentView, Entity)

    // The fuse node's path in the unit's view object, the node, and the explosion particle's address.
    std::string path;
    eng::Ref<eng::Node> templateTransform;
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
