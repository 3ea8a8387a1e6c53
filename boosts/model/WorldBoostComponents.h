#pragma once
// The boosts and pickups that every world carries (saved components of each World, made anew by a world
// reset): the floating casks, the clock pickups with their fewer-strokes boost, and the two boosts that act
// on chosen forging tables (boosts/model/ChooseItemComponents.h).
// The spawners, countdowns and claims of the casks and clocks are in the boosts library (boosts/Pickups.cpp),
// which reaches the wallet and the income formula.

#include <cstdint>
#include <vector>

#include "boosts/model/ChooseItemComponents.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ForgingTable;

enum class CaskCurrencyType : int32_t { Money = 0, Diamond = 1 };

// One floating cask, waiting in its world until the player taps and claims it.
class CaskCurrencyInEnvironment final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(CaskCurrencyInEnvironment, Entity)

    int32_t currencyType = 0;
    // Its spawn point among the kind's points (0 until the view places it).
    int32_t pointIndex = 0;
    FORGE_FIELDS(currencyType, pointIndex)
};

// One kind of cask of a world: its spawner (gated by a FeatureComponent), its casks and the free spawn points.
class CaskCurrencyInEnvironmentInfo final : public Entity,
                                            public IAwake<int32_t>,
                                            public IDeserialize,
                                            public IDestroy,
                                            public ISerializeToEntity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentInfo, Entity)

    // Until the first base-reward claim only the free claim is offered.
    bool isFirstTime = true;
    int32_t currencyType = 0;
    // Milliseconds left until the next cask, counted down by the pending spawn timer; kept in the save so
    // that a restart does not start the wait over.
    float spawnRestTime = 0;
    FORGE_FIELDS(isFirstTime, currencyType, spawnRestTime)

    // Not saved.
    int64_t spawnTimerId = 0;
    std::vector<Ref<CaskCurrencyInEnvironment>> caskCurrencyInEnvironments;
    double cacheRewardValue = 0;
    std::vector<int32_t> cacheSpawnPointIndexList;

    CaskCurrencyType Kind() const { return static_cast<CaskCurrencyType>(currencyType); }
};

class CaskCurrencyInEnvironmentComponent final : public Entity,
                                                 public IAwake<>,
                                                 public IDeserialize,
                                                 public ISerializeToEntity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentComponent, Entity)

    // Not saved: the cask kinds by kind, money first.
    CsDictionary<int32_t, Ref<CaskCurrencyInEnvironmentInfo>> caskCurrencyInEnvironmentInfoDict;
};

// A cask has spawned (the views place it) or is about to go (still alive).
struct CaskCurrencyInEnvironmentSpawnEvent {
    Ref<CaskCurrencyInEnvironmentInfo> parentData;
    Ref<CaskCurrencyInEnvironment> data;
};
struct CaskCurrencyInEnvironmentRemoveEvent {
    Ref<CaskCurrencyInEnvironment> data;
};

class CaskCurrencyInEnvironmentComponentSystem {
public:
    static CaskCurrencyInEnvironmentInfo* GetInfo(CaskCurrencyInEnvironmentComponent* self, CaskCurrencyType kind);
};

// The casks' spawner and claims (in the boosts library). A kind other than Money or Diamond throws
// ArgumentOutOfRangeException.
class CaskCurrencyInEnvironmentInfoSystem {
public:
    // Starts the spawn timer when the world is unlocked, the gate open, the kind below its maximum and no
    // timer pending. Also run when the gate opens.
    static void CheckStartSpawnTimer(CaskCurrencyInEnvironmentInfo* self);
    static void StartSpawnTimer(CaskCurrencyInEnvironmentInfo* self);
    static void StopSpawnTimer(CaskCurrencyInEnvironmentInfo* self);
    // One second of the pending spawn; at 0 the cask spawns.
    static void SpawnTick(CaskCurrencyInEnvironmentInfo* self);
    static void SpawnFinish(CaskCurrencyInEnvironmentInfo* self);
    static int32_t MaxCount(const CaskCurrencyInEnvironmentInfo* self);
    static bool IsMaxCount(const CaskCurrencyInEnvironmentInfo* self);
    static void AddCacheIndex(CaskCurrencyInEnvironmentInfo* self, int32_t index);
    static void RemoveCacheIndex(CaskCurrencyInEnvironmentInfo* self, int32_t index);
    // Takes a claimed cask out of the world; its point is free again.
    static void RemoveOne(CaskCurrencyInEnvironmentInfo* self, CaskCurrencyInEnvironment* child);
    static void CalRewardValue(CaskCurrencyInEnvironmentInfo* self);
    static double GetRewardValue(const CaskCurrencyInEnvironmentInfo* self) { return self->cacheRewardValue; }
    static double GetAdRewardValue(CaskCurrencyInEnvironmentInfo* self);
    static void ClaimReward(CaskCurrencyInEnvironmentInfo* self);
    static void ClaimAdReward(CaskCurrencyInEnvironmentInfo* self);
    // Pays `offered`, the bigger reward as an offer showed it earlier, in place of the one of this moment.
    static void ClaimAdReward(CaskCurrencyInEnvironmentInfo* self, double offered);
};

// One clock pickup.
class ClockInEnvironment final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ClockInEnvironment, Entity)

    int32_t pointIndex = 0;
    FORGE_FIELDS(pointIndex)
};

class ClockInEnvironmentComponent final : public Entity,
                                          public IAwake<>,
                                          public IDeserialize,
                                          public IDestroy,
                                          public ISerializeToEntity {
    FORGE_ENTITY(ClockInEnvironmentComponent, Entity)

    // Milliseconds left of the clock boost.
    float actionRestTime = 0;
    bool isFirstTime = true;
    // The boost ended once: the extension is on offer.
    bool isContinuance = false;
    // Milliseconds left until the next clock (kept across a restart).
    float spawnRestTime = 0;
    FORGE_FIELDS(actionRestTime, isFirstTime, isContinuance, spawnRestTime)

    // Not saved.
    std::vector<Ref<ClockInEnvironment>> clockInEnvironments;
    std::vector<int32_t> cacheSpawnPointIndexList;
    int64_t spawnTimerId = 0;
    int64_t actionTimerId = 0;
};

struct ClockInEnvironmentSpawnEvent {
    Ref<ClockInEnvironmentComponent> parentData;
    Ref<ClockInEnvironment> data;
};
struct ClockInEnvironmentRemoveEvent {};
struct ClockInEnvironmentActionStartEvent {};
struct ClockInEnvironmentActionStopEvent {
    Ref<ClockInEnvironmentComponent> data;
};

class ClockInEnvironmentComponentSystem {
public:
    static bool HasActionRestTime(const ClockInEnvironmentComponent* self) {
        return self->actionRestTime > 0;
    }
    // TbUniversalConfig.ClockInEnvironmentMulValue (a factor on the strokes per item) while the boost runs,
    // else 1.
    static float GetMulValue(const ClockInEnvironmentComponent* self);

    // The rest is in the boosts library.
    // Starts the spawn timer when the world is unlocked, below the maximum, the gate open, no boost running
    // and no spawn pending. Also run when the gate opens.
    static void CheckStartSpawnTimer(ClockInEnvironmentComponent* self);
    static void StartSpawnTimer(ClockInEnvironmentComponent* self);
    static void StopSpawnTimer(ClockInEnvironmentComponent* self);
    static void SpawnTick(ClockInEnvironmentComponent* self);
    static void SpawnTimerFinish(ClockInEnvironmentComponent* self);
    static bool IsMaxCount(const ClockInEnvironmentComponent* self);
    static void AddCacheIndex(ClockInEnvironmentComponent* self, int32_t index);
    static void RemoveCacheIndex(ClockInEnvironmentComponent* self, int32_t index);
    static void RemoveOne(ClockInEnvironmentComponent* self, ClockInEnvironment* child);
    // Adds `addValue` seconds; starts the countdown when none runs.
    static void AddActionRestTime(ClockInEnvironmentComponent* self, int32_t addValue);
    static void StartActionTimer(ClockInEnvironmentComponent* self);
    static void StopActionTimer(ClockInEnvironmentComponent* self);
    static void ActionTick(ClockInEnvironmentComponent* self);
    static void FinishActionTimer(ClockInEnvironmentComponent* self);
    // Ends the cycle (nothing while the boost runs) and starts the next clock's wait.
    static void StartNewOne(ClockInEnvironmentComponent* self);
    static void FirstClaimReward(ClockInEnvironmentComponent* self);
    static void ClaimAdReward(ClockInEnvironmentComponent* self);
    static void ClaimContinuanceAdReward(ClockInEnvironmentComponent* self);
    static int32_t GetRewardValue();
    static int32_t GetAdRewardValue();
    static int32_t GetContinuanceAdRewardValue();
};

}  // namespace forge
