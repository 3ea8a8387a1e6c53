#pragma once
// The fixed one-way unlock flags of the game (a saved component of the client scene): one per hard-wired
// feature, each set once its condition holds and never cleared. A new save starts with every flag false
// and the count at 0. UnlockFeatureViewComponent (live/UnlockFeatureViewComponent.h, not saved, rebuilt at
// every start) carries the operations that show what a flag opened.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class Scene;

class UnlockFeatureComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(UnlockFeatureComponent, Entity)

    // All saved, in this order.
    bool isResearchUnlock = false;
    bool isResearchAdButtonUnlock = false;
    // New items may roll rare only once this is set.
    bool isRareItemUnlock = false;
    bool isUIRateUnlock = false;
    bool isTransportSpeedUpUnlock = false;
    bool isDoubleIncomeUnlock = false;
    bool isInterstitialUIUnlock = false;
    bool isInterstitialLoopUnlock = false;
    bool isInGameStoreUnlock = false;
    bool isUIMainStoreAdGemUnlock = false;
    bool isNoAdUnlock = false;
    bool isCurrencyDiamondUnlock = false;
    bool isCurrencyHammerCoinUnlock = false;
    bool isCurrencyStarUnlock = false;
    bool isWorldProgressUnlock = false;
    // One per forging table bought.
    int32_t forgingTableUnlockCount = 0;
    // The first sale ever has happened: the main screen's sale button shows from then on.
    bool hasGetSaleMoney = false;
    FORGE_FIELDS(isResearchUnlock, isResearchAdButtonUnlock, isRareItemUnlock, isUIRateUnlock, isTransportSpeedUpUnlock,
                 isDoubleIncomeUnlock, isInterstitialUIUnlock, isInterstitialLoopUnlock, isInGameStoreUnlock,
                 isUIMainStoreAdGemUnlock, isNoAdUnlock, isCurrencyDiamondUnlock, isCurrencyHammerCoinUnlock,
                 isCurrencyStarUnlock, isWorldProgressUnlock, forgingTableUnlockCount, hasGetSaleMoney)
};

// The operations on the flags that need no view: the wallet's handlers call them after every change.
class UnlockFeatureComponentSystem {
public:
    // The scene's flags, or none before start-up has made them.
    static UnlockFeatureComponent* Flags(Scene* scene);
    // A balance above 0 sets the diamond (hammer-coin) currency flag for good.
    static void CheckCurrencyDiamondUnlock(UnlockFeatureComponent* flags, double amount);
    static void CheckCurrencyHammerCoinUnlock(UnlockFeatureComponent* flags, double amount);
};

}  // namespace forge
