#pragma once
// The barracks' soldiers. Each barrack's BattleSpawnComponent keeps the Ids of its live soldiers; a dead
// unit leaves every such list through the scene's BattleSpawnComponentManager. The player's soldiers come
// from the war grids when the player sets out; the enemy barrack's from its AI's spawn node.
//
//     auto token = std::make_shared<CoCancellationToken>();
//     BattleSpawnHelper::StartPlayerSpawn(scene, token);   // while the set-out button is held
//     token->Cancel();                                      // released

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/model/BattleUnit.h"
#include "config/records/BattleRecords.h"
#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

// Every live spawn component of the scene (a component of the client scene, not saved).
class BattleSpawnComponentManager final : public Entity {
    FORGE_ENTITY(BattleSpawnComponentManager, Entity)

    // In registration order.
    std::vector<BattleSpawnComponent*> list;
};

// A barrack sent out a soldier (published at once, after the soldier is assembled and listed).
struct UnitSpawnUnitEvent {
    Ref<BattleUnit> spawner;
    Ref<BattleUnit> spawnUnit;
};

class BattleSpawnComponentSystem {
public:
    // The TbBattleSpawn row; fails for an absent row.
    static const DocBattleSpawn& DocData(const BattleSpawnComponent* self);
    // A soldier of the barrack, not saved, listed once assembled.
    static CoTask<Ref<BattleUnit>> Create(Ref<BattleSpawnComponent> self, UnitInfo info);
    static bool ContainsUnit(const BattleSpawnComponent* self, int64_t unitId);
    // Removes the first occurrence.
    static void RemoveUnit(BattleSpawnComponent* self, int64_t unitId);
    // Disposes every listed soldier, without death events, and empties the list.
    static void RemoveAllUnits(BattleSpawnComponent* self);
    static void StopAllUnitsAI(BattleSpawnComponent* self);
    static void StartAllUnitsAI(BattleSpawnComponent* self);
    // Starts the death of every listed soldier and empties the list.
    static void AllUnitsDead(BattleSpawnComponent* self);
};

class BBattleSpawnComponentManagerSystem {
public:
    static void Add(BattleSpawnComponentManager* self, BattleSpawnComponent* component);
    static void Remove(BattleSpawnComponentManager* self, BattleSpawnComponent* component);
    // Drops the unit from every spawner's list of the living.
    static void CheckUnit(BattleSpawnComponentManager* self, int64_t unitId);
};

class BattleSpawnHelper {
public:
    // A soldier of the barrack's camp (player soldier, stage soldier, or of no role for a barrack of no
    // camp) from the barrack's spawner.
    static CoTask<Ref<BattleUnit>> CreateUnitFromBarrack(Ref<BattleUnit> barrack, UnitInfo info);
    // The same from the current chapter's player barrack.
    static CoTask<Ref<BattleUnit>> CreateUnitFromPlayerBarrack(Ref<Scene> scene, UnitInfo info);
    // Starts the set-out and returns at once: one soldier at a time leaves from the war grids, in grid
    // order, the interval shrinking from SpawnBaseInterval by SpawnIntervalAccelerate down to
    // SpawnMaxInterval; with every grid empty it looks again every 500 ms. Only cancelling the token ends
    // it. In game/model/BattlePlayerSpawn.cpp, since it reads the forging tables.
    static void StartPlayerSpawn(Ref<Scene> scene, std::shared_ptr<CoCancellationToken> token);
};

}  // namespace forge
