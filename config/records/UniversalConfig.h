/*
 * Gathers the game's global tuning values into one record and puts that record in a table without
 * a key. The field list is used twice, once to build the record and once to build the table around
 * it, so both always agree on names and types. Since the order of the list is the order of the
 * values in the file, a new constant belongs where the data has it, not beside the constants it
 * resembles.
 */
#pragma once
// The single row of global tuning constants.

#include "config/DataTable.h"
#include "config/FieldTypes.h"

namespace forge {

// Similar names don't imply the same type. BaseUpgradeCostMul is a float but BaseUnlockCostMul is
// an int, and BaseIncome is a float but BaseIncomeMul is an int. An int multiplier can't hold a
// value such as 1.5, and two int factors multiply in 32 bits, so widen them before a product can
// pass 2,147,483,647. The two ranges differ as well: CaskMoneyInEnvironmentRewardMulRange is a
// float2 with exactly two parts, while CustomerWantItemCountRange is an IntList, whose type fixes
// no length, so check its size before taking a second element.
#define FORGE_UNIVERSAL_CONFIG(F)                                     \
    F(std::int32_t, OriginWorldId)                                    \
    F(std::int32_t, OriginMoney)                                      \
    F(float3, ProductionLineSpacing)                                  \
    F(float, BaseUnlockCost)                                          \
    F(std::int32_t, BaseUnlockCostMul)                                \
    F(std::int32_t, FloorBalanceMul)                                  \
    F(float, BaseUpgradeCost)                                         \
    F(float, BaseUpgradeCostMul)                                      \
    F(float, BaseIncome)                                              \
    F(float, LevelIncomeMul)                                          \
    F(std::int32_t, BaseIncomeMul)                                    \
    F(std::int32_t, FixIncome)                                        \
    F(std::int32_t, StarInterval)                                     \
    F(std::int32_t, ResetBottomNumber)                                \
    F(float, TransportConveyorBaseSpeed)                              \
    F(std::int32_t, RareItemId)                                       \
    F(std::int32_t, RareItemRate)                                     \
    F(std::int32_t, RareItemCooldownDuration)                         \
    F(std::int32_t, RareItemHammerCountMul)                           \
    F(std::int32_t, RareItemHammerSpeedMul)                           \
    F(std::int32_t, RareItemIncomeMul)                                \
    F(std::int32_t, CustomerSpeed)                                    \
    F(float, CustomerSpawnDuration)                                   \
    F(IntList, CustomerWantItemCountRange)                            \
    F(std::int32_t, OfflineIncomeCalDuration)                         \
    F(std::int32_t, OfflineIncomeMaxDuration)                         \
    F(std::int32_t, OfflineIncomeMul)                                 \
    F(std::int32_t, OfflineIncomeAdMul)                               \
    F(std::int32_t, DoubleIncomeRestTimeAddValue)                     \
    F(float, DoubleIncomeMulValue)                                    \
    F(std::int32_t, DoubleIncomeAdRewardValue)                        \
    F(std::int32_t, UIDoubleIncomeClaimGemRewardCost)                 \
    F(std::int32_t, TransportSpeedUpRestTimeAddValue)                 \
    F(float, TransportSpeedUpMulValue)                                \
    F(std::int32_t, TransportSpeedUpAdRewardValue)                    \
    F(std::int32_t, UITransportSpeedUpClaimGemRewardCost)             \
    F(std::int32_t, CaskMoneyInEnvironmentSpawnDuration)              \
    F(std::int32_t, CaskMoneyInEnvironmentAdRewardMulValue)           \
    F(float2, CaskMoneyInEnvironmentRewardMulRange)                   \
    F(std::int32_t, CaskMoneyInEnvironmentMaxCount)                   \
    F(std::int32_t, CaskDiamondInEnvironmentSpawnDuration)            \
    F(std::int32_t, CaskDiamondInEnvironmentMaxCount)                 \
    F(std::int32_t, CaskDiamondInEnvironmentRewardValue)              \
    F(std::int32_t, CaskDiamondInEnvironmentAdRewardMulValue)         \
    F(std::int32_t, ClockInEnvironmentSpawnDuration)                  \
    F(std::int32_t, ClockInEnvironmentRewardValue)                    \
    F(std::int32_t, ClockInEnvironmentAdRewardValue)                  \
    F(std::int32_t, ClockInEnvironmentContinuanceAdRewardValue)       \
    F(float, ClockInEnvironmentMulValue)                              \
    F(std::int32_t, ClockInEnvironmentMaxCount)                       \
    F(std::int32_t, ChooseItemReduceTimesSpawnerDuration)             \
    F(std::int32_t, ChooseItemReduceTimesMulValue)                    \
    F(std::int32_t, ChooseItemReduceTimesActionAdRewardValue)         \
    F(std::int32_t, ChooseItemReduceTimesActionContinuanceAdRewardValue) \
    F(std::int32_t, ChooseItemReduceTimesGemCost)                     \
    F(std::int32_t, ChooseItemDoubleIncomeSpawnerDuration)            \
    F(std::int32_t, ChooseItemDoubleIncomeMulValue)                   \
    F(std::int32_t, ChooseItemDoubleIncomeActionAdRewardValue)        \
    F(std::int32_t, ChooseItemDoubleIncomeActionContinuanceAdRewardValue) \
    F(std::int32_t, ChooseItemDoubleIncomeGemCost)                    \
    F(std::int32_t, InterstitialUIDuration)                           \
    F(std::int32_t, AdInterstitialLoopSpawnDuration)                  \
    F(std::string, BgmPath)                                           \
    F(std::int32_t, RareItemModifyGemCostBase)                        \
    F(std::int32_t, WorldBaseMul)                                     \
    F(std::int32_t, WorldIdMul)                                       \
    F(std::int32_t, WorldResetMul)                                    \
    F(std::int32_t, WorldResetBaseMul)                                \
    F(std::int32_t, WorldResetIdMul)                                  \
    F(std::int32_t, WorldResetTimesMul)                               \
    F(std::int32_t, VillageFeatureId)
// The count can be checked by type: 57 ints, ten floats, one float3, one float2, one IntList and
// one string make 71. Many neighbouring fields are ints, so two swapped lines would still compile
// and still add up to 71 while each constant received the other's value. Compare the order with
// the data after an edit, not just the count.
CONFIG_RECORD(UniversalConfig, "UniversalConfig", FORGE_UNIVERSAL_CONFIG, 71);

// There is no key argument, because the one record has no Id to look up. OriginWorldId and
// RareItemId are ordinary fields holding ids, not keys of this table. The list passed here must
// remain the one given to CONFIG_RECORD above.
CONFIG_SINGLE_TABLE(TbUniversalConfig, UniversalConfig, FORGE_UNIVERSAL_CONFIG, "tbuniversalconfig",
                    "TbUniversalConfig");

}  // namespace forge
