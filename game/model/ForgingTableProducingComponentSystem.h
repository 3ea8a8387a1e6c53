#pragma once
// The producing cycle of a forging table: an item starts, is struck its number of times at the table's
// stroke speed on the scaled game clock, completes (handed to whoever takes it from the completion event),
// and the next item starts at once. A new item may come out rare, which starts a cool-down when finished.

#include <cstdint>

#include "config/records/EconomyRecords.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class ForgingTableProducingComponentSystem {
public:
    // Starts the next item unless one is on the anvil.
    static void StartNewForging(ForgingTableProducingComponent* self);
    // Cancels the stroke wait, drops the item on the anvil and publishes ForgingTableStopProducingEvent.
    static void StopForging(ForgingTableProducingComponent* self);
    static Ref<ForgingTableItem> NewItem(ForgingTableProducingComponent* self, ForgingTable* table);
    static void SetNewItem(ForgingTableProducingComponent* self);
    // A rare item id that no table of the world forges yet, drawn at random; -1 when there is none.
    static int32_t ChooseRareItemId(ForgingTableProducingComponent* self);
    // One stroke step, detached: takes the speed, strikes once and continues or completes.
    static void HammerOnceProduct(ForgingTableProducingComponent* self, int32_t maxCount);
    // One stroke and its wait; false when the wait was cancelled.
    static CoTask<bool> HammerOnce(Ref<ForgingTableProducingComponent> self, int32_t maxCount,
                                   float hitTimeMul);
    // After a stroke: false (and the next stroke started) while strokes remain or the cycle has ended; true
    // (with the completion events published) when the item is finished.
    static bool CheckFinishOnceForging(ForgingTableProducingComponent* self, int32_t maxCount);
    static void StartRareItemCoolDown(ForgingTableProducingComponent* self);
    static bool IsRareItemCoolDownOver(const ForgingTableProducingComponent* self) {
        return !self->isRareItemCoolDown;
    }
    // What is left of the item for the view: 1 - strokes / maxCount, or -0.15 once nothing is left.
    static float CurrentItemProgress(const ForgingTableProducingComponent* self, int32_t maxCount);
    // The repair shop's strokes: the caller sets the item, speed and onceTime first. No item is made and no
    // completion is published; true when every stroke ran, false when cancelled.
    static CoTask<bool> StartNewForging(Ref<ForgingTableProducingComponent> self, float hitTimeMul);

    static ForgingTable* Table(const ForgingTableProducingComponent* self);
};

class ForgingTableItemSystem {
public:
    static const DocForgingItem* DocData(const ForgingTableItem* item);
    // The sale of a finished item: its table's income goes to the world's pending sale money; returns it.
    // An item whose table or world is gone (a world reset in between) earns nothing.
    static double OnSale(ForgingTableItem* item);
};

}  // namespace forge
