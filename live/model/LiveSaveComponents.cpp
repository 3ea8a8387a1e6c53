#include "live/model/LiveSaveComponents.h"

#include "config/ConfigComponent.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(GuideComponentAwakeSystem, GuideComponent) {
    self->curId = 0;
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) return;
    const auto& steps = config->tables->TbGuide.DataList();
    if (!steps.empty()) self->curId = steps.front().Id;
}

}  // namespace forge
