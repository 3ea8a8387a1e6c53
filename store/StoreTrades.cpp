/*
 * Carries out what the store's rows do: it grants purchases, spends diamonds on boosts and time
 * warps, and runs the countdowns of the timed ad removal, the profit boost and the prop box. A
 * product sold for money comes in through Owns and then GrantOne, which share one walk over the
 * product families, so that both recognise the same ids. Rewards go to the player's info or
 * through RewardHelper, and scene events tell the rest of the game. AfterLoad must run once the
 * saved model is in place, because it starts the countdowns again from the stored times.
 */
#include "store/StoreTrades.h"

#include <algorithm>

#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/RewardHelper.h"
#include "live/model/DailyForgeComponent.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimerComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"

namespace forge {

namespace {

// Null when the entity has no scene or the scene has no AdComponent; the callers then leave the ad
// state as it is.
AdComponent* StoreAdState(Entity* anyInScene) {
    Scene* scene = SceneHelper::DomainScene(anyInScene);
    return scene ? scene->GetComponent<AdComponent>() : nullptr;
}

// The permanent removal overrules the timed one: while this is true, the timed one can't be
// bought, started or extended, and its end doesn't bring the ads back.
bool OwnedForGood(Entity* anyInScene) {
    RemoveAllAdsPermanentlyComponent* forever = InGameStoreHelper::RemovePermanently(anyInScene);
    return forever && forever->hasPurchased;
}

// For timers made by TimerComponent only; the profit boost's timer belongs to UnscaledTimers,
// where an id means another timer. The id is zeroed even when TimerComponent is gone, so that no
// stale id is kept.
void RemoveRealTimer(int64_t& id) {
    if (TimerComponent* timers = TimerComponent::Instance()) timers->Remove(id);
    id = 0;
}

}  // namespace

// --- the timed ad removal ------------------------------------------------------------------------------------

bool RemoveAllAdsForDaysComponentSystem::CanPurchase(RemoveAllAdsForDaysComponent* self) { return !OwnedForGood(self); }

// An end time of 0 means that no period is running. One that is set, even if already past, sends a
// purchase down the extending path instead.
bool RemoveAllAdsForDaysComponentSystem::CanStartAction(RemoveAllAdsForDaysComponent* self) {
    return !OwnedForGood(self) && self->actionFinishTimestamp <= 0;
}

// The table holds seconds and the clock runs in milliseconds. The value is widened before the
// multiplication because 30 days, 2,592,000 seconds, make 2,592,000,000 milliseconds, more than an
// int32_t holds.
int64_t RemoveAllAdsForDaysComponentSystem::GetActionDuration(RemoveAllAdsForDaysComponent*) {
    const auto& list = GameTables().TbRemoveAd.Get(1).RewardValueList;
    return list.empty() ? 0 : int64_t{list.front()} * 1000;
}

void RemoveAllAdsForDaysComponentSystem::StartNewAction(RemoveAllAdsForDaysComponent* self) {
    if (!CanStartAction(self)) return;
    // The end has to be set before StartAction, which works out the remaining time from it.
    self->actionFinishTimestamp = TimeHelper::ClientFrameTime() + GetActionDuration(self);
    StartAction(self);
}

// Serves a new period, an extended one and one resumed after a load alike: the remaining time is
// always worked out afresh from the stored end.
void RemoveAllAdsForDaysComponentSystem::StartAction(RemoveAllAdsForDaysComponent* self) {
    if (OwnedForGood(self)) return;
    self->actionRestTime = self->actionFinishTimestamp - TimeHelper::ClientFrameTime();
    // Two repeating timers would each take a second off per second and end the period early, so
    // the old one is removed first.
    RemoveRealTimer(self->actionTimerId);
    if (TimerComponent* timers = TimerComponent::Instance())
        self->actionTimerId = timers->NewRepeatedTimer(1000, TimerInvokeType::RemoveAllAdsForDaysAction, self);
}

// Stops only the ticking. The end time stays, which lets Purchase extend it afterwards;
// FinishAction is what clears it.
void RemoveAllAdsForDaysComponentSystem::StopAction(RemoveAllAdsForDaysComponent* self) { RemoveRealTimer(self->actionTimerId); }

// Ends the period for good. With the end back at 0, CanStartAction allows a new period, and the
// ads return unless the permanent removal is owned.
void RemoveAllAdsForDaysComponentSystem::FinishAction(RemoveAllAdsForDaysComponent* self) {
    StopAction(self);
    self->actionFinishTimestamp = 0;
    self->actionRestTime = 0;
    if (OwnedForGood(self)) return;
    if (AdComponent* ads = StoreAdState(self)) AdComponentSystem::EnableAllAds(ads);
}

// A first purchase starts a period and switches the ads off; one made while an end is still set
// moves that end instead. False means the permanent removal is owned, and then nothing changes and
// no event goes out.
bool RemoveAllAdsForDaysComponentSystem::Purchase(RemoveAllAdsForDaysComponent* self) {
    if (OwnedForGood(self)) return false;
    if (CanStartAction(self)) {
        StartNewAction(self);
        if (AdComponent* ads = StoreAdState(self)) AdComponentSystem::RemoveAllAds(ads);
    } else {
        StopAction(self);
        // A countdown can lag its end (it never catches up on time the game slept through); an end already
        // past has nothing left to extend, so the purchase runs a full period from now.
        const int64_t from = std::max(self->actionFinishTimestamp, TimeHelper::ClientFrameTime());
        // With a period of 1,000 and a clock at 8,000, a stored end of 12,000 moves to 13,000,
        // while a lagging end of 5,000 gives 9,000 and not 6,000.
        self->actionFinishTimestamp = from + GetActionDuration(self);
        StartAction(self);
    }
    PublishInScene(self, RemoveAllAdsForDaysPurchaseEvent{});
    return true;
}

// The end is a point on the clock, so time spent away counts against the period. If it passed
// meanwhile, FinishAction runs now and brings the ads back.
void RemoveAllAdsForDaysComponentSystem::AfterLoad(RemoveAllAdsForDaysComponent* self) {
    if (self->actionFinishTimestamp <= 0) return;
    if (TimeHelper::ClientFrameTime() < self->actionFinishTimestamp)
        StartAction(self);
    else
        FinishAction(self);
}

FORGE_TIMER(RemoveAllAdsForDaysActionTimer, TimerInvokeType::RemoveAllAdsForDaysAction, RemoveAllAdsForDaysComponent) {
    if (!self) return;
    // Each tick takes off a fixed second without reading the clock. With 2,500 left, the ticks
    // leave 1,500, 500 and -500, and the third one finishes the period.
    self->actionRestTime -= 1000;
    if (self->actionRestTime <= 0) RemoveAllAdsForDaysComponentSystem::FinishAction(self);
}

FORGE_DESTROY_SYSTEM(RemoveAllAdsForDaysComponentDestroySystem, RemoveAllAdsForDaysComponent) { RemoveRealTimer(self->actionTimerId); }

// --- the permanent ad removal --------------------------------------------------------------------------------

int32_t RemoveAllAdsPermanentlyComponentSystem::GetRewardOneAmount(RemoveAllAdsPermanentlyComponent*) {
    // Row 2 is the permanent removal, row 1 the timed one; here the first value is a number of
    // diamonds, not a duration.
    const auto& list = GameTables().TbRemoveAd.Get(2).RewardValueList;
    return list.empty() ? 0 : list.front();
}

// Happens once: a second call returns false and adds no diamonds.
bool RemoveAllAdsPermanentlyComponentSystem::Purchase(RemoveAllAdsPermanentlyComponent* self) {
    if (self->hasPurchased) return false;
    // Set before anything else, so that OwnedForGood already holds for the calls and event
    // handlers below.
    self->hasPurchased = true;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), GetRewardOneAmount(self));
    // The timed removal's end time is left in place. That does no harm at the next load:
    // StartAction returns early, and FinishAction clears the end without enabling the ads.
    if (RemoveAllAdsForDaysComponent* timed = InGameStoreHelper::RemoveForDays(self))
        RemoveAllAdsForDaysComponentSystem::StopAction(timed);
    if (AdComponent* ads = StoreAdState(self)) AdComponentSystem::RemoveAllAds(ads);
    PublishInScene(self, RemoveAllAdsPermanentlyPurchaseEvent{});
    return true;
}

// --- free diamonds for an ad -------------------------------------------------------------------------------------

void DiamondTradeAdItemSystem::ResetRewardTimes(DiamondTradeAdItem* self) {
    // Despite its name, claimedRewardTimes holds the claims still left today. It is set and not
    // added to, so unused claims are lost.
    self->claimedRewardTimes = GameTables().TbDiamondAd.Get(self->configId).MaxTimes;
    PublishInScene(self, DiamondTradeAdItemDailyTimesRefreshEvent{});
}

int32_t DiamondTradeAdItemSystem::GetRewardValue(DiamondTradeAdItem* self) {
    return GameTables().TbDiamondAd.Get(self->configId).RewardValue;
}

// Counts down to 0 and then refuses: after a reset to 3, three calls pay out and the fourth
// returns false. Playing the ad is the caller's part; this only pays the reward.
bool DiamondTradeAdItemSystem::ClaimeReward(DiamondTradeAdItem* self) {
    if (self->claimedRewardTimes <= 0) return false;
    --self->claimedRewardTimes;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), GetRewardValue(self));
    PublishInScene(self, DiamondTradeAdItemClaimRewardEvent{});
    return true;
}

// Claims don't carry over: each local midnight (and a start-up after one) sets them back to the day's count.
FORGE_EVENT(DailyZeroResetEventDiamondTradeAdItemReset, SceneType::Client, DailyMidnightResetEvent) {
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene);
    if (trade && trade->diamondTradeAdItem) DiamondTradeAdItemSystem::ResetRewardTimes(trade->diamondTradeAdItem);
    co_return;
}

// --- diamond packs, hammer coins, auto-forge ------------------------------------------------------------------

int32_t DiamondTradePurchaseItemSystem::GetOriginRewardValue(DiamondTradePurchaseItem* self) {
    return GameTables().TbDiamondPurchase.Get(self->configId).RewardValue;
}

// The amount depends on whether this pack was bought before, so it changes as soon as Purchase has
// cleared the flag.
int32_t DiamondTradePurchaseItemSystem::GetRewardValue(DiamondTradePurchaseItem* self) {
    return self->isFirsetPurchase ? GetFirstTimeRewardValue(self) : GetOriginRewardValue(self);
}

void DiamondTradePurchaseItemSystem::Purchase(DiamondTradePurchaseItem* self) {
    // Its handlers read GetRewardValue before the diamonds are added: the amount this purchase grants.
    PublishInScene(self, DiamondPrePurchaseEvent{self->configId});
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), GetRewardValue(self));
    // Cleared last: any earlier, and both the event's handlers and the grant itself would get the
    // ordinary amount in place of the first-time one.
    self->isFirsetPurchase = false;
}

int32_t HammerCoinTradePurchaseItemSystem::GetRewardValue(HammerCoinTradePurchaseItem* self) {
    return GameTables().TbHammerCoinPurchase.Get(self->configId).RewardValue;
}

void HammerCoinTradePurchaseItemSystem::Purchase(HammerCoinTradePurchaseItem* self) {
    // Goes out before the coins are added, so handlers still see the old balance.
    PublishInScene(self, HammerCoinPrePurchaseEvent{self->configId});
    PlayerInfoComponentSystem::AddHammerCoin(PlayerInfoComponentSystem::Get(self), GetRewardValue(self));
}

// A repeated purchase does nothing and publishes nothing. The first one sets the flag before the
// event, so handlers find the row already owned.
void AutoForgeTradeComponentSystem::Purchase(AutoForgeTradeComponent* self) {
    if (self->hasPurchase) return;
    self->hasPurchase = true;
    PublishInScene(self, AutoForgePurchaseEvent{self->configId});
}

// --- the profit boost -------------------------------------------------------------------------------------------

bool ProfitBoostPurchaseItemSystem::CanPurchase(ProfitBoostPurchaseItem* self) {
    // A balance equal to the price is enough and leaves 0 diamonds.
    return PlayerInfoComponentSystem::Get(self)->diamond >= GameTables().TbProfitBoost.Get(self->configId).Price;
}

int32_t ProfitBoostPurchaseItemSystem::GetRewardValue(ProfitBoostPurchaseItem* self) {
    return GameTables().TbProfitBoost.Get(self->configId).RewardValue;
}

bool ProfitBoostPurchaseItemSystem::Purchase(ProfitBoostPurchaseItem* self) {
    if (!CanPurchase(self)) return false;
    // The item has to be a child of the boost it extends. This is checked before the diamonds are
    // taken, so a refused purchase costs nothing.
    auto* boost = self->GetParent<ProfitBoostComponent>();
    if (!boost) return false;
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(self), -GameTables().TbProfitBoost.Get(self->configId).Price);
    // Time adds up over purchases: with 30,000 ms left, a reward of 600 seconds makes 630,000 ms.
    boost->actionRestTime += int64_t{GetRewardValue(self)} * 1000;
    // Stopping leaves actionRestTime alone, so the restart runs on with the new sum. Handlers get
    // a stop event followed by a start event, even when the boost was already running.
    ProfitBoostActionSystem::StopAction(boost);
    ProfitBoostActionSystem::StartNewAction(boost);
    return true;
}

void ProfitBoostActionSystem::StartNewAction(ProfitBoostComponent* self) {
    // With no time left nothing starts, so a load with a used-up boost publishes no start event.
    if (self->actionTimerId >= 0 && self->actionRestTime > 0) StartAction(self);
}

void ProfitBoostActionSystem::StartAction(ProfitBoostComponent* self) {
    // This countdown runs on the scene's unscaled timers and not on TimerComponent; its id may
    // only be removed there.
    ScaleTimerComponent* timers = UnscaledTimers(self);
    if (self->actionTimerId != 0) timers->Remove(self->actionTimerId);
    self->actionTimerId = timers->NewRepeatedTimer(1000, TimerInvokeType::StoreProfitBoostAction, self);
    PublishInScene(self, ProfitBoostStartAtionEvent{});
}

// Used both for a boost that has run out and for the restart within a purchase. The event goes out
// even if no timer was running.
void ProfitBoostActionSystem::StopAction(ProfitBoostComponent* self) {
    if (self->actionTimerId != 0) {
        // The timer is looked up only while the scene still has its TimeScaleComponent; the id is
        // cleared either way.
        if (Scene* scene = SceneHelper::DomainScene(self); scene && scene->GetComponent<TimeScaleComponent>())
            UnscaledTimers(self)->Remove(self->actionTimerId);
        self->actionTimerId = 0;
    }
    PublishInScene(self, ProfitBoostStopActionEvent{});
}

// The countdown event comes before the check for the end, so its handlers also see the last value,
// which can be below 0: 1,500 goes to 500 and then to -500. Only after the stop event is it set to
// 0.
void ProfitBoostActionSystem::Tick(ProfitBoostComponent* self) {
    self->actionRestTime -= 1000;
    PublishInScene(self, ProfitBoostCountDownEvent{});
    if (self->actionRestTime <= 0) {
        StopAction(self);
        self->actionRestTime = 0;
    }
}

FORGE_TIMER(ProfitBoostComponentActionTimer, TimerInvokeType::StoreProfitBoostAction, ProfitBoostComponent) {
    if (self) ProfitBoostActionSystem::Tick(self);
}

// Does the same clean-up as StopAction but publishes nothing, since the component is on its way
// out.
FORGE_DESTROY_SYSTEM(ProfitBoostComponentDestroySystem, ProfitBoostComponent) {
    if (self->actionTimerId == 0) return;
    if (Scene* scene = SceneHelper::DomainScene(self); scene && scene->GetComponent<TimeScaleComponent>())
        UnscaledTimers(self)->Remove(self->actionTimerId);
    self->actionTimerId = 0;
}

FORGE_DESERIALIZE_SYSTEM(ProfitBoostComponentDeserializeSystem, ProfitBoostComponent) { InGameStoreHelper::IndexProfitBoost(self); }

// --- the time warp -----------------------------------------------------------------------------------------------

bool TimeWrapPurchaseItemSystem::CanPurchase(TimeWrapPurchaseItem* self) {
    return PlayerInfoComponentSystem::Get(self)->diamond >= GameTables().TbTimeWrap.Get(self->configId).Price;
}

// RewardValue is a number of seconds of income at the present rate: 5 a second and a value of
// 3,600 give 18,000. Without the calculation component the result is 0.
double TimeWrapPurchaseItemSystem::GetRewardValue(TimeWrapPurchaseItem* self) {
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    const double perSecond = numbers ? NumericalCalculationComponentSystem::GetTotalIncomeInSecond(numbers) : 0.0;
    return perSecond * GameTables().TbTimeWrap.Get(self->configId).RewardValue;
}

bool TimeWrapPurchaseItemSystem::Purchase(TimeWrapPurchaseItem* self) {
    if (!CanPurchase(self)) return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    // The price is taken first, and the money is then worked out from the income at that moment,
    // not from a figure shown earlier.
    PlayerInfoComponentSystem::AddDiamond(wallet, -GameTables().TbTimeWrap.Get(self->configId).Price);
    PlayerInfoComponentSystem::AddMoney(wallet, GetRewardValue(self));
    return true;
}

// --- the free prop box -------------------------------------------------------------------------------------------

void StorePropBoxSystem::Reset(StorePropBox* self) { self->count = GameTables().TbStorePropBox.Get(self->configId).DailyCount; }

// Opens the box once. It is shut when today's count is used up or while a cool-down timer is set;
// the timer's id decides this, not cdTillTime.
bool StorePropBoxSystem::Get(StorePropBox* self) {
    if (self->count <= 0 || self->cdTimerId > 0) return false;
    const auto& rewards = GameTables().TbStorePropBox.Get(self->configId).Rewards;
    // A row with nothing to draw is refused by the table check; should one come anyway, nothing is opened.
    int64_t weight = 0;
    // Entries with a probability of 0 or less add nothing: 30, 0 and -5 make a weight of 30.
    for (const auto& entry : rewards) weight += entry.Probability > 0 ? entry.Probability : 0;
    if (weight <= 0) {
        Log::Error("the prop box " + std::to_string(self->configId) + " has no reward that can be drawn");
        return false;
    }
    // Taken off only after every refusal above, so a box that didn't open keeps its count. StartCd
    // below needs the lowered count.
    --self->count;
    Scene* scene = SceneHelper::DomainScene(self);
    RewardHelper::GetWeightedRandomReward(scene, rewards);
    StartCd(self);
    return true;
}

void StorePropBoxSystem::StartCd(StorePropBox* self) {
    // The day's last opening starts no cool-down. With a daily count of 3, the third opening
    // leaves 0, and after the midnight refill the box can be opened at once.
    if (self->count <= 0) return;
    // CoolDown is added to the clock as it stands, without the factor of 1,000 that the durations
    // of the ad removal and the boost need.
    self->cdTillTime = TimeHelper::ClientNow() + GameTables().TbStorePropBox.Get(self->configId).CoolDown;
    StartTimer(self);
}

// Reached from a fresh opening and from a load. With the clock at 1,000 and a cool-down of 600, a
// stored end of 9,000 is cut to 1,600, while one of 1,400 stays.
void StorePropBoxSystem::StartTimer(StorePropBox* self) {
    const int64_t now = TimeHelper::ClientNow();
    // A cool-down never has more than its own length left: one begun while the device clock ran ahead, and
    // read back once the clock was set right, would otherwise keep the box shut until that date.
    self->cdTillTime =
        std::min(self->cdTillTime, now + int64_t{GameTables().TbStorePropBox.Get(self->configId).CoolDown});
    // A cool-down that ended while the game was closed needs no timer: none is set, and Get lets
    // the box open. No finish event is published in that case.
    if (now >= self->cdTillTime) return;
    RemoveRealTimer(self->cdTimerId);
    if (TimerComponent* timers = TimerComponent::Instance())
        self->cdTimerId = timers->NewOnceTimer(self->cdTillTime, TimerInvokeType::StorePropBoxCD, self);
}

void StorePropBoxSystem::StopTimer(StorePropBox* self) { RemoveRealTimer(self->cdTimerId); }

// Opens the box again and announces it; StopTimer alone does so silently.
void StorePropBoxSystem::StopCd(StorePropBox* self) {
    StopTimer(self);
    PublishInScene(self, StorePropBoxCdFinishEvent{});
}

FORGE_TIMER(StorePropBoxCDTimer, TimerInvokeType::StorePropBoxCD, StorePropBox) {
    if (!self) return;
    // The once-timer is spent: its id is no longer the timer's.
    self->cdTimerId = 0;
    StorePropBoxSystem::StopCd(self);
}

FORGE_DESTROY_SYSTEM(StorePropBoxDestroySystem, StorePropBox) { RemoveRealTimer(self->cdTimerId); }

FORGE_DESERIALIZE_SYSTEM(StorePropBoxComponentDeserializeSystem, StorePropBoxComponent) { InGameStoreHelper::IndexPropBoxes(self); }

// Midnight refills the box the store shows; a running cool-down runs on.
FORGE_EVENT(DailyMidnightResetEventStorePropBoxRefresh, SceneType::Client, DailyMidnightResetEvent) {
    // Only the first box is refilled. Its count is set to the daily number, so openings left over
    // from yesterday are not carried over.
    if (StorePropBox* box = InGameStoreHelper::PropBoxByIndex(scene, 0)) StorePropBoxSystem::Reset(box);
    co_return;
}

// --- prop bundles and products -------------------------------------------------------------------------------------

void StorePropRewardSystem::Purchase(StorePropComboBundle* self) {
    // Nothing is marked on the bundle, so each call pays the row's rewards again; the same holds
    // for products below.
    RewardHelper::GetRewards(SceneHelper::DomainScene(self), GameTables().TbStorePropComboBundle.Get(self->configId).Rewards, true);
}

void StorePropRewardSystem::Purchase(StorePropProduct* self) {
    RewardHelper::GetRewards(SceneHelper::DomainScene(self), GameTables().TbStorePropProduct.Get(self->configId).Rewards, true);
}

// --- start-up and grants -------------------------------------------------------------------------------------------

void StoreTradesSystem::AfterLoad(Scene* scene) {
    if (RemoveAllAdsForDaysComponent* timed = InGameStoreHelper::RemoveForDays(scene))
        RemoveAllAdsForDaysComponentSystem::AfterLoad(timed);
    // The boost resumes from its stored remaining time, with nothing taken off here for the time
    // away, unlike the ad removal with its fixed end.
    if (auto* boost = InGameStoreHelper::FamilyOf<ProfitBoostComponent>(scene)) ProfitBoostActionSystem::StartNewAction(boost);
    if (auto* boxes = InGameStoreHelper::FamilyOf<StorePropBoxComponent>(scene))
        for (StorePropBox* box : boxes->childDict) StorePropBoxSystem::StartTimer(box);
}

namespace {

// Each family in turn, as the store's rows are matched: the ad removals, then the first diamond pack and the
// first hammer-coin pack of that id, the auto-forge row, the daily forging pass, the first bundle row and the
// first product row. The
// table check keeps every product id to one family, so at most one of them matches.
bool GrantOrMatchStoreProduct(Scene* scene, const std::string& productId, bool grant) {
    // With `grant` false this only looks and changes nothing. The result says that a row carries
    // the product id, not that its purchase changed anything: a permanent removal already owned
    // still matches.
    const Tables& tables = GameTables();
    bool matched = false;
    if (tables.TbRemoveAd.Get(1).ProductId == productId) {
        matched = true;
        if (grant)
            if (auto* timed = InGameStoreHelper::RemoveForDays(scene)) RemoveAllAdsForDaysComponentSystem::Purchase(timed);
    }
    if (tables.TbRemoveAd.Get(2).ProductId == productId) {
        matched = true;
        if (grant)
            if (auto* forever = InGameStoreHelper::RemovePermanently(scene)) RemoveAllAdsPermanentlyComponentSystem::Purchase(forever);
    }
    if (auto* diamonds = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene)) {
        for (DiamondTradePurchaseItem* item : diamonds->childDict) {
            if (tables.TbDiamondPurchase.Get(item->configId).ProductId != productId) continue;
            matched = true;
            if (grant) DiamondTradePurchaseItemSystem::Purchase(item);
            // Packs may share a product id; without the break, one payment would grant all of
            // them.
            break;
        }
    }
    if (auto* coins = InGameStoreHelper::FamilyOf<HammerCoinTradeComponent>(scene)) {
        for (HammerCoinTradePurchaseItem* item : coins->childDict) {
            if (tables.TbHammerCoinPurchase.Get(item->configId).ProductId != productId) continue;
            matched = true;
            if (grant) HammerCoinTradePurchaseItemSystem::Purchase(item);
            break;
        }
    }
    // The auto-forge family is a single row, so its own configId is compared and there is no list
    // to walk.
    if (auto* autoForge = InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(scene);
        autoForge && tables.TbDailyForgePurchase.Get(autoForge->configId).ProductId == productId) {
        matched = true;
        if (grant) AutoForgeTradeComponentSystem::Purchase(autoForge);
    }
    // The daily forging pass: only its own product, and only once the event's saved tree exists to hold it.
    if (auto* forge = scene ? scene->GetComponent<DailyForgingComponent>() : nullptr) {
        // Without a pass component the pass's product id counts as unowned here, so the
        // transaction is left open rather than used up.
        auto* pass = forge->GetComponent<DailyForgeBattlePassTradeComponent>();
        if (pass && DailyForgingModel::DocData(pass).ProductId == productId) {
            matched = true;
            if (grant) DailyForgingModel::GrantPass(pass);
        }
    }
    if (StorePropComboBundle* bundle = InGameStoreHelper::BundleByProductId(scene, productId)) {
        matched = true;
        if (grant) StorePropRewardSystem::Purchase(bundle);
    }
    if (StorePropProduct* product = InGameStoreHelper::PropProductByProductId(scene, productId)) {
        matched = true;
        if (grant) StorePropRewardSystem::Purchase(product);
    }
    return matched;
}

}  // namespace

// Grants a single unit; OnTransaction calls it once per unit. For a quantity of 3 of a diamond
// pack never bought before, the first call adds the first-time amount and the other two the
// ordinary one.
bool StoreTradesSystem::GrantOne(Scene* scene, const std::string& productId) { return GrantOrMatchStoreProduct(scene, productId, true); }

// Gives the id that a purchase is started with and that comes back with the transaction, where the
// walk above finds the row again. The pack must not be null.
std::string StoreTradesSystem::ProductIdOf(DiamondTradePurchaseItem* pack) {
    return GameTables().TbDiamondPurchase.Get(pack->configId).ProductId;
}

// Asked before a grant, so that an unknown product is turned away before anything is given or
// written to the ledger.
bool StoreTradesSystem::Owns(Scene* scene, const std::string& productId) { return GrantOrMatchStoreProduct(scene, productId, false); }

}  // namespace forge
