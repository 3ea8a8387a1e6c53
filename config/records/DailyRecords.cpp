// The reading, resolving, translating and printing members of the records and tables of DailyRecords.h.
#include "config/records/DailyRecords.h"

#include "config/RecordOps.h"

namespace forge {

CONFIG_RECORD_MEMBERS(DocDailyForgingConfig)
CONFIG_RECORD_MEMBERS(DocDailyForging)
CONFIG_RECORD_MEMBERS(DocLevelProgress)
CONFIG_RECORD_MEMBERS(DocDailyForgingBattlePass)
CONFIG_RECORD_MEMBERS(DocDailyLoginConfig)
CONFIG_RECORD_MEMBERS(DocDailyLogin)

CONFIG_TABLE_MEMBERS(TbDailyForgingConfig)
CONFIG_TABLE_MEMBERS(TbDailyForging)
CONFIG_TABLE_MEMBERS(TbLevelProgress)
CONFIG_TABLE_MEMBERS(TbDailyForgingBattlePass)
CONFIG_TABLE_MEMBERS(TbDailyLoginConfig)
CONFIG_TABLE_MEMBERS(TbDailyLogin)

}  // namespace forge
