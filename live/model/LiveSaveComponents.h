#pragma once
// The saved components of the live features that the game's start-up back-fills into older saves. This is
// the least the start-up and the world views need of them: the live features fill them in. The wheels and the
// login chain have files of their own (WheelComponent.h, LoginComponent.h).

#include <cstdint>

#include "live/model/LoginComponent.h"
#include "live/model/WheelComponent.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

// The daily forging event.
class DailyForgingComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(DailyForgingComponent, Entity)
    FORGE_FIELDS()
};

// The quest chain.
class QuestComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(QuestComponent, Entity)
    FORGE_FIELDS()
};

class QuestComponentSystem {
public:
    // Offers a forging table's progress to the quests' gate; true only on the call that opens it and
    // starts the chain. stand-in: the quests have no gate or chain yet, so this never opens; replaced by
    // the quests.
    static bool Activate(QuestComponent*, int32_t tableId, int32_t level) {
        (void)tableId;
        (void)level;
        return false;
    }
};

// The tutorial: the current step's DocGuide id, 0 once the tutorial is finished. A new one starts at the
// first step.
class GuideComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    FORGE_ENTITY(GuideComponent, Entity)

    int32_t curId = 0;
    FORGE_FIELDS(curId)
};

class GuideComponentSystem {
public:
    // Ends the tutorial.
    static void FinishGuide(GuideComponent* self) { self->curId = 0; }
};

}  // namespace forge
