// The reading, resolving, translating and printing members of the records and tables of LiveRecords.h.
#include "config/records/LiveRecords.h"

#include "config/RecordOps.h"

namespace forge {

// The nested DocTurntableReward and DocTurntableRewardProbability need member lines although they
// have no table, which makes eleven records against nine tables. A type added to the header needs
// its line here too, or the members it declares are left without definitions.
CONFIG_RECORD_MEMBERS(DocFeature)
CONFIG_RECORD_MEMBERS(DocGuideConfig)
CONFIG_RECORD_MEMBERS(DocGuide)
CONFIG_RECORD_MEMBERS(DocQuestConfig)
CONFIG_RECORD_MEMBERS(DocQuest)
CONFIG_RECORD_MEMBERS(DocTurntableConfig)
CONFIG_RECORD_MEMBERS(DocTurntableReward)
CONFIG_RECORD_MEMBERS(DocTurntableRewardProbability)
CONFIG_RECORD_MEMBERS(DocTurntable)
CONFIG_RECORD_MEMBERS(DocAD)
CONFIG_RECORD_MEMBERS(DocRemoveAdUIAfterInterstitialConfig)

CONFIG_TABLE_MEMBERS(TbFeature)
CONFIG_TABLE_MEMBERS(TbGuideConfig)
CONFIG_TABLE_MEMBERS(TbGuide)
CONFIG_TABLE_MEMBERS(TbQuestConfig)
CONFIG_TABLE_MEMBERS(TbQuest)
CONFIG_TABLE_MEMBERS(TbTurntableConfig)
CONFIG_TABLE_MEMBERS(TbTurntableReward)
CONFIG_TABLE_MEMBERS(TbAD)
CONFIG_TABLE_MEMBERS(TbRemoveAdUIAfterInterstitialConfig)

}  // namespace forge
