/*
 * Pairs a single table of constants with a keyed table of upgrade steps for each building, and
 * adds keyed tables for the catalogs, pages and entries of the other research. The enums come
 * first because the research records use them as field types. The building researches start from a
 * common head of fields and add their own tail, so an edit to the head reaches three records at
 * once. Links between rows, such as NextId or Page1Id, are plain ints that a caller has to look
 * up.
 */
#pragma once
// The village's three buildings (constants and upgrade steps) and the research of the worlds.

#include "config/DataTable.h"
#include "config/FieldTypes.h"

namespace forge {

// Each building has its own enum, and the same number means something else in each: 1 is
// CustomerSpawnIntervalShortened here, AddNewLocation in the tavern and Speed in the repair shop.
// Compare types as enum members, not as bare numbers.
#define FORGE_WEAPON_SHOP_RESEARCH_TYPE(E) \
    E(IncomeIncrease, 0) E(CustomerSpawnIntervalShortened, 1) E(DeliverySpawnIntervalShortened, 2)
CONFIG_ENUM(WeaponShopResearchType, FORGE_WEAPON_SHOP_RESEARCH_TYPE)

#define FORGE_TAVERN_RESEARCH_TYPE(E) E(TastyWines, 0) E(AddNewLocation, 1) E(ImproveBartendingSkills, 2)
CONFIG_ENUM(TavernResearchType, FORGE_TAVERN_RESEARCH_TYPE)

#define FORGE_REPAIR_SHOP_RESEARCH_TYPE(E) E(Income, 0) E(Speed, 1) E(Gem, 2)
CONFIG_ENUM(RepairShopResearchType, FORGE_REPAIR_SHOP_RESEARCH_TYPE)

#define FORGE_RESEARCH_TYPE(E)                                                                    \
    E(produline_forging_speed_up, 0) E(produline_forging_item_price_up, 1)                       \
    E(rare_item_probability_up, 2) E(minecar_speed_up, 3) E(all_forging_speed_up, 4)
CONFIG_ENUM(ResearchType, FORGE_RESEARCH_TYPE)

#define FORGE_RESEARCH_COST_TYPE(E) E(Money, 0) E(Diamond, 1)
CONFIG_ENUM(ResearchCostType, FORGE_RESEARCH_COST_TYPE)

#define FORGE_RESEARCH_PAGE_TYPE(E) E(One, 0) E(Two, 1)
CONFIG_ENUM(ResearchPageType, FORGE_RESEARCH_PAGE_TYPE)

#define FORGE_DOC_WEAPON_SHOP_CONFIG(F)       \
    F(std::int32_t, UnlockCost)               \
    F(IntList, ItemIdList)                    \
    F(std::int32_t, IncomeBase)               \
    F(float, CustomerStartWaitTime)           \
    F(float, CustomerSpawnIntervalBase)       \
    F(float, CustomerSpeed)                   \
    F(float, DeliveryStartWaitTime)           \
    F(float, DeliverySpawnIntervalBase)       \
    F(float, DeliverySpeed)                   \
    F(std::int32_t, DeliveryMaxItemCount)     \
    F(std::int32_t, ShopRackMaxItemCount)     \
    F(std::int32_t, WeaponShopFeatureId)      \
    F(float, WeaponShopItemScale)
CONFIG_RECORD(DocWeaponShopConfig, "DocWeaponShopConfig", FORGE_DOC_WEAPON_SHOP_CONFIG, 13);

// MaxCustomer is a float although its name suggests a count, so comparing it with a whole number
// of customers involves a conversion. The costs are ints, while IncomeMul is a float and can hold
// a fraction.
#define FORGE_DOC_TAVERN_CONFIG(F)           \
    F(std::int32_t, UnlockCost)              \
    F(std::int32_t, FirstFenceUnlockCost)    \
    F(std::int32_t, SecondFenceUnlockCost)   \
    F(float, IncomeMul)                      \
    F(float, GetIncomeIntervalBase)          \
    F(float, CustomerStartWaitTime)          \
    F(float, CustomerSpawnIntervalBase)      \
    F(float, CustomerSpeed)                  \
    F(std::int32_t, TavernFeatureId)         \
    F(float, CustomerStayTime)               \
    F(float, MaxCustomer)
CONFIG_RECORD(DocTavernConfig, "DocTavernConfig", FORGE_DOC_TAVERN_CONFIG, 11);

// The field names carry a Repair prefix, so code shared with the other two configs can't use one
// set of names: IncomeBase in the weapon shop is RepairIncomeBase here.
#define FORGE_DOC_REPAIR_SHOP_CONFIG(F)         \
    F(std::int32_t, RepairShopUnlockGemCost)    \
    F(IntList, RepairItemIdList)                \
    F(std::int32_t, RepairTableId)              \
    F(std::int32_t, RepairIncomeBase)           \
    F(float, RepairSpeedBase)                   \
    F(float, RepairGemProbabilityBase)          \
    F(std::int32_t, RepairGemBase)              \
    F(float, RepairHitTimeMul)
CONFIG_RECORD(DocRepairShopConfig, "DocRepairShopConfig", FORGE_DOC_REPAIR_SHOP_CONFIG, 8);

// The three building researches share their first five fields.
#define FORGE_BUILDING_RESEARCH_HEAD(F) \
    F(std::int32_t, Id)                 \
    F(std::int32_t, NextId)             \
    F(std::string, Name)                \
    F(std::string, Desc)                \
    F(std::int32_t, UpgradeCost)

// The head macro receives F and passes it on, so its five entries expand in place before the three
// below: Id, NextId, Name, Desc, UpgradeCost, then Value, IconPath, Type. That gives the 8 in the
// record. A sixth field in the head would raise the count of all three building researches to 9
// and shift their tails.
#define FORGE_DOC_WEAPON_SHOP_RESEARCH(F) \
    FORGE_BUILDING_RESEARCH_HEAD(F)       \
    F(float, Value)                       \
    F(std::string, IconPath)              \
    F(WeaponShopResearchType, Type)
CONFIG_RECORD(DocWeaponShopResearch, "DocWeaponShopResearch", FORGE_DOC_WEAPON_SHOP_RESEARCH, 8);

#define FORGE_DOC_TAVERN_RESEARCH(F) \
    FORGE_BUILDING_RESEARCH_HEAD(F)  \
    F(float, Value)                  \
    F(std::string, IconPath)         \
    F(TavernResearchType, Type)
// The layout equals that of the weapon shop research apart from the enum type, which is why the
// two need separate lists.
CONFIG_RECORD(DocTavernResearch, "DocTavernResearch", FORGE_DOC_TAVERN_RESEARCH, 8);

// Unlike the other two building researches, the repair shop's stores Type sixth.
#define FORGE_DOC_REPAIR_SHOP_RESEARCH(F) \
    FORGE_BUILDING_RESEARCH_HEAD(F)       \
    F(RepairShopResearchType, Type)       \
    F(float, Value)                       \
    F(std::string, IconPath)
// The count of 8 matches the other two building researches and so can't reveal a mixed-up tail.
// With their list, the float Value would be expected where this data has Type.
CONFIG_RECORD(DocRepairShopResearch, "DocRepairShopResearch", FORGE_DOC_REPAIR_SHOP_RESEARCH, 8);

#define FORGE_DOC_RESEARCH_CATALOG(F) \
    F(std::int32_t, Id)               \
    F(std::int32_t, Page1Id)          \
    F(std::int32_t, Page2Id)
CONFIG_RECORD(DocResearchCatalog, "DocResearchCatalog", FORGE_DOC_RESEARCH_CATALOG, 3);

// A page gives its entries by a first and a last id instead of a list, so renumbering research
// rows can move entries into or out of a page without any edit here.
#define FORGE_DOC_RESEARCH_PAGE(F)  \
    F(std::int32_t, Id)             \
    F(ResearchPageType, Type)       \
    F(std::int32_t, ItemStartId)    \
    F(std::int32_t, ItemEndId)
CONFIG_RECORD(DocResearchPage, "DocResearchPage", FORGE_DOC_RESEARCH_PAGE, 4);

// Cost is a double, which holds whole numbers exactly up to 2 to the power 53, far past the int
// limit of 2,147,483,647. Storing it in an int or a float would lose range or precision. CostGem
// is a separate int beside it, and CostType is an enum with Money as 0 and Diamond as 1.
#define FORGE_DOC_RESEARCH(F)          \
    F(std::int32_t, Id)                \
    F(std::string, Title)              \
    F(std::string, Desc)               \
    F(ResearchType, Type)              \
    F(ResearchCostType, CostType)      \
    F(double, Cost)                    \
    F(std::int32_t, CostGem)           \
    F(std::int32_t, Condition)         \
    F(float, AddValue)                 \
    F(std::string, IconPath)
CONFIG_RECORD(DocResearch, "DocResearch", FORGE_DOC_RESEARCH, 10);

// The building configs are single tables, so they take the field list and no key.
CONFIG_SINGLE_TABLE(TbWeaponShopConfig, DocWeaponShopConfig, FORGE_DOC_WEAPON_SHOP_CONFIG, "tbweaponshopconfig",
                    "TbWeaponShopConfig");
// Steps are keyed by Id within their own building, so Id 1 here and Id 1 in TbTavernResearch are
// different rows. A NextId has to be looked up in the table its row came from.
CONFIG_KEYED_TABLE(TbWeaponShopResearch, DocWeaponShopResearch, Id, "tbweaponshopresearch", "TbWeaponShopResearch");
CONFIG_SINGLE_TABLE(TbTavernConfig, DocTavernConfig, FORGE_DOC_TAVERN_CONFIG, "tbtavernconfig", "TbTavernConfig");
CONFIG_KEYED_TABLE(TbTavernResearch, DocTavernResearch, Id, "tbtavernresearch", "TbTavernResearch");
CONFIG_SINGLE_TABLE(TbRepairShopConfig, DocRepairShopConfig, FORGE_DOC_REPAIR_SHOP_CONFIG, "tbrepairshopconfig",
                    "TbRepairShopConfig");
CONFIG_KEYED_TABLE(TbRepairShopResearch, DocRepairShopResearch, Id, "tbrepairshopresearch", "TbRepairShopResearch");
CONFIG_KEYED_TABLE(TbResearchCatalog, DocResearchCatalog, Id, "tbresearchcatalog", "TbResearchCatalog");
CONFIG_KEYED_TABLE(TbResearchPage, DocResearchPage, Id, "tbresearchpage", "TbResearchPage");
// This table holds the research of the worlds; the buildings' upgrade steps stay in their three
// own tables and use other enums.
CONFIG_KEYED_TABLE(TbResearch, DocResearch, Id, "tbresearch", "TbResearch");

}  // namespace forge
