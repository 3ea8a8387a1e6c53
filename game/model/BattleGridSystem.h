#pragma once
// The war grids: buying them (free button, rewarded advertisement or money), the weapon kind each one
// holds, and the pouring of delivered weapons into soldiers. The saved state is
// battle/model/BattleFieldComponent.h.
//
//     if (BattleGridSystem::CanUnlockByMoney(grid)) BattleGridSystem::UnlockByMoney(grid);
//     BattleGridHelper::AddCountToGrid(grid, 1);   // every GridNeedCount weapons make one soldier
//
// The soldier numbers come from the weapon that the forging table of the grid's kind forges now
// (GridNeedCount, GridMaxCount of its TbForgingItem row).

#include <cstdint>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "config/records/BattleRecords.h"

namespace forge {

class Scene;
class WareHouseGrid;

class BattleGridSystem {
public:
    static const DocBattleGrid& DocData(const BattleGrid* self);
    // The row's grid is bought with the free button.
    static bool CanManualUnlock(const BattleGrid* self);
    static bool CanUnlockByMoney(BattleGrid* self);
    // 10^MoneyCostUnit * MoneyCost.
    static double GetMoneyCost(const BattleGrid* self);
    // Unlocks and then takes the price; false (nothing done) when it cannot be bought.
    static bool UnlockByMoney(BattleGrid* self);
    // After the grid's rewarded advertisement was watched.
    static bool UnlockByAd(BattleGrid* self);
    // False for an unlocked grid; else unlocks it, marks the player's unlock and publishes
    // BattleGridUnlockEvent.
    static bool DoUnlock(BattleGrid* self);
    // An unlocked grid takes the entry's kind.
    static void SetData(BattleGrid* self, const WareHouseGrid* wareHouseGrid);
    static bool IsEmpty(const BattleGrid* self) { return self->wareHouseGridId <= 0; }
    // Holds a kind, is unlocked and has GridMaxCount soldiers or more.
    static bool IsMax(BattleGrid* self);
    static bool HasCount(const BattleGrid* self) { return self->currentCount > 0; }
    // One soldier leaves for battle; nothing at 0.
    static void ReduceCount(BattleGrid* self);
    // The kind is taken out: no soldiers, no kind. The progress towards the next soldier stays.
    static void Clear(BattleGrid* self);
};

class BattleGridComponentSystem {
public:
    // A new grid child for the row, indexed.
    static BattleGrid* AddToDict(BattleGridComponent* self, int32_t configId);
    static BattleGrid* Get(BattleGridComponent* self, int32_t configId);
    // The first grid, in creation order, that is unlocked and holds no kind; none when there is none.
    static BattleGrid* GetEmpty(BattleGridComponent* self);
    static bool AnyEmpty(BattleGridComponent* self);
    static bool AnyNotEmpty(BattleGridComponent* self);
    static bool AnyHasCount(BattleGridComponent* self);
    // The row's PreUnlockId names no grid or an unlocked one.
    static bool IsPreUnlock(BattleGridComponent* self, int32_t configId);
    // The attack of every kind in a grid, summed.
    static int32_t GetBattlePower(BattleGridComponent* self);
    static void Clear(BattleGridComponent* self);
};

class BattleGridCountProgressSystem {
public:
    // Gathers `count` weapons for the grid it belongs to: each full needCount completes a soldier (done + 1,
    // a full step in addInfos); the remainder stays as progress unless the soldiers completed fill the
    // `leftMax` free places. Ends with the partial step.
    static void Add(BattleGridCountProgress* self, int32_t count, int32_t leftMax, int32_t& done,
                    std::vector<ProgressAddInfo>& addInfos);
};

class BattleGridHelper {
public:
    static BattleGridComponent* GetComponent(Scene* scene);
    static BattleGrid* GetBattleGrid(Scene* scene, int32_t configId);
    static BattleGrid* GetEmpty(Scene* scene);
    // The warehouse entry of the grid's kind; none when the grid is empty.
    static WareHouseGrid* GetWareHouseGrid(Scene* scene, int32_t configId);
    // GridMaxCount and GridNeedCount of the weapon the grid's kind forges now; 0 when there is none.
    static int32_t GetMaxCount(Scene* scene, int32_t configId);
    static int32_t GetNeedCount(Scene* scene, int32_t configId);
    // Every grid is full (true without grids).
    static bool IsGridsMax(Scene* scene);
    // Pours delivered weapons into the grid; nothing for a missing, locked, empty or full grid.
    static void AddCountToGrid(BattleGrid* grid, int32_t count);
};

}  // namespace forge
