#include "game/save/SaveCheck.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/WorldComponent.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/LiveSaveComponents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Scene.h"
#include "shops/model/BuildingResearch.h"
#include "shops/model/ResearchComponent.h"
#include "shops/model/VillageComponent.h"
#include "store/model/AdComponent.h"
#include "store/model/InGameStoreComponent.h"

namespace forge {
namespace {

// Thrown on the first problem found; Problem() turns it into its answer.
struct Unusable {
    std::string why;
};

void Require(bool ok, const std::string& why) {
    if (!ok) throw Unusable{why};
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The saved children or components of an entity read from a file: not attached, so only its saved sets
// hold them.
std::vector<Entity*> Saved(std::unique_ptr<EntitySet>& set) {
    std::vector<Entity*> out;
    if (set) {
        for (const Ref<Entity>& e : *set) out.push_back(e.get());
    }
    return out;
}
std::vector<Entity*> ChildrenOf(Entity& e) { return Saved(EntitySerializeAccess::ChildrenDB(e)); }

template <class T>
T* ComponentOf(Entity& e) {
    for (Entity* c : Saved(EntitySerializeAccess::ComponentsDB(e))) {
        if (auto* found = Entity::Cast<T>(c)) return found;
    }
    return nullptr;
}

template <class T>
T& Need(Entity& e, const std::string& owner) {
    T* found = ComponentOf<T>(e);
    Require(found != nullptr, owner + " has no " + T::StaticType().shortName);
    return *found;
}

// No second child of `owner` with the config id `id`, `ids` holding those seen before.
void OnceEach(std::set<int32_t>& ids, int32_t id, const std::string& owner, const char* kind) {
    Require(ids.insert(id).second, owner + " holds " + kind + " " + std::to_string(id) + " twice");
}

// Every child is a T, each with its own config id.
template <class T>
std::vector<T*> ChildrenWithIds(Entity& e, const std::string& owner, const char* kind) {
    std::vector<T*> out;
    std::set<int32_t> ids;
    for (Entity* child : ChildrenOf(e)) {
        auto* typed = Entity::Cast<T>(child);
        Require(typed != nullptr, owner + " holds a " + child->GetType().shortName + " among its " + kind + "s");
        OnceEach(ids, typed->configId, owner, kind);
        out.push_back(typed);
    }
    return out;
}

void Amount(double v, const std::string& what) {
    Require(std::isfinite(v) && v >= 0, what + " is " + Number(v) + ", not an amount");
}

void Finite(double v, const std::string& what) {
    Require(std::isfinite(v), what + " is " + Number(v));
}

void Count(int64_t v, const std::string& what) {
    Require(v >= 0, what + " is " + std::to_string(v) + ", below 0");
}

void Within(int64_t v, int64_t low, int64_t high, const std::string& what) {
    Require(v >= low && v <= high, what + " is " + std::to_string(v) + ", outside " + std::to_string(low) + ".." +
                                       std::to_string(high));
}

// The id of the child unlocked last: 0 before any, else one of the children.
template <class T>
void LatestUnlocked(int32_t id, const std::vector<T*>& children, const std::string& owner) {
    if (id == 0) return;
    for (const T* c : children) {
        if (c->configId == id) return;
    }
    Require(false, owner + " names " + std::to_string(id) + " as unlocked last, which it does not hold");
}

void CheckTable(ForgingTable& table, const DocWorld& world, const DocProductionLine& line) {
    const Tables& tables = GameTables();
    const std::string name = "forging table " + std::to_string(table.configId);
    const DocForgingTable* row = tables.TbForgingTable.GetOrDefault(table.configId);
    Require(row != nullptr, name + " has no row in TbForgingTable");
    Require(row->ProductionLineId == line.Id && row->WorldId == world.Id,
            name + " stands on line " + std::to_string(line.Id) + " but belongs to line " +
                std::to_string(row->ProductionLineId));
    Within(table.level, 1, row->MaxLevel, name + "'s level");
    Require(tables.TbSpeed.GetOrDefault(table.level) != nullptr,
            name + "'s level " + std::to_string(table.level) + " has no row in TbSpeed");
    Within(table.medal, 0, row->MaxReset, name + "'s medal");
    const int32_t quality = table.medal + world.WorldForgeQualityDeviation + 1;
    Require(tables.TbForgingQualityTable.GetOrDefault(quality) != nullptr,
            name + "'s medal " + std::to_string(table.medal) + " has no quality row " + std::to_string(quality));
    Require(tables.TbForgingItem.GetOrDefault(table.itemId) != nullptr,
            name + " forges item " + std::to_string(table.itemId) + ", which has no row in TbForgingItem");
    Require(std::isfinite(table.forgingSpeedMul) && table.forgingSpeedMul > 0,
            name + "'s forgingSpeedMul is " + Number(table.forgingSpeedMul));
    Require(std::isfinite(table.itemPriceMul) && table.itemPriceMul > 0,
            name + "'s itemPriceMul is " + Number(table.itemPriceMul));
    Count(table.rareModifyTimes, name + "'s rareModifyTimes");
}

void CheckLine(ProductionLine& line, const DocWorld& world) {
    const std::string name = "line " + std::to_string(line.configId);
    const DocProductionLine* row = GameTables().TbProductionLine.GetOrDefault(line.configId);
    Require(row != nullptr, name + " has no row in TbProductionLine");
    Require(row->WorldId == world.Id, name + " stands in world " + std::to_string(world.Id) + " but belongs to world " +
                                          std::to_string(row->WorldId));
    Require(std::isfinite(line.unlockCostTime) && line.unlockCostTime >= 0,
            name + "'s unlockCostTime is " + Number(line.unlockCostTime));
    auto& chain = Need<ForgingTableComponent>(line, name);
    Require(chain.firstConfigId == row->ForgingTableId, name + " starts at table " + std::to_string(chain.firstConfigId) +
                                                            " instead of " + std::to_string(row->ForgingTableId));
    std::vector<ForgingTable*> tables = ChildrenWithIds<ForgingTable>(chain, name, "table");
    LatestUnlocked(chain.latestUnlockChildId, tables, name);
    for (ForgingTable* table : tables) CheckTable(*table, world, *row);
}

void CheckWorld(World& world) {
    const std::string name = "world " + std::to_string(world.configId);
    const DocWorld* row = GameTables().TbWorld.GetOrDefault(world.configId);
    Require(row != nullptr, name + " has no row in TbWorld");
    Count(world.resetTimes, name + "'s resetTimes");
    Amount(world.saleMoney, name + "'s saleMoney");
    // A world is always made with all of these (and a world reset makes them anew).
    Need<WorldProgressComponent>(world, name);
    Need<CaskCurrencyInEnvironmentComponent>(world, name);
    Need<ResearchComponent>(world, name);
    const auto& clock = Need<ClockInEnvironmentComponent>(world, name);
    Finite(clock.actionRestTime, name + "'s clock actionRestTime");
    // A countdown that is not a finite number never comes down to 0: the clock would never come back.
    Finite(clock.spawnRestTime, name + "'s clock spawnRestTime");
    Finite(Need<ChooseItemDoubleIncomeComponent>(world, name).actionRestTime, name + "'s double-income actionRestTime");
    Finite(Need<ChooseItemReduceTimesComponent>(world, name).actionRestTime, name + "'s reduce-times actionRestTime");
    Within(ComponentOf<WorldProgressComponent>(world)->currentProgress, 0, row->NextWorldProgress, name + "'s progress");

    auto& chain = Need<ProductionLineComponent>(world, name);
    Require(chain.firstConfigId == row->ProductionLineId, name + " starts at line " + std::to_string(chain.firstConfigId) +
                                                              " instead of " + std::to_string(row->ProductionLineId));
    std::vector<ProductionLine*> lines = ChildrenWithIds<ProductionLine>(chain, name, "line");
    LatestUnlocked(chain.latestUnlockChildId, lines, name);
    for (ProductionLine* line : lines) CheckLine(*line, *row);
}

void CheckWorlds(WorldComponent& worlds) {
    std::vector<World*> all = ChildrenWithIds<World>(worlds, "the world list", "world");
    for (World* world : all) CheckWorld(*world);
    // The game always starts on the first world.
    const int32_t first = UniversalConfigTable().OriginWorldId();
    bool hasFirst = false;
    for (const World* world : all) hasFirst = hasFirst || world->configId == first;
    Require(hasFirst, "the world list lacks world " + std::to_string(first) + ", the first world");
    // Unlocking the first world of a new game already names it.
    Require(worlds.lastUnlockWorldId != 0, "the world list names no world as unlocked last");
    LatestUnlocked(worlds.lastUnlockWorldId, all, "the world list");
}

void CheckPlayer(PlayerInfoComponent& player) {
    Amount(player.money, "the money");
    Amount(player.diamond, "the diamonds");
    Amount(player.hammerCoin, "the hammer coins");
    Count(player.lastLoginTime, "the time of the last save");
}

// Finds T among the top-level components; the start-up does not add it when a save lacks it.
template <class T>
T& Top(const std::vector<Entity*>& top) {
    for (Entity* e : top) {
        if (auto* found = Entity::Cast<T>(e)) return *found;
    }
    throw Unusable{"it has no " + T::StaticType().shortName};
}

// The rows that the start-up looks up for the saved entities below the worlds' lines: a row missing there
// would fail the start-up after the file was taken, with no way back to the backup.
template <class Node, class Table>
void RowOf(Entity* e, const Table& table, const char* kind) {
    if (auto* node = Entity::Cast<Node>(e)) {
        Require(table.GetOrDefault(node->configId) != nullptr,
                std::string(kind) + " " + std::to_string(node->configId) + " has no row in " + std::string(Table::kFileKey));
    }
}

// A village building's till only ever grows by its earnings and empties when collected: one below 0 or not
// a number would swallow every later earning. An endless one is what earlier builds wrote once the
// tavern's payouts went beyond any amount; it is read as full.
template <class Building>
void Till(Entity* e, const char* name) {
    if (auto* building = Entity::Cast<Building>(e)) {
        Require(building->money >= 0,
                std::string("the ") + name + "'s money is " + Number(building->money) + ", not an amount");
        Count(building->gem, std::string("the ") + name + "'s diamonds");
    }
}

// The start-up indexes these children by their row and refuses a second one of a row: the load would fail
// after the file was taken. Research items are summed and offered by row, so one held twice would count
// twice.
template <class Owner, class Node>
void OncePerRow(Entity* e, const char* owner, const char* kind) {
    if (!Entity::Cast<Owner>(e)) return;
    std::set<int32_t> ids;
    for (Entity* child : ChildrenOf(*e)) {
        if (auto* node = Entity::Cast<Node>(child)) OnceEach(ids, node->configId, owner, kind);
    }
}

// A world's research holds one page of each kind.
void OnePagePerType(Entity* e) {
    if (!Entity::Cast<ResearchComponent>(e)) return;
    std::set<int32_t> types;
    for (Entity* child : ChildrenOf(*e)) {
        auto* page = Entity::Cast<ResearchPage>(child);
        const DocResearchPage* row =
            page ? GameTables().TbResearchPage.GetOrDefault(page->configId) : nullptr;
        if (row)
            Require(types.insert(static_cast<int32_t>(row->Type)).second,
                    "a world's research holds two pages of type " +
                        std::to_string(static_cast<int32_t>(row->Type)));
    }
}

void CheckRows(Entity* e, int depth) {
    const Tables& t = GameTables();
    RowOf<ResearchPage>(e, t.TbResearchPage, "research page");
    RowOf<Research>(e, t.TbResearch, "research");
    RowOf<WeaponShopResearch>(e, t.TbWeaponShopResearch, "weapon shop research");
    RowOf<TavernResearch>(e, t.TbTavernResearch, "tavern research");
    RowOf<RepairShopResearch>(e, t.TbRepairShopResearch, "repair shop research");
    RowOf<DailyForgingItem>(e, t.TbDailyForging, "daily forging item");
    RowOf<DailyForgingBattlePass>(e, t.TbDailyForgingBattlePass, "daily forging pass level");
    Till<WeaponShopComponent>(e, "weapon shop");
    Till<TavernComponent>(e, "tavern");
    Till<RepairShopComponent>(e, "repair shop");
    OnePagePerType(e);
    OncePerRow<ResearchPage, Research>(e, "a research page", "research");
    OncePerRow<WeaponShopResearchComponent, WeaponShopResearch>(e, "the weapon shop's upgrades", "row");
    OncePerRow<TavernResearchComponent, TavernResearch>(e, "the tavern's upgrades", "row");
    OncePerRow<RepairShopResearchComponent, RepairShopResearch>(e, "the repair shop's upgrades", "row");
    if (auto* cask = Entity::Cast<CaskCurrencyInEnvironmentInfo>(e)) {
        Within(cask->currencyType, static_cast<int32_t>(CaskCurrencyType::Money),
               static_cast<int32_t>(CaskCurrencyType::Diamond), "a cask's currencyType");
        // A countdown that is not a finite number never comes down to 0: the cask would never come back.
        Finite(cask->spawnRestTime, "a cask's spawnRestTime");
    }
    // These only run down, or grow, by steps, so one that is not a finite number stays so for good: an
    // automatic forge that never stops once started, a pass level never reached.
    if (auto* daily = Entity::Cast<DailyForgingComponent>(e)) {
        Finite(daily->actionRestTime, "the automatic forge's actionRestTime");
    }
    // Every strike of the daily forging reads the hammer's level row.
    if (auto* hammer = Entity::Cast<ForgingHammerComponent>(e)) {
        Require(t.TbLevelProgress.GetOrDefault(hammer->level) != nullptr,
                "the daily forging hammer's level " + std::to_string(hammer->level) +
                    " has no row in TbLevelProgress");
    }
    if (auto* level = Entity::Cast<DailyForgingBattlePass>(e)) {
        Finite(level->currentExp,
               "daily forging pass level " + std::to_string(level->configId) + "'s currentExp");
    }
    // The reader refuses documents nested deeper than this walk goes.
    if (depth > 100) return;
    for (Entity* child : ChildrenOf(*e)) CheckRows(child, depth + 1);
    for (Entity* component : Saved(EntitySerializeAccess::ComponentsDB(*e))) CheckRows(component, depth + 1);
}

void Check(Save& save, Scene* scene) {
    std::vector<Entity*> top;
    std::set<const TypeInfo*> types;
    for (const Ref<Entity>& e : save.saveEntityHashset) {
        const TypeInfo& type = e->GetType();
        Require(type.HasMarkers(kSerializeToEntityMarker), "it holds a " + type.shortName + ", which is never saved");
        Require(types.insert(&type).second, "it holds two " + type.shortName);
        Require(!scene || !scene->GetComponent(type), "it holds a " + type.shortName + ", which the game makes itself");
        top.push_back(e.get());
    }
    Require(!top.empty(), "it holds no saved components");

    CheckPlayer(Top<PlayerInfoComponent>(top));
    CheckWorlds(Top<WorldComponent>(top));
    Top<AdComponent>(top);
    Top<InGameStoreComponent>(top);
    Top<UnlockFeatureComponent>(top);
    Top<PeriodicResetComponent>(top);
    Finite(Top<DoubleIncomeComponent>(top).restTime, "the double income's restTime");
    Finite(Top<TransportSpeedUpComponent>(top).restTime, "the cart speed-up's restTime");
    Count(Top<UnlockFeatureComponent>(top).forgingTableUnlockCount, "the count of tables bought");
    for (Entity* e : top) CheckRows(e, 0);
    for (Entity* e : top) {
        if (auto* guide = Entity::Cast<GuideComponent>(e)) {
            Require(guide->curId == 0 || GameTables().TbGuide.GetOrDefault(guide->curId) != nullptr,
                    "the tutorial is at step " + std::to_string(guide->curId) + ", which has no row in TbGuide");
        }
    }
}

}  // namespace

std::string SaveCheck::Problem(Save& save, Scene* scene) {
    try {
        Check(save, scene);
    } catch (const Unusable& problem) {
        return problem.why;
    }
    return {};
}

}  // namespace forge
