#pragma once
// What start-up sets going of the ads and the store.
// The boost-offer pacing: after a cool-down, every fifth forging-table level-up opens one of the four boost
// offers, drawn at random (a drawn offer that is locked opens nothing, and the cool-down starts again anyway).

#include <cstdint>
#include <string>

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "store/AdInterstitial.h"

namespace forge {

class Scene;

// The boost-offer pacing; added to the client scene at start-up, not saved.
class InterstitialUIViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(InterstitialUIViewComponent, Entity)

    // The cool-down timer, 0 when none has been started.
    int64_t timerId = 0;
    // Level-ups counted since the cool-down ended.
    int32_t currentUpgradeCount = 0;
    // The cool-down is over.
    bool canOpenUI = false;
};

class InterstitialUIViewComponentSystem {
public:
    static constexpr int32_t kLevelUpsPerOffer = 5;
    // Starts the cool-down when the feature is open.
    static void CheckStartTimer(InterstitialUIViewComponent* self);
    static void StartTimer(InterstitialUIViewComponent* self);
    // On every forging-table level-up.
    static CoTask<> CheckCanUIOpen(InterstitialUIViewComponent* self);
    // Draws one of the four offers and opens it.
    static CoTask<> ChooseUIToOpen(InterstitialUIViewComponent* self);
};

// stand-in: purchases are not built yet: starting the store does nothing; replaced by the store.
class IAPWrapper {
public:
    // Builds the product catalogue and starts the store; there is no store to start yet.
    static void Init(Scene* scene);
    // Asks the store for one unit of `productId`; the answer comes later as an event. stand-in: no store
    // answers yet, so nothing comes; replaced by the store.
    static void Purchase(const std::string& productId);
};

// A purchase of `id` succeeded (one unit); the feature owning the product grants it.
struct IAPPurchaseSuccessEvent {
    std::string id;
};

// The store granted the permanent automatic forge (its TbDailyForgePurchase row).
struct AutoForgePurchaseEvent {
    int32_t configId = 0;
};

}  // namespace forge
