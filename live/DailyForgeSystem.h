#pragma once
// The rules of the daily forging event on its saved tree (live/model/DailyForgeComponent.h): strikes on the
// item chain, claims and their rewards, the pass's experience and purchase, the hammer and its upgrade, the
// automatic forge's one-second timer and the midnight reset. Every change publishes its event
// (live/model/DailyForgeEvents.h); the windows react to those.

#include <cstdint>
#include <vector>

#include "config/records/SharedRecords.h"
#include "live/model/DailyForgeComponent.h"

namespace forge {

class Scene;

class DailyForgingComponentSystem {
public:
    // The client scene's event, or none.
    static DailyForgingComponent* Of(Entity* anyInScene);
    // Moves the chain on after a completion (it stays on its last item) and publishes the set-next event.
    static void SetNext(DailyForgingComponent* self);
    // The automatic-forge offer opens (once) when the current item is far enough along.
    static void CheckAutoForgeFeature(DailyForgingComponent* self);
    // The midnight reset: the item chain starts again. The hammer, the pass, its purchase and the automatic
    // forge are left as they are; unclaimed rewards are lost.
    static void Reset(DailyForgingComponent* self);
    // One automatic blow on the current item by the model itself (the window is not shown).
    static void AutoForge(DailyForgingComponent* self);

    // The automatic forge's time bank, in seconds granted per run.
    static int32_t GetActionAdRewardValue(DailyForgingComponent* self);
    static void ClaimAdReward(DailyForgingComponent* self);
    static void AddActionRestTime(DailyForgingComponent* self, int32_t seconds);
    // Starts the one-second timer and holds the interstitial countdown, unless a timer already runs.
    static void StartActionTimer(DailyForgingComponent* self);
    // Removes the timer and gives the interstitial countdown back.
    static void StopActionTimer(DailyForgingComponent* self);
    static void FinishActionTimer(DailyForgingComponent* self);
    // One tick of the timer.
    static void Tick(DailyForgingComponent* self);
    // After a load: the timer runs again when time is left or the automatic forge was bought.
    static void CheckPurchaseStartAction(DailyForgingComponent* self);
    // The permanent automatic forge; a second purchase changes nothing.
    static void Purchase(DailyForgingComponent* self);
};

class DailyForgingItemSystem {
public:
    // Adds a strike's progress; completes the item (its surplus stays on it) and tests the offer.
    static void AddProgress(DailyForgingItem* self, float value);
    static bool Complete(DailyForgingItem* self);
    // Pays the item's rewards once; false when it is not claimable or a reward cannot be paid (then nothing
    // at all is paid and the item stays claimable).
    static bool ClaimReward(DailyForgingItem* self);
    static void Reset(DailyForgingItem* self);
};

// The reward rule of the items and the pass levels.
class DailyForgingRewardHelper {
public:
    // Money pays Count seconds of the whole economy's income, diamonds and hammer coins pay Count, none and
    // props pay nothing; another type throws ArgumentOutOfRangeException.
    static void GetReward(Scene* scene, const DocReward& data);
    // Every type of the list is checked before anything is paid, so a list with one bad entry pays nothing
    // and a retry cannot pay the good entries twice.
    static void GetRewards(Scene* scene, const std::vector<DocReward>& dataList);
    // The amount a reward shows: money as the income of this moment times Count, else Count.
    static double GetShownValue(Scene* scene, const DocReward& data);
};

class DailyForgingBattlePassComponentSystem {
public:
    // Adds experience to the current level (nothing when there is none).
    static void AddExp(DailyForgingBattlePassComponent* self, int32_t exp);
    static void SetNext(DailyForgingBattlePassComponent* self);
    // Empties every level (no experience, not completed, not collected) and publishes the pass reset event;
    // the current level stays where it is. Nothing calls it: the pass is kept from day to day.
    static void Reset(DailyForgingBattlePassComponent* self);
};

class DailyForgingBattlePassSystem {
public:
    static void AddExp(DailyForgingBattlePass* self, float exp);
    static bool Complete(DailyForgingBattlePass* self);
    // Pays the level's rewards once; only while the pass is bought. False when nothing was paid.
    static bool ClaimReward(DailyForgingBattlePass* self);
    static void Reset(DailyForgingBattlePass* self);
};

class DailyForgeBattlePassTradeComponentSystem {
public:
    static bool IsPurchase(const DailyForgeBattlePassTradeComponent* self) { return self->hasPurchase; }
    // Marks the pass bought and publishes the purchase event; a second call changes nothing.
    static void Purchase(DailyForgeBattlePassTradeComponent* self);
    static DailyForgeBattlePassTradeComponent* Of(Entity* anyInScene);
};

class ForgingHammerComponentSystem {
public:
    // The upgrade cost at `level`: CostAdjustRatio x (BaseCost x level + Coefficient x 0.5), the bracket in
    // float and the product in double, unrounded.
    static double UpgradeCost(const DocDailyForgingConfig& config, int32_t level);
    // The whole hammer coins an upgrade needs and takes: the cost rounded up (a cost of 10.5 needs and
    // takes 11).
    static double RequiredCoins(double cost);

    static ForgingHammerComponent* Of(Entity* anyInScene);
    static bool IsMaxLevel(const ForgingHammerComponent* self);
    static double GetLevelUpgradeCost(const ForgingHammerComponent* self);
    static bool CanLevelUpgradeCost(const ForgingHammerComponent* self);
    static bool CanLevelUpgrade(const ForgingHammerComponent* self);
    // Pays the required coins and raises the level by one; false (nothing changed) when it cannot.
    static bool LevelUpgrade(ForgingHammerComponent* self);
    // The progress a strike (an automatic blow) adds at the hammer's level.
    static float GetOnceProgress(const ForgingHammerComponent* self);
    static float GetOnceAutoProgress(const ForgingHammerComponent* self);
};

}  // namespace forge
