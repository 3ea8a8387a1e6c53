// The reading, resolving, translating and printing members of the records and tables of SharedRecords.h.
#include "config/records/SharedRecords.h"

#include "config/RecordOps.h"

namespace forge {

CONFIG_RECORD_MEMBERS(DocReward)
CONFIG_RECORD_MEMBERS(DocRewardProbability)
CONFIG_RECORD_MEMBERS(DocL10N)
CONFIG_RECORD_MEMBERS(DocNumberUnit)

CONFIG_TABLE_MEMBERS(TbNumberUnit)
CONFIG_TABLE_MEMBERS(TbL10N)

}  // namespace forge
