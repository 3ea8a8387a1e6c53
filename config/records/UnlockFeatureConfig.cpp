// The reading, resolving, translating and printing members of the records and tables of UnlockFeatureConfig.h.
#include "config/records/UnlockFeatureConfig.h"

#include "config/RecordOps.h"

namespace forge {

CONFIG_RECORD_MEMBERS(UnlockFeatureStruct)
CONFIG_RECORD_MEMBERS(UnlockFeatureConfig)

CONFIG_TABLE_MEMBERS(TbUnlockFeatureConfig)

}  // namespace forge
