// The cycle, the choice of tables and the claims of the two chosen-table boosts of every world (crazy
// forging and reduce-times). The twins share one implementation; the traits say what differs.

#include <type_traits>
#include <vector>

#include "boosts/model/ChooseItemComponents.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTimers.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/model/WorldEvents.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/RandomGenerator.h"
#include "store/model/AdComponent.h"
#include "store/model/AdInterstitialComponents.h"

namespace forge {
namespace {

using CrazySys = ChooseItemDoubleIncomeComponentSystem;
using ReduceSys = ChooseItemReduceTimesComponentSystem;

// Compile-time policy for the shared templates: it names the component, its system class, the two
// timer types, the gate column and the events. The templates call back through Sys, so the cycle
// is written once and nothing is dispatched at run time.
struct CrazyForgingTraits {
    using Boost = ChooseItemDoubleIncomeComponent;
    using Sys = CrazySys;
    static constexpr int32_t kAction = TimerInvokeType::ChooseItemDoubleIncomeAction;
    static constexpr int32_t kSpawn = TimerInvokeType::ChooseItemDoubleIncomeSpawn;
    // The gate id comes from the world's own data row, so the same boost can unlock under a
    // different feature in each world.
    static int32_t GateId(const DocWorld& row) { return row.ChooseItemDoubleIncomeFeatureId; }
    static void Spawned(Boost* b) { PublishInScene(b, ChooseItemDoubleIncomeSpawnFinishEvent{}); }
    static void Started(Boost* b) {
        PublishInScene(b, ChooseItemDoubleIncomeActionStartEvent{Ref<Boost>(b)});
    }
    static void Stopped(Boost* b) { PublishInScene(b, ChooseItemDoubleIncomeActionStopEvent{Ref<Boost>(b)}); }
    static void Refreshed(Boost* b) { PublishInScene(b, ChooseItemDoubleIncomeDailyTimesRefreshEvent{}); }
    // The extension and the diamond claim of crazy forging are never counted.
    static bool ExtensionAdd(Boost* b, int32_t seconds) { return Sys::AddRestTime(b, seconds); }
};

struct ReduceTimesTraits {
    using Boost = ChooseItemReduceTimesComponent;
    using Sys = ReduceSys;
    static constexpr int32_t kAction = TimerInvokeType::ChooseItemReduceTimesAction;
    static constexpr int32_t kSpawn = TimerInvokeType::ChooseItemReduceTimesSpawn;
    static int32_t GateId(const DocWorld& row) { return row.ChooseItemReduceTimesFeatureId; }
    static void Spawned(Boost* b) { PublishInScene(b, ChooseItemReduceTimesSpawnFinishEvent{}); }
    static void Started(Boost* b) { PublishInScene(b, ChooseItemReduceTimesActionStartEvent{Ref<Boost>(b)}); }
    static void Stopped(Boost* b) { PublishInScene(b, ChooseItemReduceTimesActionStopEvent{Ref<Boost>(b)}); }
    static void Refreshed(Boost* b) { PublishInScene(b, ChooseItemReduceTimesDailyTimesRefreshEvent{}); }
    // This takes the counted path, so with ads removed an extension, by ad or by diamonds, uses
    // one of the daily claims and is refused once they are spent.
    static bool ExtensionAdd(Boost* b, int32_t seconds) { return Sys::AddActionRestTime(b, seconds); }
};

// Gives null for a null boost or one whose direct parent is not a World, so callers must test the
// result.
World* ChosenWorldOf(const Entity* boost) {
    return boost ? dynamic_cast<World*>(boost->Parent()) : nullptr;
}

// A missing scene or ad component reads as ads not removed, and the claim is then not counted.
bool ChosenAdsRemoved(const Entity* boost) {
    Scene* scene = SceneHelper::DomainScene(boost);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

// Timers are removed only while the scene still has its timer services (not at its own teardown).
bool ChosenTimersReachable(const Entity* boost) {
    Scene* scene = SceneHelper::DomainScene(boost);
    return scene && scene->GetComponent<TimeScaleComponent>();
}

// An existing gate is kept, so this can run both on awake and after a load. Without a world there
// is no data row to read, and the boost stays without a gate.
template <class T>
void ChosenAddGate(typename T::Boost* self) {
    if (self->template GetComponent<FeatureComponent>()) return;
    if (World* world = ChosenWorldOf(self))
        self->template AddComponent<FeatureComponent>(int32_t{T::GateId(WorldSystem::GetDocData(world))});
}

template <class T>
void ChosenStopSpawn(typename T::Boost* self) {
    if (self->spawnTimerId != 0 && ChosenTimersReachable(self))
        UnscaledTimers(self)->Remove(self->spawnTimerId);
    // The id is cleared even when the timer service is already gone, so a second call does
    // nothing.
    self->spawnTimerId = 0;
}

template <class T>
void ChosenStopAction(typename T::Boost* self) {
    if (self->actionTimerId != 0 && ChosenTimersReachable(self))
        UnscaledTimers(self)->Remove(self->actionTimerId);
    self->actionTimerId = 0;
}

template <class T>
void ChosenCheckSpawn(typename T::Boost* self) {
    // A locked gate starts nothing and leaves no mark, so this has to be called again once the
    // gate opens.
    if (!self || self->IsDisposed() || !FeatureComponentSystem::IsUnlockOf(self)) return;
    // Neither a running period nor a pending countdown may gain another countdown. The spawn timer
    // id is what shows that one is pending.
    if (T::Sys::HasActionRestTime(self) || self->spawnTimerId != 0) return;
    T::Sys::StartSpawnTimer(self);
}

template <class T>
void ChosenStartSpawn(typename T::Boost* self) {
    // Due on the service's own clock, which stands still while an ad covers the game: a deadline from the
    // device clock would come late by every ad watched since the service last ran empty.
    ScaleTimerComponent* timers = UnscaledTimers(self);
    // The due time is in milliseconds: a spawn duration of 90 seconds gives the service's current
    // time plus 90,000. The duration is widened to 64 bits before the multiplication, so long
    // durations do not overflow.
    const int64_t due = static_cast<int64_t>(timers->GetDeltaNow()) +
                        static_cast<int64_t>(T::Sys::GetSpawnDuration(self)) * 1000;
    self->spawnTimerId = timers->NewOnceTimer(due, T::kSpawn, self);
}

template <class T>
void ChosenSpawnFinish(typename T::Boost* self) {
    // The one-shot timer has just fired, so its id is forgotten without a removal. This happens
    // before the event, so listeners already see the boost as spawned with no countdown pending.
    self->spawnTimerId = 0;
    self->isSpawn = true;
    T::Spawned(self);
}

template <class T>
void ChosenStartNewOne(typename T::Boost* self) {
    // A period with time left is not cut short. The reset below would otherwise drop its tables
    // while its timer and its interstitial lock were still held.
    if (T::Sys::HasActionRestTime(self)) return;
    // A pending spawn countdown is kept rather than dropped unremoved: one countdown per boost at a time.
    self->isSpawn = false;
    self->actionRestTime = 0;
    self->selectedItemInfos.clear();
    self->isContinuance = false;
    self->hasChoseItems = false;
    // With the gate still locked the state stays cleared and no countdown runs until a later check
    // finds the gate open.
    ChosenCheckSpawn<T>(self);
}

template <class T>
void ChosenStartAction(typename T::Boost* self) {
    // The interval must match the 1000 that each tick takes off, or the period would run faster or
    // slower than the time it was given.
    self->actionTimerId = UnscaledTimers(self)->NewRepeatedTimer(1000, T::kAction, self);
    // The key is stored so that the finish or the destroy gives back exactly the lock taken here.
    // Both treat the field as the record of a held lock.
    self->lockKey = self->InstanceId();
    PublishInScene(self, AdInterstitialLockKeyEvent{self->lockKey, true});
    T::Started(self);
}

template <class T>
void ChosenFinishAction(typename T::Boost* self) {
    // Listeners of the stop event may dispose the boost, so a reference is held across the publish
    // and checked before a new cycle is started on it.
    Ref<typename T::Boost> keep = self;
    const int64_t key = self->lockKey;
    self->lockKey = 0;
    ChosenStopAction<T>(self);
    // The flag tells which period has just ended. After the first it is still false: it turns true
    // and the tables stay chosen, so an extension can be claimed. After the extension it is true,
    // and the cycle starts over with the choice cleared.
    if (self->isContinuance) {
        // The stop comes while the tables are still chosen, so that their marks come off exactly there.
        self->isContinuance = false;
        T::Stopped(self);
        if (!keep->IsDisposed()) T::Sys::StartNewOne(self);
    } else {
        self->isContinuance = true;
        T::Stopped(self);
    }
    PublishInScene(keep.get(), AdInterstitialLockKeyEvent{key, false});
}

template <class T>
void ChosenTick(typename T::Boost* self) {
    // Time is taken in whole seconds, so a part of a second costs a full tick: 2500 goes to 1500,
    // 500, then -500, and the period ends on the third tick.
    self->actionRestTime -= 1000;
    if (self->actionRestTime <= 0) ChosenFinishAction<T>(self);
}

template <class T>
bool ChosenAdd(typename T::Boost* self, int32_t seconds, bool counted) {
    // Time can be added only after the tables were chosen, so ChooseItems has to come before any
    // claim. A refused claim changes nothing.
    if (!self->hasChoseItems) return false;
    // The daily limit applies only with ads removed. Otherwise a counted claim passes without
    // touching dailyTimes.
    if (counted && ChosenAdsRemoved(self)) {
        // Five counted claims a day, as the game-wide boosts allow.
        if (!T::Sys::CanDailyClaim(self)) return false;
        self->dailyTimes += 1;
    }
    // The product is formed in 32 bits, as the data's units are; then added as a float.
    self->actionRestTime += static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u));
    // A claim during a running period just lengthens it: 600 seconds add 600,000 to the rest. The
    // timer starts only if none runs, and after the time was added, so listeners of the start see
    // the new rest.
    if (self->actionTimerId == 0) T::Sys::StartActionTimer(self);
    return true;
}

template <class T>
bool ChosenCanPay(const typename T::Boost* self) {
    // Without a wallet the answer is no, whatever the cost.
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    return wallet && wallet->diamond >= static_cast<double>(T::Sys::GetClaimGemRewardCost(self));
}

template <class T>
bool ChosenPayGems(typename T::Boost* self) {
    if (!ChosenCanPay<T>(self)) return false;
    // The time is added before the diamonds are taken, so an extension refused for lack of chosen
    // tables or of daily claims costs nothing.
    if (!T::ExtensionAdd(self, T::Sys::GetContinuanceAdRewardValue(self))) return false;
    if (PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self))
        PlayerInfoComponentSystem::AddDiamond(wallet,
                                              -static_cast<double>(T::Sys::GetClaimGemRewardCost(self)));
    return true;
}

template <class T>
void ChosenChoose(typename T::Boost* self) {
    if (self->hasChoseItems) return;
    // Set before the search for tables, so the choice counts as made, and time can be added, even
    // when no unlocked table is found.
    self->hasChoseItems = true;
    // A list that is already filled is kept rather than drawn again.
    if (!self->selectedItemInfos.empty()) return;
    World* world = ChosenWorldOf(self);
    auto* lines = world ? world->template GetComponent<ProductionLineComponent>() : nullptr;
    if (!lines) return;
    // The pool spans the unlocked tables of all unlocked lines of this world, so each table has
    // the same weight whichever line it belongs to.
    std::vector<ForgingTable*> pool;
    for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
        auto* tables = line ? line->template GetComponent<ForgingTableComponent>() : nullptr;
        if (!tables) continue;
        for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock)
            if (table) pool.push_back(table.get());
    }
    // Draws without putting back, so no table is picked twice: a pool of five is drawn from five,
    // four and three tables, while a pool of two gives just two picks.
    for (int drawn = 0; drawn < 3 && !pool.empty(); ++drawn) {
        // The index relies on the upper bound being left out: with five tables it must lie between
        // 0 and 4.
        const int index = RandomGenerator::RandomNumber(0, static_cast<int>(pool.size()));
        ForgingTable* table = pool[static_cast<size_t>(index)];
        ProductionLine* line =
            table->template GetParent<ForgingTableComponent>()
                ? table->template GetParent<ForgingTableComponent>()->template GetParent<ProductionLine>()
                : nullptr;
        // Config ids are stored instead of pointers, and ChosenResolve turns them back into a
        // table when one is needed. A line that cannot be found is stored as 0.
        self->selectedItemInfos.push_back(
            EntityInfo{world->configId, line ? line->configId : 0, table->configId});
        pool.erase(pool.begin() + index);
    }
}

// Walks from world to line to table by config id, starting from the world named in the info and
// not from the boost's parent. A missing step at any level gives null.
template <class T>
ForgingTable* ChosenResolve(const typename T::Boost* self, const EntityInfo& info) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? WorldComponentSystem::GetWorld(worlds, info.worldConfigId) : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line =
        lines ? ProductionLineComponentSystem::GetChildFromDict(lines, info.ParentConfigId) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    return tables ? ForgingTableComponentSystem::GetChildFromDict(tables, info.selfConfigId) : nullptr;
}

template <class T>
void ChosenDailyReset(typename T::Boost* self) {
    // Cleared before the event, so listeners read the fresh count. A running period and its
    // remaining time are left alone.
    self->dailyTimes = 0;
    T::Refreshed(self);
}

template <class T>
void ChosenDeserialize(typename T::Boost* self) {
    // A save from before the choice of tables has no gate: it gets a fresh one.
    ChosenAddGate<T>(self);
    // Timer ids from a save name timers that no longer exist. Left nonzero, the spawn id would
    // block the countdown and the action id would keep a claim from starting the timer.
    self->isSpawn = false;
    self->actionTimerId = 0;
    self->spawnTimerId = 0;
    // A period saved while it ran goes on from what it had left; anything else starts a new cycle.
    if (T::Sys::HasActionRestTime(self))
        T::Sys::StartActionTimer(self);
    else
        T::Sys::StartNewOne(self);
}

// A world reset destroys the boosts: their timers go with them, and a running one gives its lock back.
template <class T>
void ChosenDestroy(typename T::Boost* self) {
    ChosenStopSpawn<T>(self);
    // The lock is held only while the action timer runs, so without one there is nothing to give
    // back.
    if (self->actionTimerId == 0) return;
    ChosenStopAction<T>(self);
    const int64_t key = self->lockKey;
    self->lockKey = 0;
    // Published through the scene and not through the boost, which is being destroyed. No stop
    // event is sent on this path.
    if (Scene* scene = SceneHelper::DomainScene(self); scene && key != 0)
        PublishInScene(scene, AdInterstitialLockKeyEvent{key, false});
}

template <class T>
void ChosenResetEveryWorld(Scene* scene) {
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    if (!worlds) return;
    for (auto& [id, world] : worlds->worlds)
        if (auto* boost = world ? world->template GetComponent<typename T::Boost>() : nullptr)
            T::Sys::DailyReset(boost);
}

}  // namespace

// --- the operations of both ------------------------------------------------------------------------------

namespace {

// Every type other than crazy forging falls to the reduce-times traits, so a third boost would
// need its own case here.
template <class B>
using ChosenTraitsOf =
    std::conditional_t<std::is_same_v<B, ChooseItemDoubleIncomeComponent>, CrazyForgingTraits, ReduceTimesTraits>;

}  // namespace

// These members only pick the traits and forward. The shared templates call back through them, so
// a change to one reaches the internal steps as well as outside callers.
template <class B>
void ChooseItemBoostSystem<B>::StartNewOne(Boost* self) {
    ChosenStartNewOne<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::CheckStartSpawnTimer(Boost* self) {
    ChosenCheckSpawn<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::StartSpawnTimer(Boost* self) {
    ChosenStartSpawn<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::StopSpawnTimer(Boost* self) {
    ChosenStopSpawn<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::SpawnTimerFinish(Boost* self) {
    ChosenSpawnFinish<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::StartActionTimer(Boost* self) {
    ChosenStartAction<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::StopActionTimer(Boost* self) {
    ChosenStopAction<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::ActionTick(Boost* self) {
    ChosenTick<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::FinishActionTimer(Boost* self) {
    ChosenFinishAction<ChosenTraitsOf<B>>(self);
}
template <class B>
bool ChooseItemBoostSystem<B>::AddActionRestTime(Boost* self, int32_t seconds) {
    return ChosenAdd<ChosenTraitsOf<B>>(self, seconds, true);
}
// The uncounted way exists for crazy forging alone; the constraint makes a call for reduce-times
// fail to compile.
template <class B>
bool ChooseItemBoostSystem<B>::AddRestTime(Boost* self, int32_t seconds)
    requires std::is_same_v<B, ChooseItemDoubleIncomeComponent>
{
    return ChosenAdd<ChosenTraitsOf<B>>(self, seconds, false);
}
// Pays the first period's seconds, while the continuance claim and the diamond claim both pay the
// extension's seconds.
template <class B>
bool ChooseItemBoostSystem<B>::ClaimAdReward(Boost* self) {
    return AddActionRestTime(self, ChooseItemBoostSystem::GetActionAdRewardValue(self));
}
template <class B>
bool ChooseItemBoostSystem<B>::ClaimContinuanceAdReward(Boost* self) {
    return ChosenTraitsOf<B>::ExtensionAdd(self, ChooseItemBoostSystem::GetContinuanceAdRewardValue(self));
}
template <class B>
bool ChooseItemBoostSystem<B>::CanClaimGemRewrd(const Boost* self) {
    return ChosenCanPay<ChosenTraitsOf<B>>(self);
}
template <class B>
bool ChooseItemBoostSystem<B>::CliamGemReward(Boost* self) {
    return ChosenPayGems<ChosenTraitsOf<B>>(self);
}
template <class B>
void ChooseItemBoostSystem<B>::ChooseItems(Boost* self) {
    ChosenChoose<ChosenTraitsOf<B>>(self);
}
template <class B>
ForgingTable* ChooseItemBoostSystem<B>::GetForgingTableFromInfo(const Boost* self, const EntityInfo& info) {
    return ChosenResolve<ChosenTraitsOf<B>>(self, info);
}
template <class B>
World* ChooseItemBoostSystem<B>::GetWorld(const Boost* self) {
    return ChosenWorldOf(self);
}
template <class B>
void ChooseItemBoostSystem<B>::DailyReset(Boost* self) {
    ChosenDailyReset<ChosenTraitsOf<B>>(self);
}

// The member bodies live in this source file, so other files can link against them only through
// these two instantiations. The constrained AddRestTime is left out of the reduce-times one.
template class ChooseItemBoostSystem<ChooseItemDoubleIncomeComponent>;
template class ChooseItemBoostSystem<ChooseItemReduceTimesComponent>;

// --- crazy forging -----------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ChooseItemDoubleIncomeComponentAwakeSystem, ChooseItemDoubleIncomeComponent) {
    self->isSpawn = false;
    self->actionRestTime = 0;
    self->actionTimerId = 0;
    self->spawnTimerId = 0;
    // Awake adds the gate but starts no countdown; that waits for a check, a load or a world
    // reset.
    ChosenAddGate<CrazyForgingTraits>(self);
}
FORGE_DESERIALIZE_SYSTEM(ChooseItemDoubleIncomeComponentDeserializeSystem, ChooseItemDoubleIncomeComponent) {
    ChosenDeserialize<CrazyForgingTraits>(self);
}
FORGE_DESTROY_SYSTEM(ChooseItemDoubleIncomeComponentDestroySystem, ChooseItemDoubleIncomeComponent) {
    ChosenDestroy<CrazyForgingTraits>(self);
}
FORGE_TIMER(ChooseItemDoubleIncomeActionTimer, TimerInvokeType::ChooseItemDoubleIncomeAction,
            ChooseItemDoubleIncomeComponent) {
    // The boost may be gone by the time the timer calls, so the tick is dropped then.
    if (self && !self->IsDisposed()) CrazySys::ActionTick(self);
}
FORGE_TIMER(ChooseItemDoubleIncomeSpawnTimer, TimerInvokeType::ChooseItemDoubleIncomeSpawn,
            ChooseItemDoubleIncomeComponent) {
    if (self && !self->IsDisposed()) CrazySys::SpawnTimerFinish(self);
}
FORGE_EVENT(DailyMidnightResetEventChooseItemDoubleIncome, SceneType::Client, DailyMidnightResetEvent) {
    ChosenResetEveryWorld<CrazyForgingTraits>(scene);
    co_return;
}

// --- reduce times ------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ChooseItemReduceTimesComponentAwakeSystem, ChooseItemReduceTimesComponent) {
    self->isSpawn = false;
    self->actionRestTime = 0;
    self->actionTimerId = 0;
    self->spawnTimerId = 0;
    ChosenAddGate<ReduceTimesTraits>(self);
}
FORGE_DESERIALIZE_SYSTEM(ChooseItemReduceTimesComponentDeserializeSystem, ChooseItemReduceTimesComponent) {
    ChosenDeserialize<ReduceTimesTraits>(self);
}
FORGE_DESTROY_SYSTEM(ChooseItemReduceTimesComponentDestroySystem, ChooseItemReduceTimesComponent) {
    ChosenDestroy<ReduceTimesTraits>(self);
}
FORGE_TIMER(ChooseItemReduceTimesActionTimer, TimerInvokeType::ChooseItemReduceTimesAction,
            ChooseItemReduceTimesComponent) {
    if (self && !self->IsDisposed()) ReduceSys::ActionTick(self);
}
FORGE_TIMER(ChooseItemReduceTimesSpawnTimer, TimerInvokeType::ChooseItemReduceTimesSpawn,
            ChooseItemReduceTimesComponent) {
    if (self && !self->IsDisposed()) ReduceSys::SpawnTimerFinish(self);
}
FORGE_EVENT(DailyZeroResetEventChooseItemRedcuceTimes, SceneType::Client, DailyMidnightResetEvent) {
    ChosenResetEveryWorld<ReduceTimesTraits>(scene);
    co_return;
}

// A reset gives the world fresh boosts whose gates may be open from the start (as those of a later world
// usually are): nothing would open them again, so their first cycle starts here as a load starts it.
FORGE_EVENT(WorldResetEventStartChosenTableBoosts, SceneType::Client, WorldResetEvent) {
    World* world = a.data.get();
    if (!world || world->IsDisposed()) co_return;
    // Starting goes through the gate check, so a boost that is still locked is only cleared and
    // gets no countdown.
    if (auto* boost = world->GetComponent<ChooseItemDoubleIncomeComponent>()) CrazySys::StartNewOne(boost);
    if (auto* boost = world->GetComponent<ChooseItemReduceTimesComponent>()) ReduceSys::StartNewOne(boost);
    co_return;
}

}  // namespace forge
