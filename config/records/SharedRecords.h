#pragma once
// Records that several domains share: rewards, weighted rewards, localisation rows and number units.

#include "config/DataTable.h"
#include "config/FieldTypes.h"

namespace forge {

#define FORGE_E_REWARD_TYPE(E) E(None, 0) E(Money, 1) E(Diamond, 2) E(Prop, 3) E(HammerCoin, 4)
CONFIG_ENUM(ERewardType, FORGE_E_REWARD_TYPE)

// One reward; each granting feature reads Count and Param in its own way.
#define FORGE_DOC_REWARD(F) \
    F(std::int32_t, Id)     \
    F(ERewardType, Type)    \
    F(std::string, Image)   \
    F(std::int32_t, Count)  \
    F(std::int32_t, Param)
CONFIG_RECORD(DocReward, "DocReward", FORGE_DOC_REWARD, 5);

// One entry of a weighted random draw.
#define FORGE_DOC_REWARD_PROBABILITY(F) \
    F(DocReward, Reward)                \
    F(std::int32_t, Probability)
CONFIG_RECORD(DocRewardProbability, "DocRewardProbability", FORGE_DOC_REWARD_PROBABILITY, 2);

// One localisation row: the key, the source text and one column per language.
#define FORGE_DOC_L10N(F)       \
    F(std::string, Key)         \
    F(std::string, OriginText)  \
    F(std::string, CN)          \
    F(std::string, EN)          \
    F(std::string, ZHTW)        \
    F(std::string, DE)          \
    F(std::string, ES)          \
    F(std::string, FR)          \
    F(std::string, ID)          \
    F(std::string, IT)          \
    F(std::string, JA)          \
    F(std::string, KO)          \
    F(std::string, PT)          \
    F(std::string, RU)          \
    F(std::string, TH)          \
    F(std::string, TR)          \
    F(std::string, VI)
CONFIG_RECORD(DocL10N, "DocL10N", FORGE_DOC_L10N, 17);

// The unit symbol of rank Id in the display of large numbers.
#define FORGE_DOC_NUMBER_UNIT(F) \
    F(std::int32_t, Id)          \
    F(std::string, Symbol)
CONFIG_RECORD(DocNumberUnit, "DocNumberUnit", FORGE_DOC_NUMBER_UNIT, 2);

CONFIG_KEYED_TABLE(TbNumberUnit, DocNumberUnit, Id, "tbnumberunit", "TbNumberUnit");
CONFIG_KEYED_TABLE(TbL10N, DocL10N, Key, "tbl10n", "TbL10N");

}  // namespace forge
