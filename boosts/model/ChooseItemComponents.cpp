/*
 * Answers what the formulas ask about the two chosen-table boosts, with one template serving both.
 * The state comes from the component passed in, the figures from a row struct specialised for each
 * boost class, and GetMulValue joins the two by way of IsTakeEffect. Nothing here changes a
 * component.
 */
#include "boosts/model/ChooseItemComponents.h"

#include <algorithm>

#include "config/ConfigComponent.h"

namespace forge {
namespace {

// Looked up afresh on each call, so the configuration must be loaded before any getter that reads
// a figure is used.
const auto& ChosenConfig() {
    return ConfigComponent::Instance()->tables->TbUniversalConfig;
}

// All three ids must match: a table with the same own id on another line or world is not found.
bool ChosenListHas(const std::vector<EntityInfo>& list, const EntityInfo& table) {
    return std::find(list.begin(), list.end(), table) != list.end();
}

// The configuration rows of each twin.
template <class B>
struct ChosenConfigRows;

// The general template is only declared, so a boost class without its own rows fails to compile.
template <>
struct ChosenConfigRows<ChooseItemDoubleIncomeComponent> {
    static int32_t MulValue() { return ChosenConfig().ChooseItemDoubleIncomeMulValue(); }
    static int32_t SpawnDuration() { return ChosenConfig().ChooseItemDoubleIncomeSpawnerDuration(); }
    static int32_t ActionAdRewardValue() { return ChosenConfig().ChooseItemDoubleIncomeActionAdRewardValue(); }
    static int32_t ContinuanceAdRewardValue() {
        return ChosenConfig().ChooseItemDoubleIncomeActionContinuanceAdRewardValue();
    }
    static int32_t GemCost() { return ChosenConfig().ChooseItemDoubleIncomeGemCost(); }
};

template <>
struct ChosenConfigRows<ChooseItemReduceTimesComponent> {
    static int32_t MulValue() { return ChosenConfig().ChooseItemReduceTimesMulValue(); }
    static int32_t SpawnDuration() { return ChosenConfig().ChooseItemReduceTimesSpawnerDuration(); }
    static int32_t ActionAdRewardValue() { return ChosenConfig().ChooseItemReduceTimesActionAdRewardValue(); }
    static int32_t ContinuanceAdRewardValue() {
        return ChosenConfig().ChooseItemReduceTimesActionContinuanceAdRewardValue();
    }
    static int32_t GemCost() { return ChosenConfig().ChooseItemReduceTimesGemCost(); }
};

}  // namespace

template <class B>
bool ChooseItemBoostReads<B>::IsContainInChooseItem(const Boost* self, const EntityInfo& table) {
    return ChosenListHas(self->selectedItemInfos, table);
}
// Both conditions are needed: while the boost waits for its extension the tables are still listed,
// but no time is left.
template <class B>
bool ChooseItemBoostReads<B>::IsTakeEffect(const Boost* self, const EntityInfo& table) {
    return IsContainInChooseItem(self, table) && HasActionRestTime(self);
}
// With 500 ms left, a chosen table gets the configured value and an unchosen one gets 1; at 0 ms
// both get 1.
template <class B>
int32_t ChooseItemBoostReads<B>::GetMulValue(const Boost* self, const EntityInfo& table) {
    return IsTakeEffect(self, table) ? ChosenConfigRows<B>::MulValue() : 1;
}
// The component is not read here or in the getters below; it selects the boost by its type.
template <class B>
int32_t ChooseItemBoostReads<B>::GetSpawnDuration(const Boost*) {
    return ChosenConfigRows<B>::SpawnDuration();
}
template <class B>
int32_t ChooseItemBoostReads<B>::GetActionAdRewardValue(const Boost*) {
    return ChosenConfigRows<B>::ActionAdRewardValue();
}
template <class B>
int32_t ChooseItemBoostReads<B>::GetContinuanceAdRewardValue(const Boost*) {
    return ChosenConfigRows<B>::ContinuanceAdRewardValue();
}
template <class B>
int32_t ChooseItemBoostReads<B>::GetClaimGemRewardCost(const Boost*) {
    return ChosenConfigRows<B>::GemCost();
}

// The member definitions are visible only in this source, so these lines supply the code that the
// header's extern declarations promise. Another boost class would need its rows, a line here and
// an extern declaration.
template class ChooseItemBoostReads<ChooseItemDoubleIncomeComponent>;
template class ChooseItemBoostReads<ChooseItemReduceTimesComponent>;

}  // namespace forge
