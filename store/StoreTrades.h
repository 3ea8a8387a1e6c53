#pragma once
// The rules of the store's trades over the saved model of store/model/InGameStoreComponent.h: the two
// ad removals, the free diamonds for an ad, the diamond and hammer-coin packs, the auto-forge product, the
// profit boost and the time warp bought with diamonds, the free prop box, and the prop bundles and products.
//
// Real-money products are granted only through StorePurchases::OnTransaction (store/StorePurchases.h), which
// grants a transaction exactly once; the trades here never ask the store anything.

#include <cstdint>
#include <string>

#include "store/model/InGameStoreComponent.h"

namespace forge {

class Scene;

// Published after a grant of each kind; the store windows show their rewards on them.
struct RemoveAllAdsForDaysPurchaseEvent {};
struct RemoveAllAdsPermanentlyPurchaseEvent {};
struct DiamondTradeAdItemDailyTimesRefreshEvent {};
struct DiamondTradeAdItemClaimRewardEvent {};
struct DiamondPrePurchaseEvent {
    int32_t configId = 0;
};
struct HammerCoinPrePurchaseEvent {
    int32_t configId = 0;
};
struct AutoForgePurchaseEvent {
    int32_t configId = 0;
};
struct StorePropBoxCdFinishEvent {};

class RemoveAllAdsForDaysComponentSystem {
public:
    static bool CanPurchase(RemoveAllAdsForDaysComponent* self);
    static bool CanStartAction(RemoveAllAdsForDaysComponent* self);
    static bool HasActionTime(const RemoveAllAdsForDaysComponent* self) { return self->actionFinishTimestamp > 0; }
    static int64_t GetActionDuration(RemoveAllAdsForDaysComponent* self);
    static void StartNewAction(RemoveAllAdsForDaysComponent* self);
    static void StartAction(RemoveAllAdsForDaysComponent* self);
    static void StopAction(RemoveAllAdsForDaysComponent* self);
    static void FinishAction(RemoveAllAdsForDaysComponent* self);
    // The grant: each purchase adds one full duration to the end of the running period (to now, when that
    // end has already passed).
    static bool Purchase(RemoveAllAdsForDaysComponent* self);
    // At load: a period still running counts down again from its absolute end; one that ended while the
    // game was closed is cleared and ads come back (unless bought off for good).
    static void AfterLoad(RemoveAllAdsForDaysComponent* self);
};

class RemoveAllAdsPermanentlyComponentSystem {
public:
    static bool CanPurchase(const RemoveAllAdsPermanentlyComponent* self) { return !self->hasPurchased; }
    static int32_t GetRewardOneAmount(RemoveAllAdsPermanentlyComponent* self);
    static bool Purchase(RemoveAllAdsPermanentlyComponent* self);
};

class DiamondTradeAdItemSystem {
public:
    static void ResetRewardTimes(DiamondTradeAdItem* self);
    static bool CanClaimReward(const DiamondTradeAdItem* self) { return self->claimedRewardTimes > 0; }
    static int32_t GetRewardValue(DiamondTradeAdItem* self);
    static bool ClaimeReward(DiamondTradeAdItem* self);
};

class DiamondTradePurchaseItemSystem {
public:
    static int32_t GetOriginRewardValue(DiamondTradePurchaseItem* self);
    static int32_t GetFirstTimeRewardValue(DiamondTradePurchaseItem* self) { return GetOriginRewardValue(self) * 2; }
    static int32_t GetRewardValue(DiamondTradePurchaseItem* self);
    static void Purchase(DiamondTradePurchaseItem* self);
};

class HammerCoinTradePurchaseItemSystem {
public:
    static int32_t GetRewardValue(HammerCoinTradePurchaseItem* self);
    static void Purchase(HammerCoinTradePurchaseItem* self);
};

class AutoForgeTradeComponentSystem {
public:
    static bool IsPurchase(const AutoForgeTradeComponent* self) { return self->hasPurchase; }
    static void Purchase(AutoForgeTradeComponent* self);
};

class ProfitBoostPurchaseItemSystem {
public:
    static bool CanPurchase(ProfitBoostPurchaseItem* self);
    static int32_t GetRewardValue(ProfitBoostPurchaseItem* self);
    static bool Purchase(ProfitBoostPurchaseItem* self);
};

class ProfitBoostActionSystem {
public:
    static void StartNewAction(ProfitBoostComponent* self);
    static void StartAction(ProfitBoostComponent* self);
    static void StopAction(ProfitBoostComponent* self);
    static void Tick(ProfitBoostComponent* self);
};

class TimeWrapPurchaseItemSystem {
public:
    static bool CanPurchase(TimeWrapPurchaseItem* self);
    // Income per second of the whole economy now, times the row's seconds.
    static double GetRewardValue(TimeWrapPurchaseItem* self);
    static bool Purchase(TimeWrapPurchaseItem* self);
};

class StorePropBoxSystem {
public:
    static void Reset(StorePropBox* self);
    static bool HasCount(const StorePropBox* self) { return self->count > 0; }
    static bool HasCdTimer(const StorePropBox* self) { return self->cdTimerId > 0; }
    static bool CanGet(const StorePropBox* self) { return self->count > 0 && self->cdTimerId <= 0; }
    // Opens the box: one reward drawn by weight; false (no change) while cooling, with no openings left, or
    // when the row has nothing that can be drawn.
    static bool Get(StorePropBox* self);
    static void StartCd(StorePropBox* self);
    static void StartTimer(StorePropBox* self);
    static void StopTimer(StorePropBox* self);
    static void StopCd(StorePropBox* self);
};

class StorePropRewardSystem {
public:
    static void Purchase(StorePropComboBundle* self);
    static void Purchase(StorePropProduct* self);
};

class StoreTradesSystem {
public:
    // At start-up, once the store model is loaded or made: the timed ad removal's load check, and the
    // profit boost's and the prop boxes' timers from their saved times.
    static void AfterLoad(Scene* scene);
    // The store row that owns the product id, granted one unit; false when no row owns it.
    static bool GrantOne(Scene* scene, const std::string& productId);
    static std::string ProductIdOf(DiamondTradePurchaseItem* pack);
    // Some row of the store owns the product id.
    static bool Owns(Scene* scene, const std::string& productId);
};

}  // namespace forge
