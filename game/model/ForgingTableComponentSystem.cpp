/*
 * Builds the forging tables of a production line and carries out what a player does with one:
 * unlock, level up, reset for a medal and switch to a rare item. A line's tables come from the
 * configuration chain at creation and from the saved children after a load; lookups then go
 * through the maps by config id. The player operations share a pattern: a Can... test, payment
 * from the player's wallet, the change to the table, and an event published last. Prices come
 * mostly from the numerical component, and some first uses are free, tracked by flags on the
 * table.
 */
#include "game/model/ForgingTableComponentSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "boosts/model/ChooseItemComponents.h"

#include "game/model/ChildChain.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "store/model/AdComponent.h"

namespace forge {

// --- creation and loading ----------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ForgingTableComponentAwakeSystem, ForgingTableComponent, int32_t firstConfigId) {
    self->firstConfigId = firstConfigId;
    self->latestUnlockChildId = 0;
    // The whole line is created up front with every table locked, which is why latestUnlockChildId
    // starts at 0.
    chain::Build(GameTables().TbForgingTable, firstConfigId,
                 [&](const auto& row) { ForgingTableComponentSystem::AddLockChild(self, row); });
}

FORGE_DESERIALIZE_SYSTEM(ForgingTableComponentDeserializeSystem, ForgingTableComponent) {
    chain::Rebuild<ForgingTable>(self, GameTables().TbForgingTable);
    // The producing cycle is never saved: every loaded table starts afresh.
    for (auto& [id, table] : self->childWithConfigIdDict) {
        table->AddOrGetComponent<ForgingTableProducingComponent>();
    }
}

FORGE_AWAKE_SYSTEM(ForgingTableAwakeSystem, ForgingTable, int32_t configId) {
    self->configId = configId;
    self->isUnlock = false;
    self->level = 1;
    self->medal = 0;
    // DocData finds the row through configId, so configId has to be assigned before this line.
    self->itemId = ForgingTableSystem::DocData(self).OriginItemId;
    self->forgingSpeedMul = 1;
    self->itemPriceMul = 1;
    self->rareModifyTimes = 0;
    self->isFirstReset = true;
    self->isFirstRareItemModify = true;
}

// --- factory and lookups -----------------------------------------------------------------------------------

ForgingTable* ForgingTableFactory::NewChild(Entity* parent, int32_t configId) {
    Ref<ForgingTable> table = parent->AddChild<ForgingTable>(configId);
    table->AddComponent<ForgingTableProducingComponent>();
    return table;
}

// The strict lookup: an unknown world or line throws, and null is left for a line that does not
// hold the table. Callers that expect gaps use Find.
ForgingTable* ForgingTableHelper::Get(Scene* scene, int32_t configId) {
    const DocForgingTable& row = GameTables().TbForgingTable.Get(configId);
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? WorldComponentSystem::GetWorld(worlds, row.WorldId) : nullptr;
    if (!world) throw InvalidOperationException("the model has no world " + std::to_string(row.WorldId));
    auto* lines = world->GetComponent<ProductionLineComponent>();
    ProductionLine* line =
        lines ? ProductionLineComponentSystem::GetChildFromDict(lines, row.ProductionLineId) : nullptr;
    if (!line)
        throw InvalidOperationException("the model has no line " + std::to_string(row.ProductionLineId));
    auto* tables = line->GetComponent<ForgingTableComponent>();
    return tables ? ForgingTableComponentSystem::GetChildFromDict(tables, configId) : nullptr;
}

// The tolerant lookup: each step runs only if the one before it found something, so an id without
// a row, or a missing world, line or table, gives null. The row is dereferenced further down only
// when it exists, since `worlds` stays null without it.
ForgingTable* ForgingTableHelper::Find(Scene* scene, int32_t configId) {
    const DocForgingTable* row = GameTables().TbForgingTable.GetOrDefault(configId);
    auto* worlds = row ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? WorldComponentSystem::GetWorld(worlds, row->WorldId) : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, row->ProductionLineId) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    return tables ? ForgingTableComponentSystem::GetChildFromDict(tables, configId) : nullptr;
}

ForgingTable* ForgingTableComponentSystem::GetChildFromDict(ForgingTableComponent* self, int32_t configId) {
    return chain::Get<ForgingTable>(self, configId);
}

ForgingTable* ForgingTableComponentSystem::GetFirst(ForgingTableComponent* self) {
    return GetChildFromDict(self, self->firstConfigId);
}

ForgingTable* ForgingTableComponentSystem::LastUnlockChild(ForgingTableComponent* self) {
    return GetChildFromDict(self, self->latestUnlockChildId);
}

// Before the first unlock the answer is the line's configured first table. After that it is the
// last unlocked id plus one, not the row's NextId, so this relies on consecutive ids within a
// line: after 12 it looks for 13, and gives null when the line has no 13.
ForgingTable* ForgingTableComponentSystem::GetNextToUnlockChild(ForgingTableComponent* self) {
    if (self->latestUnlockChildId == 0) {
        auto* line = self->GetParent<ProductionLine>();
        return line ? GetChildFromDict(self, ProductionLineSystem::DocData(line).ForgingTableId) : nullptr;
    }
    return GetChildFromDict(self, self->latestUnlockChildId + 1);
}

ForgingTable* ForgingTableComponentSystem::AddLockChild(ForgingTableComponent* self,
                                                        const DocForgingTable& docData) {
    ForgingTable* table = ForgingTableFactory::NewChild(self, docData.Id);
    table->isUnlock = false;
    self->childWithConfigIdDict.Add(docData.Id, Ref<ForgingTable>(table));
    return table;
}

void ForgingTableComponentSystem::AddUnlockChild(ForgingTableComponent* self, int32_t configId) {
    chain::AddUnlocked<ForgingTable>(self, configId);
}

// True for a line without tables as well, since no locked one is found.
bool ForgingTableComponentSystem::IsAllChildUnlock(ForgingTableComponent* self) {
    return chain::AllUnlocked(self);
}

// --- ForgingTableSystem ------------------------------------------------------------------------------------

namespace {

// The buying methods below use the result directly, so they are to be called only for a table
// whose player wallet can be found.
PlayerInfoComponent* WalletOf(const ForgingTable* table) {
    return PlayerInfoComponentSystem::Get(table);
}

ProductionLine* LineOf(const ForgingTable* table) {
    auto* tables = table->GetParent<ForgingTableComponent>();
    return tables ? tables->GetParent<ProductionLine>() : nullptr;
}

// Levels per star. The table check keeps it above 0; table files made without the check fail here, with a
// message that names the field, instead of dividing by 0.
int32_t StarInterval() {
    const int32_t interval = UniversalConfigTable().StarInterval();
    if (interval <= 0) {
        throw InvalidOperationException("StarInterval of tbuniversalconfig must be above 0, is " +
                                        std::to_string(interval));
    }
    return interval;
}

}  // namespace

const DocForgingTable& ForgingTableSystem::DocData(const ForgingTable* table) {
    return GameTables().TbForgingTable.Get(table->configId);
}

// Integer division, so only completed stars count: with an interval of 25, level 60 gives 2 stars
// and a LevelSegment of 10.
int32_t ForgingTableSystem::Star(const ForgingTable* table) {
    return table->level / StarInterval();
}

// Drops to 0 on the very level that earns a star: with an interval of 25, level 49 gives 24 and
// level 50 gives 0.
int32_t ForgingTableSystem::LevelSegment(const ForgingTable* table) {
    return table->level % StarInterval();
}

World* ForgingTableSystem::GetWorld(ForgingTable* table) {
    ProductionLine* line = LineOf(table);
    return line ? ProductionLineSystem::GetWorld(line) : nullptr;
}

EntityInfo ForgingTableSystem::GetEntityInfo(ForgingTable* table) {
    ProductionLine* line = LineOf(table);
    World* world = line ? ProductionLineSystem::GetWorld(line) : nullptr;
    // An id of 0 stands for a world or line that the table is not attached to.
    return EntityInfo{world ? world->configId : 0, line ? line->configId : 0, table->configId};
}

double ForgingTableSystem::GetUnlockCost(ForgingTable* table) {
    auto* tables = table->GetParent<ForgingTableComponent>();
    ProductionLine* line = LineOf(table);
    auto* lines = line ? line->GetParent<ProductionLineComponent>() : nullptr;
    // The first table of a world's first line costs nothing, so a world can be started with an
    // empty wallet. Both comparisons are needed: the first table of a later line is still charged
    // for.
    if (tables && lines && table->configId == tables->firstConfigId &&
        line->configId == lines->firstConfigId) {
        return 0;
    }
    return NumericalCalculationComponentSystem::GetForgingTableUnlockCost(Numerical(), table);
}

// A PreId of 0 or below means nothing has to come first. Otherwise the predecessor is sought among
// the tables of the same line, and one that is not found there counts as locked.
bool ForgingTableSystem::IsPreUnlock(ForgingTable* table) {
    int32_t preId = DocData(table).PreId;
    if (preId <= 0) return true;
    auto* tables = table->GetParent<ForgingTableComponent>();
    ForgingTable* pre = tables ? ForgingTableComponentSystem::GetChildFromDict(tables, preId) : nullptr;
    return pre && pre->isUnlock;
}

bool ForgingTableSystem::CanUnlock(ForgingTable* table) {
    // Every wallet change asks this of every locked table; most wait for the table before them, which is
    // found without working out the price.
    return !table->isUnlock && IsPreUnlock(table) && WalletOf(table)->money >= GetUnlockCost(table);
}

// For a caller that already knows the state of the table before this one: preUnlocked is taken as
// given and PreId is not consulted.
bool ForgingTableSystem::CanUnlock(ForgingTable* table, bool preUnlocked) {
    return !table->isUnlock && preUnlocked && WalletOf(table)->money >= GetUnlockCost(table);
}

bool ForgingTableSystem::Unlock(ForgingTable* table) {
    if (!CanUnlock(table)) return false;
    PlayerInfoComponentSystem::AddMoney(WalletOf(table), -GetUnlockCost(table));
    if (auto* tables = table->GetParent<ForgingTableComponent>()) {
        ForgingTableComponentSystem::AddUnlockChild(tables, table->configId);
    }
    // Published after the payment and the entry in the line's maps, so a handler that looks up the
    // last unlocked table finds this one.
    PublishEvent(table, ForgingTableUnlockEvent{table});
    return true;
}

double ForgingTableSystem::GetLevelUpgradeCost(ForgingTable* table) {
    return NumericalCalculationComponentSystem::GetLevelUpgradeCost(Numerical(), table);
}

bool ForgingTableSystem::IsMaxLevel(const ForgingTable* table) {
    return table->level >= DocData(table).MaxLevel;
}

bool ForgingTableSystem::CanLevelUpgrade(ForgingTable* table) {
    return WalletOf(table)->money >= GetLevelUpgradeCost(table) && !IsMaxLevel(table);
}

ForgingTableLevelUpgradeEvent ForgingTableSystem::LevelUpgrade(ForgingTable* table) {
    // A refusal returns a default event and publishes nothing.
    if (!CanLevelUpgrade(table)) return ForgingTableLevelUpgradeEvent{};
    // Read before the payment because StarInterval throws on a bad setting; at this point neither
    // money nor level has changed.
    const int32_t interval = StarInterval();
    PlayerInfoComponent* wallet = WalletOf(table);
    // The price is worked out from the table's state, so it is taken before the level goes up.
    PlayerInfoComponentSystem::AddMoney(wallet, -GetLevelUpgradeCost(table));
    table->level += 1;
    bool star = false;
    // Tests the level just reached: with an interval of 25, going from 24 to 25 earns a star and
    // going from 25 to 26 does not.
    if (table->level % interval == 0) {
        // World progress counts stars only until the table's first reset. A reset returns the
        // level to 1, and climbing again would otherwise count the same stars twice. The diamond
        // below is paid for every star, after resets too.
        if (table->isFirstReset) {
            World* world = GetWorld(table);
            if (auto* progress = world ? world->GetComponent<WorldProgressComponent>() : nullptr) {
                WorldProgressComponentSystem::Add(progress);
            }
        }
        PlayerInfoComponentSystem::AddDiamond(wallet, 1);
        star = true;
    }
    ForgingTableLevelUpgradeEvent result{true, table, 1, star};
    PublishEvent(table, result);
    return result;
}

bool ForgingTableSystem::IsMaxReset(const ForgingTable* table) {
    return table->medal >= DocData(table).MaxReset;
}

// Tells whether a reset is the table's next step, without regard to how it would be paid for;
// CanResetUpgrade adds that part.
bool ForgingTableSystem::RequireResetUpgrade(const ForgingTable* table) {
    return IsMaxLevel(table) && !IsMaxReset(table);
}

int32_t ForgingTableSystem::GetResetCost(ForgingTable* table) {
    return NumericalCalculationComponentSystem::GetResetCost(Numerical(), table);
}

bool ForgingTableSystem::CanResetUpgrade(ForgingTable* table) {
    if (!IsMaxLevel(table) || IsMaxReset(table)) return false;
    if (table->isFirstReset) return true;
    Scene* scene = SceneHelper::DomainScene(table);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    // With ads on, the reset is paid by an advertisement.
    if (!ads || !ads->isRemoveAll) return true;
    return WalletOf(table)->diamond >= GetResetCost(table);
}

bool ForgingTableSystem::FirstResetUpgrade(ForgingTable* table) {
    if (!table->isFirstReset) return false;
    // Cleared before DoResetUpgrade publishes its event, so handlers already see the free reset as
    // used.
    table->isFirstReset = false;
    DoResetUpgrade(table);
    return true;
}

// Makes no check and takes no payment; those belong to the caller. Only the level and the medal
// change: the item, both multipliers and the count of rare switches carry over.
void ForgingTableSystem::DoResetUpgrade(ForgingTable* table) {
    table->level = 1;
    table->medal += 1;
    PublishEvent(table, ForgingTableResetUpgradeEvent{table});
}

bool ForgingTableSystem::ResetUpgrade(ForgingTable* table) {
    if (FirstResetUpgrade(table)) return true;
    if (!CanResetUpgrade(table)) return false;
    PlayerInfoComponentSystem::AddDiamond(WalletOf(table), -GetResetCost(table));
    DoResetUpgrade(table);
    return true;
}

// The price grows with each switch made. The free first switch is counted too, so with a base of
// 10 the first paid one costs 10, the next 20 and the one after that 30.
int32_t ForgingTableSystem::GetModifyToRareCost(const ForgingTable* table) {
    // Multiplied wide and held at the top: a count read from an edited save could otherwise wrap the price
    // below 0, and paying it would add diamonds.
    const int64_t cost = int64_t{UniversalConfigTable().RareItemModifyGemCostBase()} * table->rareModifyTimes;
    return static_cast<int32_t>(
        std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The item is left unnamed because the price depends only on the table's own count of switches.
bool ForgingTableSystem::CanModifyToRare(ForgingTable* table, ForgingTableItem*) {
    return !table->IsDisposed() && WalletOf(table)->diamond >= GetModifyToRareCost(table);
}

bool ForgingTableSystem::ModifyToRare(ForgingTable* table, ForgingTableItem* item) {
    // Comes before the flag is touched, so an item without the rare component cannot use up the
    // free switch.
    if (!item || !item->GetComponent<ForgingTableItemRareComponent>()) return false;
    if (table->isFirstRareItemModify) {
        table->isFirstRareItemModify = false;
    } else {
        if (!CanModifyToRare(table, item)) return false;
        // Paid before DoModifyToRare, which raises rareModifyTimes and with it the price.
        PlayerInfoComponentSystem::AddDiamond(WalletOf(table), -GetModifyToRareCost(table));
    }
    DoModifyToRare(table, item);
    return true;
}

void ForgingTableSystem::DoModifyToRare(ForgingTable* table, ForgingTableItem* item) {
    // Kept for the event at the end, which reports both the old and the new item.
    int32_t oldItemId = table->itemId;
    table->itemId = item->configId;
    // The bonuses add up and do not compound: starting from 1, two items of 0.5 each give 2.
    if (auto* rare = item->GetComponent<ForgingTableItemRareComponent>())
        table->itemPriceMul += rare->itemPriceMulAdd;
    // Stops at the largest int32_t, since one more step would be signed overflow.
    if (table->rareModifyTimes < std::numeric_limits<int32_t>::max()) table->rareModifyTimes += 1;
    if (auto* producing = table->GetComponent<ForgingTableProducingComponent>()) {
        // The cycle under way began with the old item. It is stopped and a new one started, which
        // has to happen after itemId and the price multiplier are set.
        ForgingTableProducingComponentSystem::StopForging(producing);
        ForgingTableProducingComponentSystem::StartNewForging(producing);
    }
    PublishEvent(table, ForgeTableModifyRareEvent{oldItemId, table->itemId, table});
}

// Turns the table's own medal into a quality number that runs across worlds: with a deviation of
// 5, medal 2 gives 8. Without a world the answer is -1, which GetTableSpritePath checks for before
// it looks up a row.
int32_t ForgingTableSystem::GetWorldMedal(ForgingTable* table) {
    World* world = GetWorld(table);
    if (!world) return -1;
    return table->medal + WorldSystem::GetDocData(world).WorldForgeQualityDeviation + 1;
}

std::optional<std::string> ForgingTableSystem::GetTableSpritePath(ForgingTable* table) {
    int32_t medal = GetWorldMedal(table);
    // No world means no picture. Any other number has to be an id in TbForgingQualityTable.
    if (medal == -1) return std::nullopt;
    return GameTables().TbForgingQualityTable.Get(medal).TemplatePath;
}

}  // namespace forge
