#pragma once
// The behaviour of the worlds: unlocking, switching, the hidden worlds' earnings, progress and the world
// reset.

#include <cstdint>

#include "config/records/EconomyRecords.h"
#include "game/model/WorldComponent.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class WorldComponentSystem {
public:
    // The world of that config id, or none.
    static World* GetWorld(WorldComponent* self, int32_t configId);
    // The world TbUniversalConfig.OriginWorldId.
    static World* GetFirstWorld(WorldComponent* self);
    // Enters the world under its config id and clears its shown flag.
    static void AddWorld(WorldComponent* self, World* world);
    // False when the world is already unlocked; otherwise unlocks it, records it as the last unlocked and
    // publishes WorldUnlockEvent.
    static bool UnlockWorld(WorldComponent* self, int32_t configId);
    // Hides the current world and shows `world` (crediting what it earned while hidden).
    static void SetCurrentWorld(WorldComponent* self, World* world);
    static World* GetPreWorld(WorldComponent* self, World* world);
    static World* GetNextWorld(WorldComponent* self, World* world);
    static bool CanSwitchToPreWorld(WorldComponent* self);
    static void SwitchToPreWorld(WorldComponent* self);
    // The current world's progress is at its maximum.
    static bool CanSwitchToNextWorld(WorldComponent* self);
    // Shows the next world, or the first world when there is no next world or it is still locked.
    static void SwitchToNextWorld(WorldComponent* self);
    // Unlocks the world after `world` once `world`'s progress is at its maximum.
    static bool UnlockNextWorld(WorldComponent* self, World* world);
    static World* GetLastUnlockWorld(WorldComponent* self);
    // Starts the hidden-world timer; called once at start-up.
    static CoTask<> ShowWorld(WorldComponent* self);
    static void StartHideRevenueTimer(WorldComponent* self);
};

class WorldSystem {
public:
    static const DocWorld& GetDocData(const World* world);
    // Marks the world shown and credits its hidden seconds' earnings as pending sale money.
    static void Show(World* world);
    // Adds (removes) the world's seven components in their fixed order.
    static void AddComponents(World* world);
    // Gives the world its research page when a save written before research existed has none.
    static void FillInResearch(World* world);
    static void RemoveComponents(World* world);
    // The world multiplier W = 10^(WorldBaseMul * (WorldIdMul * (id - 1) + WorldResetMul * resets)).
    static double GetMulValue(const World* world);
    // The price of the next reset: 10^(WorldResetBaseMul * (WorldResetIdMul * (id - 1) +
    // WorldResetTimesMul * (resets + 1))).
    static double GetResetMoneyCost(const World* world);
    // Every line and table unlocked and the reset price affordable.
    static bool CanReset(World* world);
    // Takes back everything bought in the world for a higher multiplier; false when it cannot.
    static CoTask<bool> Reset(Ref<World> world);
    // Unlocks the world's first line, then that line's first table, each when still locked and affordable.
    static void UnlockFirst(World* world);
};

class WorldProgressComponentSystem {
public:
    static bool IsMax(WorldProgressComponent* self);
    static float GetProgress(WorldProgressComponent* self);
    // One more star: pays a reached threshold, may unlock the next world, publishes WorldProgressEvent.
    static void Add(WorldProgressComponent* self);
    static void CheckReward(WorldProgressComponent* self);
    static void CheckMax(WorldProgressComponent* self);
};

}  // namespace forge
