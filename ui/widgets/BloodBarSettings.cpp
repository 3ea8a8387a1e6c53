/*
 * Registers the health bar's settings as a behaviour under the name "BloodBarSettings", with a
 * reader that passes each of its four fields to the template's field reader.
 */
#include "ui/widgets/BloodBarSettings.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge {

namespace {

void ReadBloodBarSettings(BloodBarSettings& s, eng::FieldReader& f) {
    f.Read("fadeDuration", s.fadeDuration);
    f.Read("speed", s.speed);
    f.Read("speedWhite", s.speedWhite);
    f.Read("showDuration", s.showDuration);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(BloodBarSettings, "BloodBarSettings", &ReadBloodBarSettings);

}  // namespace forge
