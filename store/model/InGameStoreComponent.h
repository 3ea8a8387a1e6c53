#pragma once
// The in-game store: a saved top-level component of the client scene with one component per trade family
// below it, each family holding one item per row of its table:
//
//     InGameStoreComponent
//       RemoveAdComponent
//         RemoveAllAdsForDaysComponent {actionFinishTimestamp, actionRestTime}      TbRemoveAd row 1
//         RemoveAllAdsPermanentlyComponent {hasPurchased}                           TbRemoveAd row 2
//       DiamondTradeComponent
//         DiamondTradeAdItem {configId, claimedRewardTimes}                         TbDiamondAd row 1
//         DiamondTradePurchaseItem {configId, isFirsetPurchase} per row             TbDiamondPurchase
//       TimeWrapComponent:          TimeWrapPurchaseItem {configId} per row         TbTimeWrap
//       ProfitBoostComponent {actionRestTime}: ProfitBoostPurchaseItem {configId}   TbProfitBoost
//       StorePropBoxComponent:      StorePropBox {configId, count, cdTillTime}      TbStorePropBox
//       StorePropComboBundleComponent: StorePropComboBundle {configId}              TbStorePropComboBundle
//       StorePropProductComponent:  StorePropProduct {configId}                     TbStorePropProduct
//       HammerCoinTradeComponent:   HammerCoinTradePurchaseItem {configId}          TbHammerCoinPurchase
//       AutoForgeTradeComponent {hasPurchase, configId}                             TbDailyForgePurchase row 1
//       PurchaseLedgerComponent {transactionIds}: every store transaction granted
//
// Items keep only their row id and the little state their offer needs; the rows are looked up on each use.
// A new game builds every family from the tables; a loaded game gains each family it lacks and, in each
// family, an item for each row it lacks (rows are only ever added to the tables). The rules of the trades
// (what they pay, their timers) are store/StoreTrades.h, above the wallet.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class InGameStoreComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(InGameStoreComponent, Entity)

    // Not saved: the store was read from a save without its ad removal, written by a build in which ads could
    // not be bought off.
    bool loadedWithoutAdRemoval = false;
};

// --- ad removal --------------------------------------------------------------------------------------------

class RemoveAdComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(RemoveAdComponent, Entity)
};

class RemoveAllAdsForDaysComponent final : public Entity, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(RemoveAllAdsForDaysComponent, Entity)

    // The countdown's real-time timer, 0 when none (not saved).
    int64_t actionTimerId = 0;
    // The end of the paid period, ms since 1970-01-01 UTC; 0 when none runs.
    int64_t actionFinishTimestamp = 0;
    // What is left of it, ms, counted down while the game runs.
    int64_t actionRestTime = 0;
    FORGE_FIELDS(actionFinishTimestamp, actionRestTime)
};

class RemoveAllAdsPermanentlyComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(RemoveAllAdsPermanentlyComponent, Entity)

    bool hasPurchased = false;
    FORGE_FIELDS(hasPurchased)
};

// --- currency trades ---------------------------------------------------------------------------------------

class DiamondTradeAdItem final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(DiamondTradeAdItem, Entity)

    int32_t configId = 0;
    // The claims LEFT today, from MaxTimes down to 0.
    int32_t claimedRewardTimes = 0;
    FORGE_FIELDS(configId, claimedRewardTimes)
};

class DiamondTradePurchaseItem final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(DiamondTradePurchaseItem, Entity)

    int32_t configId = 0;
    // True until the pack is bought once (the first purchase pays double).
    bool isFirsetPurchase = true;
    FORGE_FIELDS(configId, isFirsetPurchase)
};

class DiamondTradeComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DiamondTradeComponent, Entity)

    // Indexes over the children (not saved): the ad item, and the packs in table order.
    DiamondTradeAdItem* diamondTradeAdItem = nullptr;
    std::vector<DiamondTradePurchaseItem*> childDict;
};

class HammerCoinTradePurchaseItem final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(HammerCoinTradePurchaseItem, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class HammerCoinTradeComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(HammerCoinTradeComponent, Entity)
    std::vector<HammerCoinTradePurchaseItem*> childDict;
};

class AutoForgeTradeComponent final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(AutoForgeTradeComponent, Entity)

    bool hasPurchase = false;
    // The row of TbDailyForgePurchase: always 1.
    int32_t configId = 1;
    FORGE_FIELDS(hasPurchase, configId)
};

// --- diamond boosts ----------------------------------------------------------------------------------------

class TimeWrapPurchaseItem final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(TimeWrapPurchaseItem, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class TimeWrapComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(TimeWrapComponent, Entity)
    std::vector<TimeWrapPurchaseItem*> childDict;
};

class ProfitBoostPurchaseItem final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(ProfitBoostPurchaseItem, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

// The running profit boost: play time left, counted down on the unscaled game clock.
class ProfitBoostComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(ProfitBoostComponent, Entity)

    // Id of the boost's countdown timer (not saved).
    int64_t actionTimerId = 0;
    // Milliseconds of boost left (saved).
    int64_t actionRestTime = 0;
    std::vector<ProfitBoostPurchaseItem*> childDict;
    FORGE_FIELDS(actionRestTime)
};

// Each second of a running boost (the main screen shows its countdown), and when its timer starts and stops.
struct ProfitBoostCountDownEvent {};
struct ProfitBoostStartAtionEvent {};
struct ProfitBoostStopActionEvent {};

class ProfitBoostComponentSystem {
public:
    static bool HasAction(const ProfitBoostComponent* self) {
        return self->actionTimerId >= 0 && self->actionRestTime > 0;
    }
    // The income factor: 2 while the boost runs, else 1.
    static int32_t GetValue(const ProfitBoostComponent* self) { return HasAction(self) ? 2 : 1; }
};

// --- props ---------------------------------------------------------------------------------------------------

class StorePropBox final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(StorePropBox, Entity)

    int32_t configId = 0;
    // Openings left today.
    int32_t count = 0;
    // The end of the cool-down, ms since 1970-01-01 UTC; keeps its last value once over.
    int64_t cdTillTime = 0;
    // The cool-down's real-time timer; a cool-down runs exactly while this is above 0 (not saved).
    int64_t cdTimerId = 0;
    FORGE_FIELDS(configId, count, cdTillTime)
};

class StorePropBoxComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(StorePropBoxComponent, Entity)
    std::vector<StorePropBox*> childDict;
};

class StorePropComboBundle final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(StorePropComboBundle, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class StorePropComboBundleComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(StorePropComboBundleComponent, Entity)
    std::vector<StorePropComboBundle*> childDict;
};

class StorePropProduct final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(StorePropProduct, Entity)
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class StorePropProductComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(StorePropProductComponent, Entity)
    std::vector<StorePropProduct*> childDict;
};

// --- the purchases granted -----------------------------------------------------------------------------------

// The id of every store transaction whose goods were granted, so that a transaction the store delivers again
// (after a crash before it was finished, a restore, a duplicate) is finished without a second grant.
class PurchaseLedgerComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(PurchaseLedgerComponent, Entity)

    std::vector<std::string> transactionIds;
    // Of those, the ones granted in this run whose save has not reached the disk yet (not saved): the
    // store must keep owing them until a save holds them.
    std::vector<std::string> unsavedIds;
    FORGE_FIELDS(transactionIds)
};

// Lookups over the families' indexes; none when absent.
class InGameStoreHelper {
public:
    static InGameStoreComponent* Of(Entity* anyInScene);
    template <class Family>
    static Family* FamilyOf(Entity* anyInScene) {
        InGameStoreComponent* store = Of(anyInScene);
        return store ? store->GetComponent<Family>() : nullptr;
    }
    template <class Item>
    static Item* ByConfigId(const std::vector<Item*>& childDict, int32_t configId) {
        for (Item* item : childDict)
            if (item->configId == configId) return item;
        return nullptr;
    }
    static RemoveAllAdsForDaysComponent* RemoveForDays(Entity* anyInScene);
    static RemoveAllAdsPermanentlyComponent* RemovePermanently(Entity* anyInScene);
    // The box of the table row at `index` (file order), the first row's being the one the store shows.
    static StorePropBox* PropBoxByIndex(Entity* anyInScene, int32_t index);
    // The bundle / product of the first table row (file order) whose ProductId is `productId`.
    static StorePropComboBundle* BundleByProductId(Entity* anyInScene, const std::string& productId);
    static StorePropProduct* PropProductByProductId(Entity* anyInScene, const std::string& productId);
    static bool LedgerHas(const PurchaseLedgerComponent* self, const std::string& transactionId);

    // Rebuild a family's index from its children and add the items of rows it lacks (creation and load).
    static void IndexDiamondTrade(DiamondTradeComponent* self);
    static void IndexProfitBoost(ProfitBoostComponent* self);
    static void IndexPropBoxes(StorePropBoxComponent* self);
};

}  // namespace forge
