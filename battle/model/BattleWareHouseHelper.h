#pragma once
// The battle stage's intake of weapons that customers carry away. stand-in: the battle field is not built
// yet, so no stage can take items; replaced by battle mode.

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
