#pragma once
// What start-up sets going of the ads and the store.
// stand-in: interstitials, the boost offer and purchases are not built yet: the components exist so that
// start-up runs its steps, and starting them does nothing; the ads and the store replace them.

#include "runtime/entity/Entity.h"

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

// The interstitial loop, a component of AdComponent (not saved).
class AdInterstitialLoopComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdInterstitialLoopComponent, Entity)
};

// Its view side, added at start-up.
class AdInterstitialUIViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdInterstitialUIViewComponent, Entity)
};

class AdInterstitialUIComponentSystem {
public:
    // Starts the interstitial loop when allowed; no interstitial is ever ready, so it never runs.
    static void StartSpawn(AdInterstitialLoopComponent* self);
};

class IAPWrapper {
public:
    // Builds the product catalogue and starts the store; there is no store to start yet.
    static void Init(Scene* scene);
};

}  // namespace forge
