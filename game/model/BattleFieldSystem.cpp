#include "game/model/BattleFieldSystem.h"

#include "battle/model/BattleProgress.h"
#include "battle/model/BattlePropHelper.h"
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
