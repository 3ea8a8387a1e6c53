/*
 * Creates the soldiers of a barrack and acts on them as a group: starting or stopping their AI,
 * killing them or removing them. A spawner stores only unit Ids, so these group actions look each
 * unit up again and tolerate one that is gone. Spawners enter the scene's manager on awake and
 * leave it on destroy, which lets CheckUnit drop one Id from every registered list. The helpers at
 * the end choose unit type and camp from the barrack, then hand over to Create, which waits for
 * the unit, lists it and publishes the event, in that order.
 */
#include "battle/model/BattleSpawn.h"

#include <algorithm>
#include <utility>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleProgress.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// Null when the entity has no scene or the scene has no manager. The spawner then simply stays
// unregistered, and CheckUnit does not reach its list.
BattleSpawnComponentManager* SpawnManagerOf(Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<BattleSpawnComponentManager>() : nullptr;
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleSpawnComponentAwakeSystem, BattleSpawnComponent, int32_t configId) {
    self->configId = configId;
    if (BattleSpawnComponentManager* manager = SpawnManagerOf(self))
        BBattleSpawnComponentManagerSystem::Add(manager, self);
}
// The manager holds plain pointers, so a spawner must unregister here; otherwise the next
// CheckUnit would walk into a destroyed component.
FORGE_DESTROY_SYSTEM(BattleSpawnComponentDestroySystem, BattleSpawnComponent) {
    BattleSpawnComponentSystem::RemoveAllUnits(self);
    if (BattleSpawnComponentManager* manager = SpawnManagerOf(self))
        BBattleSpawnComponentManagerSystem::Remove(manager, self);
}

const DocBattleSpawn& BattleSpawnComponentSystem::DocData(const BattleSpawnComponent* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return config->tables->TbBattleSpawn.Get(self->configId);
}

// The scene is fetched before the wait, so the cleanup after it does not have to ask a component
// that may have been disposed meanwhile.
CoTask<Ref<BattleUnit>> BattleSpawnComponentSystem::Create(Ref<BattleSpawnComponent> self, UnitInfo info) {
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene, info);
    Ref<BattleUnit> unit = co_await made;
    // The barrack died while the soldier's view was loading: its soldiers went with it, and so does this one.
    if (self->IsDisposed()) {
        // This Id never entered battleUnitIdList, so the RemoveAllUnits run by the destroy system
        // could not have reached the unit.
        if (BattleUnitComponent* units = BattleUnitHelper::GetBattleUnitComponent(scene.get()))
            BattleUnitComponentSystem::Remove(units, unit->Id);
        // The caller still receives the unit, though it was neither listed nor announced; a
        // returned Ref is no proof of a live soldier.
        co_return unit;
    }
    // Listed before publishing, so a handler of the event already finds the soldier through
    // ContainsUnit.
    self->battleUnitIdList.push_back(unit->Id);
    PublishInScene(unit.get(), UnitSpawnUnitEvent{Ref<BattleUnit>(self->GetParent<BattleUnit>()), unit});
    co_return unit;
}

bool BattleSpawnComponentSystem::ContainsUnit(const BattleSpawnComponent* self, int64_t unitId) {
    return std::find(self->battleUnitIdList.begin(), self->battleUnitIdList.end(), unitId) !=
           self->battleUnitIdList.end();
}

void BattleSpawnComponentSystem::RemoveUnit(BattleSpawnComponent* self, int64_t unitId) {
    auto it = std::find(self->battleUnitIdList.begin(), self->battleUnitIdList.end(), unitId);
    if (it != self->battleUnitIdList.end()) self->battleUnitIdList.erase(it);
}

// Loops over a copy, so a removal that leads back to RemoveUnit cannot invalidate the iteration.
// Without a unit container only the list is emptied.
void BattleSpawnComponentSystem::RemoveAllUnits(BattleSpawnComponent* self) {
    const std::vector<int64_t> units = self->battleUnitIdList;
    BattleUnitComponent* container = BattleUnitHelper::GetBattleUnitComponent(SceneHelper::DomainScene(self));
    if (container) {
        for (int64_t id : units) BattleUnitComponentSystem::Remove(container, id);
    }
    self->battleUnitIdList.clear();
}

// The list itself is kept, so StartAllUnitsAI can later wake the same soldiers. Ids that no longer
// resolve and units without an AI component are passed over.
void BattleSpawnComponentSystem::StopAllUnitsAI(BattleSpawnComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    for (int64_t id : std::vector<int64_t>(self->battleUnitIdList)) {
        BattleUnit* unit = BattleUnitHelper::Get(scene, id);
        auto* ai = unit ? unit->GetComponent<BattleAIComponent>() : nullptr;
        if (!ai) continue;
        BattleAIComponentSystem::Cancel(ai);
        BattleAIComponentSystem::Stop(ai);
    }
}

void BattleSpawnComponentSystem::StartAllUnitsAI(BattleSpawnComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    for (int64_t id : std::vector<int64_t>(self->battleUnitIdList)) {
        BattleUnit* unit = BattleUnitHelper::Get(scene, id);
        if (auto* ai = unit ? unit->GetComponent<BattleAIComponent>() : nullptr)
            BattleAIComponentSystem::Start(ai);
    }
}

// A copy again: a dying unit is taken off the lists through CheckUnit, which may erase from
// battleUnitIdList while this loop runs.
void BattleSpawnComponentSystem::AllUnitsDead(BattleSpawnComponent* self) {
    Ref<Scene> scene = SceneHelper::DomainScene(self);
    for (int64_t id : std::vector<int64_t>(self->battleUnitIdList)) BattleUnitHelper::Dead(scene.get(), id);
    self->battleUnitIdList.clear();
}

// Adding a registered spawner again changes nothing, so each appears once in the list.
void BBattleSpawnComponentManagerSystem::Add(BattleSpawnComponentManager* self,
                                             BattleSpawnComponent* component) {
    if (std::find(self->list.begin(), self->list.end(), component) == self->list.end())
        self->list.push_back(component);
}

void BBattleSpawnComponentManagerSystem::Remove(BattleSpawnComponentManager* self,
                                                BattleSpawnComponent* component) {
    std::erase(self->list, component);
}

// RemoveUnit edits the spawner's own Ids and not the manager's list, so iterating that list
// directly is valid.
void BBattleSpawnComponentManagerSystem::CheckUnit(BattleSpawnComponentManager* self, int64_t unitId) {
    for (BattleSpawnComponent* component : self->list) {
        if (BattleSpawnComponentSystem::ContainsUnit(component, unitId))
            BattleSpawnComponentSystem::RemoveUnit(component, unitId);
    }
}

// Whatever unitType and campType the caller put in info is overwritten from the barrack. A Player
// barrack gives PlayerBarrackUnit, a Stage barrack StageBarrackUnit, and a barrack without a camp
// component counts as None and gives Default.
CoTask<Ref<BattleUnit>> BattleSpawnHelper::CreateUnitFromBarrack(Ref<BattleUnit> barrack, UnitInfo info) {
    auto* camp = barrack->GetComponent<BattleCampComponent>();
    const EBattleCampType campType = camp ? camp->campType : EBattleCampType::None;
    switch (campType) {
        case EBattleCampType::Player:
            info.unitType = UnitType::PlayerBarrackUnit;
            break;
        case EBattleCampType::Stage:
            info.unitType = UnitType::StageBarrackUnit;
            break;
        default:
            info.unitType = UnitType::Default;
            break;
    }
    info.campType = campType;
    auto* spawn = barrack->GetComponent<BattleSpawnComponent>();
    if (!spawn)
        throw InvalidOperationException("battle unit " + std::to_string(barrack->Id) + " has no spawner");
    CoTask<Ref<BattleUnit>> made = BattleSpawnComponentSystem::Create(Ref<BattleSpawnComponent>(spawn), info);
    co_return co_await made;
}

// A missing chapter and a chapter without a player barrack end in the same exception.
CoTask<Ref<BattleUnit>> BattleSpawnHelper::CreateUnitFromPlayerBarrack(Ref<Scene> scene, UnitInfo info) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene.get());
    Ref<BattleUnit> barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
    if (!barrack) throw InvalidOperationException("the current chapter has no player barrack");
    CoTask<Ref<BattleUnit>> made = CreateUnitFromBarrack(barrack, info);
    co_return co_await made;
}

}  // namespace forge
