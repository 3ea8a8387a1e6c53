#pragma once
// The saved components of the live features that the game's start-up back-fills into older saves. This is
// the least the start-up and the world views need of them: the live features fill them in.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
// The quest chain and the tutorial.
#include "live/model/QuestComponent.h"
#include "live/model/TutorialComponent.h"

namespace forge {

// The lucky wheel.
class TurntableComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(TurntableComponent, Entity)

    bool hasUnlock = false;
    // Spins today.
    int32_t dailyTimes = 0;
    FORGE_FIELDS(hasUnlock, dailyTimes)
};

// The seven-day login chain.
class DailyLoginComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(DailyLoginComponent, Entity)
    FORGE_FIELDS()
};

}  // namespace forge
