#pragma once
// The daily forging event's saved tree (a saved component of the client scene):
//
//     DailyForgingComponent {currentId, canShowAutoForge, isFirstDailyForging, autoForgePurchase, actionRestTime}
//       ForgingHammerComponent {level}
//       DailyForgingBattlePassComponent {currentId}
//         DailyForgingBattlePass {configId, currentExp, isCompleted, hasCollect}   one per pass level
//       DailyForgeBattlePassTradeComponent {hasPurchase, configId}
//       FeatureComponent                                                            the event's gate
//       DailyForgingItem {configId, isCompleted, hasCollect, currentProgress}     one per item of the chain
//
// Only the state and the getters that need neither the wallet nor the clocks are here. The creation, the
// load step and every operation (strikes, claims, the automatic forge, the hammer, the pass purchase, the
// midnight reset) are live/DailyForgeSystem.h; the windows are live/DailyForge*.

#include <cstdint>
#include <utility>

#include "config/records/DailyRecords.h"
#include "config/records/StoreRecords.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class DailyForgingItem;
class DailyForgingBattlePass;

class DailyForgingComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DailyForgingComponent, Entity)

    // Saved.
    int32_t currentId = 0;
    // The automatic-forge button may show; set once, never cleared.
    bool canShowAutoForge = false;
    // The first-visit pointer is still due; cleared once, never set again.
    bool isFirstDailyForging = true;
    // The permanent automatic forge was bought.
    bool autoForgePurchase = false;
    // Automatic-forge time left, in milliseconds.
    float actionRestTime = 0;

    // Not saved: one-second ticks since the last automatic blow, the running timer (0: none) and the items
    // by their row id, in chain order.
    int32_t currentInterval = 0;
    int64_t actionTimerId = 0;
    CsDictionary<int32_t, Ref<DailyForgingItem>> childDict;
    FORGE_FIELDS(currentId, canShowAutoForge, isFirstDailyForging, autoForgePurchase, actionRestTime)
};

class DailyForgingItem final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DailyForgingItem, Entity)

    int32_t configId = 0;
    bool isCompleted = false;
    bool hasCollect = false;
    // Not clamped: a strike's surplus stays on the item.
    float currentProgress = 0;
    // Not saved: the row's Progress.
    float totalProgress = 0;
    FORGE_FIELDS(configId, isCompleted, hasCollect, currentProgress)
};

class ForgingHammerComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    FORGE_ENTITY(ForgingHammerComponent, Entity)

    int32_t level = 1;
    FORGE_FIELDS(level)
};

class DailyForgingBattlePassComponent final : public Entity,
                                              public IAwake<>,
                                              public IDeserialize,
                                              public ISerializeToEntity {
    FORGE_ENTITY(DailyForgingBattlePassComponent, Entity)

    // Saved: the level that receives experience.
    int32_t currentId = 0;
    // Not saved: the levels by row id, in chain order.
    CsDictionary<int32_t, Ref<DailyForgingBattlePass>> childDict;
    FORGE_FIELDS(currentId)
};

class DailyForgingBattlePass final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DailyForgingBattlePass, Entity)

    int32_t configId = 0;
    // May exceed the need on the last level.
    float currentExp = 0;
    bool isCompleted = false;
    bool hasCollect = false;
    // Not saved: the row's Exp.
    float totalExp = 0;
    FORGE_FIELDS(configId, currentExp, isCompleted, hasCollect)
};

// The premium pass purchase: bought once, for good.
class DailyForgeBattlePassTradeComponent final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(DailyForgeBattlePassTradeComponent, Entity)

    bool hasPurchase = false;
    // The TbDailyForgePurchase row of the pass product.
    int32_t configId = 2;
    FORGE_FIELDS(hasPurchase, configId)
};

// Getters on the saved tree that need no other feature.
class DailyForgingModel {
public:
    // The pass product's row of TbDailyForgePurchase.
    static constexpr int32_t kPassPurchaseRow = 2;

    static DailyForgingItem* GetCurrent(DailyForgingComponent* self);
    static DailyForgingItem* Get(DailyForgingComponent* self, int32_t configId);
    // Some item is still open: the window strikes only then.
    static bool HasForgeItem(DailyForgingComponent* self);
    // The current item is open or the chain goes on after it: automatic blows are announced only then.
    static bool HasItem(DailyForgingComponent* self);
    static bool HasActionRestTime(const DailyForgingComponent* self) { return self->actionRestTime > 0; }

    static const DocDailyForging& DocData(const DailyForgingItem* item);
    static bool CanClaimReward(const DailyForgingItem* item) { return item->isCompleted && !item->hasCollect; }
    static float GetProgress01(const DailyForgingItem* item) { return item->currentProgress / item->totalProgress; }

    static const DocDailyForgingBattlePass& DocData(const DailyForgingBattlePass* level);
    static bool CanClaimReward(const DailyForgingBattlePass* level) { return level->isCompleted && !level->hasCollect; }
    static DailyForgingBattlePass* GetCurrent(DailyForgingBattlePassComponent* self);
    // (sum of currentExp, sum of totalExp) over every level.
    static std::pair<float, float> GetBpProgress(DailyForgingBattlePassComponent* self);

    static const store::DocDailyForgePurchase& DocData(const DailyForgeBattlePassTradeComponent* trade);
    // Marks the pass bought and publishes DailyForgeBattlePassPurchaseEvent; a second call changes nothing.
    // The store calls it while it grants the pass's transaction, before the grant is saved.
    static void GrantPass(DailyForgeBattlePassTradeComponent* trade);
};

}  // namespace forge
