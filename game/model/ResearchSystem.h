#pragma once
// What research costs and what buying it does: the operations on a world's research (shops/model/
// ResearchComponent.h) that read the wallet and the world multiplier. The research window buys through
// them; the main screen shows GetTotalRedDotCount of the current world.
//
//     ResearchPage* page = ResearchComponentSystem::GetPage(research, ResearchPageType::One);
//     if (Research* item = ResearchPageSystem::GetFirst(page); item && ResearchSystem::CanUnlock(item))
//         ResearchSystem::Unlock(item);      // pays, rebuilds the offer, publishes ResearchUnlockEvent

#include <cstdint>

#include "shops/model/ResearchComponent.h"

namespace forge {

class World;

class ResearchSystem {
public:
    // The world that owns the item, or none.
    static World* WorldOf(const Research* self);
    // Cost × the world multiplier, in the item's own currency (money or diamonds).
    static double GetUnlockCost(const Research* self);
    static bool IsCurrencyEnough(const Research* self);
    static bool CanUnlock(const Research* self);
    // Pays the cost, rebuilds the page's offer and publishes ResearchUnlockEvent; false (and nothing
    // changes) when the item cannot be unlocked.
    static bool Unlock(Research* self);

    // The fixed diamond price of the diamond offer (never scaled by the world).
    static int32_t UnlockGemCost(const Research* self);
    static bool CanUnlockByGem(const Research* self);
    // Pays CostGem diamonds, rebuilds the page's offer and publishes ResearchUnlockEvent; false (and
    // nothing changes) when the diamonds fall short or the item is unlocked already.
    static bool UnlockByGem(Research* self);

    // Offered items the player can pay now, plus 1 when the diamond offer of the cheapest one is open and
    // affordable.
    static int32_t GetRedDotCount(ResearchPage* page);
    static int32_t GetTotalRedDotCount(ResearchComponent* research);
};

}  // namespace forge
