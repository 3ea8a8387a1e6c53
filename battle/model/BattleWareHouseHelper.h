#pragma once
// The weapon warehouse by scene: selecting a weapon kind into a war grid and taking it out, the rare
// re-select, the rare bonus of a kind's soldiers, and the battle stage's intake of the weapons that
// customers carry away. The bodies read the forging tables, so they are in
// game/model/BattleWareHouseSystem.cpp, next to the warehouse's own rules.
//
//     if (BattleWareHouseHelper::CanAddItemToStage(scene)) WalkToTheBattleField();
//     BattleWareHouseHelper::AddItemToStage(scene, item, 1);   // poured into the grid of the item's kind

#include <cstdint>

namespace forge {

class BattleGrid;
class ForgingTableItem;
class Scene;
class WareHouseGrid;

class BattleWareHouseHelper {
public:
    // The entry of the forging table, or none.
    static WareHouseGrid* Get(Scene* scene, int32_t forgingTableId);
    // A new entry for the table (none when it has one already).
    static void CreateItem(Scene* scene, int32_t configId);
    // The war grid that holds the table's kind, or none when the kind is not selected.
    static BattleGrid* GetBattleGrid(Scene* scene, int32_t forgingTableId);
    // Selects the kind into the unlocked empty grid of the earliest row.
    static void SelectItemToEmpty(Scene* scene, int32_t forgingTableId);
    // Puts the kind into the grid. Selecting a kind that is selected already throws; a missing entry or
    // grid changes nothing.
    static void SelectItem(Scene* scene, int32_t forgingTableId, BattleGrid* battleGrid);
    // Takes the kind out of the grid that holds it; the grid loses its soldiers.
    static void UnSelectItem(Scene* scene, int32_t forgingTableId);
    static void UnSelectItem(Scene* scene, int32_t forgingTableId, BattleGrid* grid);
    // The table switched to a rare item: a selected kind is taken out and put back into the same grid.
    static void RepalceSelect(Scene* scene, int32_t forgingTableId);
    // True when a current chapter and stage exist, the battle intro is done, the chapter is in battle and
    // the stage is not complete.
    static bool CanAddItemToStage(Scene* scene);
    // Adds `count` weapons of the item's forging table to the war grids when the stage can take them.
    static void AddItemToStage(Scene* scene, ForgingTableItem* item, int32_t count);
    // Weapons of the table reached the battle field: poured into the grid of its kind, if any.
    static void AddItemToGrid(Scene* scene, int32_t forgingTableId, int32_t count);
    // The selection hint shows: the player unlocked a grid, never selected a kind and a grid is free.
    static bool CheckSelectGuide(Scene* scene);
    // The rare bonus of the table's kind after `times` switches: ceil((RareItemReplaceAtkMul * times + 1) *
    // Atk or Hp of the table's row), in single precision. The short forms take the table's rareModifyTimes.
    static int32_t GetAtk(Scene* scene, int32_t forgingTableId, int32_t times);
    static int32_t GetHp(Scene* scene, int32_t forgingTableId, int32_t times);
    static int32_t GetAtk(Scene* scene, int32_t forgingTableId);
    static int32_t GetHp(Scene* scene, int32_t forgingTableId);
};

}  // namespace forge
