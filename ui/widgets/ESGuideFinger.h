#pragma once
// The tutorial's pointing finger over a world object: shown and hidden by the views that carry one.

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class ESGuideFinger final : public Entity {
    FORGE_ENTITY(ESGuideFinger, Entity)

    bool isShow = false;
};

// Bound to the finger object.
class ESGuideFingerViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESGuideFingerViewComponent, Entity)
};

class ESGuideFingerSystem {
public:
    // A new finger, child of `owner` (which disposes it with itself), bound to the finger object `obj`.
    static ESGuideFinger* AddTo(Entity* owner, eng::Node* obj);
    // Switches the object on and sets isShow, when not yet shown.
    static void ShowWindow(ESGuideFinger* self);
    // Clears isShow and switches the object off.
    static void HideWindow(ESGuideFinger* self);
};

}  // namespace forge
