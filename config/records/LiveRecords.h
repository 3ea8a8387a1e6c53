/*
 * Declares two kinds of configuration: keyed tables with many rows, such as quests and guide
 * steps, and single tables whose one record holds constants. Enums come first because the records
 * use them as field types, and nested records come before the records that contain them. A wheel
 * is built in three layers: a reward, a weighted slot around it, and a row with a vector of slots.
 * Quests take their reward type from SharedRecords.h instead.
 */
#pragma once
// Feature gates, the tutorial, quests, the two lucky wheels and two advertising constants.

#include "config/DataTable.h"
#include "config/FieldTypes.h"
#include "config/records/SharedRecords.h"

namespace forge {

// The numbers are written out, so reordering the entries changes nothing, whereas renumbering one
// gives existing quest data another meaning. A new quest type should take an unused number, such
// as 8.
#define FORGE_QUEST_TYPE(E)                                                                    \
    E(Upgrade, 0) E(ForgeWeapon, 1) E(SellWeapon, 2) E(Unlock, 3) E(Research, 4) E(FindGoldenSlime, 5) \
    E(GameTime, 6) E(WatchAd, 7)
CONFIG_ENUM(QuestType, FORGE_QUEST_TYPE)

#define FORGE_TURNTABLE_REWARD_TYPE(E) E(None, 0) E(Money, 1) E(Diamond, 2) E(Prop, 3) E(Redouble, 4)
CONFIG_ENUM(TurntableRewardType, FORGE_TURNTABLE_REWARD_TYPE)

#define FORGE_DOC_FEATURE(F)     \
    F(std::int32_t, Id)          \
    F(std::int32_t, Condition1)  \
    F(std::int32_t, Condition2)
CONFIG_RECORD(DocFeature, "DocFeature", FORGE_DOC_FEATURE, 3);

// There is no Id field, because a single table has one record and needs no key.
#define FORGE_DOC_GUIDE_CONFIG(F) F(std::int32_t, GuideFirstId)
CONFIG_RECORD(DocGuideConfig, "DocGuideConfig", FORGE_DOC_GUIDE_CONFIG, 1);

#define FORGE_DOC_GUIDE(F)      \
    F(std::int32_t, Id)         \
    F(std::int32_t, NextId)     \
    F(std::string, Desc)        \
    F(std::int32_t, LoadId)     \
    F(std::string, Icon)
CONFIG_RECORD(DocGuide, "DocGuide", FORGE_DOC_GUIDE, 5);

#define FORGE_DOC_QUEST_CONFIG(F)     \
    F(std::int32_t, QuestFeatureId)   \
    F(std::int32_t, FirstQuest)
CONFIG_RECORD(DocQuestConfig, "DocQuestConfig", FORGE_DOC_QUEST_CONFIG, 2);

// Reward is a whole DocReward held by value, not an id into another table. Its five fields are
// thus part of the quest, and a change to DocReward in SharedRecords.h changes the layout of quest
// rows too.
#define FORGE_DOC_QUEST(F)          \
    F(std::int32_t, Id)             \
    F(std::int32_t, NextId)         \
    F(QuestType, Type)              \
    F(std::string, Info)            \
    F(std::string, RewardIcon)      \
    F(std::int32_t, Count)          \
    F(std::int32_t, Param)          \
    F(DocReward, Reward)
CONFIG_RECORD(DocQuest, "DocQuest", FORGE_DOC_QUEST, 8);

#define FORGE_DOC_TURNTABLE_CONFIG(F)         \
    F(std::int32_t, LuckyTurntableId)         \
    F(std::int32_t, RedoubleTurntableId)      \
    F(std::int32_t, DailyMaxTimes)            \
    F(std::int32_t, DailyFreeTimes)           \
    F(std::int32_t, NeededStageId)            \
    F(std::int32_t, NeededProductLineId)      \
    F(std::int32_t, NeededForgingTableId)     \
    F(std::int32_t, NeededForgingLevel)
CONFIG_RECORD(DocTurntableConfig, "DocTurntableConfig", FORGE_DOC_TURNTABLE_CONFIG, 8);

// The reward of one wheel slot (nested).
#define FORGE_DOC_TURNTABLE_REWARD(F)  \
    F(std::int32_t, Id)                \
    F(TurntableRewardType, Type)       \
    F(std::string, Sprite)             \
    F(float, Count)                    \
    F(std::int32_t, Param)
// This is not interchangeable with DocReward: Count is a float here and an int there, and type 4
// means Redouble here but HammerCoin there. Copying a type number from one to the other would turn
// one reward into another.
CONFIG_RECORD(DocTurntableReward, "DocTurntableReward", FORGE_DOC_TURNTABLE_REWARD, 5);

// One slot of a wheel (nested).
#define FORGE_DOC_TURNTABLE_REWARD_PROBABILITY(F) \
    F(DocTurntableReward, Reward)                 \
    F(std::int32_t, Weight)
// The slot holds its reward by value, so DocTurntableReward must be complete before this point.
CONFIG_RECORD(DocTurntableRewardProbability, "DocTurntableRewardProbability",
              FORGE_DOC_TURNTABLE_REWARD_PROBABILITY, 2);

// The vector type passes through F as one argument because it has no comma outside parentheses. A
// type like std::map<int, float> would be split into two arguments and needs an alias first.
#define FORGE_DOC_TURNTABLE(F) \
    F(std::int32_t, Id)        \
    F(std::vector<DocTurntableRewardProbability>, Rewards)
CONFIG_RECORD(DocTurntable, "DocTurntable", FORGE_DOC_TURNTABLE, 2);

// The field name is spelled as the file has it.
#define FORGE_DOC_AD(F) F(std::int32_t, IntersitialSpeedUpMulValue)
CONFIG_RECORD(DocAD, "DocAD", FORGE_DOC_AD, 1);

// The cooldown is 64 bits wide, unlike the other integer fields of this header; storing it in an
// int could cut off large values.
#define FORGE_DOC_REMOVE_AD_UI_AFTER_INTERSTITIAL_CONFIG(F) F(std::int64_t, CooldownTime)
CONFIG_RECORD(DocRemoveAdUIAfterInterstitialConfig, "DocRemoveAdUIAfterInterstitialConfig",
              FORGE_DOC_REMOVE_AD_UI_AFTER_INTERSTITIAL_CONFIG, 1);

CONFIG_KEYED_TABLE(TbFeature, DocFeature, Id, "tbfeature", "TbFeature");
// A single table takes the field list where a keyed table takes its row's key field. It must be
// the same list that built the record, or the two would disagree about the fields.
CONFIG_SINGLE_TABLE(TbGuideConfig, DocGuideConfig, FORGE_DOC_GUIDE_CONFIG, "tbguideconfig", "TbGuideConfig");
CONFIG_KEYED_TABLE(TbGuide, DocGuide, Id, "tbguide", "TbGuide");
CONFIG_SINGLE_TABLE(TbQuestConfig, DocQuestConfig, FORGE_DOC_QUEST_CONFIG, "tbquestconfig", "TbQuestConfig");
CONFIG_KEYED_TABLE(TbQuest, DocQuest, Id, "tbquest", "TbQuest");
CONFIG_SINGLE_TABLE(TbTurntableConfig, DocTurntableConfig, FORGE_DOC_TURNTABLE_CONFIG, "tbturntableconfig",
                    "TbTurntableConfig");
// The rows here are whole wheels, DocTurntable, and not DocTurntableReward as the table's name
// suggests. A lookup by Id therefore yields a wheel with its vector of slots.
CONFIG_KEYED_TABLE(TbTurntableReward, DocTurntable, Id, "tbturntablereward", "TbTurntableReward");
CONFIG_SINGLE_TABLE(TbAD, DocAD, FORGE_DOC_AD, "tbad", "TbAD");
CONFIG_SINGLE_TABLE(TbRemoveAdUIAfterInterstitialConfig, DocRemoveAdUIAfterInterstitialConfig,
                    FORGE_DOC_REMOVE_AD_UI_AFTER_INTERSTITIAL_CONFIG, "tbremoveaduiafterinterstitialconfig",
                    "TbRemoveAdUIAfterInterstitialConfig");

}  // namespace forge
