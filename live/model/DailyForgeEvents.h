#pragma once
// Events of the daily forging event, published on the client scene.

#include <cstdint>

#include "live/model/DailyForgeComponent.h"

namespace forge {

// An item's progress reached its total.
struct DailyForgingItemCompleteEvent {
    Ref<DailyForgingItem> data;
};
// After every completion, whether the chain could advance or not.
struct DailyForgingSetNextItemEvent {};
// The item chain started again at the daily reset.
struct DailyForgingResetEvent {};
// An item's rewards were paid; the pass gains one experience.
struct DailyForgingItemClaimRewardEvent {
    Ref<DailyForgingItem> data;
};
struct DailyForgingBattleAddExpEvent {
    Ref<DailyForgingBattlePass> data;
};
struct DailyForgingBattleCompleteEvent {
    Ref<DailyForgingBattlePass> data;
};
struct DailyForgingBattlePassClaimRewardEvent {
    Ref<DailyForgingBattlePass> data;
};
// Every pass level was emptied again.
struct DailyForgingBattlePassResetEvent {};
// The premium pass was bought.
struct DailyForgeBattlePassPurchaseEvent {
    int32_t configId = 0;
};
// The automatic-forge button may show from now on (once per save).
struct CanShowAutoForgeEvent {};
struct DailyForgeAutoForgeActionStartEvent {
    Ref<DailyForgingComponent> data;
};
struct DailyForgeAutoForgeActionStopEvent {
    Ref<DailyForgingComponent> data;
};
// An automatic blow is due: the shown window strikes, or the model does.
struct DailyForgeAutoForgeEvent {
    Ref<DailyForgingComponent> data;
};
// The permanent automatic forge was bought.
struct DailyForgeAutoForgePurchaseEvent {
    Ref<DailyForgingComponent> data;
};
struct ForgingHammerLevelUpgradeEvent {
    bool isUpgrade = false;
    Ref<ForgingHammerComponent> data;
};

}  // namespace forge
