#include "boosts/model/WorldBoostComponents.h"

#include "config/ConfigComponent.h"

namespace forge {

float ClockInEnvironmentComponentSystem::GetMulValue(const ClockInEnvironmentComponent* self) {
    if (!HasActionRestTime(self)) return 1.0f;
    return ConfigComponent::Instance()->tables->TbUniversalConfig.ClockInEnvironmentMulValue();
}

int32_t ChooseItemDoubleIncomeComponentSystem::GetMulValue(const ChooseItemDoubleIncomeComponent*,
                                                           const ForgingTable*) {
    return 1;
}

bool ChooseItemReduceTimesComponentSystem::IsTakeEffect(const ChooseItemReduceTimesComponent*,
                                                        const ForgingTable*) {
    return false;
}

int32_t ChooseItemReduceTimesComponentSystem::GetMulValue(const ChooseItemReduceTimesComponent* self,
                                                          const ForgingTable* table) {
    if (!IsTakeEffect(self, table)) return 1;
    return ConfigComponent::Instance()->tables->TbUniversalConfig.ChooseItemReduceTimesMulValue();
}

}  // namespace forge
