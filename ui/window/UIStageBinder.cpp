/*
 * Registers the UIStageBinder behaviour together with a reader that fills hideDuration from the
 * template field of the same name.
 */
#include "ui/window/UIStageBinder.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge {
namespace {

void ReadStageBinder(UIStageBinder& b, eng::FieldReader& f) {
    f.Read("hideDuration", b.hideDuration);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(UIStageBinder, "UIStageBinder", &ReadStageBinder);

}  // namespace forge
