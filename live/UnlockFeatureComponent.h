#pragma once
// The feature gates of the game (a saved top-level component of the client scene). Only the flag that the
// forging cycle reads is kept so far; it stays off until the gates are built, so no item is rolled rare.

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class UnlockFeatureComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(UnlockFeatureComponent, Entity)

    // The rare-item feature is open; until then no item comes out rare.
    bool isRareItemUnlock = false;
    // The currency bar shows the diamond (hammer-coin) cell once the player has had any.
    bool isCurrencyDiamondUnlock = false;
    bool isCurrencyHammerCoinUnlock = false;
    FORGE_FIELDS(isRareItemUnlock, isCurrencyDiamondUnlock, isCurrencyHammerCoinUnlock)
};

}  // namespace forge
