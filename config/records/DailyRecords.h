/*
 * Declares the records and tables of daily forging and daily login, using the same field-list
 * macros as the battle records. Each of the two features has a single-row config table, which
 * holds feature and start ids, and keyed tables for its rows. Lists must keep the field order and
 * types of the data files, since the encoding has no tags to realign a reader.
 */
#pragma once
// The daily forging event (items, hammer levels, pass) and the daily login chain.

#include "config/DataTable.h"
#include "config/FieldTypes.h"
#include "config/records/SharedRecords.h"

namespace forge {

// AutoForgeFeature is a map of variable size in the middle of the row, so the offsets of the five
// fields after it differ with its entry count; they can be reached only by reading through it.
#define FORGE_DOC_DAILY_FORGING_CONFIG(F)            \
    F(std::int32_t, DailyForgingFeatureId)           \
    F(std::int32_t, DailyForgingStartId)             \
    F(std::int32_t, DailyForgingBattlePassStartId)   \
    F(std::int32_t, RefreshTime)                     \
    F(std::string, ForgingHammerFormat)              \
    F(std::int32_t, ForgingHammerMaxLevel)           \
    F(float, BaseProgress)                           \
    F(float, UpgradeBonus)                           \
    F(float, AutoForgingUpgradeBonus)                \
    F(float, BaseCost)                               \
    F(float, CostAdjustRatio)                        \
    F(float, Coefficient)                            \
    F(float, UIProgressSpeed)                        \
    F(IntFloatMap, AutoForgeFeature)                 \
    F(std::int32_t, AutoForgeDuration)               \
    F(std::int32_t, AutoForgeInterval)               \
    F(std::int64_t, ForgePreSwingTime)               \
    F(std::int64_t, AutoForgePreSwingTime)           \
    F(float, GuideFingerDuration)
// The 19 is the number of F entries above and must follow any added or removed field.
CONFIG_RECORD(DocDailyForgingConfig, "DocDailyForgingConfig", FORGE_DOC_DAILY_FORGING_CONFIG, 19);

#define FORGE_DOC_DAILY_FORGING(F)  \
    F(std::int32_t, Id)             \
    F(std::int32_t, NextId)         \
    F(float, Progress)              \
    F(std::string, SpritePath)      \
    F(std::vector<DocReward>, Rewards)
CONFIG_RECORD(DocDailyForging, "DocDailyForging", FORGE_DOC_DAILY_FORGING, 5);

#define FORGE_DOC_LEVEL_PROGRESS(F) \
    F(std::int32_t, Id)             \
    F(float, Progress)              \
    F(float, AutoProgress)
CONFIG_RECORD(DocLevelProgress, "DocLevelProgress", FORGE_DOC_LEVEL_PROGRESS, 3);

// Id and NextId belong to this table alone. The same number in DocDailyForging names an unrelated
// row, because each table has its own keys.
#define FORGE_DOC_DAILY_FORGING_BATTLE_PASS(F) \
    F(std::int32_t, Id)                        \
    F(std::int32_t, NextId)                    \
    F(std::int32_t, Level)                     \
    F(float, Exp)                              \
    F(std::vector<DocReward>, Rewards)
CONFIG_RECORD(DocDailyForgingBattlePass, "DocDailyForgingBattlePass", FORGE_DOC_DAILY_FORGING_BATTLE_PASS, 5);

// RefreshTime also exists in DocDailyForgingConfig, but the two are separate values in separate
// files, so changing one leaves the other as it is.
#define FORGE_DOC_DAILY_LOGIN_CONFIG(F)   \
    F(std::int32_t, DailyLoginFeatureId)  \
    F(std::int32_t, DailyLoginStartId)    \
    F(std::int32_t, RefreshTime)
CONFIG_RECORD(DocDailyLoginConfig, "DocDailyLoginConfig", FORGE_DOC_DAILY_LOGIN_CONFIG, 3);

// Day is a field of its own beside the key, so a lookup by Id is not a lookup by day. Rewards
// comes before TemplatePath here, unlike in DocBattleStage, where it is last.
#define FORGE_DOC_DAILY_LOGIN(F)            \
    F(std::int32_t, Id)                     \
    F(std::int32_t, NextId)                 \
    F(std::int32_t, Day)                    \
    F(std::vector<DocReward>, Rewards)      \
    F(std::string, TemplatePath)
CONFIG_RECORD(DocDailyLogin, "DocDailyLogin", FORGE_DOC_DAILY_LOGIN, 5);

// A new table also needs an entry in FORGE_CONFIG_TABLES and a higher kTableCount, or the
// static_assert in Tables.cpp stops the build.
CONFIG_SINGLE_TABLE(TbDailyForgingConfig, DocDailyForgingConfig, FORGE_DOC_DAILY_FORGING_CONFIG,
                    "tbdailyforgingconfig", "TbDailyForgingConfig");
CONFIG_KEYED_TABLE(TbDailyForging, DocDailyForging, Id, "tbdailyforging", "TbDailyForging");
CONFIG_KEYED_TABLE(TbLevelProgress, DocLevelProgress, Id, "tblevelprogress", "TbLevelProgress");
CONFIG_KEYED_TABLE(TbDailyForgingBattlePass, DocDailyForgingBattlePass, Id, "tbdailyforgingbattlepass",
                   "TbDailyForgingBattlePass");
CONFIG_SINGLE_TABLE(TbDailyLoginConfig, DocDailyLoginConfig, FORGE_DOC_DAILY_LOGIN_CONFIG, "tbdailyloginconfig",
                    "TbDailyLoginConfig");
CONFIG_KEYED_TABLE(TbDailyLogin, DocDailyLogin, Id, "tbdailylogin", "TbDailyLogin");

}  // namespace forge
