/*
 * Keeps a stage's gate pillars and runs its idle income. The gate resolves its two pillars from
 * saved Ids both on awake and after loading, creating those it lacks. The income passes from
 * Activate through StartIdle to StartTimer; the repeated timer then adds to restTime until the
 * cycle is full, stops itself, marks the income ready and publishes the event. A positive timerId
 * means a timer is running, and the start methods rely on it to avoid a second one.
 */
#include "battle/model/BattleStageIdle.h"

#include "battle/model/BattleProgress.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"

namespace forge {

namespace {

// The header writes the number out, while the handler below is registered under the enum value. If
// the two drifted apart, timers started with the constant would no longer reach that handler.
static_assert(kBattleStageIdleTimer == TimerInvokeType::BattleStageIdle);

// The scaled game-time timers of the component's scene.
ScaleTimerComponent* ScaledTimers(const Entity* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    if (!timeScale || !timeScale->ScaleTimerComponent)
        throw InvalidOperationException("the scene has no game-time clock for the stage idle income");
    return timeScale->ScaleTimerComponent.get();
}

// The pillar child of that Id, or a new one when the gate lacks it (a gate saved before it had pillars).
Ref<BattleGatePillar> FindOrAddPillar(BattleDoubleGate* gate, int64_t& id) {
    // An Id of 0 means no pillar was made yet. A non-zero Id whose child is missing also falls
    // through to a new pillar.
    if (id != 0) {
        if (BattleGatePillar* pillar = gate->GetChild<BattleGatePillar>(id))
            return Ref<BattleGatePillar>(pillar);
    }
    Ref<BattleGatePillar> pillar = gate->AddChild<BattleGatePillar>();
    // Written through the reference into the gate's saved field, so the next load finds this same
    // pillar.
    id = pillar->Id;
    return pillar;
}

}  // namespace

// --- the double gate
// ---------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleDoubleGateAwakeSystem, BattleDoubleGate) {
    self->pillar1 = FindOrAddPillar(self, self->pillar1Id);
    self->pillar2 = FindOrAddPillar(self, self->pillar2Id);
}
// A gate saved before it had pillars gains two closed ones.
FORGE_DESERIALIZE_SYSTEM(BattleDoubleGateDeserializeSystem, BattleDoubleGate) {
    // Only the Ids are saved; until the Refs are filled again, IsOpen answers false even for two
    // open pillars.
    self->pillar1 = FindOrAddPillar(self, self->pillar1Id);
    self->pillar2 = FindOrAddPillar(self, self->pillar2Id);
}

bool BattleGatePillarSystem::Open(BattleGatePillar* self) {
    if (self->isOpen) return false;
    self->isOpen = true;
    return true;
}

bool BattleDoubleGateSystem::IsOpen(const BattleDoubleGate* self) {
    return self->pillar1 && self->pillar2 && self->pillar1->isOpen && self->pillar2->isOpen;
}

void BattleDoubleGateSystem::OpenAll(BattleDoubleGate* self) {
    if (self->pillar1) BattleGatePillarSystem::Open(self->pillar1.get());
    if (self->pillar2) BattleGatePillarSystem::Open(self->pillar2.get());
}

// --- the idle income
// ---------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleIdleComponentAwakeSystem, BattleIdleComponent, int32_t configId) {
    self->configId = configId;
}
// The timer holds the component; a stage that goes away takes its timer with it.
FORGE_DESTROY_SYSTEM(BattleIdleComponentDestroySystem, BattleIdleComponent) {
    if (self->timerId <= 0) return;
    // ScaledTimers would throw if the scene or its clock were already gone, so during destruction
    // each step is checked for null instead.
    Scene* scene = SceneHelper::DomainScene(self);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    if (timeScale && timeScale->ScaleTimerComponent) timeScale->ScaleTimerComponent->Remove(self->timerId);
    self->timerId = 0;
}
FORGE_AWAKE_SYSTEM(BattleIdleTimerTypeComponentAwakeSystem, BattleIdleTimerTypeComponent, int32_t timerType) {
    self->timerType = timerType;
}

// An absent row comes back as null, which StartTimer and GetGemRewardValue handle; only unloaded
// tables throw.
const DocBattleIdle* BattleChapterIdleComponentSystem::DocData(const BattleIdleComponent* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return config->tables->TbBattleIdle.GetOrDefault(self->configId);
}

void BattleChapterIdleComponentSystem::Activate(BattleIdleComponent* self) {
    if (self->isActivate) return;
    // Must be set before StartIdle, because StartTimer refuses an inactive component.
    self->isActivate = true;
    StartIdle(self);
}

// Discards the time gathered so far, whereas StartTimer alone continues it: with restTime at 5000,
// StartTimer goes on from 5000 and StartIdle from 0. canReceive is cleared first because
// StartTimer does nothing while income is waiting.
void BattleChapterIdleComponentSystem::StartIdle(BattleIdleComponent* self) {
    if (HasTimer(self)) return;
    self->canReceive = false;
    self->restTime = 0;
    StartTimer(self);
}

void BattleChapterIdleComponentSystem::StartTimer(BattleIdleComponent* self) {
    if (!self->isActivate || self->canReceive || HasTimer(self)) return;
    // A stage without a row is never offered on the map; one that got here anyway earns nothing.
    const DocBattleIdle* row = DocData(self);
    if (!row) return;
    self->duration = row->IdleDuration;
    // The period is the same unit that each tick adds to restTime; changing one without the other
    // would make the income run fast or slow.
    self->timerId = ScaledTimers(self)->NewRepeatedTimer(TimeScaleComponent::milliSecondUnit,
                                                         GetTimerType(self), Ref<forge::Object>(self));
}

void BattleChapterIdleComponentSystem::StopTimer(BattleIdleComponent* self) {
    if (self->timerId > 0) ScaledTimers(self)->Remove(self->timerId);
    self->timerId = 0;
}

int32_t BattleChapterIdleComponentSystem::GetGemRewardValue(const BattleIdleComponent* self) {
    const DocBattleIdle* row = DocData(self);
    return row ? row->GemRewardValue : 0;
}

// Falls back to the stage idle kind when the child component has not been added.
int32_t BattleChapterIdleComponentSystem::GetTimerType(BattleIdleComponent* self) {
    auto* type = self->GetComponent<BattleIdleTimerTypeComponent>();
    return type ? type->timerType : kBattleStageIdleTimer;
}

// With ticks of 1000 and a duration of 2500, restTime goes 1000, 2000, 3000: the third tick
// completes the cycle and 3000 stays stored.
FORGE_TIMER(BattlteStageIdleTimer, TimerInvokeType::BattleStageIdle, BattleIdleComponent) {
    if (!self || self->IsDisposed()) return;
    self->restTime += TimeScaleComponent::milliSecondUnit;
    if (!BattleChapterIdleComponentSystem::CheckTime(self)) return;
    // The timer is stopped and the income marked ready before publishing. A handler that collects
    // at once can then start the next cycle, which StartIdle would refuse while HasTimer holds.
    BattleChapterIdleComponentSystem::StopTimer(self);
    BattleChapterIdleComponentSystem::SetReveice(self);
    PublishInScene(self, BattleStageIdleCompleteEvent{self->GetParent<BattleStage>()});
}

}  // namespace forge
