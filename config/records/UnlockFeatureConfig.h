/*
 * Nests one small two-int record eleven times inside a single row, so each unlock point is a named
 * field and not a keyed entry. Code picks a point by its member name at compile time, and a new
 * point therefore needs a new field as well as new data.
 */
#pragma once
// The eleven fixed unlock points: a forging table and the level at which a feature opens.

#include "config/DataTable.h"
#include "config/FieldTypes.h"

namespace forge {

#define FORGE_UNLOCK_FEATURE_STRUCT(F) \
    F(std::int32_t, ConditionValue1)   \
    F(std::int32_t, ConditionValue2)
CONFIG_RECORD(UnlockFeatureStruct, "UnlockFeatureStruct", FORGE_UNLOCK_FEATURE_STRUCT, 2);

// Eleven pairs inline: 22 compact ints in the file.
#define FORGE_UNLOCK_FEATURE_CONFIG(F)                           \
    F(UnlockFeatureStruct, ResearchUnlockConditionValue)         \
    F(UnlockFeatureStruct, ResearchAdButtonUnlockConditionValue) \
    F(UnlockFeatureStruct, RareItemUnlockConditionValue)         \
    F(UnlockFeatureStruct, UIRateUnlockConditionValue)           \
    F(UnlockFeatureStruct, TransportSpeedUpUnlockConditionValue) \
    F(UnlockFeatureStruct, DoubleIncomeUnlockConditionValue)     \
    F(UnlockFeatureStruct, InterstitialUIUnlockConditionValue)   \
    F(UnlockFeatureStruct, InterstitialLoopUnlockConditionValue) \
    F(UnlockFeatureStruct, InGameStoreUnlockValue)               \
    F(UnlockFeatureStruct, UIMainStoreAdGemUnlockValue)          \
    F(UnlockFeatureStruct, NoAdUnlockValue)
// The count is of fields, not of ints: 11 pairs give 11, although they hold 22 numbers. Swapping
// two lines would still compile, since the types are equal, and would exchange two unlock
// conditions.
CONFIG_RECORD(UnlockFeatureConfig, "UnlockFeatureConfig", FORGE_UNLOCK_FEATURE_CONFIG, 11);

CONFIG_SINGLE_TABLE(TbUnlockFeatureConfig, UnlockFeatureConfig, FORGE_UNLOCK_FEATURE_CONFIG, "tbunlockfeatureconfig",
                    "TbUnlockFeatureConfig");

}  // namespace forge
