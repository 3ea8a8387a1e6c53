#pragma once
// What hangs on every stage besides its barrack (both saved with the stage):
//
//     BattleStage
//       BattleDoubleGate {pillar1Id, pillar2Id}       two pillars; open once both are
//         BattleGatePillar {isOpen}  x 2
//       BattleIdleComponent {isActivate, restTime, duration, canReceive}
//         BattleIdleTimerTypeComponent {timerType}    not saved, added again on every load
//
// The idle income of a stage runs once the player has occupied it from the map: every second of scaled
// game time adds 1000 ms to restTime; the tick that reaches duration stops the timer and makes the income
// ready. Collecting it (battle/BattleStageIdleReward.cpp, it pays through the wallet) starts the next cycle
// at 0. Nothing is counted while the game is closed.
//
//     BattleChapterIdleComponentSystem::Activate(idle);        // the map's castle
//     if (idle->canReceive) BattleChapterIdleComponentSystem::ReceiveReward(idle);

#include <cstdint>

#include "config/records/BattleRecords.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class BattleStage;

class BattleGatePillar final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleGatePillar, Entity)

    bool isOpen = false;
    FORGE_FIELDS(isOpen)
};

// The stage's double gate: once open, it doubles every soldier of the player that walks through it.
class BattleDoubleGate final : public Entity,
                               public IAwake<>,
                               public IDeserialize,
                               public ISerializeToEntity {
    FORGE_ENTITY(BattleDoubleGate, Entity)

    int64_t pillar1Id = 0;
    int64_t pillar2Id = 0;
    // Not saved: the pillars, found again by their Ids on load.
    Ref<BattleGatePillar> pillar1;
    Ref<BattleGatePillar> pillar2;
    FORGE_FIELDS(pillar1Id, pillar2Id)
};

// The stage's idle income.
class BattleIdleComponent final : public Entity,
                                  public IAwake<int32_t>,
                                  public IDestroy,
                                  public ISerializeToEntity {
    FORGE_ENTITY(BattleIdleComponent, Entity)

    // Row of TbBattleIdle: the stage's BattleIdleId.
    int32_t configId = 0;
    // The player occupied the stage; the income runs from then on.
    bool isActivate = false;
    // Game time gathered in the current cycle, in ms; not trimmed back to duration.
    int64_t restTime = 0;
    // The cycle's length in ms, taken from the row whenever the timer starts.
    int64_t duration = 0;
    // The cycle is full and its income waits to be collected.
    bool canReceive = false;
    // Not saved: the running repeated timer, 0 when none.
    int64_t timerId = 0;
    FORGE_FIELDS(configId, isActivate, restTime, duration, canReceive)
};

// The timer kind of the idle income, added at creation and again on every load (not saved).
class BattleIdleTimerTypeComponent final : public Entity, public IAwake<int32_t> {
    FORGE_ENTITY(BattleIdleTimerTypeComponent, Entity)

    int32_t timerType = 0;
};

// The timer kind of the stage idle income.
inline constexpr int32_t kBattleStageIdleTimer = 228;

// A stage's idle cycle became full; the castle on the map reads the model, nothing handles it.
struct BattleStageIdleCompleteEvent {
    BattleStage* data = nullptr;
};

class BattleChapterIdleComponentSystem {
public:
    // The row, or none when the stage's BattleIdleId has none (such a stage is never offered).
    static const DocBattleIdle* DocData(const BattleIdleComponent* self);
    // Nothing when active already; else marks it active and starts the first cycle.
    static void Activate(BattleIdleComponent* self);
    // When no timer runs: the cycle starts again at 0, not ready, and the timer starts.
    static void StartIdle(BattleIdleComponent* self);
    // Only for an active stage whose income is not ready and that has a row: duration from the row and a
    // repeated timer every second of scaled game time. A second call while one runs starts no second timer.
    static void StartTimer(BattleIdleComponent* self);
    static void StopTimer(BattleIdleComponent* self);
    static bool HasTimer(const BattleIdleComponent* self) { return self->timerId > 0; }
    static bool CheckTime(const BattleIdleComponent* self) { return self->restTime >= self->duration; }
    static void SetReveice(BattleIdleComponent* self) { self->canReceive = true; }
    // GemRewardValue of the row; 0 without one.
    static int32_t GetGemRewardValue(const BattleIdleComponent* self);
    static int32_t GetTimerType(BattleIdleComponent* self);
    // The money of a full cycle: the income per second now times MoneyRewardMul. In battle/.
    static double GetMoneyRewardValue(const BattleIdleComponent* self);
    // Pays a full cycle's money and diamonds and starts the next; false (nothing paid) when not full. In
    // battle/.
    static bool ReceiveReward(BattleIdleComponent* self);
};

class BattleGatePillarSystem {
public:
    // False when open already.
    static bool Open(BattleGatePillar* self);
};

class BattleDoubleGateSystem {
public:
    static bool IsOpen(const BattleDoubleGate* self);
    static void OpenAll(BattleDoubleGate* self);
};

}  // namespace forge
