// The floating casks and the clock pickups of every world: their spawners, the clock boost's countdown and
// two-stage end, and the claims. A pending spawn counts down once a second on the unscaled game clock into
// a saved field, so that a restart resumes the wait where it was instead of starting it over.

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "boosts/model/WorldBoostComponents.h"
#include "config/ConfigComponent.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTimers.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/model/WorldEvents.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/core/Exception.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {
namespace {

// Reads the shared table set at each call and keeps no copy, so the limits, durations and rewards
// below follow whatever the tables hold. Neither the instance nor its tables are checked for null:
// the configuration must be loaded before a pickup wakes, ticks or is claimed.
const auto& PickupConfig() { return ConfigComponent::Instance()->tables->TbUniversalConfig; }

// Ends each switch over the cask kinds. Those switches have no default, so a compiler can warn
// when a new kind is not handled, and [[noreturn]] lets the functions around them end without a
// return value.
[[noreturn]] void BadCaskKind(int32_t kind) {
    throw ArgumentOutOfRangeException("caskCurrencyType", "no cask kind " + std::to_string(kind));
}

// The world that owns a pickup component (its parent), or null.
World* PickupWorld(const Entity* component) {
    // The walk starts at the parent, so the component passed in is not itself tested, and a null
    // component skips the loop and gives null.
    for (Entity* e = component ? component->Parent() : nullptr; e; e = e->Parent())
        if (auto* world = dynamic_cast<World*>(e)) return world;
    return nullptr;
}

// A component with no world above it counts as locked, which keeps the CheckStartSpawnTimer
// methods from arming a timer for it.
bool PickupWorldUnlocked(const Entity* component) {
    World* world = PickupWorld(component);
    return world && world->isUnlock;
}

// C#'s float-to-int conversion on x86: NaN, infinities and values out of range give the smallest int.
int32_t PickupTruncToInt(float value) {
    // The range test has to come before the cast, because C++ leaves an out-of-range float-to-int
    // cast undefined. The upper bound is 2^31 itself, since a float cannot hold 2147483647. In
    // range the fraction is dropped toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Income of the owning world alone. Without a world it is 0, so a money cask is then worth
// nothing.
double PickupIncomePerSecond(const Entity* component) {
    World* world = PickupWorld(component);
    return world ? NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), world) : 0.0;
}

// The full wait between two casks, in seconds; StartSpawnTimer turns it into the milliseconds that
// spawnRestTime holds.
int32_t CaskSpawnSeconds(const CaskCurrencyInEnvironmentInfo* self) {
    switch (self->Kind()) {
        case CaskCurrencyType::Money: return PickupConfig().CaskMoneyInEnvironmentSpawnDuration();
        case CaskCurrencyType::Diamond: return PickupConfig().CaskDiamondInEnvironmentSpawnDuration();
    }
    BadCaskKind(self->currencyType);
}

// The kind decides which timer handler the manager calls, so each value here needs a matching
// FORGE_TIMER below. Both of those lead to the same SpawnTick.
int32_t CaskTimerKind(const CaskCurrencyInEnvironmentInfo* self) {
    switch (self->Kind()) {
        case CaskCurrencyType::Money: return TimerInvokeType::CaskMoneyInEnvironmentSpawn;
        case CaskCurrencyType::Diamond: return TimerInvokeType::CaskDiamondInEnvironmentSpawn;
    }
    BadCaskKind(self->currencyType);
}

// Drops the first match only: from 2, 5, 2 removing 2 leaves 5, 2. An index that is not in the
// list changes nothing.
void PickupRemoveIndex(std::vector<int32_t>& list, int32_t index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) list.erase(it);
}

// Pays into the wallet found from the given entity, and pays nothing when there is none. Kinds
// other than Diamond are paid as money, so a new currency needs its own branch here.
void PickupPay(const Entity* from, CaskCurrencyType kind, double amount) {
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(from);
    if (!wallet) return;
    if (kind == CaskCurrencyType::Diamond)
        PlayerInfoComponentSystem::AddDiamond(wallet, amount);
    else
        PlayerInfoComponentSystem::AddMoney(wallet, amount);
}

}  // namespace

// --- casks -----------------------------------------------------------------------------------------------

CaskCurrencyInEnvironmentInfo* CaskCurrencyInEnvironmentComponentSystem::GetInfo(
    CaskCurrencyInEnvironmentComponent* self, CaskCurrencyType kind) {
    Ref<CaskCurrencyInEnvironmentInfo> info;
    // A null component and an unknown kind both give null, so callers must test the result. The
    // pointer is borrowed; the component's dictionary and child list keep the info.
    if (!self || !self->caskCurrencyInEnvironmentInfoDict.TryGetValue(static_cast<int32_t>(kind), info)) return nullptr;
    return info.get();
}

int32_t CaskCurrencyInEnvironmentInfoSystem::MaxCount(const CaskCurrencyInEnvironmentInfo* self) {
    switch (self->Kind()) {
        case CaskCurrencyType::Money: return PickupConfig().CaskMoneyInEnvironmentMaxCount();
        case CaskCurrencyType::Diamond: return PickupConfig().CaskDiamondInEnvironmentMaxCount();
    }
    BadCaskKind(self->currencyType);
}

bool CaskCurrencyInEnvironmentInfoSystem::IsMaxCount(const CaskCurrencyInEnvironmentInfo* self) {
    // The size is cast to a signed type so that a negative maximum compares as a small number and
    // not as a huge unsigned one. With a maximum of 3, sizes 0 to 2 leave room; a maximum of 0 or
    // less means full at once.
    return static_cast<int64_t>(self->caskCurrencyInEnvironments.size()) >= MaxCount(self);
}

// The one guarded way into a new wait. It can be called at any moment and as often as needed,
// since a closed gate, a full list or a timer already pending makes it do nothing. Loading,
// spawning, removal and a world reset all come through here.
void CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(CaskCurrencyInEnvironmentInfo* self) {
    if (!self || self->IsDisposed() || !PickupWorldUnlocked(self->Parent())) return;
    if (!FeatureComponentSystem::IsUnlockOf(self) || IsMaxCount(self) || self->spawnTimerId != 0) return;
    StartSpawnTimer(self);
}

// Expects no timer to be running: a second one would overwrite spawnTimerId, and the first could
// then no longer be removed. CheckStartSpawnTimer makes sure of that.
void CaskCurrencyInEnvironmentInfoSystem::StartSpawnTimer(CaskCurrencyInEnvironmentInfo* self) {
    // A wait saved part-way resumes with what it had left.
    if (self->spawnRestTime <= 0) self->spawnRestTime = static_cast<float>(CaskSpawnSeconds(self)) * 1000.0f;
    // One tick a second: a fresh wait of 90 seconds is 90000 ms and ends on tick 90, and one saved
    // with 12000 ms left ends on tick 12. A rest of 500 ms still takes one whole tick.
    self->spawnTimerId = UnscaledTimers(self)->NewRepeatedTimer(1000, CaskTimerKind(self), self);
}

// Leaves spawnRestTime alone, so stopping by itself does not lose the progress of the wait;
// SpawnFinish clears it separately.
void CaskCurrencyInEnvironmentInfoSystem::StopSpawnTimer(CaskCurrencyInEnvironmentInfo* self) {
    if (self->spawnTimerId != 0) {
        // Also runs from the destroy system, when the scene or its time component may already be
        // gone. The removal is skipped then, but the id is cleared either way.
        Scene* scene = SceneHelper::DomainScene(self);
        if (scene && scene->GetComponent<TimeScaleComponent>()) UnscaledTimers(self)->Remove(self->spawnTimerId);
    }
    self->spawnTimerId = 0;
}

void CaskCurrencyInEnvironmentInfoSystem::SpawnTick(CaskCurrencyInEnvironmentInfo* self) {
    self->spawnRestTime -= 1000;
    if (self->spawnRestTime <= 0) SpawnFinish(self);
}

void CaskCurrencyInEnvironmentInfoSystem::SpawnFinish(CaskCurrencyInEnvironmentInfo* self) {
    // The timer id and the rest must both be cleared before the CheckStartSpawnTimer at the end: a
    // leftover id would make it return early, and the zero rest makes the next wait a full one.
    StopSpawnTimer(self);
    self->spawnRestTime = 0;
    Ref<CaskCurrencyInEnvironment> cask = self->AddChild<CaskCurrencyInEnvironment>();
    cask->currencyType = self->currencyType;
    cask->pointIndex = 0;
    // Listed before the event goes out, so a handler already finds the new cask in the list and in
    // the count.
    self->caskCurrencyInEnvironments.push_back(cask);
    PublishInScene(self, CaskCurrencyInEnvironmentSpawnEvent{Ref<CaskCurrencyInEnvironmentInfo>(self), cask});
    // Casks refill without being collected: with a maximum of 3 and an empty list, three waits run
    // one after another and the third spawn ends the chain. If a handler of the event has already
    // begun a wait, this call leaves it alone.
    CheckStartSpawnTimer(self);
}

// Appends without looking for duplicates, so an index added twice needs two removals.
void CaskCurrencyInEnvironmentInfoSystem::AddCacheIndex(CaskCurrencyInEnvironmentInfo* self, int32_t index) {
    self->cacheSpawnPointIndexList.push_back(index);
}

void CaskCurrencyInEnvironmentInfoSystem::RemoveCacheIndex(CaskCurrencyInEnvironmentInfo* self, int32_t index) {
    PickupRemoveIndex(self->cacheSpawnPointIndexList, index);
}

void CaskCurrencyInEnvironmentInfoSystem::RemoveOne(CaskCurrencyInEnvironmentInfo* self,
                                                    CaskCurrencyInEnvironment* child) {
    if (!self || !child || child->IsDisposed()) return;
    auto& list = self->caskCurrencyInEnvironments;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == child; });
    if (it == list.end()) return;
    // This reference keeps the cask alive once its list entry is erased; the event and the Dispose
    // below still use it.
    Ref<CaskCurrencyInEnvironment> keep = *it;
    AddCacheIndex(self, child->pointIndex);
    list.erase(it);
    // Sent after the cask has left the list but before it is disposed, so handlers see the reduced
    // count and can still read the cask.
    PublishInScene(self, CaskCurrencyInEnvironmentRemoveEvent{keep});
    keep->Dispose();
    // The list may have been full with no wait pending; the place just freed lets one start.
    CheckStartSpawnTimer(self);
}

// Fixes the plain reward in cacheRewardValue, which ClaimReward later pays, so it has to run
// before that claim. Diamonds are a flat table value. Money is income per second times a drawn
// whole number: an income of 50 and a draw of 12 give 600.
void CaskCurrencyInEnvironmentInfoSystem::CalRewardValue(CaskCurrencyInEnvironmentInfo* self) {
    switch (self->Kind()) {
        case CaskCurrencyType::Diamond:
            self->cacheRewardValue = PickupConfig().CaskDiamondInEnvironmentRewardValue();
            return;
        case CaskCurrencyType::Money: {
            const auto range = PickupConfig().CaskMoneyInEnvironmentRewardMulRange();
            // The draw comes before the income is read.
            const int k = RandomGenerator::RandomNumber(PickupTruncToInt(range.x), PickupTruncToInt(range.y));
            self->cacheRewardValue = PickupIncomePerSecond(self->Parent()) * static_cast<double>(k);
            return;
        }
    }
    BadCaskKind(self->currencyType);
}

// Computes the ad reward without storing it and without using the random draw, so for money it
// follows the world's income at the moment of the call and can differ between two calls.
double CaskCurrencyInEnvironmentInfoSystem::GetAdRewardValue(CaskCurrencyInEnvironmentInfo* self) {
    switch (self->Kind()) {
        case CaskCurrencyType::Diamond:
            // The product is formed in unsigned 32 bits, where overflow wraps instead of being
            // undefined, and is then read back as signed: a reward of 5 with a multiple of 3 gives
            // 15.
            return static_cast<double>(static_cast<int32_t>(
                static_cast<uint32_t>(PickupConfig().CaskDiamondInEnvironmentRewardValue()) *
                static_cast<uint32_t>(PickupConfig().CaskDiamondInEnvironmentAdRewardMulValue())));
        case CaskCurrencyType::Money:
            return PickupIncomePerSecond(self->Parent()) *
                   static_cast<double>(PickupConfig().CaskMoneyInEnvironmentAdRewardMulValue());
    }
    BadCaskKind(self->currencyType);
}

// Pays what CalRewardValue stored and then clears it, so a repeated claim adds 0 until a new value
// is calculated. This is also where isFirstTime ends; the ad claims leave that flag as it is.
void CaskCurrencyInEnvironmentInfoSystem::ClaimReward(CaskCurrencyInEnvironmentInfo* self) {
    self->isFirstTime = false;
    PickupPay(self, self->Kind(), self->cacheRewardValue);
    self->cacheRewardValue = 0;
}

void CaskCurrencyInEnvironmentInfoSystem::ClaimAdReward(CaskCurrencyInEnvironmentInfo* self) {
    // The amount is worked out now, at the claim. A caller that has already shown a figure can
    // pass it to the overload below, which pays exactly that even if the income has changed since.
    ClaimAdReward(self, GetAdRewardValue(self));
}

void CaskCurrencyInEnvironmentInfoSystem::ClaimAdReward(CaskCurrencyInEnvironmentInfo* self, double offered) {
    PickupPay(self, self->Kind(), offered);
    self->cacheRewardValue = 0;
}

// Creates one info for each kind. The infos are children of the component, and the dictionary is a
// lookup over them by kind. No wait starts here.
FORGE_AWAKE_SYSTEM(CaskCurrencyInEnvironmentComponentAwakeSystem, CaskCurrencyInEnvironmentComponent) {
    for (int32_t kind : {static_cast<int32_t>(CaskCurrencyType::Money), static_cast<int32_t>(CaskCurrencyType::Diamond)}) {
        Ref<CaskCurrencyInEnvironmentInfo> info = self->AddChild<CaskCurrencyInEnvironmentInfo>(kind);
        self->caskCurrencyInEnvironmentInfoDict.Set(kind, info);
    }
}

FORGE_AWAKE_SYSTEM(CaskCurrencyInEnvironmentInfoAwakeSystem, CaskCurrencyInEnvironmentInfo, int32_t kind) {
    // Must be set before the switch below, which reads the kind back through Kind().
    self->currencyType = kind;
    self->isFirstTime = true;
    World* world = PickupWorld(self);
    if (!world) return;
    const DocWorld& row = WorldSystem::GetDocData(world);
    switch (self->Kind()) {
        case CaskCurrencyType::Money:
            // The feature component is the gate that CheckStartSpawnTimer asks about; its id comes
            // from the world's own row, so each world can open its casks at a different point. The
            // braces refuse a narrowing conversion at compile time.
            self->AddComponent<FeatureComponent>(int32_t{row.CaskMoneyInEnvironmentFeatureId});
            return;
        case CaskCurrencyType::Diamond:
            self->AddComponent<FeatureComponent>(int32_t{row.CaskDiamondInEnvironmentFeatureId});
            return;
    }
    BadCaskKind(kind);
}

// A save from before the casks, or one missing a kind, gets the kinds it lacks (fresh, closed).
FORGE_DESERIALIZE_SYSTEM(CaskCurrencyInEnvironmentComponentDeserializeSystem, CaskCurrencyInEnvironmentComponent) {
    // The dictionary is rebuilt from the child entities, so it refers to the loaded infos and to
    // nothing older.
    self->caskCurrencyInEnvironmentInfoDict.Clear();
    for (auto& [id, child] : self->Children())
        if (auto* info = dynamic_cast<CaskCurrencyInEnvironmentInfo*>(child.get()))
            self->caskCurrencyInEnvironmentInfoDict.Set(info->currencyType, Ref<CaskCurrencyInEnvironmentInfo>(info));
    // Missing kinds are added only after the walk over the children has ended, as AddChild changes
    // the collection being walked.
    for (int32_t kind : {static_cast<int32_t>(CaskCurrencyType::Money), static_cast<int32_t>(CaskCurrencyType::Diamond)}) {
        if (self->caskCurrencyInEnvironmentInfoDict.ContainsKey(kind)) continue;
        self->caskCurrencyInEnvironmentInfoDict.Set(kind, self->AddChild<CaskCurrencyInEnvironmentInfo>(kind));
    }
}

FORGE_DESERIALIZE_SYSTEM(CaskCurrencyInEnvironmentInfoDeserializeSystem, CaskCurrencyInEnvironmentInfo) {
    // Casks saved on the ground count toward the maximum, so the list has to be refilled before
    // the check below; with an empty list a full world would start another wait.
    self->caskCurrencyInEnvironments.clear();
    for (auto& [id, child] : self->Children())
        if (auto* cask = dynamic_cast<CaskCurrencyInEnvironment*>(child.get()))
            self->caskCurrencyInEnvironments.push_back(Ref<CaskCurrencyInEnvironment>(cask));
    CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(self);
}

FORGE_DESTROY_SYSTEM(CaskCurrencyInEnvironmentInfoDestroySystem, CaskCurrencyInEnvironmentInfo) {
    // Without this the repeating timer would stay registered for an info that is gone.
    CaskCurrencyInEnvironmentInfoSystem::StopSpawnTimer(self);
}

FORGE_TIMER(CaskMoneyInEnvironmentComponentSpawnTimer, TimerInvokeType::CaskMoneyInEnvironmentSpawn,
            CaskCurrencyInEnvironmentInfo) {
    if (self && !self->IsDisposed()) CaskCurrencyInEnvironmentInfoSystem::SpawnTick(self);
}

FORGE_TIMER(CaskDiamondInEnvironmentComponentSpawnTimer, TimerInvokeType::CaskDiamondInEnvironmentSpawn,
            CaskCurrencyInEnvironmentInfo) {
    if (self && !self->IsDisposed()) CaskCurrencyInEnvironmentInfoSystem::SpawnTick(self);
}

// --- clocks ----------------------------------------------------------------------------------------------

bool ClockInEnvironmentComponentSystem::IsMaxCount(const ClockInEnvironmentComponent* self) {
    return static_cast<int64_t>(self->clockInEnvironments.size()) >= PickupConfig().ClockInEnvironmentMaxCount();
}

// Has one condition more than the casks: no wait begins while boost time is left, so clocks and a
// running boost take turns.
void ClockInEnvironmentComponentSystem::CheckStartSpawnTimer(ClockInEnvironmentComponent* self) {
    if (!self || self->IsDisposed() || !PickupWorldUnlocked(self)) return;
    if (IsMaxCount(self) || !FeatureComponentSystem::IsUnlockOf(self) || HasActionRestTime(self)) return;
    // One wait at a time: a pending one goes on.
    if (self->spawnTimerId != 0) return;
    StartSpawnTimer(self);
}

void ClockInEnvironmentComponentSystem::StartSpawnTimer(ClockInEnvironmentComponent* self) {
    if (self->spawnRestTime <= 0)
        self->spawnRestTime = static_cast<float>(PickupConfig().ClockInEnvironmentSpawnDuration()) * 1000.0f;
    self->spawnTimerId =
        UnscaledTimers(self)->NewRepeatedTimer(1000, TimerInvokeType::ClockInEnvironmentSpawn, self);
}

void ClockInEnvironmentComponentSystem::StopSpawnTimer(ClockInEnvironmentComponent* self) {
    if (self->spawnTimerId != 0) {
        Scene* scene = SceneHelper::DomainScene(self);
        if (scene && scene->GetComponent<TimeScaleComponent>()) UnscaledTimers(self)->Remove(self->spawnTimerId);
    }
    self->spawnTimerId = 0;
}

void ClockInEnvironmentComponentSystem::SpawnTick(ClockInEnvironmentComponent* self) {
    self->spawnRestTime -= 1000;
    if (self->spawnRestTime <= 0) SpawnTimerFinish(self);
}

// Unlike a cask, a finished clock does not start the next wait. The following one comes from
// StartNewOne, once the boost cycle is over, or from another call to CheckStartSpawnTimer.
void ClockInEnvironmentComponentSystem::SpawnTimerFinish(ClockInEnvironmentComponent* self) {
    StopSpawnTimer(self);
    self->spawnRestTime = 0;
    // The maximum holds here too: a wait that outlived its reason spawns nothing.
    if (IsMaxCount(self)) return;
    Ref<ClockInEnvironment> clock = self->AddChild<ClockInEnvironment>();
    self->clockInEnvironments.push_back(clock);
    PublishInScene(self, ClockInEnvironmentSpawnEvent{Ref<ClockInEnvironmentComponent>(self), clock});
}

void ClockInEnvironmentComponentSystem::AddCacheIndex(ClockInEnvironmentComponent* self, int32_t index) {
    self->cacheSpawnPointIndexList.push_back(index);
}

void ClockInEnvironmentComponentSystem::RemoveCacheIndex(ClockInEnvironmentComponent* self, int32_t index) {
    PickupRemoveIndex(self->cacheSpawnPointIndexList, index);
}

void ClockInEnvironmentComponentSystem::RemoveOne(ClockInEnvironmentComponent* self, ClockInEnvironment* child) {
    if (!self || !child || child->IsDisposed()) return;
    auto& list = self->clockInEnvironments;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == child; });
    if (it == list.end()) return;
    Ref<ClockInEnvironment> keep = *it;
    list.erase(it);
    // The point index is read before Dispose. The event afterwards carries no clock, so its
    // handlers can't reach the disposed one. No new wait is started here either.
    AddCacheIndex(self, keep->pointIndex);
    keep->Dispose();
    PublishInScene(self, ClockInEnvironmentRemoveEvent{});
}

// Takes seconds and adds them to what is left: with 10000 ms remaining, 30 more make 40000. A
// running countdown is only lengthened, with no second start event; an idle one is started.
void ClockInEnvironmentComponentSystem::AddActionRestTime(ClockInEnvironmentComponent* self, int32_t addValue) {
    const bool running = self->actionTimerId != 0;
    // The product is formed in 32 bits, then added as a float.
    self->actionRestTime += static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(addValue) * 1000u));
    if (!running) StartActionTimer(self);
}

void ClockInEnvironmentComponentSystem::StartActionTimer(ClockInEnvironmentComponent* self) {
    // The boost holds the next clock back.
    StopSpawnTimer(self);
    // Unlike a plain stop, the boost also throws away the progress of the wait, so the first clock
    // after it takes the full duration.
    self->spawnRestTime = 0;
    self->actionTimerId =
        UnscaledTimers(self)->NewRepeatedTimer(1000, TimerInvokeType::ClockInEnvironmentCountDown, self);
    // Also sent when a load resumes a saved boost, so handlers must expect a start with no claim
    // just before it.
    PublishInScene(self, ClockInEnvironmentActionStartEvent{});
}

// Stops the ticking only; actionRestTime keeps its value, and callers that want it gone clear it
// themselves.
void ClockInEnvironmentComponentSystem::StopActionTimer(ClockInEnvironmentComponent* self) {
    if (self->actionTimerId != 0) {
        Scene* scene = SceneHelper::DomainScene(self);
        if (scene && scene->GetComponent<TimeScaleComponent>()) UnscaledTimers(self)->Remove(self->actionTimerId);
    }
    self->actionTimerId = 0;
}

void ClockInEnvironmentComponentSystem::ActionTick(ClockInEnvironmentComponent* self) {
    self->actionRestTime -= 1000;
    if (self->actionRestTime <= 0) FinishActionTimer(self);
}

// Two stages told apart by isContinuance. A first boost of 30 seconds ends on tick 30 and sets the
// flag, and no clock wait starts, leaving room for the continuance claim. If that adds 60 seconds,
// the countdown starts again, and its end clears the flag and opens a new cycle.
void ClockInEnvironmentComponentSystem::FinishActionTimer(ClockInEnvironmentComponent* self) {
    // Comes before the events: with the id at 0, a handler that adds boost time starts a new
    // countdown instead of lengthening one that is about to be removed.
    StopActionTimer(self);
    if (self->isContinuance) {
        // The flag changes before the event in both branches, so a handler reads true after the
        // first stage and false after the second.
        self->isContinuance = false;
        PublishInScene(self, ClockInEnvironmentActionStopEvent{Ref<ClockInEnvironmentComponent>(self)});
        // If a handler of the event has just added boost time, StartNewOne sees it and returns,
        // and the new boost goes on.
        StartNewOne(self);
    } else {
        self->isContinuance = true;
        PublishInScene(self, ClockInEnvironmentActionStopEvent{Ref<ClockInEnvironmentComponent>(self)});
    }
}

// Ends the cycle from either stage, including a continuance that was not taken, and lets the next
// clock wait begin. While boost time is left it does nothing.
void ClockInEnvironmentComponentSystem::StartNewOne(ClockInEnvironmentComponent* self) {
    if (HasActionRestTime(self)) return;
    // A pending wait goes on into the new cycle rather than being dropped unremoved.
    StopActionTimer(self);
    self->actionRestTime = 0;
    self->isContinuance = false;
    CheckStartSpawnTimer(self);
}

// This and the two ad values below are seconds of boost, not currency; AddActionRestTime
// multiplies them by 1000.
int32_t ClockInEnvironmentComponentSystem::GetRewardValue() { return PickupConfig().ClockInEnvironmentRewardValue(); }
int32_t ClockInEnvironmentComponentSystem::GetAdRewardValue() {
    return PickupConfig().ClockInEnvironmentAdRewardValue();
}
int32_t ClockInEnvironmentComponentSystem::GetContinuanceAdRewardValue() {
    return PickupConfig().ClockInEnvironmentContinuanceAdRewardValue();
}

// Only this claim clears isFirstTime. The three claims differ otherwise just in the seconds they
// add, and none of them touches isContinuance, so the stage is decided when the countdown ends.
void ClockInEnvironmentComponentSystem::FirstClaimReward(ClockInEnvironmentComponent* self) {
    self->isFirstTime = false;
    AddActionRestTime(self, GetRewardValue());
}
void ClockInEnvironmentComponentSystem::ClaimAdReward(ClockInEnvironmentComponent* self) {
    AddActionRestTime(self, GetAdRewardValue());
}
void ClockInEnvironmentComponentSystem::ClaimContinuanceAdReward(ClockInEnvironmentComponent* self) {
    AddActionRestTime(self, GetContinuanceAdRewardValue());
}

// Sets the fields and the gate but starts no wait; that is left to CheckStartSpawnTimer.
FORGE_AWAKE_SYSTEM(ClockInEnvironmentComponentAwakeSystem, ClockInEnvironmentComponent) {
    self->actionRestTime = 0;
    self->isFirstTime = true;
    self->actionTimerId = 0;
    if (World* world = PickupWorld(self))
        self->AddComponent<FeatureComponent>(int32_t{WorldSystem::GetDocData(world).ClockInEnvironmentFeatureId});
}

FORGE_DESERIALIZE_SYSTEM(ClockInEnvironmentComponentDeserializeSystem, ClockInEnvironmentComponent) {
    // A save from before the clocks has no gate: it gets a fresh one.
    if (!self->GetComponent<FeatureComponent>()) {
        if (World* world = PickupWorld(self))
            self->AddComponent<FeatureComponent>(int32_t{WorldSystem::GetDocData(world).ClockInEnvironmentFeatureId});
    }
    // Refilled before any wait can start, so that clocks already on the ground count toward the
    // maximum.
    self->clockInEnvironments.clear();
    for (auto& [id, child] : self->Children())
        if (auto* clock = dynamic_cast<ClockInEnvironment*>(child.get()))
            self->clockInEnvironments.push_back(Ref<ClockInEnvironment>(clock));
    // A boost with time left resumes from its saved rest, with the saved stage flag. Otherwise a
    // new cycle begins, which clears isContinuance, so a continuance still open at the save is not
    // open after the load; a clock wait saved part-way keeps its rest.
    if (ClockInEnvironmentComponentSystem::HasActionRestTime(self))
        ClockInEnvironmentComponentSystem::StartActionTimer(self);
    else
        ClockInEnvironmentComponentSystem::StartNewOne(self);
}

FORGE_DESTROY_SYSTEM(ClockInEnvironmentComponentDestroySystem, ClockInEnvironmentComponent) {
    // Both timers are removed, since either could be the one pending when the component is
    // destroyed.
    ClockInEnvironmentComponentSystem::StopSpawnTimer(self);
    ClockInEnvironmentComponentSystem::StopActionTimer(self);
}

// A reset gives the world fresh pickups, and their gates may be open from the start (a gate opens on any
// table of a later id, so those of a later world usually are): nothing would open them again, so they start
// waiting here as a load starts them. Otherwise the world shows no cask or clock again until the next start.
FORGE_EVENT(WorldResetEventStartPickups, SceneType::Client, WorldResetEvent) {
    World* world = a.data.get();
    if (!world || world->IsDisposed()) co_return;
    if (auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>()) {
        // Each info checks its own gate and maximum, so one kind can start while the other stays
        // closed. A null entry, or one already waiting, is passed over.
        for (auto& [kind, info] : casks->caskCurrencyInEnvironmentInfoDict)
            CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(info.get());
    }
    if (auto* clock = world->GetComponent<ClockInEnvironmentComponent>())
        ClockInEnvironmentComponentSystem::CheckStartSpawnTimer(clock);
    co_return;
}

// The two clock timers act on the same component but count down different fields: this one the
// wait for a clock, the next one the boost.
FORGE_TIMER(ClockInEnvironmentComponentSpawnTimer, TimerInvokeType::ClockInEnvironmentSpawn,
            ClockInEnvironmentComponent) {
    if (self && !self->IsDisposed()) ClockInEnvironmentComponentSystem::SpawnTick(self);
}

FORGE_TIMER(ClockInEnvironmentComponentCountDownTimer, TimerInvokeType::ClockInEnvironmentCountDown,
            ClockInEnvironmentComponent) {
    if (self && !self->IsDisposed()) ClockInEnvironmentComponentSystem::ActionTick(self);
}

}  // namespace forge
