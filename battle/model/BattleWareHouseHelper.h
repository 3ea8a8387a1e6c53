#pragma once
// The battle stage's intake of weapons that customers carry away. stand-in: the warehouse and the war
// grids are not built yet, and the battle intro (isOpenGuideComplete) is only ever completed by the main
// screen's battle button, which stays hidden, so no stage takes items; replaced by the weapon warehouse.

#include <cstdint>

namespace forge {

class ForgingTableItem;
class Scene;

class BattleWareHouseHelper {
public:
    // True when a current chapter and stage exist, the battle intro is done, the chapter is in battle and the
    // stage is not complete: never so far.
    static bool CanAddItemToStage(Scene* scene);
    // Adds `count` weapons of the item's forging table to the war grids when the stage can take them.
    static void AddItemToStage(Scene* scene, ForgingTableItem* item, int32_t count);
};

}  // namespace forge
