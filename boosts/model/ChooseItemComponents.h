#pragma once
// The two boosts of a world that act on up to three chosen forging tables (saved components of each World,
// made anew by a world reset): crazy forging multiplies the income of its tables, reduce-times sets the
// strokes of an item on its tables. They are twins with one cycle:
//
//   gate open -> spawn countdown -> offer (isSpawn) -> the offer window chooses the tables -> a claim runs
//   the effect -> first end: the same tables wait for the extension (isContinuance) -> extension claim ->
//   second end (or a decline): a new cycle with a new spawn countdown.
//
// The effect time is whole seconds counted down once a second on the unscaled game clock and kept in the
// save; while it runs the boost holds the interstitial countdown back with its instance id. The pure getters
// that the formulas read are here; the cycle, the choice and the claims (which reach the worlds and the
// wallet) are in the boosts library (boosts/ChosenTableBoosts.cpp).

#include <cstdint>
#include <type_traits>
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ForgingTable;
class World;

// One chosen forging table, named by the config ids of its world, its line and itself (never by entity id,
// so that it survives a restart).
struct EntityInfo {
    int32_t worldConfigId = 0;
    int32_t ParentConfigId = 0;
    int32_t selfConfigId = 0;
    FORGE_RECORD(EntityInfo, worldConfigId, ParentConfigId, selfConfigId)

    friend bool operator==(const EntityInfo&, const EntityInfo&) = default;
};

class ChooseItemDoubleIncomeComponent final : public Entity,
                                              public IAwake<>,
                                              public IDeserialize,
                                              public IDestroy,
                                              public ISerializeToEntity {
    FORGE_ENTITY(ChooseItemDoubleIncomeComponent, Entity)

    // The running one-second countdown, 0 when none (not saved).
    int64_t actionTimerId = 0;
    // Milliseconds of effect left; the boost runs exactly while this is above 0.
    float actionRestTime = 0;
    // The spawn countdown of this cycle, 0 when none (not saved).
    int64_t spawnTimerId = 0;
    // The spawn countdown has ended and the offer waits for the player (not saved).
    bool isSpawn = false;
    // The chosen tables: at most three, all of this world, none twice.
    std::vector<EntityInfo> selectedItemInfos;
    // The first period has ended: the next claim is the extension.
    bool isContinuance = false;
    // The tables of this cycle have been chosen.
    bool hasChoseItems = false;
    // Counted claims today while ads are bought off.
    int32_t dailyTimes = 0;
    static constexpr int32_t DailyMaxTimes = 5;
    // The instance id the interstitial lock was taken with, kept for the release at destruction, when the
    // instance id is already gone (not saved).
    int64_t lockKey = 0;
    FORGE_FIELDS(actionRestTime, selectedItemInfos, isContinuance, hasChoseItems, dailyTimes)
};

class ChooseItemReduceTimesComponent final : public Entity,
                                             public IAwake<>,
                                             public IDeserialize,
                                             public IDestroy,
                                             public ISerializeToEntity {
    FORGE_ENTITY(ChooseItemReduceTimesComponent, Entity)

    int64_t actionTimerId = 0;
    int64_t spawnTimerId = 0;
    float actionRestTime = 0;
    bool isSpawn = false;
    std::vector<EntityInfo> selectedItemInfos;
    bool isContinuance = false;
    bool hasChoseItems = false;
    int32_t dailyTimes = 0;
    static constexpr int32_t DailyMaxTimes = 5;
    // The instance id the interstitial lock was taken with, kept for the release at destruction, when the
    // instance id is already gone (not saved).
    int64_t lockKey = 0;
    FORGE_FIELDS(actionRestTime, selectedItemInfos, isContinuance, hasChoseItems, dailyTimes)
};

// Events of the two boosts, published on the client scene.
struct ChooseItemDoubleIncomeSpawnFinishEvent {};
// A period (re)started: a first claim, an extension claim, or a period resumed by the load.
struct ChooseItemDoubleIncomeActionStartEvent {
    Ref<ChooseItemDoubleIncomeComponent> data;
};
// A period ended; published while the chosen tables are still in the list.
struct ChooseItemDoubleIncomeActionStopEvent {
    Ref<ChooseItemDoubleIncomeComponent> data;
};
struct ChooseItemDoubleIncomeDailyTimesRefreshEvent {};
struct ChooseItemReduceTimesSpawnFinishEvent {};
struct ChooseItemReduceTimesActionStartEvent {
    Ref<ChooseItemReduceTimesComponent> data;
};
struct ChooseItemReduceTimesActionStopEvent {
    Ref<ChooseItemReduceTimesComponent> data;
};
struct ChooseItemReduceTimesDailyTimesRefreshEvent {};

// What both twins read of themselves and of the configuration. Defined in this target for the two boost
// classes (the formulas read them).
template <class B>
class ChooseItemBoostReads {
public:
    using Boost = B;
    static bool HasActionRestTime(const Boost* self) { return self->actionRestTime > 0; }
    // Counted claims are left today (five a day while ads are bought off).
    static bool CanDailyClaim(const Boost* self) { return self->dailyTimes < Boost::DailyMaxTimes; }
    static bool IsContainInChooseItem(const Boost* self, const EntityInfo& table);
    static bool IsTakeEffect(const Boost* self, const EntityInfo& table);
    // While the boost takes effect on `table`, its factor of TbUniversalConfig (crazy forging:
    // ChooseItemDoubleIncomeMulValue, the income factor; reduce-times: ChooseItemReduceTimesMulValue, the
    // strokes per item); else 1.
    static int32_t GetMulValue(const Boost* self, const EntityInfo& table);
    static int32_t GetSpawnDuration(const Boost* self);
    static int32_t GetActionAdRewardValue(const Boost* self);
    static int32_t GetContinuanceAdRewardValue(const Boost* self);
    static int32_t GetClaimGemRewardCost(const Boost* self);
};

// The operations of both twins, under the same names; defined in the boosts library for the two boost
// classes (ChooseItemDoubleIncomeComponentSystem and ChooseItemReduceTimesComponentSystem below).
template <class B>
class ChooseItemBoostSystem : public ChooseItemBoostReads<B> {
public:
    using Boost = B;
    static constexpr bool kCrazyForging = std::is_same_v<B, ChooseItemDoubleIncomeComponent>;

    // A new cycle (nothing while a period runs): the choice and the extension stage are dropped and the spawn
    // countdown starts when the gate is open. A countdown still pending goes on instead of a second one.
    static void StartNewOne(Boost* self);
    static void CheckStartSpawnTimer(Boost* self);
    static void StartSpawnTimer(Boost* self);
    static void StopSpawnTimer(Boost* self);
    static void SpawnTimerFinish(Boost* self);
    static void StartActionTimer(Boost* self);
    static void StopActionTimer(Boost* self);
    static void ActionTick(Boost* self);
    static void FinishActionTimer(Boost* self);
    // Adds whole seconds once the tables are chosen; a counted claim while ads are bought off, refused once
    // the day's five are used. True when the time was added. Reduce-times adds its extension and its diamond
    // claim this way too.
    static bool AddActionRestTime(Boost* self, int32_t seconds);
    // Crazy forging only: the same without the daily count (its extension and its diamond claim).
    static bool AddRestTime(Boost* self, int32_t seconds)
        requires std::is_same_v<B, ChooseItemDoubleIncomeComponent>;
    static bool ClaimAdReward(Boost* self);
    static bool ClaimContinuanceAdReward(Boost* self);
    // The wallet holds at least the diamond price.
    static bool CanClaimGemRewrd(const Boost* self);
    // The extension seconds for diamonds: false, and nothing taken, when they fall short or the add refuses.
    static bool CliamGemReward(Boost* self);
    // Chooses this cycle's tables once (a second call in the same cycle keeps them): up to three unlocked
    // tables of the world drawn at random, in the order of the unlocked lines and their unlocked tables.
    static void ChooseItems(Boost* self);
    static ForgingTable* GetForgingTableFromInfo(const Boost* self, const EntityInfo& info);
    static World* GetWorld(const Boost* self);
    static void DailyReset(Boost* self);
};

extern template class ChooseItemBoostReads<ChooseItemDoubleIncomeComponent>;
extern template class ChooseItemBoostReads<ChooseItemReduceTimesComponent>;
extern template class ChooseItemBoostSystem<ChooseItemDoubleIncomeComponent>;
extern template class ChooseItemBoostSystem<ChooseItemReduceTimesComponent>;

using ChooseItemDoubleIncomeComponentSystem = ChooseItemBoostSystem<ChooseItemDoubleIncomeComponent>;
using ChooseItemReduceTimesComponentSystem = ChooseItemBoostSystem<ChooseItemReduceTimesComponent>;

}  // namespace forge
