/*
 * Gives the clock boost's stroke factor from the time left alone, reading the config tables only
 * while it runs.
 */
#include "boosts/model/WorldBoostComponents.h"

#include "config/ConfigComponent.h"

namespace forge {

float ClockInEnvironmentComponentSystem::GetMulValue(const ClockInEnvironmentComponent* self) {
    if (!HasActionRestTime(self)) return 1.0f;
    return ConfigComponent::Instance()->tables->TbUniversalConfig.ClockInEnvironmentMulValue();
}

}  // namespace forge
