/*
 * Builds the store's entity tree for a new game, repairs it after a load, and answers lookups over
 * it. Awake systems create the families, and each table-driven family then fills itself with one
 * item per row; the deserialize systems add what a save lacks. Both routes meet in the same
 * indexing code, which rebuilds the unsaved pointer lists from the child entities. Lookups climb
 * from an entity to its scene, then to the store, the family and the item, giving null where a
 * step is absent. The configuration tables must be loaded before a store is created or read from a
 * save.
 */
#include "store/model/InGameStoreComponent.h"

#include <algorithm>

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// Throws instead of returning null, so callers use the result unchecked. It is fetched anew on
// each use and no reference to the tables is kept here.
const Tables& StoreModelTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

// A family that is present keeps its saved state untouched. This fits components whose awake takes
// no argument; the automatic forge needs a row id and is handled separately.
template <class K>
void AddStoreFamilyIfMissing(Entity* owner) {
    if (!owner->GetComponent<K>()) owner->AddComponent<K>();
}

// Rebuilds a family's index from its children, then adds an item for each row of the table that has none,
// so the index follows the table's file order whatever order the save kept.
template <class Item, class Table>
void IndexStoreItems(Entity* family, std::vector<Item*>& childDict, const Table& table) {
    // Collected first because AddChild below changes the children, which must not happen while
    // they are being iterated. The cast skips children of other types, such as the ad item among
    // the diamond packs.
    std::vector<Item*> found;
    for (auto& [id, child] : family->Children())
        if (auto* item = dynamic_cast<Item*>(child.get())) found.push_back(item);
    // The list may hold pointers from an earlier run, so it is rebuilt from nothing. With table
    // rows 1, 2, 3 and saved items 3 and 1, the result is the saved 1, a new 2, the saved 3.
    childDict.clear();
    for (const auto& row : table.DataList()) {
        auto it = std::find_if(found.begin(), found.end(), [&](Item* item) { return item->configId == row.Id; });
        if (it != found.end()) {
            childDict.push_back(*it);
            // Taken out so that one item cannot be indexed twice. If a save holds two items with
            // the same row id, the first one found is used and the other stays a child outside the
            // index.
            found.erase(it);
        } else {
            // The row id goes to the item's awake system, which sets configId and any starting
            // state.
            childDict.push_back(family->template AddChild<Item>(int32_t{row.Id}).get());
        }
    }
    // Items of rows no longer in the table stay in the save, out of the index (nothing can sell them).
}

}  // namespace

// --- creation and back-fill ----------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(InGameStoreComponentAwakeSystem, InGameStoreComponent) {
    // Adding a family runs its own awake system, which creates the items, so nothing more is
    // needed here.
    self->AddComponent<RemoveAdComponent>();
    self->AddComponent<DiamondTradeComponent>();
    self->AddComponent<TimeWrapComponent>();
    self->AddComponent<ProfitBoostComponent>();
    self->AddComponent<StorePropBoxComponent>();
    self->AddComponent<StorePropComboBundleComponent>();
    self->AddComponent<StorePropProductComponent>();
    self->AddComponent<HammerCoinTradeComponent>();
    self->AddComponent<AutoForgeTradeComponent>(int32_t{1});
    self->AddComponent<PurchaseLedgerComponent>();
}

// A store saved before a family existed (a save of the hollow store holds only the profit boost) gains it
// here, filled from the tables.
FORGE_DESERIALIZE_SYSTEM(InGameStoreComponentDeserializeSystem, InGameStoreComponent) {
    // Must be read before the next line adds the component, or it would be false for every save.
    self->loadedWithoutAdRemoval = !self->GetComponent<RemoveAdComponent>();
    AddStoreFamilyIfMissing<RemoveAdComponent>(self);
    AddStoreFamilyIfMissing<DiamondTradeComponent>(self);
    AddStoreFamilyIfMissing<TimeWrapComponent>(self);
    AddStoreFamilyIfMissing<ProfitBoostComponent>(self);
    AddStoreFamilyIfMissing<StorePropBoxComponent>(self);
    AddStoreFamilyIfMissing<StorePropComboBundleComponent>(self);
    AddStoreFamilyIfMissing<StorePropProductComponent>(self);
    AddStoreFamilyIfMissing<HammerCoinTradeComponent>(self);
    if (!self->GetComponent<AutoForgeTradeComponent>()) self->AddComponent<AutoForgeTradeComponent>(int32_t{1});
    // The automatic forge is always the first row; a row the table does not have (a save edited by hand)
    // would fail every purchase's look-up of it.
    auto* autoForge = self->GetComponent<AutoForgeTradeComponent>();
    // For example, a saved id of 7 with no row 7 becomes 1. Just the id is replaced; hasPurchase
    // keeps its saved value, so the player does not lose the purchase.
    if (!StoreModelTables().TbDailyForgePurchase.GetOrDefault(autoForge->configId)) autoForge->configId = 1;
    AddStoreFamilyIfMissing<PurchaseLedgerComponent>(self);
}

// Both kinds of removal exist from the start, unpurchased, so a purchase changes their fields and
// does not have to create them.
FORGE_AWAKE_SYSTEM(RemoveAdComponentAwakeSystem, RemoveAdComponent) {
    self->AddComponent<RemoveAllAdsForDaysComponent>();
    self->AddComponent<RemoveAllAdsPermanentlyComponent>();
}

// Handles a save that has the group but lacks one of its two parts. A group newly added by the
// store's load gets both from its awake.
FORGE_DESERIALIZE_SYSTEM(RemoveAdComponentDeserializeSystem, RemoveAdComponent) {
    AddStoreFamilyIfMissing<RemoveAllAdsForDaysComponent>(self);
    AddStoreFamilyIfMissing<RemoveAllAdsPermanentlyComponent>(self);
}

void InGameStoreHelper::IndexDiamondTrade(DiamondTradeComponent* self) {
    // The pointer is not saved and may be left from an earlier run; the test after the loop relies
    // on it being null when no usable item is found.
    self->diamondTradeAdItem = nullptr;
    // As in the other families, an item of a row the table does not have stays in the save, out of use.
    for (auto& [id, child] : self->Children())
        if (auto* item = dynamic_cast<DiamondTradeAdItem*>(child.get());
            item && StoreModelTables().TbDiamondAd.GetOrDefault(item->configId)) {
            self->diamondTradeAdItem = item;
            break;
        }
    // Reached for a new game, or when the saved item's row has gone from the table. The new item
    // begins with that row's full number of claims.
    if (!self->diamondTradeAdItem) self->diamondTradeAdItem = self->AddChild<DiamondTradeAdItem>(int32_t{1}).get();
    IndexStoreItems(self, self->childDict, StoreModelTables().TbDiamondPurchase);
}

// Creation and load share one function: on creation there are no children yet, so every item is
// new; on load the saved ones are picked up first.
FORGE_AWAKE_SYSTEM(DiamondTradeComponentAwakeSystem, DiamondTradeComponent) { InGameStoreHelper::IndexDiamondTrade(self); }
FORGE_DESERIALIZE_SYSTEM(DiamondTradeComponentDeserializeSystem, DiamondTradeComponent) { InGameStoreHelper::IndexDiamondTrade(self); }

FORGE_AWAKE_SYSTEM(DiamondTradeAdItemAwakeSystem, DiamondTradeAdItem, int32_t configId) {
    self->configId = configId;
    // Counts down, so it starts at the maximum: with MaxTimes 5 a new item has 5 claims left, not
    // 0 used.
    self->claimedRewardTimes = StoreModelTables().TbDiamondAd.Get(configId).MaxTimes;
}

FORGE_AWAKE_SYSTEM(DiamondTradePurchaseItemAwakeSystem, DiamondTradePurchaseItem, int32_t configId) {
    self->configId = configId;
    // Also applies to a pack whose row was added after the save was made: an old player still gets
    // the first-purchase bonus on it.
    self->isFirsetPurchase = true;
}

FORGE_AWAKE_SYSTEM(HammerCoinTradeComponentAwakeSystem, HammerCoinTradeComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbHammerCoinPurchase);
}
// The item list is not among the saved fields, so a loaded family has to be indexed before
// ByConfigId can find anything in it.
FORGE_DESERIALIZE_SYSTEM(HammerCoinTradeComponentDeserializeSystem, HammerCoinTradeComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbHammerCoinPurchase);
}
FORGE_AWAKE_SYSTEM(HammerCoinTradePurchaseItemAwakeSystem, HammerCoinTradePurchaseItem, int32_t configId) {
    self->configId = configId;
}

FORGE_AWAKE_SYSTEM(AutoForgeTradeComponentAwakeSystem, AutoForgeTradeComponent, int32_t configId) {
    self->configId = configId;
    self->hasPurchase = false;
}

FORGE_AWAKE_SYSTEM(TimeWrapComponentAwakeSystem, TimeWrapComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbTimeWrap);
}
FORGE_DESERIALIZE_SYSTEM(TimeWrapComponentDeserializeSystem, TimeWrapComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbTimeWrap);
}
FORGE_AWAKE_SYSTEM(TimeWrapPurchaseItemAwakeSystem, TimeWrapPurchaseItem, int32_t configId) { self->configId = configId; }

FORGE_AWAKE_SYSTEM(ProfitBoostComponentAwakeSystem, ProfitBoostComponent) { InGameStoreHelper::IndexProfitBoost(self); }
FORGE_AWAKE_SYSTEM(ProfitBoostPurchaseItemAwakeSystem, ProfitBoostPurchaseItem, int32_t configId) {
    self->configId = configId;
}

FORGE_AWAKE_SYSTEM(StorePropBoxComponentAwakeSystem, StorePropBoxComponent) { InGameStoreHelper::IndexPropBoxes(self); }
FORGE_AWAKE_SYSTEM(StorePropBoxAwakeSystem, StorePropBox, int32_t configId) {
    self->configId = configId;
    // The day's openings start full, also for a box added to an older save. A loaded box skips
    // this and keeps its saved count.
    self->count = StoreModelTables().TbStorePropBox.Get(configId).DailyCount;
    self->cdTillTime = 0;
    // A cool-down counts as running while this is above 0, so a new box can be opened at once.
    self->cdTimerId = 0;
}

FORGE_AWAKE_SYSTEM(StorePropComboBundleComponentAwakeSystem, StorePropComboBundleComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbStorePropComboBundle);
}
FORGE_DESERIALIZE_SYSTEM(StorePropComboBundleComponentDeserializeSystem, StorePropComboBundleComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbStorePropComboBundle);
}
FORGE_AWAKE_SYSTEM(StorePropComboBundleAwakeSystem, StorePropComboBundle, int32_t configId) { self->configId = configId; }

FORGE_AWAKE_SYSTEM(StorePropProductComponentAwakeSystem, StorePropProductComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbStorePropProduct);
}
FORGE_DESERIALIZE_SYSTEM(StorePropProductComponentDeserializeSystem, StorePropProductComponent) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbStorePropProduct);
}
FORGE_AWAKE_SYSTEM(StorePropProductAwakeSystem, StorePropProduct, int32_t configId) { self->configId = configId; }

// The profit boost's and the prop boxes' loads also restart their timers: store/StoreTrades.cpp.
void InGameStoreHelper::IndexProfitBoost(ProfitBoostComponent* self) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbProfitBoost);
}
// Does not touch the boxes' timers, which a load has to restart as well.
void InGameStoreHelper::IndexPropBoxes(StorePropBoxComponent* self) {
    IndexStoreItems(self, self->childDict, StoreModelTables().TbStorePropBox);
}

// --- lookups ---------------------------------------------------------------------------------------------------

InGameStoreComponent* InGameStoreHelper::Of(Entity* anyInScene) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    return scene ? scene->GetComponent<InGameStoreComponent>() : nullptr;
}

RemoveAllAdsForDaysComponent* InGameStoreHelper::RemoveForDays(Entity* anyInScene) {
    auto* group = FamilyOf<RemoveAdComponent>(anyInScene);
    return group ? group->GetComponent<RemoveAllAdsForDaysComponent>() : nullptr;
}

RemoveAllAdsPermanentlyComponent* InGameStoreHelper::RemovePermanently(Entity* anyInScene) {
    auto* group = FamilyOf<RemoveAdComponent>(anyInScene);
    return group ? group->GetComponent<RemoveAllAdsPermanentlyComponent>() : nullptr;
}

// The index is a position in the table, not a row id: if the first row has Id 5, index 0 finds the
// box whose configId is 5. The tables are read before the family is checked, so this throws when
// they are not loaded, even for a null entity.
StorePropBox* InGameStoreHelper::PropBoxByIndex(Entity* anyInScene, int32_t index) {
    auto* family = FamilyOf<StorePropBoxComponent>(anyInScene);
    const auto& rows = StoreModelTables().TbStorePropBox.DataList();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // value.
    if (!family || index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    return ByConfigId(family->childDict, rows[static_cast<size_t>(index)].Id);
}

// The item stores no product id, so the search goes from product id to table row to item. Null
// means either that no row sells the product or that the scene has no such item.
StorePropComboBundle* InGameStoreHelper::BundleByProductId(Entity* anyInScene, const std::string& productId) {
    auto* family = FamilyOf<StorePropComboBundleComponent>(anyInScene);
    for (const auto& row : StoreModelTables().TbStorePropComboBundle.DataList())
        if (row.ProductId == productId) return family ? ByConfigId(family->childDict, row.Id) : nullptr;
    return nullptr;
}

StorePropProduct* InGameStoreHelper::PropProductByProductId(Entity* anyInScene, const std::string& productId) {
    auto* family = FamilyOf<StorePropProductComponent>(anyInScene);
    for (const auto& row : StoreModelTables().TbStorePropProduct.DataList())
        if (row.ProductId == productId) return family ? ByConfigId(family->childDict, row.Id) : nullptr;
    return nullptr;
}

// A linear search through the saved ids. A null ledger gives false, the same answer as an id not
// yet granted, so a caller that must tell the two apart has to check the ledger itself.
bool InGameStoreHelper::LedgerHas(const PurchaseLedgerComponent* self, const std::string& transactionId) {
    return self && std::find(self->transactionIds.begin(), self->transactionIds.end(), transactionId) !=
                       self->transactionIds.end();
}

}  // namespace forge
