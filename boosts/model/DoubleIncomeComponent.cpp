#include "boosts/model/DoubleIncomeComponent.h"

#include "config/ConfigComponent.h"

namespace forge {

float DoubleIncomeComponentSystem::GetMulValue(const DoubleIncomeComponent* self) {
    if (!HasRestTime(self)) return 1.0f;
    return ConfigComponent::Instance()->tables->TbUniversalConfig.DoubleIncomeMulValue();
}

float TransportSpeedUpComponentSystem::GetTransportSpeedUpMulValue(const TransportSpeedUpComponent* self) {
    if (!HasRestTime(self)) return 1.0f;
    return ConfigComponent::Instance()->tables->TbUniversalConfig.TransportSpeedUpMulValue();
}

}  // namespace forge
