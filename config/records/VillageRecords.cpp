// The reading, resolving, translating and printing members of the records and tables of VillageRecords.h.
#include "config/records/VillageRecords.h"

#include "config/RecordOps.h"

namespace forge {

// Records are grouped with the three configs first, then the researches, while the tables pair
// each building's config with its research. Compare by name, not by position, when checking that
// nothing is absent: there are nine of each, and every record here has its own table.
CONFIG_RECORD_MEMBERS(DocWeaponShopConfig)
CONFIG_RECORD_MEMBERS(DocTavernConfig)
CONFIG_RECORD_MEMBERS(DocRepairShopConfig)
CONFIG_RECORD_MEMBERS(DocWeaponShopResearch)
CONFIG_RECORD_MEMBERS(DocTavernResearch)
CONFIG_RECORD_MEMBERS(DocRepairShopResearch)
CONFIG_RECORD_MEMBERS(DocResearchCatalog)
CONFIG_RECORD_MEMBERS(DocResearchPage)
CONFIG_RECORD_MEMBERS(DocResearch)

CONFIG_TABLE_MEMBERS(TbWeaponShopConfig)
CONFIG_TABLE_MEMBERS(TbWeaponShopResearch)
CONFIG_TABLE_MEMBERS(TbTavernConfig)
CONFIG_TABLE_MEMBERS(TbTavernResearch)
CONFIG_TABLE_MEMBERS(TbRepairShopConfig)
CONFIG_TABLE_MEMBERS(TbRepairShopResearch)
CONFIG_TABLE_MEMBERS(TbResearchCatalog)
CONFIG_TABLE_MEMBERS(TbResearchPage)
CONFIG_TABLE_MEMBERS(TbResearch)

}  // namespace forge
