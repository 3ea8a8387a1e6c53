/*
 * Tests the rules that check the finished tables against each other and against the asset
 * catalogue. The shipped data must pass without a finding. Then each entry of kBroken puts one
 * fault into a fresh copy of the sources, and the validator must report it under the expected
 * rule, file, row and field. A short list of unusual but sound values guards against rules that
 * are too strict. The last test covers the build itself, which has to stop when a source or the
 * catalogue is absent or an unknown source appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/common/TableSources.h"
#include "tools/tablegen/TableBuild.h"
#include "tools/tablegen/TableValidator.h"

namespace forge {
namespace {

using tablegen::Json;
using testing::Rows;
using testing::Sources;

// The asset catalogue of the content, whose templates the tables name.
std::filesystem::path ContentCatalog() { return testing::SourceDir().parent_path() / "catalog.json"; }

// Compiles the sources first and validates the resulting bytes, so an edit made by a test has to
// pass the compiler. A wrong type or an unknown field would end in a compile error before a rule
// could see it.
std::vector<tablegen::ValidationIssue> Validate(const Sources& sources) {
    // Static, so the catalogue is read once and then shared by the many calls from the loops
    // below. The tests change sources only and leave the catalogue as it is.
    static const tablegen::TemplateNames templates = tablegen::ReadTemplateNames(ContentCatalog().string());
    return tablegen::ValidateFiles(testing::CompileAll(sources), templates);
}

TEST(TableValidator, TheGameDataPassesEveryRule) {
    // Each finding becomes a failure of its own, so one run shows everything that is wrong with
    // the data.
    for (const auto& issue : Validate(testing::LoadSources())) ADD_FAILURE() << issue.ToString();
    std::set<std::string_view> names;
    for (const auto& rule : tablegen::ValidationRules()) {
        // insert returns false in `second` for a name already seen. Names must be unique because a
        // finding is known by its rule name, and two rules sharing one could not be told apart
        // below.
        EXPECT_TRUE(names.insert(rule.name).second) << rule.name;
    }
}

// One fault put into the game data, and where the validator must find it.
struct Broken {
    // Must equal the rule name of the finding exactly, as must the file.
    const char* rule;
    const char* file;
    const char* row;    // start of the row text, "" for a single-row table or a finding of no one row
    const char* field;  // start of the field path
    // Edits the copy it is given. The edit may be in another file than the one named above, when
    // the rule compares two tables and reports on the other side.
    std::function<void(Sources&)> breakIt;
};

// Returns a reference into the sources, so assigning through it changes the caller's copy. The
// index is the position in the list, not the Id: position 2 of tbresearch is the row with Id 103.
Json& Row(Sources& s, const char* key, std::size_t i) { return Rows(s[key])[i]; }

// Writes `text` into every language of the localisation row of `key`.
void SetText(Sources& s, const char* key, const char* text) {
    // Goes through all rows and changes those whose Key matches. A key that matches no row changes
    // nothing, and the case using it would then fail for want of a finding.
    for (Json& r : Rows(s["tbl10n"])) {
        if (r["Key"] != key) continue;
        for (auto& [column, cell] : r.items())
            if (column != "Key" && column != "OriginText") cell = text;
    }
}

// Where one edit gives several findings, the entry names just one of them. The file, row and field
// are where the finding is reported, which need not be where the edit was made: giving forging
// table 2 to another line is reported at the production line, and raising WorldIdMul is reported
// at rows[2] of tbworld. Some rules appear several times to cover both ends of a range or
// different tables, such as the refresh hour with 24 and with -1. An entry with no file expects a
// finding that belongs to no single file. Rows are erased with a std::size_t, which selects
// erasing by position.
const Broken kBroken[] = {
    {"ref-exists", "tbworld.json", "rows[0]", "ProductionLineId",
     [](Sources& s) { Row(s, "tbworld", 0)["ProductionLineId"] = 999; }},
    {"ref-exists", "tbbattlestage.json", "rows[0]", "Rewards[1].Param",
     [](Sources& s) { Row(s, "tbbattlestage", 0)["Rewards"][1]["Param"] = 77; }},
    {"ref-exists", "tbresearchpage.json", "rows[0]", "ItemStartId",
     [](Sources& s) { Row(s, "tbresearchpage", 0)["ItemEndId"] = 113; }},
    {"next-id", "tbguide.json", "rows[0] (Id 1)", "NextId",
     [](Sources& s) { Row(s, "tbguide", 0)["NextId"] = 11; }},
    {"chain-ends", "tbdailylogin.json", "rows[6]", "NextId",
     [](Sources& s) { Row(s, "tbdailylogin", 6)["NextId"] = 1; }},
    {"chain-ends", "tbworld.json", "rows[0]", "PreId", [](Sources& s) { Row(s, "tbworld", 0)["PreId"] = 3; }},
    {"pre-id", "tbproductionline.json", "rows[1]", "PreId",
     [](Sources& s) { Row(s, "tbproductionline", 1)["PreId"] = 50; }},
    {"chain-members", "tbproductionline.json", "rows[0]", "ForgingTableId",
     [](Sources& s) { Row(s, "tbforgingtable", 1)["ProductionLineId"] = 2; }},
    {"consecutive-ids", "tbforgingtable.json", "rows[0] (Id 1)", "NextId",
     [](Sources& s) { Row(s, "tbforgingtable", 0)["NextId"] = 3; }},
    {"refresh-hour", "tbdailyloginconfig.json", "", "RefreshTime",
     [](Sources& s) { s["tbdailyloginconfig"]["RefreshTime"] = 24; }},
    {"refresh-hour", "tbdailyloginconfig.json", "", "RefreshTime",
     [](Sources& s) { s["tbdailyloginconfig"]["RefreshTime"] = -1; }},
    {"positive-interval", "tbuniversalconfig.json", "", "OfflineIncomeCalDuration",
     [](Sources& s) { s["tbuniversalconfig"]["OfflineIncomeCalDuration"] = 0; }},
    {"positive-interval", "tbweaponshopconfig.json", "", "CustomerSpawnIntervalBase",
     [](Sources& s) {
         // Changes the research table, while the finding is expected at the base interval in
         // tbweaponshopconfig.json. The rule has to combine the base value with the shortenings
         // from research, and the base value itself stays unchanged here.
         for (Json& r : Rows(s["tbweaponshopresearch"])) {
             // Sets the value on all research rows of this type, so the fault does not depend on
             // the position or number of these rows. Rows of other types keep their values.
             if (r["Type"] == "CustomerSpawnIntervalShortened") r["Value"] = 0.5;
         }
     }},
    {"positive-interval", "tbweaponshopconfig.json", "", "CustomerSpeed",
     [](Sources& s) { s["tbweaponshopconfig"]["CustomerSpeed"] = 0; }},
    {"positive-interval", "tbtavernconfig.json", "", "CustomerStayTime",
     [](Sources& s) { s["tbtavernconfig"]["CustomerStayTime"] = 6; }},
    {"positive-count", "tbforgingitem.json", "rows[2] (Id 3)", "GridNeedCount",
     [](Sources& s) { Row(s, "tbforgingitem", 2)["GridNeedCount"] = 0; }},
    {"reward-type", "tbquest.json", "rows[0]", "Reward.Type",
     [](Sources& s) { Row(s, "tbquest", 0)["Reward"]["Type"] = "HammerCoin"; }},
    {"reward-type", "tbdailylogin.json", "rows[1]", "Rewards[0].Type",
     [](Sources& s) { Row(s, "tbdailylogin", 1)["Rewards"][0]["Type"] = "HammerCoin"; }},
    {"reward-type", "store_tbstorepropbox.json", "rows[0]", "Rewards[1].Reward.Type",
     [](Sources& s) { Row(s, "store_tbstorepropbox", 0)["Rewards"][1]["Reward"]["Type"] = 9; }},
    {"reward-type", "tbturntablereward.json", "rows[0]", "Rewards[2].Reward.Type",
     [](Sources& s) { Row(s, "tbturntablereward", 0)["Rewards"][2]["Reward"]["Type"] = 5; }},
    {"reward-type", "tbturntablereward.json", "rows[0]", "Rewards[4].Reward.Type",
     [](Sources& s) { Row(s, "tbturntablereward", 0)["Rewards"][4]["Reward"]["Type"] = "Prop"; }},
    {"list-length", "store_tbstorepropcombobundle.json", "rows[1] (Id 2)", "Rewards",
     [](Sources& s) {
         Json& rewards = Row(s, "store_tbstorepropcombobundle", 1)["Rewards"];
         // Builds a new array holding a copy of the first reward, and only then replaces the list.
         // The bundle keeps one valid reward, so its length is the only thing the edit spoils.
         rewards = Json::array({rewards[0]});
     }},
    {"list-length", "tbbattlemap.json", "rows[0]", "BattleChapterIdList",
     [](Sources& s) { Row(s, "tbbattlemap", 0)["BattleChapterIdList"] = Json::array(); }},
    {"weights", "tbturntablereward.json", "rows[1] (Id 2)", "Rewards",
     [](Sources& s) {
         // Sets all the weights of the wheel to zero, so their sum is zero and there is nothing to
         // draw from. The finding is expected on the list as a whole and not on one slot.
         for (Json& slot : Row(s, "tbturntablereward", 1)["Rewards"]) slot["Weight"] = 0;
     }},
    {"store-product", "store_tbdiamondpurchase.json", "rows[0]", "ProductId",
     [](Sources& s) { Row(s, "store_tbdiamondpurchase", 0)["ProductId"] = "tarnvok_iap99"; }},
    {"store-product", "store_tbdiamondpurchase.json", "rows[1]", "Price",
     [](Sources& s) { Row(s, "store_tbdiamondpurchase", 1)["Price"] = 5.99; }},
    {"store-product", "store_tbhammercoinpurchase.json", "rows[0]", "RewardValue",
     [](Sources& s) { Row(s, "store_tbhammercoinpurchase", 0)["RewardValue"] = 60; }},
    {"store-product-owned", "", "", "ProductId",
     [](Sources& s) { Row(s, "store_tbhammercoinpurchase", 1)["ProductId"] = "tarnvok_iap15"; }},
    {"store-rows", "store_tbremovead.json", "", "Id",
     [](Sources& s) { Rows(s["store_tbremovead"]).erase(std::size_t(1)); }},
    {"positive-interval", "store_tbremovead.json", "rows[0]", "RewardValueList[0]",
     [](Sources& s) { Row(s, "store_tbremovead", 0)["RewardValueList"][0] = 0; }},
    {"store-amount", "store_tbremovead.json", "rows[1]", "RewardValueList[0]",
     [](Sources& s) { Row(s, "store_tbremovead", 1)["RewardValueList"][0] = -300; }},
    {"store-amount", "store_tbdiamondad.json", "rows[0]", "RewardValue",
     [](Sources& s) { Row(s, "store_tbdiamondad", 0)["RewardValue"] = -10; }},
    {"quality-row", "tbworld.json", "rows[2]", "WorldForgeQualityDeviation",
     [](Sources& s) { Rows(s["tbforgingqualitytable"]).erase(std::size_t(7)); }},
    {"quality-row", "tbresetqualitytable.json", "", "Id",
     [](Sources& s) { Rows(s["tbresetqualitytable"]).erase(std::size_t(2)); }},
    {"speed-row", "tbspeed.json", "", "Id", [](Sources& s) { Rows(s["tbspeed"]).erase(std::size_t(49)); }},
    {"level-row", "tblevelprogress.json", "", "Id",
     [](Sources& s) { Rows(s["tblevelprogress"]).erase(std::size_t(19)); }},
    // Claims come one point at a time: half a point is never met exactly, past 2^24 a float stops counting.
    {"pass-exp", "tbdailyforgingbattlepass.json", "rows[2] (Id 3)", "Exp",
     [](Sources& s) { Row(s, "tbdailyforgingbattlepass", 2)["Exp"] = 2.5; }},
    {"pass-exp", "tbdailyforgingbattlepass.json", "rows[0] (Id 1)", "Exp",
     [](Sources& s) { Row(s, "tbdailyforgingbattlepass", 0)["Exp"] = 0; }},
    {"pass-exp", "tbdailyforgingbattlepass.json", "rows[19] (Id 20)", "Exp",
     [](Sources& s) { Row(s, "tbdailyforgingbattlepass", 19)["Exp"] = 20000000; }},
    {"required-rows", "tbcustomer.json", "", "", [](Sources& s) { Rows(s["tbcustomer"]) = Json::array(); }},
    {"number-units", "tbnumberunit.json", "rows[10]", "Id",
     [](Sources& s) { Rows(s["tbnumberunit"]).erase(std::size_t(10)); }},
    {"handler-name", "tbbattleai.json", "rows[0]", "Configs[0].Name",
     [](Sources& s) { Row(s, "tbbattleai", 0)["Configs"][0]["Name"] = "BAI_PlayerBarackUnit"; }},
    {"handler-name", "tbbattleprop.json", "rows[2]", "Type",
     [](Sources& s) { Row(s, "tbbattleprop", 2)["Type"] = "BP_Fireball"; }},
    {"handler-params", "tbbattleskill.json", "rows[0]", "Actions[0].Params",
     [](Sources& s) { Row(s, "tbbattleskill", 0)["Actions"][0]["Params"] = Json::array(); }},
    {"nested-unique", "tbbattleai.json", "rows[1]", "Configs[1].Name",
     [](Sources& s) { Row(s, "tbbattleai", 1)["Configs"][1]["Name"] = "BAI_StageBarrackSpawnUnit"; }},
    {"world-progress", "tbworld.json", "rows[0]", "NextWorldProgress",
     [](Sources& s) { Row(s, "tbworld", 0)["NextWorldProgress"] = 1000; }},
    {"world-progress", "tbworld.json", "rows[1]", "ProgressList",
     [](Sources& s) { Row(s, "tbworld", 1)["ProgressRewardList"] = Json::array({20}); }},
    {"economy-number", "tbuniversalconfig.json", "", "BaseIncome",
     [](Sources& s) { s["tbuniversalconfig"]["BaseIncome"] = "NaN"; }},
    {"economy-number", "tbuniversalconfig.json", "", "BaseUnlockCost",
     [](Sources& s) { s["tbuniversalconfig"]["BaseUnlockCost"] = "NaN"; }},
    {"economy-number", "tbresearch.json", "rows[2] (Id 103)", "AddValue",
     [](Sources& s) { Row(s, "tbresearch", 2)["AddValue"] = "NaN"; }},
    {"layout-number", "tbproductionline.json", "rows[0] (Id 1)", "ForgingTableSpacing",
     [](Sources& s) {
         // JSON has no literal for NaN, so the source writes it as a string and the compiler turns
         // it into a float. It has to get through compiling, because the check under test belongs
         // to the validator. Here only x is bad.
         Row(s, "tbproductionline", 0)["ForgingTableSpacing"] = Json::array({"NaN", 0, 0});
     }},
    {"layout-number", "tbuniversalconfig.json", "", "ProductionLineSpacing",
     [](Sources& s) {
         // The same fault in y, with x and z left sound, so a rule that looked at the first
         // component alone would miss it.
         s["tbuniversalconfig"]["ProductionLineSpacing"] = Json::array({0, "NaN", 0});
     }},
    {"want-range", "tbuniversalconfig.json", "", "CustomerWantItemCountRange",
     [](Sources& s) {
         // The lower end is above the upper end.
         s["tbuniversalconfig"]["CustomerWantItemCountRange"] = Json::array({3, 1});
     }},
    {"want-range", "tbuniversalconfig.json", "", "CustomerWantItemCountRange",
     [](Sources& s) {
         // The ends are in order this time and the range is still refused, so the rule has to
         // check more than the order of the two numbers.
         s["tbuniversalconfig"]["CustomerWantItemCountRange"] = Json::array({3, 5});
     }},
    {"want-range", "tbuniversalconfig.json", "", "CustomerWantItemCountRange",
     [](Sources& s) {
         // The upper end is the largest 32-bit int. It compiles and is in order, so it reaches the
         // validator as a plain number and must be refused there.
         s["tbuniversalconfig"]["CustomerWantItemCountRange"] = Json::array({1, 2147483647});
     }},
    {"cask-range", "tbuniversalconfig.json", "", "CaskMoneyInEnvironmentRewardMulRange",
     [](Sources& s) {
         // Equal ends leave a range of no width, which this rule refuses.
         s["tbuniversalconfig"]["CaskMoneyInEnvironmentRewardMulRange"] = Json::array({5, 5});
     }},
    {"percent", "tbuniversalconfig.json", "", "RareItemRate",
     [](Sources& s) { s["tbuniversalconfig"]["RareItemRate"] = 150; }},
    {"rack-point", "tbforgingtable.json", "rows[0]", "WeaponRackPlacePointIndexX",
     [](Sources& s) { Row(s, "tbforgingtable", 0)["WeaponRackPlacePointIndexX"] = 4; }},
    {"enum-member", "tbresearchpage.json", "rows[1]", "Type",
     [](Sources& s) { Row(s, "tbresearchpage", 1)["Type"] = 5; }},
    {"page-range", "tbresearchpage.json", "rows[0]", "ItemStartId",
     [](Sources& s) { Row(s, "tbresearch", 3)["Cost"] = 1; }},
    {"research-line", "tbweaponshopresearch.json", "rows[0]", "NextId",
     [](Sources& s) { Row(s, "tbweaponshopresearch", 0)["NextId"] = 112; }},
    {"research-line", "tbrepairshopresearch.json", "rows[5]", "Id",
     [](Sources& s) { Row(s, "tbrepairshopresearch", 4)["NextId"] = 0; }},
    {"research-condition", "tbresearch.json", "rows[6]", "Condition",
     [](Sources& s) { Row(s, "tbresearch", 6)["Condition"] = 1; }},
    {"quest-param", "tbquest.json", "rows[0]", "Param",
     [](Sources& s) { Row(s, "tbquest", 0)["Param"] = 3; }},
    {"line-diamond-price", "tbproductionline.json", "rows[2]", "UnlockCostDiamondReduce",
     [](Sources& s) { Row(s, "tbproductionline", 2)["UnlockCostDiamondReduce"] = 100; }},
    {"unlock-reachable", "tbunlockfeatureconfig.json", "", "NoAdUnlockValue.ConditionValue2",
     [](Sources& s) { s["tbunlockfeatureconfig"]["NoAdUnlockValue"]["ConditionValue2"] = 500; }},
    {"wheel-unlock", "tbturntableconfig.json", "", "NeededForgingTableId",
     [](Sources& s) { s["tbturntableconfig"]["NeededForgingTableId"] = 2; }},
    {"world-exponent", "tbworld.json", "rows[2]", "Id",
     [](Sources& s) { s["tbuniversalconfig"]["WorldIdMul"] = 200; }},
    {"l10n-key", "tbguide.json", "rows[0]", "Desc",
     [](Sources& s) { Row(s, "tbguide", 0)["Desc"] = "引导/不存在"; }},
    {"l10n-key", "tbdailyforgingconfig.json", "", "ForgingHammerFormat",
     [](Sources& s) { s["tbdailyforgingconfig"]["ForgingHammerFormat"] = "missing"; }},
    {"l10n-text", "tbl10n.json", "rows[0]", "EN", [](Sources& s) { Row(s, "tbl10n", 0)["EN"] = ""; }},
    {"l10n-text", "tbl10n.json", "rows[3]", "TH", [](Sources& s) { Row(s, "tbl10n", 3)["TH"] = ""; }},
    {"l10n-placeholders", "tbl10n.json", "rows[61]", "DE",
     [](Sources& s) { Row(s, "tbl10n", 61)["DE"] = "Tische {0}/{0}"; }},
    {"l10n-placeholders", "tbl10n.json", "rows[61]", "FR",
     [](Sources& s) { Row(s, "tbl10n", 61)["FR"] = "Tables {0}/{1:N0}} "; }},
    {"l10n-placeholders", "tbl10n.json", "rows[61]", "IT",
     [](Sources& s) { Row(s, "tbl10n", 61)["IT"] = "Banchi {{0}}/{1}"; }},
    // The quest text is filled with progress, target and table; the hammer text with a level and a bonus.
    {"l10n-arguments", "tbquest.json", "rows[0]", "Info",
     [](Sources& s) { SetText(s, "任务/Upgrade", "Upgrade {1} times ({3})"); }},
    {"l10n-arguments", "tbdailyforgingconfig.json", "", "ForgingHammerFormat",
     [](Sources& s) { SetText(s, "锻造锤升级界面/描述", "+{0} (+{2:F1})"); }},
    {"origin-world", "tbworld.json", "rows[0]", "ProductionLineId",
     [](Sources& s) { Row(s, "tbworld", 0)["ProductionLineId"] = 2; }},
    {"origin-world", "tbproductionline.json", "rows[0]", "UnlockCost",
     [](Sources& s) { Row(s, "tbproductionline", 0)["UnlockCostTime"] = 60; }},
    {"tutorial-money", "tbguideconfig.json", "", "GuideFirstId",
     [](Sources& s) { Row(s, "tbguide", 6)["NextId"] = 9; }},
    {"tutorial-money", "tbuniversalconfig.json", "", "BaseUpgradeCostMul",
     [](Sources& s) { s["tbuniversalconfig"]["BaseUpgradeCostMul"] = 100; }},
    {"tutorial-money", "tbuniversalconfig.json", "", "BaseUpgradeCostMul",
     [](Sources& s) { s["tbuniversalconfig"]["BaseUpgradeCost"] = "NaN"; }},
    {"diamond-price", "tbforgingqualitytable.json", "rows[2]", "ResetCost",
     [](Sources& s) { Row(s, "tbforgingqualitytable", 2)["ResetCost"] = -5; }},
    {"diamond-price", "tbuniversalconfig.json", "", "ChooseItemReduceTimesGemCost",
     [](Sources& s) { s["tbuniversalconfig"]["ChooseItemReduceTimesGemCost"] = -1; }},
    // A price factor below 0 makes levels or tables pay for being bought; an income factor, sales cost.
    {"economy-number", "tbuniversalconfig.json", "", "BaseUpgradeCostMul",
     [](Sources& s) { s["tbuniversalconfig"]["BaseUpgradeCostMul"] = -5; }},
    {"economy-number", "tbuniversalconfig.json", "", "BaseUnlockCostMul",
     [](Sources& s) { s["tbuniversalconfig"]["BaseUnlockCostMul"] = -2; }},
    {"economy-number", "tbuniversalconfig.json", "", "FixIncome",
     [](Sources& s) { s["tbuniversalconfig"]["FixIncome"] = -100; }},
    {"economy-number", "tbforgingtable.json", "rows[2] (Id 3)", "Floor",
     [](Sources& s) { Row(s, "tbforgingtable", 2)["Floor"] = 0; }},
    {"economy-number", "tbresearch.json", "rows[0] (Id 101)", "AddValue",
     [](Sources& s) { Row(s, "tbresearch", 0)["AddValue"] = -5.0; }},
    {"economy-number", "tbtavernresearch.json", "rows[1]", "Value",
     [](Sources& s) { Row(s, "tbtavernresearch", 1)["Value"] = -0.5; }},
    {"diamond-price", "tbtavernconfig.json", "", "SecondFenceUnlockCost",
     [](Sources& s) { s["tbtavernconfig"]["SecondFenceUnlockCost"] = -80; }},
    {"diamond-price", "tbweaponshopconfig.json", "", "UnlockCost",
     [](Sources& s) { s["tbweaponshopconfig"]["UnlockCost"] = -50; }},
    {"reward-amount", "tbrepairshopconfig.json", "", "RepairGemBase",
     [](Sources& s) { s["tbrepairshopconfig"]["RepairGemBase"] = -1; }},
    {"diamond-price", "tbweaponshopresearch.json", "rows[1]", "UpgradeCost",
     [](Sources& s) { Row(s, "tbweaponshopresearch", 1)["UpgradeCost"] = -20; }},
    {"reward-amount", "tbquest.json", "rows[1]", "Reward.Count",
     [](Sources& s) { Row(s, "tbquest", 1)["Reward"]["Count"] = -10; }},
    {"reward-amount", "tbdailylogin.json", "rows[0]", "Rewards[0].Count",
     [](Sources& s) { Row(s, "tbdailylogin", 0)["Rewards"][0]["Count"] = -5; }},
    {"reward-amount", "tbturntablereward.json", "rows[0]", "Rewards[1].Reward.Count",
     [](Sources& s) { Row(s, "tbturntablereward", 0)["Rewards"][1]["Reward"]["Count"] = -10; }},
    {"reward-amount", "tbworld.json", "rows[0]", "ProgressRewardList[0]",
     [](Sources& s) { Row(s, "tbworld", 0)["ProgressRewardList"][0] = -20; }},
    {"reward-amount", "tbuniversalconfig.json", "", "RareItemIncomeMul",
     [](Sources& s) { s["tbuniversalconfig"]["RareItemIncomeMul"] = -5; }},
    {"reward-amount", "tbuniversalconfig.json", "", "CaskMoneyInEnvironmentRewardMulRange",
     [](Sources& s) { s["tbuniversalconfig"]["CaskMoneyInEnvironmentRewardMulRange"][0] = -5.0; }},
    {"reward-amount", "tbuniversalconfig.json", "", "CaskDiamondInEnvironmentAdRewardMulValue",
     [](Sources& s) { s["tbuniversalconfig"]["CaskDiamondInEnvironmentAdRewardMulValue"] = 1000000000; }},
    {"positive-interval", "tbuniversalconfig.json", "", "TransportSpeedUpMulValue",
     [](Sources& s) { s["tbuniversalconfig"]["TransportSpeedUpMulValue"] = -2; }},
    {"positive-count", "tbuniversalconfig.json", "", "RareItemHammerCountMul",
     [](Sources& s) { s["tbuniversalconfig"]["RareItemHammerCountMul"] = 0; }},
    {"line-price", "tbproductionline.json", "rows[1] (Id 2)", "UnlockCost",
     [](Sources& s) { Row(s, "tbproductionline", 1)["UnlockCost"] = -3000; }},
    {"unit-hp", "tbbattleunit.json", "rows[0] (Id 1)", "Hp",
     [](Sources& s) { Row(s, "tbbattleunit", 0)["Hp"] = 0; }},
    {"unit-hp", "tbbattleunit.json", "rows[16] (Id 201)", "Hp",
     [](Sources& s) { Row(s, "tbbattleunit", 16)["Hp"] = -10; }},
    {"battle-amount", "tbbattlegrid.json", "rows[2]", "MoneyCost",
     [](Sources& s) { Row(s, "tbbattlegrid", 2)["MoneyCost"] = -5; }},
    {"battle-amount", "tbbattlestage.json", "rows[1]", "RewardMoneyMul",
     [](Sources& s) { Row(s, "tbbattlestage", 1)["RewardMoneyMul"] = -60; }},
    {"battle-amount", "tbbattleidle.json", "rows[0]", "MoneyRewardMul",
     [](Sources& s) { Row(s, "tbbattleidle", 0)["MoneyRewardMul"] = -1; }},
    {"battle-amount", "tbbattleidle.json", "rows[0]", "GemRewardValue",
     [](Sources& s) { Row(s, "tbbattleidle", 0)["GemRewardValue"] = -2; }},
    // A name the catalogue lacks, a sprite where a template is built, and no name at all.
    {"template-path", "tbworld.json", "rows[1] (Id 2)", "TemplatePath",
     [](Sources& s) { Row(s, "tbworld", 1)["TemplatePath"] = "World_9"; }},
    {"template-path", "tbforgingtable.json", "rows[4] (Id 5)", "VFXPath",
     [](Sources& s) { Row(s, "tbforgingtable", 4)["VFXPath"] = "T_Item_Sword"; }},
    {"template-path", "tbcustomer.json", "rows[0]", "TemplatePath",
     [](Sources& s) { Row(s, "tbcustomer", 0)["TemplatePath"] = ""; }},
    {"template-path", "tbdailylogin.json", "rows[6]", "TemplatePath",
     [](Sources& s) { Row(s, "tbdailylogin", 6)["TemplatePath"] = "DailyLoginDay7"; }},
    {"template-path", "store_tbremovead.json", "rows[0]", "RewardBigImageTemplatePath",
     [](Sources& s) { Row(s, "store_tbremovead", 0)["RewardBigImageTemplatePath"] = "RewardBig_Gone"; }},
};

// Values a later table may well hold, which no rule may refuse.
TEST(TableValidator, LetsThroughWhatASoundTableMayHold) {
    // Each entry holds a text for the trace and an edit of the sources. The values lie close to
    // ones that kBroken expects to be refused: a FixIncome of -5 passes where -100 does not, and a
    // hit point value of 0 passes at rows[1] of tbbattleunit but not at rows[0]. Tightening either
    // rule to a plain test of the sign would fail here.
    const std::pair<const char*, std::function<void(Sources&)>> kSound[] = {
        // An offset taken off every item's income that still leaves each one paying.
        {"FixIncome -5", [](Sources& s) { s["tbuniversalconfig"]["FixIncome"] = -5; }},
        // A soldier whose hit points all come from the forging table that makes its weapon.
        {"soldier Hp 0", [](Sources& s) { Row(s, "tbbattleunit", 1)["Hp"] = 0; }},
    };
    // Loaded once and kept const; the loop copies it for each case, so no edit carries over into
    // the next one.
    const Sources clean = testing::LoadSources();
    for (const auto& [what, edit] : kSound) {
        SCOPED_TRACE(what);
        Sources sources = clean;
        edit(sources);
        // Accepts no finding at all, of any rule, since a sound table has to pass the whole
        // validation and not only the rule it comes close to.
        for (const auto& issue : Validate(sources)) ADD_FAILURE() << issue.ToString();
    }
}

// Runs the whole validator for each entry of kBroken and searches its findings for the expected
// one. Further findings are allowed, because one fault can break several rules: removing a row,
// for instance, may also leave references to it without a target.
TEST(TableValidator, EachRuleFindsItsFaultWithFileRowAndField) {
    const Sources clean = testing::LoadSources();
    for (const Broken& c : kBroken) {
        // Names the rule, file and field in the failure text, since entries that share a rule
        // would look alike without them.
        SCOPED_TRACE(std::string(c.rule) + " in " + c.file + " " + c.field);
        // A fresh copy for each entry. Without it the faults would pile up, and a later entry
        // could pass on a finding caused by an earlier edit.
        Sources sources = clean;
        c.breakIt(sources);
        bool found = false;
        // Collects the findings as text, so that a failed case shows what the validator reported
        // instead.
        std::string all;
        for (const auto& issue : Validate(sources)) {
            all += issue.ToString() + "\n";
            // Row and field are compared as prefixes and the rest in full. "rows[0]" therefore
            // accepts "rows[0] (Id 1)", while the closing bracket keeps "rows[1]" from accepting
            // "rows[10]". An empty row or field text accepts whatever the finding has there. An
            // earlier match stays in `found`, so the order of the findings does not matter.
            found = found || (issue.rule == c.rule && issue.file == c.file && issue.row.rfind(c.row, 0) == 0 &&
                              issue.field.rfind(c.field, 0) == 0);
        }
        EXPECT_TRUE(found) << all;
    }
}

TEST(TableValidator, BuildStopsOnAMissingOrStraySource) {
    auto dir = std::filesystem::temp_directory_path() / "forge_tablegen_sources";
    // Clears what an earlier run may have left when it stopped before its own cleanup. The copy
    // below would report an error on a file that already exists.
    std::filesystem::remove_all(dir);
    // Works on a copy, so the real sources are never changed. Without options, copy takes the
    // files directly in the directory and does not go into subdirectories.
    std::filesystem::copy(testing::SourceDir(), dir);
    // First case: a table that the build needs has no source.
    std::filesystem::remove(dir / "tbspeed.json");
    EXPECT_THROW(tablegen::BuildTables(dir.string()), tablegen::SourceError);
    // Puts the missing file back, so that the next failure can only come from the extra one.
    std::filesystem::copy(testing::SourceDir() / "tbspeed.json", dir / "tbspeed.json");
    // Second case: a file with valid content under a name that belongs to no table. Its content is
    // a copy of a good table, so the name is the only thing wrong with it.
    std::filesystem::copy(testing::SourceDir() / "tbspeed.json", dir / "tbspeeds.json");
    EXPECT_THROW(tablegen::BuildTables(dir.string()), tablegen::SourceError);
    // With the stray file gone the sources are complete again, and only the catalogue is still
    // absent. This order matters: if a source fault were left in place, the next check would pass
    // for the wrong reason.
    std::filesystem::remove(dir / "tbspeeds.json");
    // Called with the directory alone, the build looks for the catalogue beside it. The copy lies
    // in the temporary directory, away from the content folder that holds catalog.json, so the
    // build has to fail.
    EXPECT_THROW(tablegen::BuildTables(dir.string()), tablegen::SourceError) << "no asset catalogue beside the copy";
    // The same sources build without a finding once the path of the catalogue is given. This also
    // shows that the three failures above came from the steps taken here and not from the copying.
    EXPECT_TRUE(tablegen::BuildTables(dir.string(), ContentCatalog().string()).issues.empty());
    // Removes the copy on the normal way out; after an exception it stays until the next run
    // clears it at the start.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace forge
