#include "battle/model/BattleAI.h"

#include <exception>
#include <utility>
#include <vector>

#include "battle/model/BattleAnimation.h"
#include "battle/model/BattleBarrackViewSystem.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/CsFormat.h"

namespace forge {

BattleAIComponentDispatcher* BattleAIComponentDispatcher::Instance = nullptr;

FORGE_AWAKE_SYSTEM(BattleAIComponentDispatcherAwakeSystem, BattleAIComponentDispatcher) {
    BattleAIComponentDispatcher::Instance = self;
    self->typeDict.Clear();
    if (!EventSystem::Instance()) return;
    for (const TypeInfo* type : EventSystem::Instance()->GetTypes<BattleAIHandlerAttribute>())
        self->typeDict.Add(type->shortName, type);
}
FORGE_DESTROY_SYSTEM(BattleAIComponentDispatcherDestroySystem, BattleAIComponentDispatcher) {
    if (BattleAIComponentDispatcher::Instance == self) BattleAIComponentDispatcher::Instance = nullptr;
}

const TypeInfo* BattleAIComponentDispatcherSystem::Get(BattleAIComponentDispatcher* self,
                                                       const std::string& typeName) {
    const TypeInfo* const* found = self ? self->typeDict.Find(typeName) : nullptr;
    return found ? *found : nullptr;
}

// --- the AI component -------------------------------------------------------------------------------------

namespace {

ABattleAIHandler* HandlerOf(const Ref<Object>& object) {
    return dynamic_cast<ABattleAIHandler*>(object.get());
}

ScaleTimerComponent* UnscaledTimers() {
    TimeScaleComponent* time = TimeScaleComponent::Instance.get();
    return time && !time->IsDisposed() ? time->UnscaleTimerComponent.get() : nullptr;
}

void ReturnHandlers(BattleAIComponent* self) {
    for (auto& [name, object] : self->handlers) {
        if (ABattleAIHandler* handler = HandlerOf(object)) handler->Dispose();
        if (ObjectPool* pool = ObjectPool::Instance()) pool->Recycle(object);
    }
    self->handlers.Clear();
}

// Runs a chosen node; marks it ended when it ran to its end by itself, so that it may be chosen again.
CoTask<> RunNode(Ref<BattleAIComponent> self, Ref<Object> handler, DocBattleAIConfig node,
                 std::shared_ptr<CoCancellationToken> token) {
    CoTask<> run = HandlerOf(handler)->Execute(self, std::move(node), token);
    co_await run;
    if (!token->IsDispose() && self->cancellationToken == token) self->currentEnded = true;
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleAIComponentAwakeSystem, BattleAIComponent, int32_t configId) {
    self->configId = configId;
    try {
        BattleAIComponentSystem::Load(self);
    } catch (...) {
        // A node that names no handler leaves the unit without AI: the interval stays 0, which the timer
        // refuses.
        Log::Error(std::current_exception());
        return;
    }
    self->timeInterval = TimeScaleComponent::milliSecondUnit;
}
FORGE_DESTROY_SYSTEM(BattleAIComponentDestroySystem, BattleAIComponent) {
    BattleAIComponentSystem::Stop(self);
    ReturnHandlers(self);
}

const DocBattleAI* BattleAIComponentSystem::DocData(const BattleAIComponent* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) return nullptr;
    return config->tables->TbBattleAI.GetOrDefault(self->configId);
}

void BattleAIComponentSystem::Load(BattleAIComponent* self) {
    ReturnHandlers(self);
    const DocBattleAI* row = DocData(self);
    if (!row) return;
    for (const DocBattleAIConfig& node : row->Configs) {
        const TypeInfo* type =
            BattleAIComponentDispatcherSystem::Get(BattleAIComponentDispatcher::Instance, node.Name);
        if (!type) throw InvalidOperationException("no battle AI handler is named " + node.Name);
        Ref<Object> handler = ObjectPool::Instance()->Fetch(*type);
        if (HandlerOf(handler)) self->handlers.Add(node.Name, handler);
    }
}

void BattleAIComponentSystem::Start(BattleAIComponent* self) {
    if (self->timer > 0) return;
    if (ScaleTimerComponent* timers = UnscaledTimers())
        self->timer =
            timers->NewRepeatedTimer(self->timeInterval, TimerInvokeType::AITimer, Ref<Object>(self));
}

void BattleAIComponentSystem::Check(BattleAIComponent* self) {
    const DocBattleAI* row = DocData(self);
    if (!self->Parent() || !row) {
        Stop(self);
        return;
    }
    for (const DocBattleAIConfig& node : row->Configs) {
        Ref<Object>* handler = self->handlers.Find(node.Name);
        if (!handler || !HandlerOf(*handler)) continue;
        if (HandlerOf(*handler)->Check(self, node) != 0) continue;
        // A running node goes on. One that ended by itself is run again: an enemy barrack whose wave died
        // before it ever stood complete would otherwise never send another.
        if (self->current == node.Id && !self->currentEnded) return;
        Cancel(self);
        auto token = std::make_shared<CoCancellationToken>();
        self->cancellationToken = token;
        self->current = node.Id;
        self->currentEnded = false;
        RunNode(Ref<BattleAIComponent>(self), *handler, node, token).StartDetached();
        return;
    }
}

void BattleAIComponentSystem::Cancel(BattleAIComponent* self) {
    std::shared_ptr<CoCancellationToken> token = std::move(self->cancellationToken);
    self->cancellationToken = nullptr;
    self->current = 0;
    self->currentEnded = false;
    if (token) token->Cancel();
}

void BattleAIComponentSystem::Stop(BattleAIComponent* self) {
    Cancel(self);
    if (ScaleTimerComponent* timers = UnscaledTimers()) {
        timers->Remove(self->timer);
    }
    self->timer = 0;
}

FORGE_TIMER(AITimer, TimerInvokeType::AITimer, BattleAIComponent) {
    if (!self) return;
    try {
        BattleAIComponentSystem::Check(self);
    } catch (const std::exception& e) {
        Log::Error(CsFormat("move timer error: {0}\n{1}", self->Id, e.what()));
    }
}

// --- the shared loops -------------------------------------------------------------------------------------

namespace {

bool Cancelled(const std::shared_ptr<CoCancellationToken>& token) {
    return token->IsDispose();
}

Ref<BattleUnit> UnitOfAI(BattleAIComponent* ai) {
    return Ref<BattleUnit>(ai->GetParent<BattleUnit>());
}

}  // namespace

CoTask<> BAIHelper::MoveToEnemyBarrack(Ref<BattleAIComponent> aiComponent,
                                       std::shared_ptr<CoCancellationToken> token) {
    Ref<BattleUnit> unit = UnitOfAI(aiComponent.get());
    if (!unit) co_return;
    Ref<BattleMoveComponent> move = unit->GetComponent<BattleMoveComponent>();
    while (true) {
        Ref<BattleUnit> target = BattleCampHelper::GetEnemyBarrack(unit.get());
        if (!target) {
            co_await BattleWaitScaled(TimeScaleComponent::milliSecondUnit, token);
            if (Cancelled(token)) co_return;
        }
        if (!target || target->IsDisposed() || !move) {
            co_await BattleWaitScaled(200, token);
        } else {
            co_await BattleMoveComponentSystem::MoveAlongAxis(move, BattleUnitSystem::Position(target.get()),
                                                              token);
        }
        if (Cancelled(token) || BattleTargetHelper::DetectionTargetsInEnemyBarrack(unit.get())) co_return;
    }
}

CoTask<> BAIHelper::GuardBarrack(Ref<BattleAIComponent> aiComponent,
                                 std::shared_ptr<CoCancellationToken> token) {
    Ref<BattleUnit> unit = UnitOfAI(aiComponent.get());
    if (!unit) co_return;
    auto* guard = unit->GetComponent<BattleGuardBarrackComponent>();
    const eng::Vec3 point = guard ? guard->position : eng::Vec3{};
    Ref<BattleMoveComponent> move = unit->GetComponent<BattleMoveComponent>();
    while (true) {
        if (move) {
            co_await BattleMoveComponentSystem::Move(move, point, token);
        } else {
            co_await BattleWaitScaled(0, token);
        }
        if (Cancelled(token) || BattleTargetHelper::DetectionTargetsInEnemyBarrack(unit.get())) co_return;
    }
}

CoTask<> BAIHelper::MoveAndAttack(Ref<BattleAIComponent> aiComponent, int64_t attackInterval,
                                  std::shared_ptr<CoCancellationToken> token) {
    Ref<BattleUnit> unit = UnitOfAI(aiComponent.get());
    if (!unit) co_return;
    Ref<BattleMoveComponent> move = unit->GetComponent<BattleMoveComponent>();
    while (!Cancelled(token)) {
        if (BattleSkillHelper::CanCastFirstAction(unit.get())) {
            co_await BattleSkillHelper::CastFirstAction(unit);
            if (Cancelled(token)) co_return;
            if (auto* anim = unit->GetComponent<BattleAnimationComponent>())
                BattleAnimationComponentSystem::PlayIdle(anim);
            co_await BattleWaitScaled(attackInterval, token);
            continue;
        }
        auto* targets = unit->GetComponent<BattleTargetComponent>();
        Ref<BattleUnit> target = targets ? BattleTargetComponentSystem::Target(targets) : nullptr;
        if (!target || !move) co_return;
        co_await BattleMoveComponentSystem::Move(move, BattleUnitSystem::Position(target.get()), token);
    }
}

// --- the handlers -----------------------------------------------------------------------------------------

namespace {

int64_t AttackInterval(const DocBattleAIConfig& node) {
    if (node.Params.empty())
        throw InvalidOperationException("battle AI node " + std::to_string(node.Id) +
                                        " has no attack interval");
    return node.Params[0];
}

BattleSpawnComponent* SpawnerOfAI(BattleAIComponent* ai) {
    auto* barrack = ai->GetParent<BattleUnit>();
    return barrack ? barrack->GetComponent<BattleSpawnComponent>() : nullptr;
}

}  // namespace

// The handler macros open class bodies, which the formatter cannot follow.
// clang-format off
// A player soldier marches on the enemy barrack and fights what it meets on the way.
FORGE_BATTLE_AI_HANDLER(BAI_PlayerBarrackUnit)
    int32_t Check(BattleAIComponent*, const DocBattleAIConfig&) override { return 0; }
    CoTask<> Execute(Ref<BattleAIComponent> ai, DocBattleAIConfig node,
                     std::shared_ptr<CoCancellationToken> token) override {
        const int64_t interval = AttackInterval(node);
        while (true) {
            co_await BAIHelper::MoveToEnemyBarrack(ai, token);
            if (Cancelled(token)) co_return;
            co_await BAIHelper::MoveAndAttack(ai, interval, token);
            if (Cancelled(token)) co_return;
        }
    }
};

// An enemy soldier holds its guard point and fights the player soldiers that come near.
FORGE_BATTLE_AI_HANDLER(BAI_StageBarrackUnit)
    int32_t Check(BattleAIComponent*, const DocBattleAIConfig&) override { return 0; }
    CoTask<> Execute(Ref<BattleAIComponent> ai, DocBattleAIConfig node,
                     std::shared_ptr<CoCancellationToken> token) override {
        const int64_t interval = AttackInterval(node);
        while (true) {
            co_await BAIHelper::GuardBarrack(ai, token);
            if (Cancelled(token)) co_return;
            co_await BAIHelper::MoveAndAttack(ai, interval, token);
            if (Cancelled(token)) co_return;
        }
    }
};

// The enemy barrack sends a wave when it has no soldier left; every wave after the first waits the cool-down.
FORGE_BATTLE_AI_HANDLER(BAI_StageBarrackSpawnUnit)
    // The soldiers of the last wave.
    std::vector<int64_t> spawnUnitIdList;

    int32_t Check(BattleAIComponent* ai, const DocBattleAIConfig&) override {
        BattleSpawnComponent* spawn = SpawnerOfAI(ai);
        return spawn && spawn->battleUnitIdList.empty() ? 0 : -1;
    }
    CoTask<> Execute(Ref<BattleAIComponent> ai, DocBattleAIConfig,
                     std::shared_ptr<CoCancellationToken> token) override {
        Ref<BattleUnit> barrack = UnitOfAI(ai.get());
        Ref<BattleSpawnComponent> spawn = barrack ? barrack->GetComponent<BattleSpawnComponent>() : nullptr;
        if (!spawn) co_return;
        const DocBattleSpawn row = BattleSpawnComponentSystem::DocData(spawn.get());
        if (!spawnUnitIdList.empty()) {
            co_await BattleWaitScaled(row.SpawnCoolDown, token);
            if (Cancelled(token)) co_return;
            spawnUnitIdList.clear();
        }
        for (size_t i = 0; i < row.SpawnUnitIdList.size(); ++i) {
            const eng::Vec3 at =
                BattleBarrackViewSystem::GetIndexPosition(barrack.get(), static_cast<int32_t>(i));
            UnitInfo info;
            info.configId = row.SpawnUnitIdList[i];
            info.position = at;
            CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromBarrack(barrack, info);
            Ref<BattleUnit> soldier = co_await made;
            spawnUnitIdList.push_back(soldier->Id);
            if (auto* guard = soldier->GetComponent<BattleGuardBarrackComponent>()) guard->position = at;
            co_await BattleWaitScaled(row.SpawnBaseInterval, token);
            if (Cancelled(token)) co_return;
        }
    }
    void Dispose() override { spawnUnitIdList.clear(); }
};

// The enemy barrack rests while its whole wave stands.
FORGE_BATTLE_AI_HANDLER(BAI_StageBarrackIdle)
    int32_t Check(BattleAIComponent* ai, const DocBattleAIConfig&) override {
        BattleSpawnComponent* spawn = SpawnerOfAI(ai);
        if (!spawn) return -1;
        const size_t wave = BattleSpawnComponentSystem::DocData(spawn).SpawnUnitIdList.size();
        return spawn->battleUnitIdList.size() == wave ? 0 : -1;
    }
    CoTask<> Execute(Ref<BattleAIComponent>, DocBattleAIConfig,
                     std::shared_ptr<CoCancellationToken>) override {
        co_return;
    }
};
// clang-format on

}  // namespace forge
