// The reading, resolving, translating and printing members of the records and tables of BattleRecords.h.
#include "config/records/BattleRecords.h"

#include "config/RecordOps.h"

namespace forge {

// Records and tables are listed separately because they do not pair up one to one: there are
// fifteen records but thirteen tables. DocBattleAIConfig and DocBattleAction have no table of
// their own, since their rows live inside DocBattleAI and DocBattleSkill. A record or table added
// to the header needs its line here as well, or its members stay undefined.
CONFIG_RECORD_MEMBERS(DocBattleFieldConfig)
CONFIG_RECORD_MEMBERS(DocBattleGrid)
CONFIG_RECORD_MEMBERS(DocBattleMap)
CONFIG_RECORD_MEMBERS(DocBattleChapter)
CONFIG_RECORD_MEMBERS(DocBattleStage)
CONFIG_RECORD_MEMBERS(DocBattleIdle)
CONFIG_RECORD_MEMBERS(DocBattleUnit)
CONFIG_RECORD_MEMBERS(DocBattleSpawn)
CONFIG_RECORD_MEMBERS(DocBattleAnimation)
CONFIG_RECORD_MEMBERS(DocBattleAIConfig)
CONFIG_RECORD_MEMBERS(DocBattleAI)
CONFIG_RECORD_MEMBERS(DocBattleAction)
CONFIG_RECORD_MEMBERS(DocBattleSkill)
CONFIG_RECORD_MEMBERS(DocStatusEffect)
CONFIG_RECORD_MEMBERS(DocBattleProp)

CONFIG_TABLE_MEMBERS(TbBattleFieldConfig)
CONFIG_TABLE_MEMBERS(TbBattleGrid)
CONFIG_TABLE_MEMBERS(TbBattleMap)
CONFIG_TABLE_MEMBERS(TbBattleChapter)
CONFIG_TABLE_MEMBERS(TbBattleStage)
CONFIG_TABLE_MEMBERS(TbBattleSpawn)
CONFIG_TABLE_MEMBERS(TbBattleUnit)
CONFIG_TABLE_MEMBERS(TbBattleAI)
CONFIG_TABLE_MEMBERS(TbBattleSkill)
CONFIG_TABLE_MEMBERS(TbBattleAnimation)
CONFIG_TABLE_MEMBERS(TbBattleProp)
CONFIG_TABLE_MEMBERS(TbStatusEffect)
CONFIG_TABLE_MEMBERS(TbBattleIdle)

}  // namespace forge
