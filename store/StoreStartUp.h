#pragma once
// What start-up sets going of the ads and the store.
// stand-in: the boost offer and purchases are not built yet: the components exist so that start-up runs
// its steps, and starting them does nothing; the boost-offer pacing and the store replace them.

#include "runtime/entity/Entity.h"
#include "store/AdInterstitial.h"

namespace forge {

class Scene;

// The boost-offer pacing; added to the client scene at start-up.
class InterstitialUIViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(InterstitialUIViewComponent, Entity)
};

class InterstitialUIViewComponentSystem {
public:
    // Starts the boost-offer timer when its feature is open; the offer is not built, so it never starts.
    static void CheckStartTimer(InterstitialUIViewComponent* self);
};

class IAPWrapper {
public:
    // Builds the product catalogue and starts the store; there is no store to start yet.
    static void Init(Scene* scene);
};

}  // namespace forge
