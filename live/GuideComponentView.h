#pragma once
// stand-in (replaced by the tutorial): The tutorial's view side. The tutorial is not built yet: its view has nothing to load.

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// A component of GuideComponent, added at start-up.
class GuideComponentView final : public Entity, public IAwake<> {
    FORGE_ENTITY(GuideComponentView, Entity)
};

class GuideComponentViewSystem {
public:
    // Loads what the tutorial shows; completes at once.
    static CoTask<> Load(GuideComponentView* self);
};

}  // namespace forge
