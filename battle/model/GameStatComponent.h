#pragma once
// The battle statistics: a saved component of the client scene that start-up adds to a new game and to a
// save of a build before it. It counts the player's soldiers that died, over the whole game; from
// TbBattleFieldConfig.DoubleGateDeadUnitCount deaths on, the stages offer their double gate.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class BattleUnit;

class GameStatComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(GameStatComponent, Entity)

    // Units of the player's camp that died since the game was first started; never reset.
    int64_t deadPlayerUnitCount = 0;
    FORGE_FIELDS(deadPlayerUnitCount)
};

class GameStatComponentSystem {
public:
    // Counts the unit when it is of the player's camp; units of the other camps change nothing. The death
    // event's handler (battle/views/BattleStageView.cpp) counts and then refreshes the gate on screen.
    static void AddDeadPlayerUnitCount(GameStatComponent* self, BattleUnit* unit);
};

}  // namespace forge
