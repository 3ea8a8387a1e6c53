#pragma once
// Null-safe activation switches: setting an unchanged state never reaches the engine.

#include "platform/engine/core/Node.h"

namespace forge {

class ViewBehaviourExtension {
public:
    // Sets the object's own active flag when the object exists and the flag differs.
    static void SetActiveEx(eng::Node* obj, bool active) {
        if (obj && obj->IsAlive() && obj->ActiveSelf() != active) obj->SetActive(active);
    }
    // The same for the object of a component (or behaviour).
    static void SetActive(eng::Behaviour* component, bool active) {
        if (component && component->IsAlive()) SetActiveEx(&component->GetNode(), active);
    }
};

}  // namespace forge
