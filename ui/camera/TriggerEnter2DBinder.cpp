#include "ui/camera/TriggerEnter2DBinder.h"

#include "platform/engine/core/Layers.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge {

void TriggerEnter2DBinder::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TriggerEnterAction) return;
    if (eng::LayerToName(other.GetNode().Layer()) != TargetLayerName) return;
    // The action may destroy this object; keep a copy of it for the call.
    auto action = TriggerEnterAction;
    action(other);
}

namespace {

void ReadTriggerEnter2DBinder(TriggerEnter2DBinder& b, eng::FieldReader& f) { f.Read("TargetLayerName", b.TargetLayerName); }

}  // namespace

FORGE_REGISTER_BEHAVIOUR(TriggerEnter2DBinder, "TriggerEnter2DBinder", &ReadTriggerEnter2DBinder);

}  // namespace forge
