/*
 * Maintains the list of weapon kinds, one entry per forging table, and links each chosen kind to a
 * war grid. The link is stored twice, as a select component on the entry and as wareHouseGridId on
 * the grid, so selecting and unselecting must change both sides. Deliveries take the forging
 * table's id, find the grid through the select component and hand the count to the grid helper. An
 * entry stores no weapon data: icon, name and unit are derived from the item its table forges at
 * the time of the call. The attack and health bonuses come from the table's row and its rare
 * modification count.
 */
#include "game/model/BattleWareHouseSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/model/BattleProgress.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/WorldComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/Numeric.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"

namespace forge {

namespace {

// The gate, and an entry for every table unlocked so far in any world.
void FillWareHouse(BattleWareHouseComponent* self) {
    // Also serves as the mark of a filled warehouse: the load below fills again just when this
    // component is absent.
    self->AddComponent<FeatureComponent>(int32_t{GameTables().TbBattleFieldConfig.WareHouseFeatureId()});
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    // Without worlds the warehouse keeps its gate and stays without new entries; CreateItem can
    // still add them later.
    if (!worlds) return;
    for (auto& [worldId, world] : worlds->worlds) {
        auto* lines = world->GetComponent<ProductionLineComponent>();
        if (!lines) continue;
        for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            // Tables that already have an entry are skipped inside CreateChild, so a repeated id
            // does no harm.
            for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock)
                WeaponWareHouseComponentSystem::CreateChild(self, table->configId);
        }
    }
}

BattleWareHouseComponent* WareHouseOf(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    return field ? field->GetComponent<BattleWareHouseComponent>() : nullptr;
}

// ceil((mul * times + 1) * base), all in single precision as the game has always counted it.
int32_t RareBonus(float mul, int32_t times, int32_t base) {
    // With mul 0.25, times 1 and base 10 the factor is 1.25 and the bonus 12.5, rounded up to 13.
    // With times 0 the factor is 1 and the base comes back unchanged, as long as a float holds it
    // exactly: 16777217 would become 16777216. Computing in double could move a result across a
    // whole number and change the rounded value.
    const float factor = mul * static_cast<float>(times) + 1.0f;
    const float bonus = factor * static_cast<float>(base);
    // The product can exceed the range of int32_t, where a plain cast from float would be
    // undefined behaviour.
    return SaturateCast<int32_t>(std::ceil(bonus));
}

}  // namespace

// --- creation and load -----------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleWareHouseComponentAwakeSystem, BattleWareHouseComponent) {
    FillWareHouse(self);
}

FORGE_DESERIALIZE_SYSTEM(BattleWareHouseComponentDeserializeSystem, BattleWareHouseComponent) {
    // Both indexes are rebuilt from the children. This has to come before FillWareHouse, whose
    // duplicate check looks in childDict.
    self->childDict.Clear();
    self->childList.clear();
    for (auto& [id, child] : self->Children()) {
        if (auto* entry = Entity::Cast<WareHouseGrid>(child.get()))
            WeaponWareHouseComponentSystem::AddToDict(self, entry);
    }
    // Today's warehouse is saved with its gate; one without it comes from a build that saved it empty.
    if (!self->GetComponent<FeatureComponent>()) FillWareHouse(self);
}

FORGE_AWAKE_SYSTEM(WareHouseGridAwakeSystem, WareHouseGrid, int32_t configId) {
    self->configId = configId;
}

FORGE_AWAKE_SYSTEM(WareHouseGridSelectComponentAwakeSystem, WareHouseGridSelectComponent,
                   int32_t battleGridId) {
    // Names the grid from the kind's side; wareHouseGridId on the grid names the kind in return.
    self->battleGridId = battleGridId;
}

// --- the warehouse ---------------------------------------------------------------------------------------

void WeaponWareHouseComponentSystem::CreateChild(BattleWareHouseComponent* self, int32_t configId) {
    if (Get(self, configId)) return;
    Ref<WareHouseGrid> entry = self->AddChild<WareHouseGrid>(int32_t{configId});
    // Indexes by entry->configId, which the awake system above sets from the id passed to
    // AddChild.
    AddToDict(self, entry.get());
    PublishInScene(self, BattleWareHouseCreateEvent{});
}

void WeaponWareHouseComponentSystem::AddToDict(BattleWareHouseComponent* self, WareHouseGrid* entry) {
    // CreateChild and the load pass entries that are children already; this is for an entry that
    // comes from elsewhere.
    if (entry->Parent() != self) self->AddChild(entry);
    self->childDict.Set(entry->configId, Ref<WareHouseGrid>(entry));
    self->childList.push_back(Ref<WareHouseGrid>(entry));
}

// Dictionary and list must lose the entry together, or Get and a walk over childList would
// disagree. The entry is not disposed.
void WeaponWareHouseComponentSystem::RemoveFromDict(BattleWareHouseComponent* self, WareHouseGrid* entry) {
    self->childDict.Remove(entry->configId);
    std::erase_if(self->childList, [entry](const Ref<WareHouseGrid>& e) { return e.get() == entry; });
}

WareHouseGrid* WeaponWareHouseComponentSystem::Get(BattleWareHouseComponent* self, int32_t forgingTableId) {
    Ref<WareHouseGrid>* found = self ? self->childDict.Find(forgingTableId) : nullptr;
    // An entry disposed without RemoveFromDict is still in the index, so it is treated as missing
    // here.
    return found && !(*found)->IsDisposed() ? found->get() : nullptr;
}

void WeaponWareHouseComponentSystem::Clear(BattleWareHouseComponent* self) {
    // Disposal goes through childList, so an entry taken out with RemoveFromDict beforehand is not
    // disposed by this loop.
    for (Ref<WareHouseGrid>& entry : self->childList) entry->Dispose();
    self->childDict.Clear();
    self->childList.clear();
}

// Goes through the table's current itemId on each call, so an entry changes its weapon as soon as
// its table forges another item. Callers must expect null and should not keep the result as the
// entry's fixed weapon.
const DocForgingItem* WareHouseGridSystem::GetDocForgingItem(const WareHouseGrid* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) return nullptr;
    ForgingTable* table = ForgingTableHelper::Find(SceneHelper::DomainScene(self), self->configId);
    return table ? config->tables->TbForgingItem.GetOrDefault(table->itemId) : nullptr;
}

std::string WareHouseGridSystem::GetIconPath(const WareHouseGrid* self) {
    const auto* weapon = GetDocForgingItem(self);
    return weapon ? weapon->BattleGridIcon : std::string();
}

std::string WareHouseGridSystem::GetName(const WareHouseGrid* self) {
    const auto* weapon = GetDocForgingItem(self);
    const DocBattleUnit* unit =
        weapon ? GameTables().TbBattleUnit.GetOrDefault(weapon->BattleUnitId) : nullptr;
    return unit ? unit->Name : std::string();
}

// Throws where the icon and name give an empty string, because a soldier cannot be created without
// a unit id. The set-out loop relies on this when it fills UnitInfo.
int32_t WareHouseGridSystem::GetUnitId(const WareHouseGrid* self) {
    const auto* weapon = GetDocForgingItem(self);
    if (!weapon) {
        throw InvalidOperationException("the warehouse kind " + std::to_string(self->configId) +
                                        " makes no weapon");
    }
    return weapon->BattleUnitId;
}

// --- by scene --------------------------------------------------------------------------------------------

WareHouseGrid* BattleWareHouseHelper::Get(Scene* scene, int32_t forgingTableId) {
    return WeaponWareHouseComponentSystem::Get(WareHouseOf(scene), forgingTableId);
}

void BattleWareHouseHelper::CreateItem(Scene* scene, int32_t configId) {
    if (BattleWareHouseComponent* warehouse = WareHouseOf(scene))
        WeaponWareHouseComponentSystem::CreateChild(warehouse, configId);
}

// Finds the grid from the kind's side, through the select component; null means the kind is not
// selected or its grid is gone.
BattleGrid* BattleWareHouseHelper::GetBattleGrid(Scene* scene, int32_t forgingTableId) {
    WareHouseGrid* entry = Get(scene, forgingTableId);
    auto* select = entry ? entry->GetComponent<WareHouseGridSelectComponent>() : nullptr;
    return select ? BattleGridHelper::GetBattleGrid(scene, select->battleGridId) : nullptr;
}

void BattleWareHouseHelper::SelectItemToEmpty(Scene* scene, int32_t forgingTableId) {
    // GetEmpty offers unlocked grids only, so SetData will accept the kind. With none free it
    // passes null and SelectItem does nothing.
    SelectItem(scene, forgingTableId, BattleGridHelper::GetEmpty(scene));
}

// The grid has to be unlocked: SetData ignores a locked one, and the select component is added
// before that call.
void BattleWareHouseHelper::SelectItem(Scene* scene, int32_t forgingTableId, BattleGrid* battleGrid) {
    WareHouseGrid* entry = Get(scene, forgingTableId);
    if (!entry || !battleGrid) return;
    // A second select of one kind throws here, before anything changed.
    entry->AddComponent<WareHouseGridSelectComponent>(int32_t{battleGrid->configId});
    BattleGridSystem::SetData(battleGrid, entry);
    BattleWareHouseComponent* warehouse = WareHouseOf(scene);
    if (warehouse && !warehouse->hasSelectedGuide) {
        // Set once, so the custom event marks the first selection only; it also ends the guide
        // that CheckSelectGuide asks for.
        warehouse->hasSelectedGuide = true;
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldSelectWeapon);
    }
    PublishInScene(battleGrid, BattleWareHouseSelectItemEvent{battleGrid});
}

void BattleWareHouseHelper::UnSelectItem(Scene* scene, int32_t forgingTableId) {
    UnSelectItem(scene, forgingTableId, GetBattleGrid(scene, forgingTableId));
}

void BattleWareHouseHelper::UnSelectItem(Scene* scene, int32_t forgingTableId, BattleGrid* grid) {
    if (grid) {
        // The grid's soldiers are lost here. Its refresh event goes out while the entry still has
        // its select component.
        BattleGridSystem::Clear(grid);
        if (WareHouseGrid* entry = Get(scene, forgingTableId))
            entry->RemoveComponent<WareHouseGridSelectComponent>();
    }
    // Published on the scene because grid may be null, and sent in that case too, so listeners
    // must check the grid they receive.
    if (scene && EventSystem::Instance())
        EventSystem::Instance()->Publish(scene, BattleWareHouseUnSelectItemEvent{grid});
}

void BattleWareHouseHelper::RepalceSelect(Scene* scene, int32_t forgingTableId) {
    // Must be looked up first: unselecting removes the component that leads to the grid.
    // Unselecting must in turn come before selecting, since a second select component throws. The
    // kind ends up in the same grid with 0 soldiers.
    BattleGrid* grid = GetBattleGrid(scene, forgingTableId);
    if (!grid) return;
    UnSelectItem(scene, forgingTableId, grid);
    SelectItem(scene, forgingTableId, grid);
}

// Deliveries count only during a running battle: the opening guide is done, the chapter is in
// battle and the stage is not yet complete.
bool BattleWareHouseHelper::CanAddItemToStage(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    BattleStage* stage = BattleStageHelper::GetCurrent(scene);
    return field && chapter && stage && field->isOpenGuideComplete && chapter->isInBattle &&
           !stage->isComplete;
}

void BattleWareHouseHelper::AddItemToStage(Scene* scene, ForgingTableItem* item, int32_t count) {
    if (!item || !item->parentForgingTable || !CanAddItemToStage(scene)) return;
    AddItemToGrid(scene, item->parentForgingTable->configId, count);
}

// Does not ask CanAddItemToStage; that check belongs to AddItemToStage. The flag and the arrival
// event come even when the kind is in no grid, in which case AddCountToGrid receives null and the
// weapons are dropped.
void BattleWareHouseHelper::AddItemToGrid(Scene* scene, int32_t forgingTableId, int32_t count) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    if (!field) return;
    field->hasAddItemToGrid = true;
    if (EventSystem::Instance()) EventSystem::Instance()->Publish(scene, WareHouseItemArriveEvent{});
    BattleGridHelper::AddCountToGrid(GetBattleGrid(scene, forgingTableId), count);
}

// True from the first unlock through DoUnlock until the first selection, as long as an unlocked
// grid is free to take a kind.
bool BattleWareHouseHelper::CheckSelectGuide(Scene* scene) {
    BattleGridComponent* grids = BattleGridHelper::GetComponent(scene);
    BattleWareHouseComponent* warehouse = WareHouseOf(scene);
    return grids && warehouse && grids->hasManualDoUnlock && !warehouse->hasSelectedGuide &&
           BattleGridComponentSystem::AnyEmpty(grids);
}

// Takes the modification count from the caller, so a bonus can be computed for a count the table
// does not have; the scene is not used.
int32_t BattleWareHouseHelper::GetAtk(Scene*, int32_t forgingTableId, int32_t times) {
    const Tables& tables = GameTables();
    return RareBonus(tables.TbBattleFieldConfig.RareItemReplaceAtkMul(), times,
                     tables.TbForgingTable.Get(forgingTableId).Atk);
}

int32_t BattleWareHouseHelper::GetHp(Scene*, int32_t forgingTableId, int32_t times) {
    const Tables& tables = GameTables();
    return RareBonus(tables.TbBattleFieldConfig.RareItemReplaceAtkMul(), times,
                     tables.TbForgingTable.Get(forgingTableId).Hp);
}

int32_t BattleWareHouseHelper::GetAtk(Scene* scene, int32_t forgingTableId) {
    ForgingTable* table = ForgingTableHelper::Find(scene, forgingTableId);
    // A table that is not found counts as never modified, which leaves the bonus at the row's own
    // attack.
    return GetAtk(scene, forgingTableId, table ? table->rareModifyTimes : 0);
}

int32_t BattleWareHouseHelper::GetHp(Scene* scene, int32_t forgingTableId) {
    ForgingTable* table = ForgingTableHelper::Find(scene, forgingTableId);
    // As with attack, 0 modifications give the row's own health.
    return GetHp(scene, forgingTableId, table ? table->rareModifyTimes : 0);
}

}  // namespace forge
