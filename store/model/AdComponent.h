#pragma once
// The player's advertising state (a saved top-level component of the client scene). Only whether ads were
// bought off is kept so far.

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

}  // namespace forge
