// What the weapon warehouse does when a forging table changes: a table of the first world bought after the
// battle field exists gains an entry, and a table that switches to a rare item keeps its grid with the new
// weapon.

#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/WorldComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"

namespace forge {

FORGE_EVENT(ForgingTableUnlockEventWareHouseAdd, SceneType::Client, ForgingTableUnlockEvent) {
    if (!a.data || a.data->IsDisposed()) co_return;
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* first = worlds ? WorldComponentSystem::GetFirstWorld(worlds) : nullptr;
    if (first && ForgingTableSystem::DocData(a.data.get()).WorldId == first->configId)
        BattleWareHouseHelper::CreateItem(scene, a.data->configId);
    co_return;
}

FORGE_EVENT(ForgeTableModifyRareEventRefreshWareHouse, SceneType::Client, ForgeTableModifyRareEvent) {
    if (a.data && !a.data->IsDisposed()) BattleWareHouseHelper::RepalceSelect(scene, a.data->configId);
    co_return;
}

}  // namespace forge
