/*
 * Turns every weapon away: the check is false for any scene, so adding changes nothing.
 */
#include "battle/model/BattleWareHouseHelper.h"

namespace forge {

bool BattleWareHouseHelper::CanAddItemToStage(Scene*) { return false; }

void BattleWareHouseHelper::AddItemToStage(Scene* scene, ForgingTableItem*, int32_t) {
    if (!CanAddItemToStage(scene)) return;
}

}  // namespace forge
