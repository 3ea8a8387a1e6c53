#include "boosts/model/ChooseItemComponents.h"

#include <algorithm>

#include "config/ConfigComponent.h"

namespace forge {
namespace {

const auto& ChosenConfig() {
    return ConfigComponent::Instance()->tables->TbUniversalConfig;
}

bool ChosenListHas(const std::vector<EntityInfo>& list, const EntityInfo& table) {
    return std::find(list.begin(), list.end(), table) != list.end();
}

}  // namespace

// --- crazy forging (double income) ---------------------------------------------------------------------

bool ChooseItemDoubleIncomeComponentSystem::IsContainInChooseItem(const Boost* self,
                                                                  const EntityInfo& table) {
    return ChosenListHas(self->selectedItemInfos, table);
}
bool ChooseItemDoubleIncomeComponentSystem::IsTakeEffect(const Boost* self, const EntityInfo& table) {
    return IsContainInChooseItem(self, table) && HasActionRestTime(self);
}
int32_t ChooseItemDoubleIncomeComponentSystem::GetMulValue(const Boost* self, const EntityInfo& table) {
    return IsTakeEffect(self, table) ? ChosenConfig().ChooseItemDoubleIncomeMulValue() : 1;
}
int32_t ChooseItemDoubleIncomeComponentSystem::GetSpawnDuration(const Boost*) {
    return ChosenConfig().ChooseItemDoubleIncomeSpawnerDuration();
}
int32_t ChooseItemDoubleIncomeComponentSystem::GetActionAdRewardValue(const Boost*) {
    return ChosenConfig().ChooseItemDoubleIncomeActionAdRewardValue();
}
int32_t ChooseItemDoubleIncomeComponentSystem::GetContinuanceAdRewardValue(const Boost*) {
    return ChosenConfig().ChooseItemDoubleIncomeActionContinuanceAdRewardValue();
}
int32_t ChooseItemDoubleIncomeComponentSystem::GetClaimGemRewardCost(const Boost*) {
    return ChosenConfig().ChooseItemDoubleIncomeGemCost();
}

// --- reduce times ----------------------------------------------------------------------------------------

bool ChooseItemReduceTimesComponentSystem::IsContainInChooseItem(const Boost* self, const EntityInfo& table) {
    return ChosenListHas(self->selectedItemInfos, table);
}
bool ChooseItemReduceTimesComponentSystem::IsTakeEffect(const Boost* self, const EntityInfo& table) {
    return IsContainInChooseItem(self, table) && HasActionRestTime(self);
}
int32_t ChooseItemReduceTimesComponentSystem::GetMulValue(const Boost* self, const EntityInfo& table) {
    return IsTakeEffect(self, table) ? ChosenConfig().ChooseItemReduceTimesMulValue() : 1;
}
int32_t ChooseItemReduceTimesComponentSystem::GetSpawnDuration(const Boost*) {
    return ChosenConfig().ChooseItemReduceTimesSpawnerDuration();
}
int32_t ChooseItemReduceTimesComponentSystem::GetActionAdRewardValue(const Boost*) {
    return ChosenConfig().ChooseItemReduceTimesActionAdRewardValue();
}
int32_t ChooseItemReduceTimesComponentSystem::GetContinuanceAdRewardValue(const Boost*) {
    return ChosenConfig().ChooseItemReduceTimesActionContinuanceAdRewardValue();
}
int32_t ChooseItemReduceTimesComponentSystem::GetClaimGemRewardCost(const Boost*) {
    return ChosenConfig().ChooseItemReduceTimesGemCost();
}

}  // namespace forge
