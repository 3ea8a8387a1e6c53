#pragma once
// The behaviour of the production lines: the chain of a world's lines, buying with its countdown, and
// skipping the countdown for diamonds.

#include <cstdint>

#include "config/records/EconomyRecords.h"
#include "game/model/ProductionLineComponent.h"

namespace forge {

class ScaleTimerComponent;
class World;

class ProductionLineComponentSystem {
public:
    static ProductionLine* GetChildFromDict(ProductionLineComponent* self, int32_t configId);
    static ProductionLine* GetFirst(ProductionLineComponent* self);
    static ProductionLine* LastUnlockChild(ProductionLineComponent* self);
    // The line latestUnlockChildId + 1 (a world's line ids are consecutive), or none.
    static ProductionLine* GetNextToUnlockChild(ProductionLineComponent* self);
    // A new locked line of that row.
    static ProductionLine* AddLockChild(ProductionLineComponent* self, const DocProductionLine& docData);
    // A new line child with its ForgingTableComponent.
    static ProductionLine* NewChild(ProductionLineComponent* self, int32_t configId);
    // The line becomes unlocked and is counted; a line already unlocked is not counted again.
    static void AddUnlockChild(ProductionLineComponent* self, int32_t configId);
    static bool IsAllUnlock(ProductionLineComponent* self);
    // In every line, every forging table is unlocked.
    static bool IsAllChildUnlock(ProductionLineComponent* self);
};

class ProductionLineSystem {
public:
    static const DocProductionLine& DocData(const ProductionLine* line);
    static World* GetWorld(ProductionLine* line);
    // R(10^Unit * UnlockCost * W of the line's world).
    static double GetUnlockCost(ProductionLine* line);
    // No previous line, or the previous line bought with all its tables.
    static bool IsPreUnlock(ProductionLine* line);
    static bool CanUnlock(ProductionLine* line);
    // Pays and opens the line, or starts its countdown; false when it cannot be bought.
    static bool Unlock(ProductionLine* line);
    // Opens the line (once; a second call does nothing).
    static void DoUnlock(ProductionLine* line);
    // Recomputes the diamond price of the rest of the countdown; true when it changed.
    static bool CheckUnlockGemNumber(ProductionLine* line);
    static bool CanUnlockByGem(ProductionLine* line);
    static bool UnlockByGem(ProductionLine* line);
    // Restarts the countdown of a line loaded during it; true when one was started.
    static bool CheckUnlockTimer(ProductionLine* line);
    static void StopUnlockTimer(ProductionLine* line);

private:
    static void StartUnlockTimer(ProductionLine* line);
};

}  // namespace forge
