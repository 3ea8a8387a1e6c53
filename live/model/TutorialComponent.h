#pragma once
// The tutorial's saved state: a chain of TbGuide steps of which one is current. `curId` is the current
// step's id, 0 once the tutorial is over. A new one starts at TbGuideConfig.GuideFirstId.
//
// The model only moves forward, one step per GuildNext, and announces each new step with GuideExecuteEvent;
// the tutorial view (live/TutorialView.h) shows the step and the advance handlers (live/TutorialAdvance.cpp)
// move it on when the player does what the step asks.

#include <cstdint>

#include "config/records/LiveRecords.h"
#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class GuideComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    FORGE_ENTITY(GuideComponent, Entity)

    int32_t curId = 0;
    FORGE_FIELDS(curId)
};

// Asks the tutorial view to show the current step. `stepId` is the step that was current when the event was
// published: a handler that moved the tutorial on meanwhile has published the later step itself.
struct GuideExecuteEvent {
    Ref<GuideComponent> data;
    int32_t stepId = 0;
};

class GuideComponentSystem {
public:
    // The current step's row; none once the tutorial is over. A `curId` without a row throws.
    static const DocGuide* GetCurGuide(const GuideComponent* self);
    // The current step's id (0 when none); never throws.
    static int32_t CurrentId(const GuideComponent* self) { return self ? self->curId : 0; }
    static bool IsFinish(const GuideComponent* self) { return self->curId == 0; }
    // Moves to the current step's NextId and shows it (Action); a NextId of 0 ends the tutorial and publishes
    // nothing. Does nothing once the tutorial is over.
    static void GuildNext(GuideComponent* self);
    static void NextGuild(GuideComponent* self) { GuildNext(self); }
    static void FinishGuide(GuideComponent* self) { self->curId = 0; }
    // Publishes GuideExecuteEvent for the current step, when there is one.
    static void Action(GuideComponent* self);
    // The scene's tutorial, or none.
    static GuideComponent* Of(Entity* anyInScene);
};

}  // namespace forge
