/*
 * Builds a world's lines from the configuration and carries each from locked to unlocked. Unlock
 * takes the money and sets unlockCostTime; a repeating timer then counts it down, and DoUnlock
 * opens the line at zero. UnlockByGem charges diamonds and goes straight to DoUnlock, as does
 * Unlock when no time is configured, so the bookkeeping and events of an opening sit in one place.
 * The saved unlockCostTime outlives a session but its timer does not, so CheckUnlockTimer has to
 * be called to resume a loaded countdown.
 */
#include "game/model/ProductionLineComponentSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/model/ChildChain.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/ProductionLineEvents.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/Numeric.h"

namespace forge {

// --- creation, loading, the countdown timer ----------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ProductionLineComponentAwakeSystem, ProductionLineComponent, int32_t firstConfigId) {
    self->firstConfigId = firstConfigId;
    self->latestUnlockChildId = 0;
    chain::Build(GameTables().TbProductionLine, firstConfigId,
                 [&](const auto& row) { ProductionLineComponentSystem::AddLockChild(self, row); });
}

FORGE_DESERIALIZE_SYSTEM(ProductionLineComponentDeserializeSystem, ProductionLineComponent) {
    chain::Rebuild<ProductionLine>(self, GameTables().TbProductionLine);
}

FORGE_AWAKE_SYSTEM(ProductionLineAwakeSystem, ProductionLine, int32_t configId) {
    self->configId = configId;
}

FORGE_DESERIALIZE_SYSTEM(ProductionLineDeserializeSystem, ProductionLine) {
    // unlockCostGem is not saved, so it is derived again from the loaded unlockCostTime.
    ProductionLineSystem::CheckUnlockGemNumber(self);
}

FORGE_DESTROY_SYSTEM(ProductionLineDestroySystem, ProductionLine) {
    ProductionLineSystem::StopUnlockTimer(self);
}

FORGE_TIMER(ProductionLineUnlockCostTimer, TimerInvokeType::ProductionLineUnlockCostTime, ProductionLine) {
    if (!self || self->IsDisposed()) return;
    // One tick is one second, matching the 1000 ms period in StartUnlockTimer; the two must change
    // together. A configured time of 90 opens the line on the 90th tick.
    self->unlockCostTime -= 1;
    if (self->unlockCostTime <= 0) ProductionLineSystem::DoUnlock(self);
}

// --- ProductionLineComponentSystem -------------------------------------------------------------------------

ProductionLine* ProductionLineComponentSystem::GetChildFromDict(ProductionLineComponent* self,
                                                                int32_t configId) {
    return chain::Get<ProductionLine>(self, configId);
}

ProductionLine* ProductionLineComponentSystem::GetFirst(ProductionLineComponent* self) {
    return GetChildFromDict(self, self->firstConfigId);
}

ProductionLine* ProductionLineComponentSystem::LastUnlockChild(ProductionLineComponent* self) {
    return GetChildFromDict(self, self->latestUnlockChildId);
}

ProductionLine* ProductionLineComponentSystem::GetNextToUnlockChild(ProductionLineComponent* self) {
    return GetChildFromDict(self, self->latestUnlockChildId + 1);
}

ProductionLine* ProductionLineComponentSystem::AddLockChild(ProductionLineComponent* self,
                                                            const DocProductionLine& docData) {
    ProductionLine* line = NewChild(self, docData.Id);
    line->isUnlock = false;
    self->childWithConfigIdDict.Add(docData.Id, Ref<ProductionLine>(line));
    return line;
}

ProductionLine* ProductionLineComponentSystem::NewChild(ProductionLineComponent* self, int32_t configId) {
    Ref<ProductionLine> line = self->AddChild<ProductionLine>(configId);
    // DocData reads configId, which the awake system sets during AddChild, so the tables can only
    // be added after that call.
    line->AddComponent<ForgingTableComponent>(ProductionLineSystem::DocData(line).ForgingTableId);
    return line;
}

void ProductionLineComponentSystem::AddUnlockChild(ProductionLineComponent* self, int32_t configId) {
    chain::AddUnlocked<ProductionLine>(self, configId);
}

bool ProductionLineComponentSystem::IsAllUnlock(ProductionLineComponent* self) {
    return chain::AllUnlocked(self);
}

bool ProductionLineComponentSystem::IsAllChildUnlock(ProductionLineComponent* self) {
    // Walks locked lines too, so one locked table anywhere in the world gives false. A line
    // without a ForgingTableComponent does not block the result, and an empty dictionary gives
    // true.
    for (auto& [id, line] : self->childWithConfigIdDict) {
        auto* tables = line->GetComponent<ForgingTableComponent>();
        if (tables && !ForgingTableComponentSystem::IsAllChildUnlock(tables)) return false;
    }
    return true;
}

// --- ProductionLineSystem ----------------------------------------------------------------------------------

const DocProductionLine& ProductionLineSystem::DocData(const ProductionLine* line) {
    return GameTables().TbProductionLine.Get(line->configId);
}

World* ProductionLineSystem::GetWorld(ProductionLine* line) {
    Scene* scene = SceneHelper::DomainScene(line);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    return worlds ? WorldComponentSystem::GetWorld(worlds, DocData(line).WorldId) : nullptr;
}

double ProductionLineSystem::GetUnlockCost(ProductionLine* line) {
    const DocProductionLine& doc = DocData(line);
    World* world = GetWorld(line);
    // The factor falls back to 1 when the world can't be found. With Unit 3, UnlockCost 25 and a
    // factor of 2 the cost is 1000 * 25 * 2 = 50000.
    double w = world ? WorldSystem::GetMulValue(world) : 1.0;
    return RoundHalfToEven(std::pow(10.0, static_cast<double>(doc.Unit)) *
                           static_cast<double>(doc.UnlockCost) * w);
}

bool ProductionLineSystem::IsPreUnlock(ProductionLine* line) {
    int32_t preId = DocData(line).PreId;
    // A PreId of 0 or less marks a line with no predecessor.
    if (preId <= 0) return true;
    auto* lines = line->GetParent<ProductionLineComponent>();
    ProductionLine* pre = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, preId) : nullptr;
    // A predecessor that is configured but not found counts as locked.
    if (!pre || !pre->isUnlock) return false;
    auto* tables = pre->GetComponent<ForgingTableComponent>();
    // An open predecessor is not enough: all of its forging tables must be unlocked as well.
    return !tables || ForgingTableComponentSystem::IsAllChildUnlock(tables);
}

bool ProductionLineSystem::CanUnlock(ProductionLine* line) {
    // During a countdown isUnlock is still false, so the unlockCostTime test is what keeps a line
    // from being paid for twice.
    return !line->isUnlock && PlayerInfoComponentSystem::Get(line)->money >= GetUnlockCost(line) &&
           IsPreUnlock(line) && line->unlockCostTime <= 0;
}

bool ProductionLineSystem::Unlock(ProductionLine* line) {
    if (!CanUnlock(line)) return false;
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(line), -GetUnlockCost(line));
    // Must be set before the timer starts, because each tick subtracts from it.
    line->unlockCostTime = static_cast<float>(DocData(line).UnlockCostTime);
    if (line->unlockCostTime <= 0) {
        DoUnlock(line);
    } else {
        StartUnlockTimer(line);
    }
    return true;
}

void ProductionLineSystem::DoUnlock(ProductionLine* line) {
    // An ad reward arriving after the countdown has opened the line must not open it a second time.
    if (line->isUnlock) return;
    line->unlockCostTime = 0;
    line->unlockCostGem = 0;
    StopUnlockTimer(line);
    auto* lines = line->GetParent<ProductionLineComponent>();
    if (!lines) return;
    // Has to precede both events, so that handlers find the line registered and UnlockChildIndex
    // already counts it. The second event goes out only for the opening that brings the count to
    // 2.
    ProductionLineComponentSystem::AddUnlockChild(lines, line->configId);
    PublishEvent(line, ProductionLineUnlockEvent{line});
    if (lines->UnlockChildIndex == 2) PublishEvent(line, SecondProductionLineUnlockEvent{line});
}

bool ProductionLineSystem::CheckUnlockGemNumber(ProductionLine* line) {
    const DocProductionLine& doc = DocData(line);
    // Whole minutes elapsed, from a single-precision difference.
    int32_t minutes =
        SaturateCast<int32_t>((static_cast<float>(doc.UnlockCostTime) - line->unlockCostTime) / 60.0f);
    // With UnlockCostTime 600 and 450 seconds left, 150 / 60 gives 2 whole minutes; at 10 diamonds
    // reduced by 1 a minute the price is 8. The 64-bit operands keep the product from overflowing.
    int64_t price = static_cast<int64_t>(doc.UnlockCostDiamond) -
                    static_cast<int64_t>(minutes) * static_cast<int64_t>(doc.UnlockCostDiamondReduce);
    // A price below 0 would pay the player diamonds for skipping. A countdown longer than the configured one
    // (read from a save) makes the minutes negative and the price rise; it is held at the largest count
    // rather than cut to 32 bits, which could wrap it below 0.
    int32_t gem = static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
    // True is returned only when the stored price changed, so a caller can tell whether anything
    // shown needs refreshing.
    if (gem == line->unlockCostGem) return false;
    line->unlockCostGem = gem;
    return true;
}

bool ProductionLineSystem::CanUnlockByGem(ProductionLine* line) {
    // Compares with the price last stored by CheckUnlockGemNumber; it is not recomputed here.
    return PlayerInfoComponentSystem::Get(line)->diamond >= line->unlockCostGem;
}

bool ProductionLineSystem::UnlockByGem(ProductionLine* line) {
    if (!CanUnlockByGem(line)) return false;
    // The charge comes before DoUnlock, which resets unlockCostGem to 0.
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(line), -line->unlockCostGem);
    DoUnlock(line);
    return true;
}

// Returns whether a countdown is running, arming its timer if this run has none yet. Repeated
// calls are harmless because hasUnlockCostTimer prevents a second timer, which would count down
// twice as fast.
bool ProductionLineSystem::CheckUnlockTimer(ProductionLine* line) {
    if (line->isUnlock || line->unlockCostTime <= 0) return false;
    // A line bought before its floor was built (a reset world's first line) is counting down already.
    if (!line->hasUnlockCostTimer) StartUnlockTimer(line);
    return true;
}

void ProductionLineSystem::StopUnlockTimer(ProductionLine* line) {
    if (!line->hasUnlockCostTimer) return;
    line->hasUnlockCostTimer = false;
    // Also reached while the line is being destroyed, when the scene or its TimeScaleComponent may
    // be gone; the timer is then left alone, with the flag already cleared.
    if (Scene* scene = SceneHelper::DomainScene(line); scene && scene->GetComponent<TimeScaleComponent>()) {
        UnscaledTimers(line)->Remove(line->unlockCostTimerId);
    }
}

void ProductionLineSystem::StartUnlockTimer(ProductionLine* line) {
    line->unlockCostTimerId =
        UnscaledTimers(line)->NewRepeatedTimer(1000, TimerInvokeType::ProductionLineUnlockCostTime, line);
    // An id of 0 means no timer was created, so the flag stays false and a later CheckUnlockTimer
    // tries again.
    line->hasUnlockCostTimer = line->unlockCostTimerId != 0;
}

}  // namespace forge
