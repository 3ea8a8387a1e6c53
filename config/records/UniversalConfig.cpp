// The reading, resolving, translating and printing members of the records and tables of UniversalConfig.h.
#include "config/records/UniversalConfig.h"

#include "config/RecordOps.h"

namespace forge {

CONFIG_RECORD_MEMBERS(UniversalConfig)

CONFIG_TABLE_MEMBERS(TbUniversalConfig)

}  // namespace forge
