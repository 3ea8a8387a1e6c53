#pragma once
// The worlds of the game. WorldComponent (a saved component of the client scene) holds one World child per
// row of TbWorld; each World owns its production lines, its progress, its research and its world boosts,
// and keeps the sale money its customers paid until the player collects it.

#include <cstdint>
#include <vector>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class World;

class WorldComponent final : public Entity,
                             public IAwake<>,
                             public IDeserialize,
                             public IDestroy,
                             public ISerializeToEntity {
    FORGE_ENTITY(WorldComponent, Entity)

    // Every world by config id, in creation (file) order. Not saved.
    CsDictionary<int32_t, Ref<World>> worlds;
    // The world shown now; always the first world after start-up. Not saved.
    Ref<World> currentWorld;
    // Saved: the config id of the world unlocked last.
    int32_t lastUnlockWorldId = 0;
    // The real-time timer that counts the hidden worlds' seconds. Not saved.
    int64_t hideRevenueTimerId = 0;
    FORGE_FIELDS(lastUnlockWorldId)
};

class World final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(World, Entity)

    // Saved.
    int32_t configId = 0;
    bool isUnlock = false;
    int32_t resetTimes = 0;
    // Pending sale money: a whole number, never below 0.
    double saleMoney = 0;

    // Saved: whole seconds spent unlocked and hidden since the world was last shown, paid when it is shown
    // next; kept over a restart, so that what a world earned hidden while the player was elsewhere is not
    // lost when the game closes (saves of earlier builds lack it: 0).
    int32_t hideRevenueSeconds = 0;
    // Not saved: the world is the current one.
    bool isShow = false;
    FORGE_FIELDS(configId, isUnlock, resetTimes, saleMoney, hideRevenueSeconds)
};

// A component of World: the stars earned in the world towards the next one.
class WorldProgressComponent final : public Entity, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(WorldProgressComponent, Entity)

    // Saved; capped at DocWorld.NextWorldProgress.
    int32_t currentProgress = 0;
    // Not saved: one entry (the threshold's position in ProgressList) per reward threshold reached.
    std::vector<int32_t> rewardIndexList;
    FORGE_FIELDS(currentProgress)
};

}  // namespace forge
