/*
 * Keeps one grid per row of TbBattleGrid, from creation or load through unlocking to turning
 * delivered weapons into soldiers. A grid stores just the id of its warehouse kind; the limits and
 * the attack are looked up again through the warehouse entry and its forging table at each call,
 * so they follow the weapon that table forges now. Deliveries enter through AddCountToGrid, which
 * runs the progress component and then raises the soldier count. Changes are announced as scene
 * events. The dictionary in the component is an index over its child entities and is rebuilt on
 * load.
 */
#include "game/model/BattleGridSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/model/BattleUnit.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleWareHouseSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// The grid's gate and its in-memory progress; a grid read from a build before the grids had their state
// was never bought, so it gains the row's free start with its gate.
void CompleteGrid(BattleGrid* grid, bool fromOlderBuild) {
    // A saved grid may name a row that the table lacks. It then gets no gate, but still the
    // progress component below.
    const DocBattleGrid* row = GameTables().TbBattleGrid.GetOrDefault(grid->configId);
    if (row && !grid->GetComponent<FeatureComponent>()) {
        // Runs before the gate is added, and just for a grid loaded without one. Doing it for
        // other loaded grids would reset a bought grid to the row's IsFree.
        if (fromOlderBuild) grid->isUnlock = row->IsFree;
        grid->AddComponent<FeatureComponent>(int32_t{row->FeatureId});
    }
    // AddCountToGrid drops a delivery when this component is missing, so creation and load both
    // make sure of it.
    if (!grid->GetComponent<BattleGridCountProgress>()) grid->AddComponent<BattleGridCountProgress>();
}

Scene* GridScene(const Entity* grid) {
    return SceneHelper::DomainScene(grid);
}

}  // namespace

// --- creation and load -----------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleGridAwakeSystem, BattleGrid, int32_t configId) {
    self->configId = configId;
    self->currentCount = 0;
    // Written directly instead of through DoUnlock, so a free grid neither publishes an unlock
    // event nor sets hasManualDoUnlock.
    self->isUnlock = GameTables().TbBattleGrid.Get(configId).IsFree;
    CompleteGrid(self, false);
}

FORGE_DESERIALIZE_SYSTEM(BattleGridDeserializeSystem, BattleGrid) {
    // Today's grids are saved with their gate.
    CompleteGrid(self, !self->GetComponent<FeatureComponent>());
}

FORGE_AWAKE_SYSTEM(BattleGridComponentAwakeSystem, BattleGridComponent) {
    for (const DocBattleGrid& row : GameTables().TbBattleGrid.DataList())
        BattleGridComponentSystem::AddToDict(self, row.Id);
}

FORGE_DESERIALIZE_SYSTEM(BattleGridComponentDeserializeSystem, BattleGridComponent) {
    // Keyed by configId, not by the entity id that Children() uses; lookups and the check for new
    // rows below depend on that key.
    self->battleGridDict.Clear();
    for (auto& [id, child] : self->Children()) {
        if (auto* grid = Entity::Cast<BattleGrid>(child.get()))
            self->battleGridDict.Set(grid->configId, Ref<BattleGrid>(grid));
    }
    // A row added since the save was written gets its grid.
    for (const DocBattleGrid& row : GameTables().TbBattleGrid.DataList()) {
        if (!self->battleGridDict.ContainsKey(row.Id)) BattleGridComponentSystem::AddToDict(self, row.Id);
    }
}

// --- one grid --------------------------------------------------------------------------------------------

const DocBattleGrid& BattleGridSystem::DocData(const BattleGrid* self) {
    return GameTables().TbBattleGrid.Get(self->configId);
}

bool BattleGridSystem::CanManualUnlock(const BattleGrid* self) {
    return DocData(self).IsManualFree;
}

// With MoneyCostUnit 3 and MoneyCost 25 the price is 1000 * 25 = 25000.
double BattleGridSystem::GetMoneyCost(const BattleGrid* self) {
    const DocBattleGrid& row = DocData(self);
    return std::pow(10.0, row.MoneyCostUnit) * row.MoneyCost;
}

// Looks at the lock and the balance and nothing else; the order of purchase is a separate
// question, answered by IsPreUnlock.
bool BattleGridSystem::CanUnlockByMoney(BattleGrid* self) {
    if (self->isUnlock) return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    return wallet && wallet->money >= GetMoneyCost(self);
}

bool BattleGridSystem::UnlockByMoney(BattleGrid* self) {
    if (!CanUnlockByMoney(self)) return false;
    // Cannot return false here, since CanUnlockByMoney has just ruled out an unlocked grid.
    // Listeners of its event still see the wallet before the price is taken.
    DoUnlock(self);
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(self), -GetMoneyCost(self));
    return true;
}

bool BattleGridSystem::UnlockByAd(BattleGrid* self) {
    return DoUnlock(self);
}

bool BattleGridSystem::DoUnlock(BattleGrid* self) {
    if (self->isUnlock) return false;
    self->isUnlock = true;
    // CheckSelectGuide reads this flag, so the selection guide waits for an unlock that came
    // through here.
    if (auto* grids = self->GetParent<BattleGridComponent>()) grids->hasManualDoUnlock = true;
    PublishInScene(self, BattleGridUnlockEvent{self});
    return true;
}

// Publishes nothing itself; SelectItem sends its event once both sides of the link are set.
void BattleGridSystem::SetData(BattleGrid* self, const WareHouseGrid* wareHouseGrid) {
    if (self->isUnlock && wareHouseGrid) self->wareHouseGridId = wareHouseGrid->configId;
}

// A grid whose kind forges no weapon has a maximum of 0 and therefore counts as full, which keeps
// deliveries out of it. An empty or locked grid is never full.
bool BattleGridSystem::IsMax(BattleGrid* self) {
    return !IsEmpty(self) && self->isUnlock &&
           self->currentCount >= BattleGridHelper::GetMaxCount(GridScene(self), self->configId);
}

void BattleGridSystem::ReduceCount(BattleGrid* self) {
    if (self->currentCount <= 0) return;
    --self->currentCount;
    PublishInScene(self, BattleFieldGridRefreshEvent{self});
}

void BattleGridSystem::Clear(BattleGrid* self) {
    self->currentCount = 0;
    // IsEmpty tests for 0 or less, so -1 reads as no kind, and a real kind needs a positive id.
    self->wareHouseGridId = -1;
    PublishInScene(self, BattleFieldGridRefreshEvent{self});
}

// --- all grids -------------------------------------------------------------------------------------------

BattleGrid* BattleGridComponentSystem::AddToDict(BattleGridComponent* self, int32_t configId) {
    Ref<BattleGrid> grid = self->AddChild<BattleGrid>(int32_t{configId});
    self->battleGridDict.Set(configId, grid);
    return grid.get();
}

BattleGrid* BattleGridComponentSystem::Get(BattleGridComponent* self, int32_t configId) {
    Ref<BattleGrid>* found = self ? self->battleGridDict.Find(configId) : nullptr;
    // Disposing a grid does not take it out of the index, so a disposed one is filtered out here.
    return found && !(*found)->IsDisposed() ? found->get() : nullptr;
}

BattleGrid* BattleGridComponentSystem::GetEmpty(BattleGridComponent* self) {
    if (!self) return nullptr;
    for (auto& [id, grid] : self->battleGridDict) {
        if (grid->isUnlock && BattleGridSystem::IsEmpty(grid.get())) return grid.get();
    }
    return nullptr;
}

bool BattleGridComponentSystem::AnyEmpty(BattleGridComponent* self) {
    return GetEmpty(self) != nullptr;
}

bool BattleGridComponentSystem::AnyNotEmpty(BattleGridComponent* self) {
    if (!self) return false;
    for (auto& [id, grid] : self->battleGridDict) {
        if (grid->isUnlock && !BattleGridSystem::IsEmpty(grid.get())) return true;
    }
    return false;
}

bool BattleGridComponentSystem::AnyHasCount(BattleGridComponent* self) {
    if (!self) return false;
    for (auto& [id, grid] : self->battleGridDict) {
        if (BattleGridSystem::HasCount(grid.get())) return true;
    }
    return false;
}

// A null component gives true as well, because Get then finds no previous grid.
bool BattleGridComponentSystem::IsPreUnlock(BattleGridComponent* self, int32_t configId) {
    BattleGrid* pre = Get(self, GameTables().TbBattleGrid.Get(configId).PreUnlockId);
    return !pre || pre->isUnlock;
}

// Each occupied grid counts its kind's attack once, however many soldiers it holds. The sum runs
// in 64 bits and is capped: two kinds of 1500000000 give 3000000000, returned as 2147483647.
// Unlike the lookups above, this needs a non-null component.
int32_t BattleGridComponentSystem::GetBattlePower(BattleGridComponent* self) {
    Scene* scene = GridScene(self);
    int64_t power = 0;
    for (auto& [id, grid] : self->battleGridDict) {
        if (!BattleGridSystem::IsEmpty(grid.get()))
            power += BattleUnitHelper::GetPlayerUnitAtk(scene, grid->wareHouseGridId);
    }
    return static_cast<int32_t>(std::min<int64_t>(power, std::numeric_limits<int32_t>::max()));
}

void BattleGridComponentSystem::Clear(BattleGridComponent* self) {
    for (auto& [id, grid] : self->battleGridDict) grid->Dispose();
    self->battleGridDict.Clear();
}

// --- pouring weapons into soldiers -----------------------------------------------------------------------

void BattleGridCountProgressSystem::Add(BattleGridCountProgress* self, int32_t count, int32_t leftMax,
                                        int32_t& done, std::vector<ProgressAddInfo>& addInfos) {
    auto* grid = self->GetParent<BattleGrid>();
    if (!grid) return;
    while (true) {
        // Read again on each pass and kept in the component, so progress is measured against the
        // weapon forged now. If the need fell from 5 to 3 with 4 gathered, one more weapon
        // completes a soldier and leaves 2 over: the negative difference below hands the surplus
        // back to count.
        self->needCount = BattleGridHelper::GetNeedCount(GridScene(grid), grid->configId);
        // The table rows hold at least 1; a weapon without a row makes no soldier.
        if (self->needCount < 1 || count < self->needCount - self->currentCount) break;
        // With need 5, progress 3 and a delivery of 9, the first soldier takes 2 and the second 5,
        // leaving 2. The last step is then 2 of 5 if leftMax is 3, or 0 of 5 if leftMax is 2.
        count -= self->needCount - self->currentCount;
        self->currentCount = 0;
        ++done;
        addInfos.push_back({self->needCount, self->needCount});
    }
    // Once the completed soldiers fill the free places, the rest of the delivery is dropped.
    if (done < leftMax) self->currentCount += count;
    addInfos.push_back({self->currentCount, self->needCount});
}

BattleGridComponent* BattleGridHelper::GetComponent(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    return field ? field->GetComponent<BattleGridComponent>() : nullptr;
}

BattleGrid* BattleGridHelper::GetBattleGrid(Scene* scene, int32_t configId) {
    return BattleGridComponentSystem::Get(GetComponent(scene), configId);
}

BattleGrid* BattleGridHelper::GetEmpty(Scene* scene) {
    return BattleGridComponentSystem::GetEmpty(GetComponent(scene));
}

WareHouseGrid* BattleGridHelper::GetWareHouseGrid(Scene* scene, int32_t configId) {
    BattleGrid* grid = GetBattleGrid(scene, configId);
    if (!grid || BattleGridSystem::IsEmpty(grid)) return nullptr;
    // The grid's wareHouseGridId is the configId of a forging table, which is also the key of the
    // warehouse index.
    return BattleWareHouseHelper::Get(scene, grid->wareHouseGridId);
}

namespace {

// Follows grid, warehouse entry, forging table and item; a gap anywhere gives null, which the two
// callers below turn into 0.
const DocForgingItem* GridWeapon(Scene* scene, int32_t configId) {
    WareHouseGrid* entry = BattleGridHelper::GetWareHouseGrid(scene, configId);
    return entry ? WareHouseGridSystem::GetDocForgingItem(entry) : nullptr;
}

}  // namespace

int32_t BattleGridHelper::GetMaxCount(Scene* scene, int32_t configId) {
    const DocForgingItem* weapon = GridWeapon(scene, configId);
    return weapon ? weapon->GridMaxCount : 0;
}

int32_t BattleGridHelper::GetNeedCount(Scene* scene, int32_t configId) {
    const DocForgingItem* weapon = GridWeapon(scene, configId);
    return weapon ? weapon->GridNeedCount : 0;
}

bool BattleGridHelper::IsGridsMax(Scene* scene) {
    BattleGridComponent* grids = GetComponent(scene);
    if (!grids) return true;
    for (auto& [id, grid] : grids->battleGridDict) {
        // A locked or empty grid is not full, so a single one makes the answer false.
        if (!BattleGridSystem::IsMax(grid.get())) return false;
    }
    return true;
}

void BattleGridHelper::AddCountToGrid(BattleGrid* grid, int32_t count) {
    if (!grid || grid->IsDisposed() || !grid->isUnlock || BattleGridSystem::IsEmpty(grid) ||
        BattleGridSystem::IsMax(grid))
        return;
    auto* progress = grid->GetComponent<BattleGridCountProgress>();
    if (!progress) return;
    // At least 1, because a full grid has already returned.
    const int32_t leftMax = GetMaxCount(GridScene(grid), grid->configId) - grid->currentCount;
    int32_t done = 0;
    std::vector<ProgressAddInfo> addInfos;
    BattleGridCountProgressSystem::Add(progress, count, leftMax, done, addInfos);
    // Sent even when no soldier was completed, so partial progress is shown too. The soldier count
    // is still the old one at this point; the refresh event follows once it has been raised.
    PublishInScene(grid, BattleGridProgressAddCountEvent{grid, std::move(addInfos)});
    if (done > 0) {
        // done is not limited to leftMax, so one large delivery can pass the maximum: 9 of 10
        // soldiers plus 3 gives 12, which IsMax still reports as full.
        grid->currentCount += done;
        PublishInScene(grid, BattleFieldGridRefreshEvent{grid});
    }
}

// Base attack of the soldier's row plus the forging table's bonus: 20 and 13 give 33. Without an
// entry or a weapon the result is 0.
int32_t BattleUnitHelper::GetPlayerUnitAtk(Scene* scene, int32_t forgingTableId) {
    WareHouseGrid* entry = BattleWareHouseHelper::Get(scene, forgingTableId);
    const DocForgingItem* weapon = entry ? WareHouseGridSystem::GetDocForgingItem(entry) : nullptr;
    if (!weapon) return 0;
    return GameTables().TbBattleUnit.Get(weapon->BattleUnitId).Atk +
           BattleWareHouseHelper::GetAtk(scene, forgingTableId);
}

int32_t BattleUnitHelper::GetPlayerUnitHp(Scene* scene, int32_t forgingTableId) {
    WareHouseGrid* entry = BattleWareHouseHelper::Get(scene, forgingTableId);
    const DocForgingItem* weapon = entry ? WareHouseGridSystem::GetDocForgingItem(entry) : nullptr;
    if (!weapon) return 0;
    return GameTables().TbBattleUnit.Get(weapon->BattleUnitId).Hp +
           BattleWareHouseHelper::GetHp(scene, forgingTableId);
}

// The bonus alone, computed without asking whether the table has a warehouse entry or a weapon.
int32_t BattleUnitHelper::GetPlayerUnitAtkAdd(Scene* scene, int32_t forgingTableId) {
    return BattleWareHouseHelper::GetAtk(scene, forgingTableId);
}

int32_t BattleUnitHelper::GetPlayerUnitHpAdd(Scene* scene, int32_t forgingTableId) {
    return BattleWareHouseHelper::GetHp(scene, forgingTableId);
}

}  // namespace forge
