/*
 * Declares the battle records and their tables from field lists. Each list macro applies its
 * argument F to (type, name) pairs, so one list can drive several expansions and the fields are
 * spelled out once. CONFIG_RECORD turns a list into a record, and the table macros at the end wrap
 * a record as a single row or as rows keyed by Id. The file encoding stores bare values without
 * names or tags, so the order and types in a list must match the data files.
 */
#pragma once
// The battle mode: field constants, war grids, maps, chapters, stages, idle income, units, spawning,
// animations, AI, skills, status effects and props.

#include "config/DataTable.h"
#include "config/FieldTypes.h"
#include "config/records/SharedRecords.h"

namespace forge {

#define FORGE_DOC_BATTLE_FIELD_CONFIG(F)      \
    F(std::int32_t, PlayerBarrackId)          \
    F(std::int32_t, FeatureId)                \
    F(std::int32_t, WareHouseFeatureId)       \
    F(std::int32_t, NextStageMoveDuration)    \
    F(float, RareItemReplaceAtkMul)           \
    F(std::int32_t, DoubleGateDeadUnitCount)
// The last argument equals the number of F entries, here 6, and has to change together with the
// list.
CONFIG_RECORD(DocBattleFieldConfig, "DocBattleFieldConfig", FORGE_DOC_BATTLE_FIELD_CONFIG, 6);

// A bool takes one byte and an int32 one to five, so changing a field's type without rewriting the
// data shifts the fields after it.
#define FORGE_DOC_BATTLE_GRID(F)     \
    F(std::int32_t, Id)              \
    F(std::int32_t, PreUnlockId)     \
    F(bool, IsManualFree)            \
    F(bool, IsFree)                  \
    F(std::int32_t, FeatureId)       \
    F(std::int32_t, MoneyCost)       \
    F(std::int32_t, MoneyCostUnit)   \
    F(bool, IsAD)
CONFIG_RECORD(DocBattleGrid, "DocBattleGrid", FORGE_DOC_BATTLE_GRID, 8);

#define FORGE_DOC_BATTLE_MAP(F) \
    F(std::int32_t, Id)         \
    F(std::int32_t, NextId)     \
    F(IntList, BattleChapterIdList)
CONFIG_RECORD(DocBattleMap, "DocBattleMap", FORGE_DOC_BATTLE_MAP, 3);

// NextId and BattleStageStartId are plain integers. The resolve pass does not turn them into
// references, so code that follows them looks up the row by id.
#define FORGE_DOC_BATTLE_CHAPTER(F)       \
    F(std::int32_t, Id)                   \
    F(std::int32_t, NextId)               \
    F(std::string, TemplatePath)          \
    F(std::int32_t, BattleStageStartId)   \
    F(std::string, MapChapterPath)
CONFIG_RECORD(DocBattleChapter, "DocBattleChapter", FORGE_DOC_BATTLE_CHAPTER, 5);

// Rewards holds whole DocReward records inside the stage row, which is why SharedRecords.h must be
// included first, while BattleIdleId holds just a number.
#define FORGE_DOC_BATTLE_STAGE(F)       \
    F(std::int32_t, Id)                 \
    F(std::string, Name)                \
    F(std::int32_t, NextId)             \
    F(std::int32_t, BattleCampId)       \
    F(std::string, TemplatePath)        \
    F(std::int32_t, RewardMoneyMul)     \
    F(std::int32_t, BattleIdleId)       \
    F(std::string, MapStagePath)        \
    F(std::vector<DocReward>, Rewards)
CONFIG_RECORD(DocBattleStage, "DocBattleStage", FORGE_DOC_BATTLE_STAGE, 9);

// IdleDuration is 64-bit. Non-negative int32 values have the same bytes in both integer forms, so
// data written with WriteInt reads the same through ReadLong; negative values do not.
#define FORGE_DOC_BATTLE_IDLE(F)        \
    F(std::int32_t, Id)                 \
    F(std::int64_t, IdleDuration)       \
    F(std::int32_t, MoneyRewardMul)     \
    F(std::int32_t, GemRewardValue)
CONFIG_RECORD(DocBattleIdle, "DocBattleIdle", FORGE_DOC_BATTLE_IDLE, 4);

// LocalScale takes twelve fixed bytes and MoveSpeed four, with no compact form: a scale of 1, 1, 1
// is three times 00 00 80 3F.
#define FORGE_DOC_BATTLE_UNIT(F)        \
    F(std::int32_t, Id)                 \
    F(std::string, Name)                \
    F(std::string, TemplatePath)        \
    F(std::int32_t, Hp)                 \
    F(std::int32_t, Atk)                \
    F(std::int32_t, DetectionRange)     \
    F(float, MoveSpeed)                 \
    F(float3, LocalScale)               \
    F(std::int32_t, AIId)               \
    F(IntList, SkillIdList)             \
    F(std::int32_t, AnimationId)        \
    F(std::string, IconPath)            \
    F(std::string, BloodBarPath)
CONFIG_RECORD(DocBattleUnit, "DocBattleUnit", FORGE_DOC_BATTLE_UNIT, 13);

// The four timing fields are 64-bit. Narrowing one to int32 would lose values of 2147483648 and
// above, and from 2 to the power 42 the long form is longer than any int form, so the following
// fields would be misread.
#define FORGE_DOC_BATTLE_SPAWN(F)               \
    F(std::int32_t, Id)                         \
    F(IntList, SpawnUnitIdList)                 \
    F(std::int64_t, SpawnBaseInterval)          \
    F(std::int64_t, SpawnIntervalAccelerate)    \
    F(std::int64_t, SpawnMaxInterval)           \
    F(std::int64_t, SpawnCoolDown)
CONFIG_RECORD(DocBattleSpawn, "DocBattleSpawn", FORGE_DOC_BATTLE_SPAWN, 6);

#define FORGE_DOC_BATTLE_ANIMATION(F) \
    F(std::int32_t, Id)               \
    F(std::string, Idle)              \
    F(std::string, Spawn)             \
    F(std::string, Run)               \
    F(std::string, Attack)            \
    F(std::string, Die)
CONFIG_RECORD(DocBattleAnimation, "DocBattleAnimation", FORGE_DOC_BATTLE_ANIMATION, 6);

// One node of a unit's AI (nested in DocBattleAI).
#define FORGE_DOC_BATTLE_AI_CONFIG(F) \
    F(std::int32_t, Id)               \
    F(std::int32_t, AIId)             \
    F(std::string, Name)              \
    F(IntList, Params)
// Must come before DocBattleAI, whose field list names this type in a vector.
CONFIG_RECORD(DocBattleAIConfig, "DocBattleAIConfig", FORGE_DOC_BATTLE_AI_CONFIG, 4);

#define FORGE_DOC_BATTLE_AI(F) \
    F(std::int32_t, Id)        \
    F(std::vector<DocBattleAIConfig>, Configs)
CONFIG_RECORD(DocBattleAI, "DocBattleAI", FORGE_DOC_BATTLE_AI, 2);

// One action of a skill (nested in DocBattleSkill).
#define FORGE_DOC_BATTLE_ACTION(F)  \
    F(std::int32_t, Id)             \
    F(std::string, Name)            \
    F(std::int64_t, InvokeTime)     \
    F(float3, Position)             \
    F(float3, Scale)                \
    F(IntList, Params)              \
    F(StringList, Params2)          \
    F(Float3List, Params3)
// Must come before DocBattleSkill, which stores its actions by value.
CONFIG_RECORD(DocBattleAction, "DocBattleAction", FORGE_DOC_BATTLE_ACTION, 8);

#define FORGE_DOC_BATTLE_SKILL(F) \
    F(std::int32_t, Id)           \
    F(std::vector<DocBattleAction>, Actions)
CONFIG_RECORD(DocBattleSkill, "DocBattleSkill", FORGE_DOC_BATTLE_SKILL, 2);

// Parameters are split by element type into integers, strings and float3 values, the same three
// lists that DocBattleAction ends with.
#define FORGE_DOC_STATUS_EFFECT(F)  \
    F(std::int32_t, Id)             \
    F(std::string, Icon)            \
    F(std::string, Type)            \
    F(IntList, Params)              \
    F(StringList, Params2)          \
    F(Float3List, Params3)
CONFIG_RECORD(DocStatusEffect, "DocStatusEffect", FORGE_DOC_STATUS_EFFECT, 6);

#define FORGE_DOC_BATTLE_PROP(F)  \
    F(std::int32_t, Id)           \
    F(std::string, Type)          \
    F(std::string, Template)      \
    F(IntList, Params)
CONFIG_RECORD(DocBattleProp, "DocBattleProp", FORGE_DOC_BATTLE_PROP, 4);

// A single table holds exactly one row and has no key. It takes the field list as an extra
// argument, which the keyed tables do not.
CONFIG_SINGLE_TABLE(TbBattleFieldConfig, DocBattleFieldConfig, FORGE_DOC_BATTLE_FIELD_CONFIG, "tbbattlefieldconfig",
                    "TbBattleFieldConfig");
// The third argument names the key field. A duplicate Id in the file is a load failure that ends
// the construction of Tables.
CONFIG_KEYED_TABLE(TbBattleGrid, DocBattleGrid, Id, "tbbattlegrid", "TbBattleGrid");
CONFIG_KEYED_TABLE(TbBattleMap, DocBattleMap, Id, "tbbattlemap", "TbBattleMap");
CONFIG_KEYED_TABLE(TbBattleChapter, DocBattleChapter, Id, "tbbattlechapter", "TbBattleChapter");
CONFIG_KEYED_TABLE(TbBattleStage, DocBattleStage, Id, "tbbattlestage", "TbBattleStage");
CONFIG_KEYED_TABLE(TbBattleSpawn, DocBattleSpawn, Id, "tbbattlespawn", "TbBattleSpawn");
CONFIG_KEYED_TABLE(TbBattleUnit, DocBattleUnit, Id, "tbbattleunit", "TbBattleUnit");
CONFIG_KEYED_TABLE(TbBattleAI, DocBattleAI, Id, "tbbattleai", "TbBattleAI");
CONFIG_KEYED_TABLE(TbBattleSkill, DocBattleSkill, Id, "tbbattleskill", "TbBattleSkill");
CONFIG_KEYED_TABLE(TbBattleAnimation, DocBattleAnimation, Id, "tbbattleanimation", "TbBattleAnimation");
CONFIG_KEYED_TABLE(TbBattleProp, DocBattleProp, Id, "tbbattleprop", "TbBattleProp");
CONFIG_KEYED_TABLE(TbStatusEffect, DocStatusEffect, Id, "tbstatuseffect", "TbStatusEffect");
// The order of these lines does not set the load order; that comes from the FORGE_CONFIG_TABLES
// list, whose length is checked against kTableCount.
CONFIG_KEYED_TABLE(TbBattleIdle, DocBattleIdle, Id, "tbbattleidle", "TbBattleIdle");

}  // namespace forge
