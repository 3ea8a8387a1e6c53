#pragma once
// What start-up sets going of the ads and the store.
// The boost-offer pacing: after a cool-down, every fifth forging-table level-up opens one of the four boost
// offers, drawn at random (a drawn offer that is locked opens nothing, and the cool-down starts again anyway).

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "store/AdInterstitial.h"
#include "store/model/IAPWrapper.h"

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


}  // namespace forge
