/*
 * Builds the store's records and keyed tables, with several products sharing one field list where
 * their rows have the same columns. Each use of a shared list still makes a separate C++ type with
 * its own name and table, so a diamond pack can't be passed where a hammer-coin pack is expected.
 * Reward contents come in two forms: plain numbers in the row, or vectors of the reward records
 * from SharedRecords.h.
 */
#pragma once
// The in-game store: real-money products, diamond offers, the free diamonds and the free prop box. These
// form the group "store": registry names "store.", file keys "store_", type ids over "store.<class>".

#include "config/DataTable.h"
#include "config/FieldTypes.h"
#include "config/records/SharedRecords.h"

namespace forge::store {

// The reward is a list of ints here, while the purchase layout below has a single RewardValue.
// Code that handles both has to allow for a list of any length, including an empty one.
#define FORGE_DOC_REMOVE_AD(F)                    \
    F(std::int32_t, Id)                           \
    F(std::string, ProductId)                     \
    F(float, Price)                               \
    F(IntList, RewardValueList)                   \
    F(std::string, RewardBigImageTemplatePath)    \
    F(std::string, DescText)
CONFIG_RECORD(DocRemoveAd, "store.DocRemoveAd", FORGE_DOC_REMOVE_AD, 6);

#define FORGE_DOC_DIAMOND_AD(F)                   \
    F(std::int32_t, Id)                           \
    F(std::int32_t, MaxTimes)                     \
    F(std::int32_t, RewardValue)                  \
    F(std::string, RewardBigImageTemplatePath)    \
    F(std::string, DescText)
CONFIG_RECORD(DocDiamondAd, "store.DocDiamondAd", FORGE_DOC_DIAMOND_AD, 5);

// Diamond packs, hammer-coin packs and the two daily-forging products share one layout.
#define FORGE_DOC_PURCHASE(F)                     \
    F(std::int32_t, Id)                           \
    F(std::string, ProductId)                     \
    F(float, Price)                               \
    F(std::int32_t, RewardValue)                  \
    F(std::string, ImagePath)                     \
    F(std::string, RewardBigImageTemplatePath)    \
    F(std::string, DescText)
// One list feeds three records, so a new column has to be added to the data of three tables, and
// the count 7 has to be raised in three places.
CONFIG_RECORD(DocDiamondPurchase, "store.DocDiamondPurchase", FORGE_DOC_PURCHASE, 7);
CONFIG_RECORD(DocHammerCoinPurchase, "store.DocHammerCoinPurchase", FORGE_DOC_PURCHASE, 7);
CONFIG_RECORD(DocDailyForgePurchase, "store.DocDailyForgePurchase", FORGE_DOC_PURCHASE, 7);

// Profit boosts and time warps: diamond offers of the same layout.
#define FORGE_DOC_DIAMOND_OFFER(F)                \
    F(std::int32_t, Id)                           \
    F(std::int32_t, Price)                        \
    F(std::int32_t, RewardValue)                  \
    F(std::string, RewardBigImageTemplatePath)    \
    F(std::string, DescText)
// Price is an int in this layout and there is no ProductId, whereas the purchase layout has a
// float Price and a ProductId. A helper written for one kind of price doesn't fit the other
// without a conversion.
CONFIG_RECORD(DocTimeWrap, "store.DocTimeWrap", FORGE_DOC_DIAMOND_OFFER, 5);
CONFIG_RECORD(DocProfitBoost, "store.DocProfitBoost", FORGE_DOC_DIAMOND_OFFER, 5);

// DocRewardProbability is found without a qualifier because forge::store lies inside forge. Each
// entry is a full reward followed by its Probability, so the box needs no lookup in a separate
// reward table. CoolDown is 64 bits wide.
#define FORGE_DOC_STORE_PROP_BOX(F)   \
    F(std::int32_t, Id)               \
    F(std::int32_t, DailyCount)       \
    F(std::int64_t, CoolDown)         \
    F(std::vector<DocRewardProbability>, Rewards)
CONFIG_RECORD(DocStorePropBox, "store.DocStorePropBox", FORGE_DOC_STORE_PROP_BOX, 4);

// Prop bundles and single prop products share one layout.
#define FORGE_DOC_PROP_PRODUCT(F)     \
    F(std::int32_t, Id)               \
    F(std::string, Image)             \
    F(float, Price)                   \
    F(std::string, ProductId)         \
    F(std::int32_t, Discount)         \
    F(std::vector<DocReward>, Rewards)
// Price comes before ProductId in this list, the reverse of the purchase layout, so the two lists
// can't be merged without changing the data. Rewards here are plain DocReward entries with no
// probability, unlike those of the prop box.
CONFIG_RECORD(DocStorePropComboBundle, "store.DocStorePropComboBundle", FORGE_DOC_PROP_PRODUCT, 6);
CONFIG_RECORD(DocStorePropProduct, "store.DocStorePropProduct", FORGE_DOC_PROP_PRODUCT, 6);

// The two strings join the group differently: an underscore in the file key, "store_tbremovead",
// and a dot in the registry name, "store.TbRemoveAd". Mixing them up would name a table that
// doesn't exist.
CONFIG_KEYED_TABLE(TbRemoveAd, DocRemoveAd, Id, "store_tbremovead", "store.TbRemoveAd");
CONFIG_KEYED_TABLE(TbDiamondAd, DocDiamondAd, Id, "store_tbdiamondad", "store.TbDiamondAd");
CONFIG_KEYED_TABLE(TbDiamondPurchase, DocDiamondPurchase, Id, "store_tbdiamondpurchase", "store.TbDiamondPurchase");
CONFIG_KEYED_TABLE(TbTimeWrap, DocTimeWrap, Id, "store_tbtimewrap", "store.TbTimeWrap");
CONFIG_KEYED_TABLE(TbProfitBoost, DocProfitBoost, Id, "store_tbprofitboost", "store.TbProfitBoost");
CONFIG_KEYED_TABLE(TbStorePropBox, DocStorePropBox, Id, "store_tbstorepropbox", "store.TbStorePropBox");
CONFIG_KEYED_TABLE(TbStorePropComboBundle, DocStorePropComboBundle, Id, "store_tbstorepropcombobundle",
                   "store.TbStorePropComboBundle");
CONFIG_KEYED_TABLE(TbStorePropProduct, DocStorePropProduct, Id, "store_tbstorepropproduct",
                   "store.TbStorePropProduct");
// The row layout is shared with TbDiamondPurchase, but the file key is separate, so equal Ids in
// the two tables don't collide.
CONFIG_KEYED_TABLE(TbHammerCoinPurchase, DocHammerCoinPurchase, Id, "store_tbhammercoinpurchase",
                   "store.TbHammerCoinPurchase");
CONFIG_KEYED_TABLE(TbDailyForgePurchase, DocDailyForgePurchase, Id, "store_tbdailyforgepurchase",
                   "store.TbDailyForgePurchase");

}  // namespace forge::store
