#include "game/model/BattleFieldSystem.h"

#include "battle/model/BattleProgress.h"
#include "battle/model/BattlePropHelper.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// The parts of the battle field, in the order a new field gets them; each one only when it is missing, so
// that a field read from an older save gains what its build did not have.
void FillIn(BattleFieldComponent* self) {
    if (!self->GetComponent<BattleMapComponent>()) self->AddComponent<BattleMapComponent>();
    if (!self->GetComponent<BattlePropComponent>()) self->AddComponent<BattlePropComponent>();
    if (!self->GetComponent<FeatureComponent>())
        self->AddComponent<FeatureComponent>(int32_t{GameTables().TbBattleFieldConfig.FeatureId()});
    if (!self->GetComponent<BattleGridComponent>()) self->AddComponent<BattleGridComponent>();
    if (!self->GetComponent<BattleWareHouseComponent>()) self->AddComponent<BattleWareHouseComponent>();
}

// A kind's place in a grid is saved on both sides: the entry names its grid and the grid its kind. Where a
// save (edited or damaged) has them disagree, the two would deliver one kind's weapons into another kind's
// grid, or keep a grid with a kind no entry can take out again; such a grid is emptied and such an entry
// unselected, as taking the kind out leaves them. Fewer soldiers than none, or soldiers of no kind, are none.
void MendSelections(BattleFieldComponent* self) {
    auto* grids = self->GetComponent<BattleGridComponent>();
    auto* store = self->GetComponent<BattleWareHouseComponent>();
    if (!grids || !store) return;
    for (auto& [id, grid] : grids->battleGridDict) {
        if (grid->currentCount < 0 || BattleGridSystem::IsEmpty(grid.get())) grid->currentCount = 0;
        if (BattleGridSystem::IsEmpty(grid.get())) continue;
        WareHouseGrid* entry = WeaponWareHouseComponentSystem::Get(store, grid->wareHouseGridId);
        auto* select = entry ? entry->GetComponent<WareHouseGridSelectComponent>() : nullptr;
        if (grid->isUnlock && select && select->battleGridId == grid->configId) continue;
        grid->currentCount = 0;
        grid->wareHouseGridId = -1;
    }
    for (const Ref<WareHouseGrid>& entry : store->childList) {
        auto* select = entry->GetComponent<WareHouseGridSelectComponent>();
        if (!select) continue;
        BattleGrid* grid = BattleGridComponentSystem::Get(grids, select->battleGridId);
        if (!grid || grid->wareHouseGridId != entry->configId)
            entry->RemoveComponent<WareHouseGridSelectComponent>();
    }
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleFieldComponentAwakeSystem, BattleFieldComponent) {
    self->isFirstSetOut = true;
    FillIn(self);
}

FORGE_DESERIALIZE_SYSTEM(BattleFieldComponentDeserializeSystem, BattleFieldComponent) {
    // A field saved before it had its campaign was saved before battle mode existed: nothing was ever set
    // out from it.
    if (!self->GetComponent<BattleMapComponent>()) self->isFirstSetOut = true;
    FillIn(self);
    MendSelections(self);
}

bool BattleFieldComponentSystem::CheckUnlock(BattleFieldComponent* self, int32_t tableId, int32_t level) {
    auto* gate = self->GetComponent<FeatureComponent>();
    return gate && FeatureComponentSystem::CheckUnlock(gate, tableId, level);
}

bool BattleFieldComponentSystem::IsUnlock(BattleFieldComponent* self) {
    return FeatureComponentSystem::IsUnlockOf(self);
}

CoTask<> BattleFieldComponentSystem::Enter(Ref<BattleFieldComponent> self) {
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    if (!scene) co_return;
    if (EventSystem* events = EventSystem::Instance()) {
        CoTask<> entered = events->PublishAsync(scene.get(), EnterBattleFieldEvent{self.get()});
        co_await entered;
    }
    CoTask<> map = BattleMapHelper::EnterMap(scene);
    co_await map;
}

}  // namespace forge
