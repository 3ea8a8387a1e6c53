#pragma once
// The player's advertising state (a saved top-level component of the client scene): whether ads were bought
// off, and the events of the ad flow.

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class AdComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(AdComponent, Entity)

    // Ads were bought off, permanently or for a time: ad-gated actions offer their diamond or free form.
    bool isRemoveAll = false;
    FORGE_FIELDS(isRemoveAll)
};

// Ads were bought off.
struct RemoveAdAllEvent {};
// A timed ad removal has ended.
struct EnableAdAllEvent {};
// A rewarded ad counted as watched (after its reward was granted); the quests count it.
struct QuestAdWatchedEvent {};
// A rewarded ad was asked for while none is loaded: the toast window says so.
struct AdNotReadyEvent {};

}  // namespace forge
