// The reading, resolving, translating and printing members of the records and tables of StoreRecords.h.
#include "config/records/StoreRecords.h"

#include "config/RecordOps.h"

namespace forge::store {

// The macros stand inside forge::store because they name the classes without a qualifier.
// DocReward and DocRewardProbability, which store rows contain, get their members in
// SharedRecords.cpp, so they must not be listed again here. The tables come in a different order
// from the records, but each record has one.
CONFIG_RECORD_MEMBERS(DocRemoveAd)
CONFIG_RECORD_MEMBERS(DocDiamondAd)
CONFIG_RECORD_MEMBERS(DocDiamondPurchase)
CONFIG_RECORD_MEMBERS(DocHammerCoinPurchase)
CONFIG_RECORD_MEMBERS(DocDailyForgePurchase)
CONFIG_RECORD_MEMBERS(DocTimeWrap)
CONFIG_RECORD_MEMBERS(DocProfitBoost)
CONFIG_RECORD_MEMBERS(DocStorePropBox)
CONFIG_RECORD_MEMBERS(DocStorePropComboBundle)
CONFIG_RECORD_MEMBERS(DocStorePropProduct)

CONFIG_TABLE_MEMBERS(TbRemoveAd)
CONFIG_TABLE_MEMBERS(TbDiamondAd)
CONFIG_TABLE_MEMBERS(TbDiamondPurchase)
CONFIG_TABLE_MEMBERS(TbTimeWrap)
CONFIG_TABLE_MEMBERS(TbProfitBoost)
CONFIG_TABLE_MEMBERS(TbStorePropBox)
CONFIG_TABLE_MEMBERS(TbStorePropComboBundle)
CONFIG_TABLE_MEMBERS(TbStorePropProduct)
CONFIG_TABLE_MEMBERS(TbHammerCoinPurchase)
CONFIG_TABLE_MEMBERS(TbDailyForgePurchase)

}  // namespace forge::store
