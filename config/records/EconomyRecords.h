/*
 * Describes each economy row as a field list, a macro that applies its parameter F to one type and
 * name per field. CONFIG_RECORD turns a list into a record, and CONFIG_KEYED_TABLE then builds a
 * table on that record, so within this header a list stands before its record and a record before
 * its table. The order of a list is the order of the values in the file, so a list and its data
 * have to change together. EconomyRecords.cpp names the same nine records and nine tables to give
 * them their member definitions.
 */
#pragma once
// The forge economy: worlds, production lines, forging tables, items, speeds, customers and quality rows.

#include "config/DataTable.h"
#include "config/FieldTypes.h"

namespace forge {

// PreId stands before NextId here, while the production line and forging table lists put NextId
// first. Both are plain 32-bit ints, so a swap would still compile and quietly exchange the two
// links. Don't put a // comment inside a list: the backslashes join the lines first, so it would
// swallow the remaining fields.
#define FORGE_DOC_WORLD(F)                             \
    F(std::int32_t, Id)                                \
    F(std::int32_t, PreId)                             \
    F(std::int32_t, NextId)                            \
    F(std::string, TemplatePath)                       \
    F(std::int32_t, WorldForgeQualityDeviation)        \
    F(std::int32_t, ProductionLineId)                  \
    F(IntList, RareItemList)                           \
    F(std::int32_t, NextWorldProgress)                 \
    F(IntList, ProgressRewardList)                     \
    F(IntList, ProgressList)                           \
    F(std::int32_t, Offset)                            \
    F(std::int32_t, ResetMaxTimes)                     \
    F(std::int32_t, ResearchId)                        \
    F(std::int32_t, ChooseItemDoubleIncomeFeatureId)   \
    F(std::int32_t, ChooseItemReduceTimesFeatureId)    \
    F(std::int32_t, CaskMoneyInEnvironmentFeatureId)   \
    F(std::int32_t, CaskDiamondInEnvironmentFeatureId) \
    F(std::int32_t, ClockInEnvironmentFeatureId)
// The last argument is the number of F entries, 18 here, and has to move with the list. The string
// is the name that identifies the type, so it stays fixed even if the C++ class is renamed.
CONFIG_RECORD(DocWorld, "DocWorld", FORGE_DOC_WORLD, 18);

#define FORGE_DOC_PRODUCTION_LINE(F)                \
    F(std::int32_t, Id)                             \
    F(std::int32_t, NextId)                         \
    F(std::int32_t, PreId)                          \
    F(std::int32_t, ForgingTableId)                 \
    F(float3, AddCameraMoveRange)                   \
    F(float3, ForgingTableStartPointOffset)         \
    F(float3, ForgingTableSpacing)                  \
    F(std::string, TransportConveyorTemplatePath)   \
    F(std::int32_t, UnlockCost)                     \
    F(std::int32_t, Unit)                           \
    F(std::int32_t, WorldId)                        \
    F(std::int32_t, UnlockCostTime)                 \
    F(std::int32_t, UnlockCostDiamond)              \
    F(std::int32_t, UnlockCostDiamondReduce)        \
    F(std::string, GrounSkillTreeTemplatePath)
CONFIG_RECORD(DocProductionLine, "DocProductionLine", FORGE_DOC_PRODUCTION_LINE, 15);

// A row stores both WorldId and ProductionLineId, although the production line has a WorldId of
// its own. When a line moves to another world, its forging tables need the same edit to stay
// consistent.
#define FORGE_DOC_FORGING_TABLE(F)                \
    F(std::int32_t, Id)                           \
    F(std::int32_t, NextId)                       \
    F(std::int32_t, PreId)                        \
    F(std::int32_t, WorldId)                      \
    F(std::int32_t, ProductionLineId)             \
    F(std::int32_t, Floor)                        \
    F(std::int32_t, MaxLevel)                     \
    F(std::int32_t, MaxReset)                     \
    F(std::int32_t, OriginItemId)                 \
    F(std::string, VFXPath)                       \
    F(std::int32_t, HammerCount)                  \
    F(std::int32_t, WeaponRackPlacePointIndexX)   \
    F(std::int32_t, WeaponRackPlacePointIndexY)   \
    F(std::string, GrounSkillTreeTemplatePath)    \
    F(std::string, MarkTemplatePath)              \
    F(std::string, UIUnlockAvatarPath)            \
    F(std::int32_t, Atk)                          \
    F(std::int32_t, Hp)
CONFIG_RECORD(DocForgingTable, "DocForgingTable", FORGE_DOC_FORGING_TABLE, 18);

#define FORGE_DOC_FORGING_ITEM(F)     \
    F(std::int32_t, Id)               \
    F(std::string, TemplatePath)      \
    F(std::string, SlimeBodyPath)     \
    F(std::string, SlimeEyePath)      \
    F(std::string, Name)              \
    F(std::int32_t, BattleUnitId)     \
    F(std::string, BattleGridIcon)    \
    F(std::int32_t, GridMaxCount)     \
    F(std::int32_t, GridNeedCount)    \
    F(std::string, DecorativeFrame)
CONFIG_RECORD(DocForgingItem, "DocForgingItem", FORGE_DOC_FORGING_ITEM, 10);

// This short list shows the expansion: FORGE_DOC_SPEED(F) becomes F(std::int32_t, Id) F(float,
// Speed), with nothing between the entries. A macro passed as F must therefore bring its own
// semicolon or comma.
#define FORGE_DOC_SPEED(F) \
    F(std::int32_t, Id)    \
    F(float, Speed)
CONFIG_RECORD(DocSpeed, "DocSpeed", FORGE_DOC_SPEED, 2);

#define FORGE_DOC_CUSTOMER(F) \
    F(std::int32_t, Id)       \
    F(std::string, TemplatePath)
CONFIG_RECORD(DocCustomer, "DocCustomer", FORGE_DOC_CUSTOMER, 2);

#define FORGE_DOC_CUSTOMER_ARMOR(F)     \
    F(std::int32_t, Id)                 \
    F(std::string, TemplatePath)        \
    F(std::string, FrontAnimationPath)  \
    F(std::string, BackAnimationPath)
CONFIG_RECORD(DocCustomerArmor, "DocCustomerArmor", FORGE_DOC_CUSTOMER_ARMOR, 4);

#define FORGE_DOC_FORGING_QUALITY_TABLE(F) \
    F(std::int32_t, Id)                    \
    F(std::string, TemplatePath)           \
    F(std::int32_t, ResetCost)
// Despite its name this is one row, not a table; the table is TbForgingQualityTable below.
CONFIG_RECORD(DocForgingQualityTable, "DocForgingQualityTable", FORGE_DOC_FORGING_QUALITY_TABLE, 3);

#define FORGE_DOC_RESET_QUALITY_TABLE(F) \
    F(std::int32_t, Id)                  \
    F(std::string, TemplatePath)
// The fields match those of DocCustomer, but the list is separate, so either record can gain a
// column without touching the other's data.
CONFIG_RECORD(DocResetQualityTable, "DocResetQualityTable", FORGE_DOC_RESET_QUALITY_TABLE, 2);

// The arguments are the table class, its row record, the key field, the file key and the registry
// name. The key must be a field of the record. The file key is the class name in lower case, so
// TbWorld goes with "tbworld".
CONFIG_KEYED_TABLE(TbWorld, DocWorld, Id, "tbworld", "TbWorld");
CONFIG_KEYED_TABLE(TbProductionLine, DocProductionLine, Id, "tbproductionline", "TbProductionLine");
CONFIG_KEYED_TABLE(TbForgingTable, DocForgingTable, Id, "tbforgingtable", "TbForgingTable");
CONFIG_KEYED_TABLE(TbForgingItem, DocForgingItem, Id, "tbforgingitem", "TbForgingItem");
CONFIG_KEYED_TABLE(TbSpeed, DocSpeed, Id, "tbspeed", "TbSpeed");
CONFIG_KEYED_TABLE(TbCustomer, DocCustomer, Id, "tbcustomer", "TbCustomer");
CONFIG_KEYED_TABLE(TbCustomerArmor, DocCustomerArmor, Id, "tbcustomerarmor", "TbCustomerArmor");
CONFIG_KEYED_TABLE(TbForgingQualityTable, DocForgingQualityTable, Id, "tbforgingqualitytable",
                   "TbForgingQualityTable");
CONFIG_KEYED_TABLE(TbResetQualityTable, DocResetQualityTable, Id, "tbresetqualitytable", "TbResetQualityTable");

}  // namespace forge
