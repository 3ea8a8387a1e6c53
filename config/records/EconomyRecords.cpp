// The reading, resolving, translating and printing members of the records and tables of EconomyRecords.h.
#include "config/records/EconomyRecords.h"

#include "config/RecordOps.h"

namespace forge {

CONFIG_RECORD_MEMBERS(DocWorld)
CONFIG_RECORD_MEMBERS(DocProductionLine)
CONFIG_RECORD_MEMBERS(DocForgingTable)
CONFIG_RECORD_MEMBERS(DocForgingItem)
CONFIG_RECORD_MEMBERS(DocSpeed)
CONFIG_RECORD_MEMBERS(DocCustomer)
CONFIG_RECORD_MEMBERS(DocCustomerArmor)
CONFIG_RECORD_MEMBERS(DocForgingQualityTable)
CONFIG_RECORD_MEMBERS(DocResetQualityTable)

CONFIG_TABLE_MEMBERS(TbWorld)
CONFIG_TABLE_MEMBERS(TbProductionLine)
CONFIG_TABLE_MEMBERS(TbForgingTable)
CONFIG_TABLE_MEMBERS(TbForgingItem)
CONFIG_TABLE_MEMBERS(TbSpeed)
CONFIG_TABLE_MEMBERS(TbCustomer)
CONFIG_TABLE_MEMBERS(TbCustomerArmor)
CONFIG_TABLE_MEMBERS(TbForgingQualityTable)
CONFIG_TABLE_MEMBERS(TbResetQualityTable)

}  // namespace forge
