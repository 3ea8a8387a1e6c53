/*
 * Drives a table's forging as a chain of detached stroke steps. StartNewForging puts an item on
 * the anvil and launches the first step; each step strikes once, waits on the scaled timer and
 * lets CheckFinishOnceForging launch the next step or finish the item. After a finish the step
 * empties the anvil and starts the next item, so the cycle feeds itself until StopForging cancels
 * the pending wait. The steps share their state through the component: CurrentItem,
 * CurrentHammerCount, speed, onceTime and onceCancelToken. The overload of StartNewForging that
 * returns a task runs its strokes in one awaited loop instead and never completes an item.
 */
#include "game/model/ForgingTableProducingComponentSystem.h"

#include <vector>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/Numeric.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {

using Producing = ForgingTableProducingComponentSystem;
using Numeric = NumericalCalculationComponentSystem;

FORGE_AWAKE_SYSTEM(ForgingTableProducingComponentAwakeSystem, ForgingTableProducingComponent) {
    self->CurrentHammerCount = 0;
    self->CurrentItem = nullptr;
    self->isRareItemCoolDown = false;
}

FORGE_DESTROY_SYSTEM(ForgingTableProducingComponentDestroySystem, ForgingTableProducingComponent) {
    // ScaledTimers throws when the scene has no TimeScaleComponent, so its presence is checked
    // before the timer is removed.
    Scene* scene = SceneHelper::DomainScene(self);
    if (scene && scene->GetComponent<TimeScaleComponent>())
        ScaledTimers(self)->Remove(self->rareItemCoolDownId);
    Producing::StopForging(self);
}

FORGE_AWAKE_SYSTEM(ForgingTableItemAwakeSystem, ForgingTableItem, int32_t configId) {
    self->configId = configId;
}

ForgingTable* ForgingTableProducingComponentSystem::Table(const ForgingTableProducingComponent* self) {
    return self->GetParent<ForgingTable>();
}

void ForgingTableProducingComponentSystem::StartNewForging(ForgingTableProducingComponent* self) {
    // An item on the anvil means that a chain of strokes may be running already; a second chain
    // would strike the same item twice as fast.
    if (self->CurrentItem) return;
    ForgingTable* table = Table(self);
    if (!table) return;
    // The item has to be in place before the strokes are counted: the count asks whether
    // CurrentItem is rare, so a HammerCount of 5 becomes 15 for a rare item when the rare
    // multiplier is 3.
    self->CurrentItem = NewItem(self, table);
    self->CurrentHammerCount = 0;
    PublishEvent(self, ForgingTableStartProducingEvent{self, self->CurrentItem, false});
    // The strokes that finish this item are fixed now, with the new item on the anvil.
    HammerOnceProduct(self, Numeric::GetIncomeHammerCount(Numerical(), table));
}

void ForgingTableProducingComponentSystem::StopForging(ForgingTableProducingComponent* self) {
    // The waiting step sees the cancelled token when it resumes and ends there, so it neither
    // completes the item nor starts another.
    if (self->onceCancelToken) self->onceCancelToken->Cancel();
    self->CurrentHammerCount = 0;
    if (Ref<ForgingTableItem> item = self->CurrentItem) item->Dispose();
    self->CurrentItem = nullptr;
    PublishEvent(self, ForgingTableStopProducingEvent{self});
}

Ref<ForgingTableItem> ForgingTableProducingComponentSystem::NewItem(ForgingTableProducingComponent* self,
                                                                    ForgingTable* table) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* features = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
    // A rare item needs all of these: no cool-down running, the feature unlocked, a candidate left
    // in this world, and a roll below the rate. Otherwise the table makes its ordinary item.
    if (!self->isRareItemCoolDown && features && features->isRareItemUnlock) {
        int32_t candidate = ChooseRareItemId(self);
        // Drawn even without a candidate, so the sequence of draws does not depend on it.
        int32_t roll = RandomGenerator::RandomNumber(0, 100);
        // The upper bound of the draw is exclusive, so the roll is 0 to 99 and the rate reads as a
        // percentage: a rate of 5 wins on 0, 1, 2, 3 and 4. A candidate of -1 means there was
        // none.
        if (candidate > 0 && roll < Numeric::GetRareItemRate(Numerical(), table)) {
            Ref<ForgingTableItem> item = self->AddChild<ForgingTableItem>(candidate);
            item->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
            item->parentForgingTable = table;
            return item;
        }
    }
    Ref<ForgingTableItem> item = self->AddChild<ForgingTableItem>(table->itemId);
    item->parentForgingTable = table;
    return item;
}

// Only the reference on the anvil is replaced: no strokes start, no event is published, and
// CurrentHammerCount keeps its value.
void ForgingTableProducingComponentSystem::SetNewItem(ForgingTableProducingComponent* self) {
    if (ForgingTable* table = Table(self)) self->CurrentItem = NewItem(self, table);
}

int32_t ForgingTableProducingComponentSystem::ChooseRareItemId(ForgingTableProducingComponent* self) {
    ForgingTable* table = Table(self);
    World* world = table ? ForgingTableSystem::GetWorld(table) : nullptr;
    if (!world) return -1;
    // A copy, because the loop below erases from it while the world's own list must stay whole.
    std::vector<int32_t> candidates = WorldSystem::GetDocData(world).RareItemList;
    // Items some table of the world already forges, bought or not, are no rare finds.
    if (auto* lines = world->GetComponent<ProductionLineComponent>()) {
        for (auto& [lineId, line] : lines->childWithConfigIdDict) {
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            for (auto& [tableId, other] : tables->childWithConfigIdDict) {
                for (auto it = candidates.begin(); it != candidates.end(); ++it) {
                    // The erase invalidates the iterator, so the search ends here and goes on with
                    // the next table. For example, a list of 7, 9, 12 in a world whose tables
                    // forge 4 and 9 is left with 7 and 12.
                    if (*it == other->itemId) {
                        candidates.erase(it);
                        break;
                    }
                }
            }
        }
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(
        RandomGenerator::RandomNumber(0, static_cast<int>(candidates.size())))];
}

namespace {

// One stroke step, detached; holds the component while it waits.
CoTask<> HammerOnceStep(Ref<ForgingTableProducingComponent> self, int32_t maxCount) {
    ForgingTable* table = Producing::Table(self);
    if (!table) co_return;
    // One reading of the speed serves both: nothing between them changes it.
    const float speed = Numeric::GetHammerSpeed(Numerical(), table);
    // HammerOnce takes its times from these fields, so they are set before it is called. A speed
    // of 2 gives a onceTime of 0.5, hence a wait of 500 ms with the effect at 200 ms. Reading the
    // speed anew in each step lets a change take effect from the next stroke.
    self->speed = speed;
    self->onceTime = 1.0f / speed;
    // The count asked here only reaches the view through the hammer event. Whether the item is
    // finished is decided by maxCount, which was fixed when the item started.
    CoTask<bool> stroke =
        Producing::HammerOnce(self, Numeric::GetIncomeHammerCount(Numerical(), table), 0.4f);
    bool struck = co_await stroke;
    if (!struck || self->IsDisposed()) co_return;
    if (Producing::CheckFinishOnceForging(self, maxCount)) {
        // StartNewForging returns at once while the anvil is occupied, so it is emptied first. The
        // finished item is not disposed here; it now belongs to whoever took it from the
        // completion event.
        self->CurrentItem = nullptr;
        Producing::StartNewForging(self);
    }
}

}  // namespace

// Each step is a coroutine of its own, started by the one before it through
// CheckFinishOnceForging, and maxCount is handed along unchanged.
void ForgingTableProducingComponentSystem::HammerOnceProduct(ForgingTableProducingComponent* self,
                                                             int32_t maxCount) {
    HammerOnceStep(self, maxCount).StartDetached();
}

CoTask<bool> ForgingTableProducingComponentSystem::HammerOnce(Ref<ForgingTableProducingComponent> self,
                                                              int32_t maxCount, float hitTimeMul) {
    self->playVfxTime = SaturateCast<int64_t>(self->onceTime * 1000.0f * hitTimeMul);
    // Counted before the event and the wait, so handlers already see the stroke that is starting:
    // 1 for the first one.
    self->CurrentHammerCount += 1;
    PublishEvent(self.get(), ForgingTableHammerOnceEvent{self, self->CurrentItem, self->speed, maxCount});
    // Each stroke gets a fresh token. The local copy makes the answer below concern this very
    // wait, even if onceCancelToken has been replaced in the meantime.
    auto token = std::make_shared<CoCancellationToken>();
    self->onceCancelToken = token;
    CoTask<> wait = ScaledTimers(self)->WaitAsync(SaturateCast<int64_t>(self->onceTime * 1000.0f), token);
    co_await wait;
    co_return !token->IsDispose();
}

bool ForgingTableProducingComponentSystem::CheckFinishOnceForging(ForgingTableProducingComponent* self,
                                                                  int32_t maxCount) {
    ForgingTable* table = Table(self);
    // The table or the item may have gone during the wait. Returning false without launching a
    // step lets the cycle end here.
    if (!table || table->IsDisposed() || !table->isUnlock) return false;
    Ref<ForgingTableItem> item = self->CurrentItem;
    if (!item || item->IsDisposed()) return false;
    // With a maxCount of 5, the check after the fourth stroke launches one more step, and the
    // check after the fifth goes on to complete the item.
    if (self->CurrentHammerCount < maxCount) {
        HammerOnceProduct(self, maxCount);
        return false;
    }
    // Checked before the events, whose handlers take the item, and in time for the next NewItem,
    // which reads the cool-down flag.
    if (item->GetComponent<ForgingTableItemRareComponent>()) StartRareItemCoolDown(self);
    PublishEvent(self, ForgingTableCompleteEvent{self, item});
    PublishEvent(self, ForgingTableAfterCompleteEvent{self});
    return true;
}

void ForgingTableProducingComponentSystem::StartRareItemCoolDown(ForgingTableProducingComponent* self) {
    // Seconds to milliseconds, widened before the multiplication: 3,000,000 seconds would already
    // overflow 32 bits.
    int64_t duration = static_cast<int64_t>(Numeric::GetRareItemCooldownDuration(Numerical())) * 1000;
    // No cool-down at all: the next item may roll rare again (a timer due now would already be late).
    if (duration <= 0) return;
    self->isRareItemCoolDown = true;
    ScaleTimerComponent* timers = ScaledTimers(self);
    // Due on the clock the timer runs on: the scaled game clock lags the wall clock by every pause, so a due
    // time taken from the wall clock would stretch the cool-down by each ad shown while timers are pending.
    int64_t now = SaturateCast<int64_t>(timers->GetDeltaNow());
    // The id is kept so that destroying the component can remove the timer.
    self->rareItemCoolDownId =
        timers->NewOnceTimer(now + duration, TimerInvokeType::ForgingTableRareItemCoolDown, self);
}

float ForgingTableProducingComponentSystem::CurrentItemProgress(const ForgingTableProducingComponent* self,
                                                                int32_t maxCount) {
    // With a maxCount of 10, three strokes leave 0.7, while ten leave 0 and therefore return
    // -0.15. maxCount has to be above zero.
    float x = 1.0f - static_cast<float>(self->CurrentHammerCount) / static_cast<float>(maxCount);
    return x <= 0 ? -0.15f : x;
}

CoTask<bool> ForgingTableProducingComponentSystem::StartNewForging(Ref<ForgingTableProducingComponent> self,
                                                                   float hitTimeMul) {
    self->CurrentHammerCount = 0;
    PublishEvent(self.get(), ForgingTableStartProducingEvent{self, self->CurrentItem, true});
    ForgingTable* table = Table(self);
    // The configured HammerCount is used as it stands, without the rare, clock or boost factors of
    // GetIncomeHammerCount. Without a table there are no strokes and the result is true at once.
    int32_t strokes = table ? ForgingTableSystem::DocData(table).HammerCount : 0;
    // HammerOnce advances the count, which is what ends this loop.
    while (self->CurrentHammerCount < strokes) {
        if (CoTaskHelper::IsCancel(self->onceCancelToken)) co_return false;
        CoTask<bool> stroke = HammerOnce(self, strokes, hitTimeMul);
        bool struck = co_await stroke;
        if (!struck) co_return false;
    }
    co_return true;
}

// --- items ------------------------------------------------------------------------------------------------

const DocForgingItem* ForgingTableItemSystem::DocData(const ForgingTableItem* item) {
    // Configuration that is not loaded gives null here, whereas GameTables would throw, so callers
    // have to check the result.
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) return nullptr;
    return config->tables->TbForgingItem.GetOrDefault(item->configId);
}

double ForgingTableItemSystem::OnSale(ForgingTableItem* item) {
    Ref<ForgingTable> table = item->parentForgingTable;
    // A world reset between the item's making and its sale replaced its table: the item earns nothing.
    World* world = table && !table->IsDisposed() ? ForgingTableSystem::GetWorld(table) : nullptr;
    if (!world) return 0;
    // The income is worked out at the moment of the sale, so a level bought after the item was
    // forged already counts.
    double income = Numeric::GetIncome(Numerical(), table);
    PlayerInfoComponentSystem::AddSaleMoney(PlayerInfoComponentSystem::Get(table), world, income);
    PublishEvent(table.get(), AddSaleMoneyFromIncomeEvent{});
    return income;
}

}  // namespace forge
