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
    // Fits an instance of the finger template, made to stand over a world object, to a button of a sign or
    // panel in world space, under which it was instantiated: its canvas takes the button's pixels instead of
    // world units (it would stand a hundred times too small), it points at the button's right end, clear of
    // the label, and its image is switched on, so that the instance's own switch shows and hides it.
    static void FitUnderButton(eng::Node* fingerRoot, eng::Node& button);
};

}  // namespace forge
