/*
 * Checks a loaded set of tables against the rules its readers depend on and collects the
 * violations instead of stopping at the first. ValidateTables makes a Checker whose Run calls one
 * method per area; they append to one shared issue list, mostly through Report for a row of a
 * keyed table and ReportRow for a table as a whole. The tables are only read, so the order of the
 * calls decides just the order of the issues. Checks that follow ids treat a null from
 * GetOrDefault as a missing row, and chain walks remember the ids passed so that a loop ends them.
 */
#include "tools/tablegen/TableValidator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "config/Tables.h"
#include "tools/tablegen/StoreCatalogue.h"
#include "tools/tablegen/TableSource.h"

namespace forge::tablegen {
namespace {

// The first text of an entry is the id that the checks pass to Report as a plain string. Nothing
// ties the two together when building, so renaming a rule means changing it here and at its calls.
const std::vector<ValidationRule> kRules = {
    {"unique-key", "the keys of a keyed table are unique (checked when the source is compiled)"},
    {"ref-exists", "an id that a reader looks up without a fallback names a row of its table"},
    {"next-id", "a NextId is 0 or names a row of the same table"},
    {"chain-ends", "following NextId (or PreId) from any row never comes back to a row already passed"},
    {"pre-id", "a PreId is 0 or less, or names a row of the same table"},
    {"chain-members", "the lines of a world and the tables of a line name that world and line"},
    {"consecutive-ids", "a line's or table's NextId is its Id + 1, since the game finds the next one so"},
    {"refresh-hour", "a refresh hour lies in 0..23"},
    {"positive-interval", "intervals, durations and speeds that readers divide or wait by are above 0"},
    {"positive-count", "counts that readers loop or divide by are at least 1"},
    {"reward-type", "a reward's type is one its feature can pay (no hammer coins outside daily forging, no props on a wheel)"},
    {"reward-amount", "no reward, payout factor, wheel slot or world progress reward pays less than nothing"},
    {"list-length", "lists that readers index hold the elements they read"},
    {"weights", "weighted draws have no negative weight and a sum above 0"},
    {"store-product", "a store row sells a product of the purchase catalogue at its catalogue price"},
    {"store-product-owned", "every catalogue product is sold by exactly one store row"},
    {"store-rows", "the store rows that the store asks for by id or position exist"},
    {"store-amount",
     "no diamonds that the store pays (the permanent ad removal's bonus, the free diamonds) are negative"},
    {"quality-row", "a forging-quality row for every medal a table can reach, a reset-quality row per medal"},
    {"speed-row", "a speed row for every level up to the highest MaxLevel"},
    {"level-row", "a hammer level-progress row for every level up to ForgingHammerMaxLevel"},
    {"pass-exp", "a forging pass level needs a whole number of claims, 1 .. 2^24 (as far as a float counts)"},
    {"required-rows", "tables that readers pick from hold at least one row"},
    {"number-units", "number-unit rows are ranks 0, 1, 2, ... and reach values of 1e300"},
    {"handler-name", "a handler field names one of the handler classes of its kind"},
    {"handler-params", "a handler's parameter lists hold the arguments it reads"},
    {"unit-hp", "a battle unit has at least 1 hit point, or a forged weapon's table gives it its hit points"},
    {"nested-unique", "AI node names within one AI and action ids within one skill are distinct"},
    {"world-progress", "progress thresholds and rewards pair up, rise, and lie within reach"},
    {"economy-number",
     "the income and price factors of tbuniversalconfig and research values are numbers not below 0 "
     "(FixIncome may be, while every table's item still pays at level 1), and a forging table's Floor is at "
     "least 1"},
    {"layout-number", "the offsets that place the lines and their tables are not NaN"},
    {"want-range", "CustomerWantItemCountRange is [fewest, most], 1 <= fewest <= 2, fewest <= most < 2^31-1"},
    {"cask-range", "CaskMoneyInEnvironmentRewardMulRange has x below y"},
    {"percent", "chances lie in their range (0..100 percent, 0..1 fractions)"},
    {"rack-point", "a table's rack is 1..3 and its rack point at least 1"},
    {"enum-member", "an enumeration field holds a member where the reader has no case for others"},
    {"page-range", "a research page's range rises, and its items are listed in ascending Cost"},
    {"research-line", "building research steps stand in chain order within their line"},
    {"research-condition", "research of a line names that line; other research has Condition 0"},
    {"quest-param", "an unlock quest names a forging table; other quests have Param 0, or they never count"},
    {"line-diamond-price", "a line's diamond price never drops below 0 while it is being built"},
    {"unlock-reachable", "a fixed unlock point names a table and a level that table can reach"},
    {"wheel-unlock", "the wheel unlock names line 1 and table 1 of the first world, as a new game checks"},
    {"world-exponent", "the world multiplier and reset cost stay finite for every world"},
    {"origin-world", "the first world starts with line 1 and table 1, a line a new game can open at once"},
    {"tutorial-money",
     "the tutorial reaches its money step (7, then 8), whose 150 coins buy the first level"},
    {"diamond-price", "no diamond price is negative"},
    {"line-price", "no line's price in coins (UnlockCost) is negative"},
    {"battle-amount",
     "no war grid's price (MoneyCost) and no stage or castle payout (RewardMoneyMul, MoneyRewardMul, "
     "GemRewardValue) is negative"},
    {"template-path",
     "a template path that the game builds a view from names a template of the content catalogue"},
    {"l10n-key", "every text key that a record holds has a localisation row"},
    {"l10n-text", "every localisation row has its text in each of the fifteen languages the game offers"},
    {"l10n-placeholders",
     "each language's text of a localisation row has the English text's placeholders ({0}, ...)"},
    {"l10n-arguments",
     "a text that the game fills with values (a quest's Info with 3, ForgingHammerFormat with 2) has no "
     "placeholder beyond them"},
};

// BattleHandlers compares these names exactly, including case. A new handler class has to be added
// to its set here, and if it reads parameters, its minimum list length belongs in BattleHandlers.
const std::set<std::string_view> kAiHandlers = {"BAI_PlayerBarrackUnit", "BAI_StageBarrackIdle",
                                                "BAI_StageBarrackSpawnUnit", "BAI_StageBarrackUnit"};
const std::set<std::string_view> kActionHandlers = {"Act_Attack", "Act_FireBall", "Act_SpawnFireBall"};
const std::set<std::string_view> kEffectHandlers = {"SE_Shield", "SE_SelfExplosion", "SE_SpawnUnitAddShield",
                                                    "SE_SpawnUnitAddExplosion"};
const std::set<std::string_view> kPropHandlers = {"BP_Shield", "BP_Explosion", "BP_FireBall"};

// How a feature pays a DocReward.
enum class Payer { Grant, Login, DailyForging };

// One NaN component is enough. Infinite components pass this test.
bool HasNaN(const float3& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// The argument serves only to deduce the table type, so callers need not spell it out. The result
// is the file key with ".json" appended, which is how issues name their source.
template <class Table>
std::string FileOf(const Table&) {
    return std::string(Table::kFileKey) + ".json";
}

class Checker {
public:
    // Both arguments are kept as references and must outlive the checker.
    Checker(const Tables& t, const TemplateNames& templates) : t_(t), templates_(templates) {}

    std::vector<ValidationIssue> Run();

private:
    template <class Table>
    void Report(std::string_view rule, const Table& table, std::size_t row, std::string field, std::string message) {
        // The row is named by position and key, as in "rows[3] (Id 4)", so that it can be found in
        // the source by either. For a single-row table the text stays empty and the row argument
        // is ignored, which is why such callers may pass 0. For a keyed table the index must lie
        // within DataList.
        std::string where;
        if constexpr (KeyedTableType<Table>) {
            where = "rows[" + std::to_string(row) + "] (" + std::string(Table::kKeyField) + " " +
                    ::forge::detail::KeyText(Table::KeyOf(table.DataList()[row])) + ")";
        }
        issues_.push_back({std::string(rule), FileOf(table), where, std::move(field), std::move(message)});
    }
    template <class Table>
    void ReportRow(std::string_view rule, const Table& table, std::string field, std::string message) {
        // Meant for single-row tables and for faults of a keyed table that belong to no row, such
        // as a row that is missing.
        issues_.push_back({std::string(rule), FileOf(table), "", std::move(field), std::move(message)});
    }

    // Calls f(index, row) for every row of a keyed table.
    template <class Table, class F>
    static void Rows(const Table& table, F&& f) {
        std::size_t i = 0;
        // The index counts along DataList, the same list that Report indexes, so it can be passed
        // on unchanged.
        for (const auto& r : table.DataList()) f(i++, r);
    }

    template <class Table, class Target>
    void Ref(const Table& table, std::size_t row, const std::string& field, std::int32_t id, const Target& target) {
        // Zero gets no special treatment: a field where 0 stands for "none" must be tested by the
        // caller before it comes here.
        if (!target.GetOrDefault(id)) {
            Report("ref-exists", table, row, field,
                   std::to_string(id) + " is not an id of " + std::string(Target::kFileKey));
        }
    }
    template <class Table, class Target>
    void RowRef(const Table& table, const std::string& field, std::int32_t id, const Target& target) {
        // The same lookup for a field of a single-row table, where there is no row to name.
        if (!target.GetOrDefault(id)) {
            ReportRow("ref-exists", table, field, std::to_string(id) + " is not an id of " + std::string(Target::kFileKey));
        }
    }

    template <class Table>
    void Chain(const Table& table, bool checkPreId);
    template <class Table>
    void Positive(const Table& table, std::size_t row, const std::string& field, double value, bool keyed);
    template <class Table>
    void Rewards(const Table& table, std::size_t row, const std::string& field, const std::vector<DocReward>& list,
                 Payer payer);
    template <class Table>
    void Reward(const Table& table, std::size_t row, const std::string& field, const DocReward& reward, Payer payer);
    template <class Table>
    void TextKey(const Table& table, std::size_t row, const std::string& field, const std::string& key, bool keyed);
    // TextKey for a text that the game formats with `arguments` values.
    template <class Table>
    void FormatKey(const Table& table, std::size_t row, const std::string& field, const std::string& key,
                   bool keyed, int arguments);
    template <class Table>
    void PositiveRow(const Table& table, const std::string& field, double value) {
        // Written as "not above 0" rather than "0 or less" because a comparison with NaN is false:
        // this form reports NaN, the other would let it through. The same shape is used for that
        // reason in other checks below.
        if (!(value > 0)) ReportRow("positive-interval", table, field, "must be above 0, is " + FormatShortest(value));
    }
    template <class Table>
    void NotNegative(const Table& table, std::size_t row, const std::string& field, std::int64_t value,
                     const char* rule = "battle-amount") {
        // The value arrives as 64 bits, so narrower fields can be passed without loss. The rule id
        // defaults to the battle one; store rows and other callers name their own.
        if (value < 0) Report(rule, table, row, field, "must not be negative, is " + std::to_string(value));
    }
    template <class Table>
    void CountRow(const Table& table, const std::string& field, std::int64_t value, std::int64_t least = 1) {
        if (value < least) {
            ReportRow("positive-count", table, field,
                      "must be at least " + std::to_string(least) + ", is " + std::to_string(value));
        }
    }

    void Economy();
    void Universal();
    void Village();
    void Research();
    void Battle();
    void BattleHandlers();
    void Daily();
    void Live();
    void Store();
    void Texts();
    void Start();
    void DiamondPrices();
    void Templates();

    const Tables& t_;
    const TemplateNames& templates_;
    std::vector<ValidationIssue> issues_;
};

template <class Table>
void Checker::Chain(const Table& table, bool checkPreId) {
    Rows(table, [&](std::size_t i, const auto& r) {
        // Zero is the end mark of a chain. A negative NextId is not an end mark and must name a
        // row like any other value.
        if (r.NextId != 0 && !table.GetOrDefault(r.NextId)) {
            Report("next-id", table, i, "NextId", std::to_string(r.NextId) + " is not an id of this table");
        }
        // The test is made at compile time, so the template also fits row types without a PreId
        // field.
        if constexpr (requires { r.PreId; }) {
            // checkPreId turns off just this lookup. The walk backwards further down still runs
            // for row types that have the field.
            if (checkPreId && r.PreId > 0 && !table.GetOrDefault(r.PreId)) {
                Report("pre-id", table, i, "PreId", std::to_string(r.PreId) + " is not an id of this table");
            }
        }
        // Walk forward; a chain of n rows has at most n links.
        std::set<std::int32_t> seen = {r.Id};
        // The set starts with the row's own id. With 1 -> 2 -> 3 -> 2, the walk from row 1 holds
        // {1, 2, 3} when 2 turns up again, so it is reported and stops. Rows that merely lead into
        // a loop are therefore reported along with those inside it. A missing next row gives null
        // and ends the walk; next-id has covered it.
        for (const auto* at = table.GetOrDefault(r.NextId); at; at = table.GetOrDefault(at->NextId)) {
            if (!seen.insert(at->Id).second) {
                Report("chain-ends", table, i, "NextId", "the chain from here comes back to " + std::to_string(at->Id));
                break;
            }
        }
        if constexpr (requires { r.PreId; }) {
            std::set<std::int32_t> back = {r.Id};
            // The walk back treats PreId values of 0 or less as the start of the chain and does
            // not look them up. A loop here can exist even when NextId runs cleanly, since the two
            // fields are filled independently.
            for (const auto* at = r.PreId > 0 ? table.GetOrDefault(r.PreId) : nullptr; at;
                 at = at->PreId > 0 ? table.GetOrDefault(at->PreId) : nullptr) {
                if (!back.insert(at->Id).second) {
                    Report("chain-ends", table, i, "PreId",
                           "the chain of PreId from here comes back to " + std::to_string(at->Id));
                    break;
                }
            }
        }
    });
}

template <class Table>
void Checker::Positive(const Table& table, std::size_t row, const std::string& field, double value, bool keyed) {
    // NaN is not above 0, so it gets past this return and is reported.
    if (value > 0) return;
    std::string msg = "must be above 0, is " + FormatShortest(value);
    if (keyed) {
        Report("positive-interval", table, row, field, msg);
    } else {
        ReportRow("positive-interval", table, field, msg);
    }
}

template <class Table>
void Checker::Reward(const Table& table, std::size_t row, const std::string& field, const DocReward& reward,
                     Payer payer) {
    // Membership is tested first, because a number outside the enumeration also differs from
    // HammerCoin and would otherwise count as payable.
    bool member = IsEnumMember(reward.Type);
    bool pays = member && (payer == Payer::DailyForging || reward.Type != ERewardType::HammerCoin);
    if (!pays) {
        // A member that gets here can only be HammerCoin, which the test above refuses outside
        // daily forging. Other values have no name to show and are given as numbers.
        std::string what = member ? "HammerCoin" : std::to_string(std::int32_t(reward.Type));
        std::string feature = payer == Payer::Login ? "the daily login" : "this feature";
        Report("reward-type", table, row, field + ".Type", feature + " cannot pay a reward of type " + what);
        // What Count and Param mean depends on the type, so a reward of an unusable type is not
        // looked at further.
        return;
    }
    // Every feature pays a multiple of Count: a negative one takes from the wallet what it means to give.
    if (reward.Count < 0) {
        Report("reward-amount", table, row, field + ".Count",
               "must not be negative, is " + std::to_string(reward.Count));
    }
    // Param is read as a prop id for the Prop type only, and the lookup is left out for daily
    // forging.
    if (payer != Payer::DailyForging && reward.Type == ERewardType::Prop && !t_.TbBattleProp.GetOrDefault(reward.Param)) {
        Report("ref-exists", table, row, field + ".Param",
               std::to_string(reward.Param) + " is not an id of tbbattleprop");
    }
}

template <class Table>
void Checker::Rewards(const Table& table, std::size_t row, const std::string& field,
                      const std::vector<DocReward>& list, Payer payer) {
    // The element's index goes into the field text, and Reward adds the member, giving for example
    // "Rewards[1].Count".
    for (std::size_t k = 0; k < list.size(); ++k) Reward(table, row, field + "[" + std::to_string(k) + "]", list[k], payer);
}

template <class Table>
void Checker::TextKey(const Table& table, std::size_t row, const std::string& field, const std::string& key,
                      bool keyed) {
    // A found row is all that is asked here; whether its texts are filled in is the business of
    // Texts. keyed tells whether the issue names a row or the table, and row is ignored when it is
    // false.
    if (t_.TbL10N.GetOrDefault(key)) return;
    std::string msg = "\"" + key + "\" has no row in tbl10n";
    if (keyed) {
        Report("l10n-key", table, row, field, msg);
    } else {
        ReportRow("l10n-key", table, field, msg);
    }
}

// Checks worlds, production lines, forging tables and items, and the rows those imply elsewhere.
// The walks over lines and tables start from a world and follow NextId, so they see what a player
// can reach, while the plain row loops also see rows that no world leads to.
void Checker::Economy() {
    const auto& worlds = t_.TbWorld;
    const auto& lines = t_.TbProductionLine;
    const auto& tables = t_.TbForgingTable;
    const auto& items = t_.TbForgingItem;
    const auto& u = t_.TbUniversalConfig;

    // These run first, so a broken or looping chain is already reported when the walks below stop
    // short on it.
    Chain(worlds, true);
    Chain(lines, true);
    Chain(tables, true);
    if (worlds.DataList().empty()) ReportRow("required-rows", worlds, "", "the game needs at least one world");
    if (t_.TbCustomer.DataList().empty()) ReportRow("required-rows", t_.TbCustomer, "", "customers need a body row");
    if (t_.TbCustomerArmor.DataList().empty()) {
        ReportRow("required-rows", t_.TbCustomerArmor, "", "customers need an armour row");
    }

    // Both maxima are gathered while the forging tables are checked and used afterwards to see
    // whether the speed and reset-quality tables reach far enough.
    std::int32_t maxLevel = 0, maxReset = 0;
    Rows(worlds, [&](std::size_t i, const DocWorld& w) {
        Ref(worlds, i, "ProductionLineId", w.ProductionLineId, lines);
        Ref(worlds, i, "ResearchId", w.ResearchId, t_.TbResearchCatalog);
        for (std::size_t k = 0; k < w.RareItemList.size(); ++k) {
            Ref(worlds, i, "RareItemList[" + std::to_string(k) + "]", w.RareItemList[k], items);
        }
        // The world's lines: from its first line along NextId.
        std::int64_t stars = 0;
        // A line met a second time ends the walk, so its stars are not counted twice. The inner
        // set does the same for the tables of one line.
        std::set<std::int32_t> seenLines;
        for (const DocProductionLine* line = lines.GetOrDefault(w.ProductionLineId);
             line && seenLines.insert(line->Id).second; line = lines.GetOrDefault(line->NextId)) {
            std::set<std::int32_t> seenTables;
            for (const DocForgingTable* ft = tables.GetOrDefault(line->ForgingTableId);
                 ft && seenTables.insert(ft->Id).second; ft = tables.GetOrDefault(ft->NextId)) {
                // Whole divisions: a MaxLevel of 130 with an interval of 25 gives 5 stars, not
                // 5.2. With an interval of 0 nothing is added and nothing is divided; Universal
                // reports the interval itself.
                if (u.StarInterval() > 0) stars += ft->MaxLevel / u.StarInterval();
                // Medals run from 0 to MaxReset inclusive. With a deviation of 2 and a MaxReset of
                // 3, the quality rows needed are 3, 4, 5 and 6.
                for (std::int32_t medal = 0; medal <= ft->MaxReset; ++medal) {
                    std::int32_t quality = medal + w.WorldForgeQualityDeviation + 1;
                    if (!t_.TbForgingQualityTable.GetOrDefault(quality)) {
                        Report("quality-row", worlds, i, "WorldForgeQualityDeviation",
                               "forging table " + std::to_string(ft->Id) + " at medal " + std::to_string(medal) +
                                   " needs quality row " + std::to_string(quality) + " in tbforgingqualitytable");
                    }
                }
            }
        }
        // Progress pays at thresholds of the same index; the bar shows progress / NextWorldProgress.
        if (w.ProgressList.size() != w.ProgressRewardList.size() || w.ProgressList.size() > 3) {
            Report("world-progress", worlds, i, "ProgressList",
                   "ProgressList and ProgressRewardList must pair up, with at most 3 entries");
        }
        // The stars are those counted in the walk above, so a chain that breaks off early lowers
        // the limit and can make this fail as well.
        if (w.NextWorldProgress <= 0 || w.NextWorldProgress > stars) {
            Report("world-progress", worlds, i, "NextWorldProgress",
                   std::to_string(w.NextWorldProgress) + " must be above 0 and at most the " + std::to_string(stars) +
                       " stars the world's tables can earn");
        }
        // The first threshold must be above 0 and later ones strictly above the one before. With a
        // goal of 30, the list 10, 20, 20 fails at index 2, and 10, 20, 40 fails there too because
        // 40 lies beyond the goal.
        for (std::size_t k = 0; k < w.ProgressList.size(); ++k) {
            bool rises = k == 0 ? w.ProgressList[k] > 0 : w.ProgressList[k] > w.ProgressList[k - 1];
            if (!rises || w.ProgressList[k] > w.NextWorldProgress) {
                Report("world-progress", worlds, i, "ProgressList[" + std::to_string(k) + "]",
                       "thresholds must rise from above 0 to at most NextWorldProgress");
            }
        }
        for (std::size_t k = 0; k < w.ProgressRewardList.size(); ++k) {
            if (w.ProgressRewardList[k] < 0) {
                Report("reward-amount", worlds, i, "ProgressRewardList[" + std::to_string(k) + "]",
                       "diamonds must not be negative, are " + std::to_string(w.ProgressRewardList[k]));
            }
        }
        // 10^E must stay finite; the exponent is a 32-bit product.
        std::int64_t e = std::int64_t(u.WorldBaseMul()) * (std::int64_t(u.WorldIdMul()) * (w.Id - 1));
        // The products are formed in 64 bits, so one that would overflow 32 bits is seen at its
        // real size. For a world with Id 1 the Id term is 0 and the reset exponent is just
        // WorldResetBaseMul times WorldResetTimesMul.
        std::int64_t x = std::int64_t(u.WorldResetBaseMul()) *
                         (std::int64_t(u.WorldResetIdMul()) * (w.Id - 1) + std::int64_t(u.WorldResetTimesMul()));
        // A double reaches to about 1.8e308. Stopping at 300 leaves some room for the factors that
        // are multiplied onto the power, and the lower bound keeps it from sinking towards zero.
        if (e < -300 || e > 300 || x < -300 || x > 300) {
            Report("world-exponent", worlds, i, "Id",
                   "the world multiplier 10^" + std::to_string(e) + " or first reset cost 10^" + std::to_string(x) +
                       " leaves the range of a double");
        }
    });

    Rows(lines, [&](std::size_t i, const DocProductionLine& l) {
        Ref(lines, i, "ForgingTableId", l.ForgingTableId, tables);
        Ref(lines, i, "WorldId", l.WorldId, worlds);
        if (l.NextId != 0 && l.NextId != l.Id + 1) {
            Report("consecutive-ids", lines, i, "NextId", "must be " + std::to_string(l.Id + 1) + " or 0");
        }
        // A missing next line is skipped here because Chain has already reported it.
        if (const DocProductionLine* next = lines.GetOrDefault(l.NextId); next && next->WorldId != l.WorldId) {
            Report("chain-members", lines, i, "NextId", "the next line belongs to another world");
        }
        // Every table and item of the line is placed from these; at NaN no item reaches the racks.
        for (const auto& [field, v] :
             {std::pair<const char*, float3>{"ForgingTableStartPointOffset", l.ForgingTableStartPointOffset},
              {"ForgingTableSpacing", l.ForgingTableSpacing}}) {
            if (HasNaN(v)) Report("layout-number", lines, i, field, "must hold numbers, holds NaN");
        }
        if (l.UnlockCost < 0) {
            Report("line-price", lines, i, "UnlockCost", "must not be negative, is " + std::to_string(l.UnlockCost));
        }
        // Time counts in whole steps of 60, and the reduction applies once per step. A price of
        // 100 with a time of 630 and a reduction of 10 falls by 10 x 10 to exactly 0 and passes; a
        // reduction of 11 makes 110 and is reported. The product is taken in 64 bits.
        if (std::int64_t(l.UnlockCostDiamond) < std::int64_t(l.UnlockCostTime / 60) * l.UnlockCostDiamondReduce) {
            Report("line-diamond-price", lines, i, "UnlockCostDiamondReduce",
                   "the price drops below 0 before the building time is over");
        }
        std::set<std::int32_t> seen;
        // Following the chain also catches a table whose NextId runs on into the tables of the
        // next line: those name another line and are reported here.
        for (const DocForgingTable* ft = tables.GetOrDefault(l.ForgingTableId); ft && seen.insert(ft->Id).second;
             ft = tables.GetOrDefault(ft->NextId)) {
            if (ft->ProductionLineId != l.Id || ft->WorldId != l.WorldId) {
                Report("chain-members", lines, i, "ForgingTableId",
                       "forging table " + std::to_string(ft->Id) + " names another line or world");
            }
        }
    });
    // Together with the check on NextId above this covers a world's whole chain: the first line
    // names the world, and a following line must name the same world as the one before it.
    Rows(worlds, [&](std::size_t i, const DocWorld& w) {
        if (const DocProductionLine* first = lines.GetOrDefault(w.ProductionLineId); first && first->WorldId != w.Id) {
            Report("chain-members", worlds, i, "ProductionLineId", "the first line names another world");
        }
    });

    Rows(tables, [&](std::size_t i, const DocForgingTable& ft) {
        Ref(tables, i, "OriginItemId", ft.OriginItemId, items);
        // The checks down to the repair shop's exit apply to its table too, since it is levelled
        // and hammered like the others.
        if (ft.MaxLevel < 1) Report("positive-count", tables, i, "MaxLevel", "must be at least 1");
        if (ft.HammerCount < 1) Report("positive-count", tables, i, "HammerCount", "must be at least 1");
        // The exponent of the prices and incomes; the level price is also a multiple of it, so a Floor of 0
        // sells every level for nothing and one below 0 pays the player for it.
        if (ft.Floor < 1) {
            Report("economy-number", tables, i, "Floor",
                   "must be at least 1, is " + std::to_string(ft.Floor));
        }
        // Taken before the repair shop's table leaves the loop, so its levels need speed rows as
        // well. maxReset is taken after that exit and leaves its resets out.
        maxLevel = std::max(maxLevel, ft.MaxLevel);
        // The village repair shop's table stands on no line and at no rack.
        if (ft.Id == t_.TbRepairShopConfig.RepairTableId()) return;
        Ref(tables, i, "WorldId", ft.WorldId, worlds);
        Ref(tables, i, "ProductionLineId", ft.ProductionLineId, lines);
        if (ft.NextId != 0 && ft.NextId != ft.Id + 1) {
            Report("consecutive-ids", tables, i, "NextId", "must be " + std::to_string(ft.Id + 1) + " or 0");
        }
        if (ft.MaxReset < 0) Report("positive-count", tables, i, "MaxReset", "must be at least 0");
        if (ft.WeaponRackPlacePointIndexX < 1 || ft.WeaponRackPlacePointIndexX > 3) {
            Report("rack-point", tables, i, "WeaponRackPlacePointIndexX", "must be 1, 2 or 3");
        }
        if (ft.WeaponRackPlacePointIndexY < 1) {
            Report("rack-point", tables, i, "WeaponRackPlacePointIndexY", "must be at least 1");
        }
        maxReset = std::max(maxReset, ft.MaxReset);
    });
    // One gap is enough to report. Without the break, a speed table that ends at level 100 while
    // tables reach 1000 would give 900 issues for one mistake.
    for (std::int32_t level = 1; level <= maxLevel; ++level) {
        if (!t_.TbSpeed.GetOrDefault(level)) {
            ReportRow("speed-row", t_.TbSpeed, "Id", "level " + std::to_string(level) + " has no speed row");
            break;
        }
    }
    Rows(t_.TbSpeed, [&](std::size_t i, const DocSpeed& s) { Positive(t_.TbSpeed, i, "Speed", s.Speed, true); });
    // Medal 0 means no reset yet, so the rows start at 1. Missing rows are listed one by one here.
    for (std::int32_t medal = 1; medal <= maxReset; ++medal) {
        if (!t_.TbResetQualityTable.GetOrDefault(medal)) {
            ReportRow("quality-row", t_.TbResetQualityTable, "Id", "medal " + std::to_string(medal) + " has no row");
        }
    }
    Rows(items, [&](std::size_t i, const DocForgingItem& it) {
        Ref(items, i, "BattleUnitId", it.BattleUnitId, t_.TbBattleUnit);
        if (it.GridNeedCount < 1) Report("positive-count", items, i, "GridNeedCount", "must be at least 1");
        if (it.GridMaxCount < 1) Report("positive-count", items, i, "GridMaxCount", "must be at least 1");
    });

    const auto& units = t_.TbNumberUnit;
    // rank is both the Id expected next and the position in the list, so it can serve as the row
    // index in the report. After the first mismatch the later rows would be off as well, and the
    // loop stops.
    std::int32_t rank = 0;
    for (const DocNumberUnit& n : units.DataList()) {
        if (n.Id != rank) {
            Report("number-units", units, std::size_t(rank), "Id", "rank " + std::to_string(rank) + " expected here");
            break;
        }
        ++rank;
    }
    if (units.DataList().size() < 100) {
        ReportRow("number-units", units, "", "100 ranks are needed to show values up to 1e300");
    }
}

// Checks the general settings, a single-row table, which is why issues go through the row-less
// helpers. The settings are taken by how they are used: divisors and waits, price and income
// factors, payouts, then chances.
void Checker::Universal() {
    const auto& u = t_.TbUniversalConfig;
    RowRef(u, "OriginWorldId", u.OriginWorldId(), t_.TbWorld);
    if (HasNaN(u.ProductionLineSpacing())) {
        ReportRow("layout-number", u, "ProductionLineSpacing", "must hold numbers, holds NaN");
    }
    // Economy divides by this value and guards itself against 0; this is where the 0 is reported.
    CountRow(u, "StarInterval", u.StarInterval());
    CountRow(u, "ResetBottomNumber", u.ResetBottomNumber());
    PositiveRow(u, "OfflineIncomeCalDuration", u.OfflineIncomeCalDuration());
    PositiveRow(u, "TransportConveyorBaseSpeed", u.TransportConveyorBaseSpeed());
    PositiveRow(u, "CustomerSpeed", u.CustomerSpeed());
    PositiveRow(u, "CustomerSpawnDuration", u.CustomerSpawnDuration());
    PositiveRow(u, "CaskMoneyInEnvironmentSpawnDuration", u.CaskMoneyInEnvironmentSpawnDuration());
    PositiveRow(u, "CaskDiamondInEnvironmentSpawnDuration", u.CaskDiamondInEnvironmentSpawnDuration());
    PositiveRow(u, "ClockInEnvironmentSpawnDuration", u.ClockInEnvironmentSpawnDuration());
    PositiveRow(u, "ChooseItemReduceTimesSpawnerDuration", u.ChooseItemReduceTimesSpawnerDuration());
    PositiveRow(u, "ChooseItemDoubleIncomeSpawnerDuration", u.ChooseItemDoubleIncomeSpawnerDuration());
    PositiveRow(u, "InterstitialUIDuration", u.InterstitialUIDuration());
    PositiveRow(u, "AdInterstitialLoopSpawnDuration", u.AdInterstitialLoopSpawnDuration());
    PositiveRow(u, "RareItemHammerSpeedMul", u.RareItemHammerSpeedMul());
    // Every income and price is a product of these: one NaN and no sale pays, or nothing is ever affordable;
    // one below 0 and a level or a table pays the player for buying it, or every sale takes money. FixIncome
    // is added to an income, not multiplied in: it may be below 0.
    const std::pair<const char*, double> factors[] = {
        {"BaseIncome", u.BaseIncome()},           {"LevelIncomeMul", u.LevelIncomeMul()},
        {"BaseIncomeMul", u.BaseIncomeMul()},     {"FixIncome", u.FixIncome()},
        {"BaseUpgradeCost", u.BaseUpgradeCost()}, {"BaseUpgradeCostMul", u.BaseUpgradeCostMul()},
        {"BaseUnlockCost", u.BaseUnlockCost()},   {"BaseUnlockCostMul", u.BaseUnlockCostMul()},
        {"FloorBalanceMul", u.FloorBalanceMul()},
    };
    // NaN has to be tested on its own because NaN < 0 is false. The name is compared as a
    // string_view, so its text is compared and not the address of the literal.
    for (const auto& [field, value] : factors) {
        if (std::isnan(value)) {
            ReportRow("economy-number", u, field, "must be a number, is NaN");
        } else if (value < 0 && std::string_view(field) != "FixIncome") {
            ReportRow("economy-number", u, field, "must not be below 0, is " + FormatShortest(value));
        }
    }
    // An item sells for the least at level 1; FixIncome below 0 may take that to nothing, and every sale of
    // the table would then pay nothing or take money.
    bool soldForNothing = false;
    // The return in the lambda skips to the next row. Once one table is found the flag silences
    // the rest, since they all suffer from the same setting. With a FixIncome of 0 or more there
    // is nothing to look for.
    Rows(t_.TbForgingTable, [&](std::size_t, const DocForgingTable& ft) {
        if (soldForNothing || u.FixIncome() >= 0 || ft.Id == t_.TbRepairShopConfig.RepairTableId()) return;
        // The level 1 income is BaseIncome^(Floor - 1) x BaseIncome x BaseIncomeMul + FixIncome.
        // With 2, a Floor of 3, a factor of 5 and a FixIncome of -30 that is 4 x 2 x 5 - 30 = 10,
        // which passes; with -50 it is -10 and is reported.
        const double first = std::pow(double(u.BaseIncome()), double(ft.Floor - 1)) * double(u.BaseIncome()) *
                                 double(u.BaseIncomeMul()) +
                             double(u.FixIncome());
        if (first > 0) return;
        soldForNothing = true;
        ReportRow(
            "economy-number", u, "FixIncome",
            "leaves an item of table " + std::to_string(ft.Id) + " at level 1 " + FormatShortest(first));
    });
    const IntList& want = u.CustomerWantItemCountRange();
    // The size is tested first, so the element reads behind it are within the list. Elements after
    // the second are not looked at. The branches below exclude one another, so the range gives at
    // most one issue.
    if (want.size() < 2 || want[0] < 1 || want[0] > want[1]) {
        ReportRow("want-range", u, "CustomerWantItemCountRange", "needs [fewest, most] with 1 <= fewest <= most");
    } else if (want[1] == std::numeric_limits<std::int32_t>::max()) {
        // The draw's upper bound is most + 1.
        ReportRow("want-range", u, "CustomerWantItemCountRange", "most must be below 2147483647");
    } else if (want[0] > 2) {
        // Until the second table opens, a customer's wish is drawn in [fewest, 2): a fewest above 2 leaves
        // no number to draw, and the first customer stops the game.
        ReportRow("want-range", u, "CustomerWantItemCountRange",
                  "fewest must be at most 2, since a customer wants at most 1 until the second table opens");
    }
    const float2& cask = u.CaskMoneyInEnvironmentRewardMulRange();
    // Equal ends are refused as well, since the range would hold no span to draw from, and so is
    // NaN at either end.
    if (!(cask.x < cask.y)) ReportRow("cask-range", u, "CaskMoneyInEnvironmentRewardMulRange", "x must be below y");
    // What the boosts, pickups, rare items and offline time pay: a multiple of the income, a number of
    // diamonds or seconds of income. One below 0 takes from the player what the offer means to give.
    const std::pair<const char*, double> payouts[] = {
        {"RareItemIncomeMul", u.RareItemIncomeMul()},
        {"OfflineIncomeMul", u.OfflineIncomeMul()},
        {"OfflineIncomeAdMul", u.OfflineIncomeAdMul()},
        {"DoubleIncomeMulValue", u.DoubleIncomeMulValue()},
        {"ChooseItemDoubleIncomeMulValue", u.ChooseItemDoubleIncomeMulValue()},
        {"CaskMoneyInEnvironmentRewardMulRange", cask.x},
        {"CaskMoneyInEnvironmentAdRewardMulValue", u.CaskMoneyInEnvironmentAdRewardMulValue()},
        {"CaskDiamondInEnvironmentRewardValue", u.CaskDiamondInEnvironmentRewardValue()},
        {"CaskDiamondInEnvironmentAdRewardMulValue", u.CaskDiamondInEnvironmentAdRewardMulValue()},
        {"ClockInEnvironmentRewardValue", u.ClockInEnvironmentRewardValue()},
        {"ClockInEnvironmentAdRewardValue", u.ClockInEnvironmentAdRewardValue()},
        {"ClockInEnvironmentContinuanceAdRewardValue", u.ClockInEnvironmentContinuanceAdRewardValue()},
    };
    // Only the lower end of the cask range is listed: the check above puts the upper end above it,
    // so an x of 0 or more covers both.
    for (const auto& [field, value] : payouts) {
        if (!(value >= 0))
            ReportRow("reward-amount", u, field, "must not be below 0, is " + FormatShortest(value));
    }
    // The watched cask pays the product in 32 bits.
    if (std::int64_t(u.CaskDiamondInEnvironmentRewardValue()) * u.CaskDiamondInEnvironmentAdRewardMulValue() >
        std::numeric_limits<std::int32_t>::max()) {
        // For example 100000 diamonds with a factor of 30000 make 3000000000, more than the
        // 2147483647 a signed 32-bit number holds. The test widens before multiplying so that it
        // does not overflow itself.
        ReportRow("reward-amount", u, "CaskDiamondInEnvironmentAdRewardMulValue",
                  "the watched cask's diamonds (value x factor) must stay below 2^31");
    }
    // Below 0 the belts run backwards while the speed-up lasts; below 1 a rare item needs a single stroke
    // (the strokes never fall below 1), however many its table asks.
    PositiveRow(u, "TransportSpeedUpMulValue", u.TransportSpeedUpMulValue());
    CountRow(u, "RareItemHammerCountMul", u.RareItemHammerCountMul());
    // Both ends are allowed: 0 turns rare items off and 100 makes the chance certain.
    if (u.RareItemRate() < 0 || u.RareItemRate() > 100) {
        ReportRow("percent", u, "RareItemRate", "a chance in percent lies in 0..100");
    }
}

// Checks the weapon shop, tavern and repair shop, first as they stand in their configs and then
// with their research bought. The second view is needed because a base value can be fine alone and
// still be brought to 0 or past its limit by the sum of the steps.
void Checker::Village() {
    const auto& shop = t_.TbWeaponShopConfig;
    const auto& tavern = t_.TbTavernConfig;
    const auto& repair = t_.TbRepairShopConfig;
    // A draw from an empty list has no element to give, so this is reported for the list itself;
    // the loop after it then has nothing to check.
    if (shop.ItemIdList().empty()) ReportRow("list-length", shop, "ItemIdList", "deliveries draw from this list");
    for (std::size_t k = 0; k < shop.ItemIdList().size(); ++k) {
        RowRef(shop, "ItemIdList[" + std::to_string(k) + "]", shop.ItemIdList()[k], t_.TbForgingItem);
    }
    if (repair.RepairItemIdList().empty()) {
        ReportRow("list-length", repair, "RepairItemIdList", "repair customers draw from this list");
    }
    for (std::size_t k = 0; k < repair.RepairItemIdList().size(); ++k) {
        RowRef(repair, "RepairItemIdList[" + std::to_string(k) + "]", repair.RepairItemIdList()[k], t_.TbForgingItem);
    }
    RowRef(repair, "RepairTableId", repair.RepairTableId(), t_.TbForgingTable);
    PositiveRow(repair, "RepairSpeedBase", repair.RepairSpeedBase());
    // What the buildings pay into their tills: below 0 a till only ever falls, and nothing is collected.
    auto notNegative = [&](const auto& table, const char* name, double value) {
        if (!(value >= 0))
            ReportRow("reward-amount", table, name, "must not be below 0, is " + FormatShortest(value));
    };
    notNegative(repair, "RepairIncomeBase", repair.RepairIncomeBase());
    notNegative(repair, "RepairGemBase", repair.RepairGemBase());
    notNegative(shop, "IncomeBase", shop.IncomeBase());
    notNegative(tavern, "IncomeMul", tavern.IncomeMul());
    // This chance is a fraction, unlike RareItemRate, which is a percentage: 0.25 here means one
    // in four.
    if (repair.RepairGemProbabilityBase() < 0 || repair.RepairGemProbabilityBase() > 1) {
        ReportRow("percent", repair, "RepairGemProbabilityBase", "a chance lies in 0..1");
    }
    PositiveRow(shop, "CustomerSpeed", shop.CustomerSpeed());
    PositiveRow(shop, "DeliverySpeed", shop.DeliverySpeed());
    CountRow(shop, "DeliveryMaxItemCount", shop.DeliveryMaxItemCount());
    CountRow(shop, "ShopRackMaxItemCount", shop.ShopRackMaxItemCount());
    PositiveRow(tavern, "CustomerSpeed", tavern.CustomerSpeed());
    CountRow(tavern, "MaxCustomer", std::int64_t(tavern.MaxCustomer()));
    // Tavern arrivals wait a whole number of seconds.
    if (!(tavern.CustomerSpawnIntervalBase() >= 1)) {
        ReportRow("positive-interval", tavern, "CustomerSpawnIntervalBase", "must be at least 1 second");
    }

    // With every step bought, an interval shortened by the research sum must stay above 0.
    auto researchSum = [](const auto& table, auto type) {
        double sum = 0;
        for (const auto& r : table.DataList()) {
            // A step counts for its own type and only while another follows it: the last row of a
            // line, with NextId 0, adds nothing to the sum.
            if (r.Type == type && r.NextId > 0) sum += r.Value;
        }
        return sum;
    };
    // The research sum is the share taken off. A base of 10 with steps of 0.2 and 0.3 leaves 10 x
    // (1 - 0.5) = 5; steps that add up to 1 leave 0 and are reported.
    double customer = shop.CustomerSpawnIntervalBase() *
                      (1 - researchSum(t_.TbWeaponShopResearch, WeaponShopResearchType::CustomerSpawnIntervalShortened));
    double delivery = shop.DeliverySpawnIntervalBase() *
                      (1 - researchSum(t_.TbWeaponShopResearch, WeaponShopResearchType::DeliverySpawnIntervalShortened));
    if (!(customer > 0)) {
        ReportRow("positive-interval", shop, "CustomerSpawnIntervalBase", "falls to 0 or less with all research bought");
    }
    if (!(delivery > 0)) {
        ReportRow("positive-interval", shop, "DeliverySpawnIntervalBase", "falls to 0 or less with all research bought");
    }
    // Here the research sum is subtracted outright and not as a share: a stay of 20 with steps
    // adding up to 5 leaves 15.
    double stay = tavern.CustomerStayTime() -
                  researchSum(t_.TbTavernResearch, TavernResearchType::ImproveBartendingSkills);
    if (!(stay > 0)) ReportRow("positive-interval", tavern, "CustomerStayTime", "falls to 0 or less with all research bought");
    // The chance starts at its base and rises by the sum. A base of 0.2 with steps of 0.5 ends at
    // 0.7; ending at exactly 1 is still accepted.
    double gem = repair.RepairGemProbabilityBase() + researchSum(t_.TbRepairShopResearch, RepairShopResearchType::Gem);
    if (gem > 1) ReportRow("percent", repair, "RepairGemProbabilityBase", "rises above 1 with all research bought");

    // One generic lambda serves the three research tables, whose rows are different types with the
    // same field names. Their order in the file matters, which is why the checks compare positions
    // as well as ids.
    auto steps = [&](const auto& table) {
        Chain(table, false);
        Rows(table, [&](std::size_t i, const auto& r) {
            if (!IsEnumMember(r.Type)) Report("enum-member", table, i, "Type", "must be 0, 1 or 2");
            // A step adds its value to the building's income, chance or speed: below 0 it takes away.
            if (!(r.Value >= 0)) {
                Report("economy-number", table, i, "Value",
                       "must be a number not below 0, is " + FormatShortest(r.Value));
            }
            TextKey(table, i, "Name", r.Name, true);
            TextKey(table, i, "Desc", r.Desc, true);
            // One line per type: every later row of a type is the NextId of the row of that type before it.
            for (std::size_t k = i; k-- > 0;) {
                // The index counts down from the row just before this one, and the first row of
                // the same type is the one that counts. With rows (Id 1, type 0, NextId 3), (Id 2,
                // type 1), (Id 3, type 0), row 3 passes over row 2 and finds row 1, which names
                // it. The first row of a type finds none and passes.
                const auto& before = table.DataList()[k];
                if (before.Type != r.Type) continue;
                if (before.NextId != r.Id) Report("research-line", table, i, "Id", "the row before it in its line must name it as NextId");
                break;
            }
            // A building keeps its steps in file order and offers the first unbought one of each line.
            if (r.NextId == 0) return;
            bool later = false;
            // The search starts behind the current row, so a NextId that points backwards, to the
            // row itself, to another type or to no row leaves the flag false and is reported.
            for (std::size_t k = i + 1; k < table.DataList().size(); ++k) {
                if (table.DataList()[k].Id == r.NextId) later = table.DataList()[k].Type == r.Type;
            }
            if (!later) Report("research-line", table, i, "NextId", "the next step must follow later in its own line");
        });
    };
    steps(t_.TbWeaponShopResearch);
    steps(t_.TbTavernResearch);
    steps(t_.TbRepairShopResearch);
}

// Checks the research pages and the items they show. A page names its items as a range of ids, so
// a gap in the ids is as much a fault as a wrong id, and the order of the ids is the order of the
// costs.
void Checker::Research() {
    const auto& pages = t_.TbResearchPage;
    const auto& items = t_.TbResearch;
    Rows(t_.TbResearchCatalog, [&](std::size_t i, const DocResearchCatalog& c) {
        Ref(t_.TbResearchCatalog, i, "Page1Id", c.Page1Id, pages);
    });
    Rows(pages, [&](std::size_t i, const DocResearchPage& p) {
        if (!IsEnumMember(p.Type)) Report("enum-member", pages, i, "Type", "must be One or Two");
        if (p.ItemStartId > p.ItemEndId) {
            Report("page-range", pages, i, "ItemEndId", "the range must not fall");
            // A falling range has nothing to walk, so the page's items are left alone.
            return;
        }
        // Starting at minus infinity lets the first item pass whatever it costs.
        double cost = -INFINITY;
        // The counter has 64 bits, so a range that ends at the largest 32-bit id still ends: a
        // 32-bit counter would overflow on the last step.
        for (std::int64_t id = p.ItemStartId; id <= p.ItemEndId; ++id) {
            const DocResearch* r = items.GetOrDefault(std::int32_t(id));
            if (!r) {
                Report("ref-exists", pages, i, "ItemStartId", "research " + std::to_string(id) + " of the range is missing");
                // The last cost found is kept, so the item after a gap is compared with the one
                // before the gap.
                continue;
            }
            // Equal costs are allowed; only a drop is reported. Costs of 10, 10, 30 pass, and 10,
            // 30, 20 is reported at the third.
            if (r->Cost < cost) {
                Report("page-range", pages, i, "ItemStartId",
                       "research " + std::to_string(id) + " costs less than the one before it");
            }
            cost = r->Cost;
        }
    });
    Rows(items, [&](std::size_t i, const DocResearch& r) {
        if (!IsEnumMember(r.Type)) Report("enum-member", items, i, "Type", "no such research type");
        // For these two types Condition is the id of a production line. For the others it is not a
        // reference, so looking it up would be meaningless, and it has to be 0.
        bool perLine = r.Type == ResearchType::produline_forging_speed_up ||
                       r.Type == ResearchType::produline_forging_item_price_up;
        if (perLine) {
            Ref(items, i, "Condition", r.Condition, t_.TbProductionLine);
        } else if (r.Condition != 0) {
            Report("research-condition", items, i, "Condition", "research for all lines has Condition 0");
        }
        // Zero is allowed here although the rule's name speaks of positive values. isfinite
        // refuses NaN, which the comparison with 0 alone would let through, and with it both
        // infinities.
        if (r.Cost < 0 || !std::isfinite(r.Cost)) Report("positive-interval", items, i, "Cost", "must be finite and not below 0");
        // A research value scales speeds and prices by 1 + the sum bought: below 0 it slows a line to a stop
        // or past it (a negative speed forges without end), or makes its sales take money.
        if (std::isnan(r.AddValue)) {
            Report("economy-number", items, i, "AddValue", "must be a number, is NaN");
        } else if (r.AddValue < 0) {
            Report("economy-number", items, i, "AddValue",
                   "must not be below 0, is " + FormatShortest(r.AddValue));
        }
        TextKey(items, i, "Title", r.Title, true);
        TextKey(items, i, "Desc", r.Desc, true);
    });
}

// Checks the battle tables from the field config down to maps, chapters, stages, units and spawns,
// and leaves the named handlers and their parameter lists to BattleHandlers. Several ids here lead
// to more than one table, so one field may give more than one issue.
void Checker::Battle() {
    const auto& field = t_.TbBattleFieldConfig;
    const auto& units = t_.TbBattleUnit;
    const auto& spawns = t_.TbBattleSpawn;
    // A barrack is described by two tables under one id: its unit row and its spawn row. Either
    // one missing is reported on its own. The camp of a stage is looked up in the same two tables
    // below.
    RowRef(field, "PlayerBarrackId", field.PlayerBarrackId(), units);
    RowRef(field, "PlayerBarrackId", field.PlayerBarrackId(), spawns);
    PositiveRow(field, "NextStageMoveDuration", field.NextStageMoveDuration());

    if (t_.TbBattleMap.DataList().empty()) ReportRow("required-rows", t_.TbBattleMap, "", "the first row is the starting map");
    Rows(t_.TbBattleMap, [&](std::size_t i, const DocBattleMap& m) {
        // An empty list is a fault of its own; the loop after it would pass over it without a
        // word.
        if (m.BattleChapterIdList.empty()) {
            Report("list-length", t_.TbBattleMap, i, "BattleChapterIdList", "the first chapter is the map's current one");
        }
        for (std::size_t k = 0; k < m.BattleChapterIdList.size(); ++k) {
            Ref(t_.TbBattleMap, i, "BattleChapterIdList[" + std::to_string(k) + "]", m.BattleChapterIdList[k],
                t_.TbBattleChapter);
        }
    });
    Rows(t_.TbBattleChapter, [&](std::size_t i, const DocBattleChapter& c) {
        Ref(t_.TbBattleChapter, i, "BattleStageStartId", c.BattleStageStartId, t_.TbBattleStage);
    });
    Chain(t_.TbBattleStage, false);
    Rows(t_.TbBattleStage, [&](std::size_t i, const DocBattleStage& s) {
        Ref(t_.TbBattleStage, i, "BattleCampId", s.BattleCampId, units);
        Ref(t_.TbBattleStage, i, "BattleCampId", s.BattleCampId, spawns);
        // Stage rewards are plain grants: hammer coins are refused, and a prop must have its row
        // in the prop table.
        Rewards(t_.TbBattleStage, i, "Rewards", s.Rewards, Payer::Grant);
        // A negative multiple would take money where the stage pays.
        NotNegative(t_.TbBattleStage, i, "RewardMoneyMul", s.RewardMoneyMul);
    });
    Rows(t_.TbBattleIdle, [&](std::size_t i, const DocBattleIdle& idle) {
        Positive(t_.TbBattleIdle, i, "IdleDuration", double(idle.IdleDuration), true);
        NotNegative(t_.TbBattleIdle, i, "MoneyRewardMul", idle.MoneyRewardMul);
        NotNegative(t_.TbBattleIdle, i, "GemRewardValue", idle.GemRewardValue);
    });
    // A negative price would pay the player for buying the grid.
    Rows(t_.TbBattleGrid, [&](std::size_t i, const DocBattleGrid& g) {
        NotNegative(t_.TbBattleGrid, i, "MoneyCost", g.MoneyCost);
    });
    // A soldier a forged weapon marches out has its forging table's hit points on top of its own, which may
    // then be none.
    std::set<std::int32_t> soldiers;
    // The set has to be complete before the units are checked, since a unit row does not say that
    // a weapon marches it out.
    Rows(t_.TbForgingItem,
         [&](std::size_t, const DocForgingItem& item) { soldiers.insert(item.BattleUnitId); });
    Rows(units, [&](std::size_t i, const DocBattleUnit& u) {
        // A unit may do without skills, so an empty list passes. The first entry is looked up and
        // the test for emptiness keeps the access within the list.
        if (!u.SkillIdList.empty()) Ref(units, i, "SkillIdList[0]", u.SkillIdList[0], t_.TbBattleSkill);
        // A unit of no hit points counts as dead: a stage's barrack of none completes its stage unfought and
        // pays its rewards, the player's barrack of none stops the battle with an error.
        if (u.Hp < 1 && !soldiers.contains(u.Id)) {
            Report("unit-hp", units, i, "Hp", "must be at least 1, is " + std::to_string(u.Hp));
        }
        TextKey(units, i, "Name", u.Name, true);
    });
    Rows(spawns, [&](std::size_t i, const DocBattleSpawn& s) {
        for (std::size_t k = 0; k < s.SpawnUnitIdList.size(); ++k) {
            Ref(spawns, i, "SpawnUnitIdList[" + std::to_string(k) + "]", s.SpawnUnitIdList[k], units);
        }
        // Both intervals are checked on their own; no order between the base and the maximum is
        // asked.
        Positive(spawns, i, "SpawnMaxInterval", double(s.SpawnMaxInterval), true);
        Positive(spawns, i, "SpawnBaseInterval", double(s.SpawnBaseInterval), true);
    });
    BattleHandlers();
}

// Checks what a table can get wrong about code it names: the handler's name, the ids nested inside
// a row, and the length of the parameter lists. The lengths are minimums per handler name, and a
// parameter that is itself an id is looked up in the table that its handler uses.
void Checker::BattleHandlers() {
    auto needs = [&](const auto& table, std::size_t i, const std::string& field, std::size_t have, std::size_t want,
                     const std::string& handler) {
        // want is a minimum: values beyond those a handler reads are accepted.
        if (have < want) {
            Report("handler-params", table, i, field,
                   handler + " reads " + std::to_string(want) + " value(s), the list holds " + std::to_string(have));
        }
    };
    const auto& ai = t_.TbBattleAI;
    Rows(ai, [&](std::size_t i, const DocBattleAI& a) {
        // A new set for each AI, so the same node name may appear in different AIs but not twice
        // in one. An unknown name is entered too and is reported again as a repeat if it comes
        // back.
        std::set<std::string> names;
        for (std::size_t k = 0; k < a.Configs.size(); ++k) {
            const DocBattleAIConfig& c = a.Configs[k];
            std::string at = "Configs[" + std::to_string(k) + "]";
            if (!kAiHandlers.count(c.Name)) Report("handler-name", ai, i, at + ".Name", "\"" + c.Name + "\" is no AI node handler");
            if (!names.insert(c.Name).second) Report("nested-unique", ai, i, at + ".Name", "the name repeats within this AI");
            // These two read one parameter. The other AI handlers are not listed because nothing
            // is asked of their lists.
            if (c.Name == "BAI_PlayerBarrackUnit" || c.Name == "BAI_StageBarrackUnit") {
                needs(ai, i, at + ".Params", c.Params.size(), 1, c.Name);
            }
        }
    });
    const auto& skills = t_.TbBattleSkill;
    Rows(skills, [&](std::size_t i, const DocBattleSkill& s) {
        if (s.Actions.empty()) Report("list-length", skills, i, "Actions", "a skill casts its first action");
        // Action ids have to be distinct only within their own skill; another skill may use the
        // same numbers.
        std::set<std::int32_t> ids;
        for (std::size_t k = 0; k < s.Actions.size(); ++k) {
            const DocBattleAction& a = s.Actions[k];
            std::string at = "Actions[" + std::to_string(k) + "]";
            if (!kActionHandlers.count(a.Name)) Report("handler-name", skills, i, at + ".Name", "\"" + a.Name + "\" is no action handler");
            if (!ids.insert(a.Id).second) Report("nested-unique", skills, i, at + ".Id", "the id repeats within this skill");
            if (a.Name == "Act_Attack") needs(skills, i, at + ".Params", a.Params.size(), 1, a.Name);
            if (a.Name == "Act_FireBall") needs(skills, i, at + ".Params", a.Params.size(), 2, a.Name);
            if (a.Name == "Act_SpawnFireBall") {
                needs(skills, i, at + ".Params", a.Params.size(), 2, a.Name);
                // The first parameter of this action is the id of a battle unit. The test for
                // emptiness keeps a list that is too short a reported fault instead of a read past
                // its end.
                if (!a.Params.empty()) Ref(skills, i, at + ".Params[0]", a.Params[0], t_.TbBattleUnit);
            }
        }
    });
    const auto& effects = t_.TbStatusEffect;
    Rows(effects, [&](std::size_t i, const DocStatusEffect& e) {
        if (!kEffectHandlers.count(e.Type)) Report("handler-name", effects, i, "Type", "\"" + e.Type + "\" is no status effect handler");
        if (e.Type == "SE_Shield") needs(effects, i, "Params2", e.Params2.size(), 1, e.Type);
        // This effect spreads its values over three lists, and a full one does not make up for a
        // short one, so each is checked by itself.
        if (e.Type == "SE_SelfExplosion") {
            needs(effects, i, "Params", e.Params.size(), 1, e.Type);
            needs(effects, i, "Params2", e.Params2.size(), 2, e.Type);
            needs(effects, i, "Params3", e.Params3.size(), 1, e.Type);
        }
        if (e.Type == "SE_SpawnUnitAddShield" || e.Type == "SE_SpawnUnitAddExplosion") {
            // The first value is a duration and the second the id of another row in this same
            // table, the effect that is handed on. Both are read behind a length check, so a list
            // of one value still has its duration checked.
            needs(effects, i, "Params", e.Params.size(), 2, e.Type);
            if (e.Params.size() >= 2) Ref(effects, i, "Params[1]", e.Params[1], effects);
            if (!e.Params.empty() && e.Params[0] <= 0) Report("positive-interval", effects, i, "Params[0]", "the duration must be above 0");
        }
    });
    const auto& props = t_.TbBattleProp;
    Rows(props, [&](std::size_t i, const DocBattleProp& p) {
        if (!kPropHandlers.count(p.Type)) Report("handler-name", props, i, "Type", "\"" + p.Type + "\" is no prop handler");
        // All prop handlers read one value, so the length is asked without looking at the type,
        // and an unknown type is held to it as well.
        needs(props, i, "Params", p.Params.size(), 1, p.Type);
        if (p.Params.empty()) return;
        // What the same parameter refers to depends on the type: a fire ball names a battle unit,
        // while the shield and the explosion name a status effect.
        if (p.Type == "BP_FireBall") Ref(props, i, "Params[0]", p.Params[0], t_.TbBattleUnit);
        if (p.Type == "BP_Shield" || p.Type == "BP_Explosion") Ref(props, i, "Params[0]", p.Params[0], effects);
    });
}

// Checks daily forging with its battle pass, then the daily login. Each of them starts at an id in
// its config and follows a chain of rows, so the start id and the chain are checked separately.
void Checker::Daily() {
    const auto& cfg = t_.TbDailyForgingConfig;
    const auto& items = t_.TbDailyForging;
    const auto& pass = t_.TbDailyForgingBattlePass;
    RowRef(cfg, "DailyForgingStartId", cfg.DailyForgingStartId(), items);
    RowRef(cfg, "DailyForgingBattlePassStartId", cfg.DailyForgingBattlePassStartId(), pass);
    // Hours are counted from 0, so midnight is 0 and 24 is refused.
    if (cfg.RefreshTime() < 0 || cfg.RefreshTime() > 23) ReportRow("refresh-hour", cfg, "RefreshTime", "must lie in 0..23");
    CountRow(cfg, "ForgingHammerMaxLevel", cfg.ForgingHammerMaxLevel());
    CountRow(cfg, "AutoForgeInterval", cfg.AutoForgeInterval());
    PositiveRow(cfg, "UIProgressSpeed", cfg.UIProgressSpeed());
    PositiveRow(cfg, "AutoForgeDuration", cfg.AutoForgeDuration());
    // The table has a single row, so the row number 0 is a filler. Two values are filled in, which
    // allows the placeholders {0} and {1}.
    FormatKey(cfg, 0, "ForgingHammerFormat", cfg.ForgingHammerFormat(), false, 2);
    // The key of this map is the id of a daily forging row and the value a share of its progress,
    // so both halves of an entry are checked.
    for (const auto& [id, fraction] : cfg.AutoForgeFeature()) {
        std::string at = "AutoForgeFeature[" + std::to_string(id) + "]";
        RowRef(cfg, at, id, items);
        if (fraction < 0 || fraction > 1) ReportRow("percent", cfg, at, "a fraction of the progress lies in 0..1");
    }
    // As with the speed rows, the first gap is reported and the rest is left, since a table that
    // ends early would repeat the same fault for each level after it.
    for (std::int32_t level = 1; level <= cfg.ForgingHammerMaxLevel(); ++level) {
        if (!t_.TbLevelProgress.GetOrDefault(level)) {
            ReportRow("level-row", t_.TbLevelProgress, "Id", "hammer level " + std::to_string(level) + " has no row");
            break;
        }
    }
    Rows(t_.TbLevelProgress, [&](std::size_t i, const DocLevelProgress& l) {
        Positive(t_.TbLevelProgress, i, "Progress", l.Progress, true);
        Positive(t_.TbLevelProgress, i, "AutoProgress", l.AutoProgress, true);
    });
    Chain(items, false);
    Rows(items, [&](std::size_t i, const DocDailyForging& d) {
        Positive(items, i, "Progress", d.Progress, true);
        // An empty list would have no first reward to show. Rewards below judges the entries and
        // finds nothing to say about an empty one.
        if (d.Rewards.empty()) Report("list-length", items, i, "Rewards", "the first reward is the one shown");
        Rewards(items, i, "Rewards", d.Rewards, Payer::DailyForging);
    });
    Chain(pass, false);
    Rows(pass, [&](std::size_t i, const DocDailyForgingBattlePass& p) {
        // Every claimed item adds one point to a float that keeps what it has: a fraction of a point can
        // never be met exactly, and past 2^24 adding one no longer changes the float.
        constexpr float kMostPoints = 16777216.0f;
        // The condition states what must hold and is negated as a whole, so NaN fails it. 2.5
        // fails because its floor is 2, 0.5 fails on the lower bound, and 16777216 itself is still
        // accepted.
        if (!(p.Exp >= 1 && p.Exp <= kMostPoints && std::floor(p.Exp) == p.Exp)) {
            Report("pass-exp", pass, i, "Exp",
                   "must be a whole number of points in 1..16777216, is " + FormatShortest(p.Exp));
        }
        if (p.Rewards.empty()) Report("list-length", pass, i, "Rewards", "the first reward is the one shown");
        Rewards(pass, i, "Rewards", p.Rewards, Payer::DailyForging);
    });

    const auto& login = t_.TbDailyLoginConfig;
    RowRef(login, "DailyLoginStartId", login.DailyLoginStartId(), t_.TbDailyLogin);
    if (login.RefreshTime() < 0 || login.RefreshTime() > 23) {
        ReportRow("refresh-hour", login, "RefreshTime", "must lie in 0..23 (the timer refuses other hours)");
    }
    Chain(t_.TbDailyLogin, false);
    Rows(t_.TbDailyLogin, [&](std::size_t i, const DocDailyLogin& d) {
        // Login and Grant follow the same rules in Reward; the login has its own value so that the
        // message can name it.
        Rewards(t_.TbDailyLogin, i, "Rewards", d.Rewards, Payer::Login);
    });
}

// Checks features, the guide, quests, the wheels and the unlock points. Most of them hang on
// forging table ids: as a condition, as a quest's target or as the level at which something opens.
void Checker::Live() {
    const auto& tables = t_.TbForgingTable;
    Rows(t_.TbFeature, [&](std::size_t i, const DocFeature& f) {
        Ref(t_.TbFeature, i, "Condition1", f.Condition1, tables);
    });
    const auto& guide = t_.TbGuideConfig;
    RowRef(guide, "GuideFirstId", guide.GuideFirstId(), t_.TbGuide);
    Chain(t_.TbGuide, false);
    Rows(t_.TbGuide, [&](std::size_t i, const DocGuide& g) { TextKey(t_.TbGuide, i, "Desc", g.Desc, true); });

    const auto& quest = t_.TbQuestConfig;
    RowRef(quest, "FirstQuest", quest.FirstQuest(), t_.TbQuest);
    Chain(t_.TbQuest, false);
    Rows(t_.TbQuest, [&](std::size_t i, const DocQuest& q) {
        if (!IsEnumMember(q.Type)) Report("enum-member", t_.TbQuest, i, "Type", "no such quest type");
        // Param is a forging table id for unlock quests and must be 0 for the others, so a stray
        // value is reported even if a table with that id exists.
        if (q.Type == QuestType::Unlock) {
            Ref(t_.TbQuest, i, "Param", q.Param, tables);
        } else if (q.Param != 0) {
            Report("quest-param", t_.TbQuest, i, "Param", "only unlock quests count with a Param other than 0");
        }
        if (q.Count < 1) Report("positive-count", t_.TbQuest, i, "Count", "a quest needs a target of at least 1");
        Reward(t_.TbQuest, i, "Reward", q.Reward, Payer::Grant);
        // Three values are filled in, so {0}, {1} and {2} are allowed and {3} is not.
        FormatKey(t_.TbQuest, i, "Info", q.Info, true, 3);
    });

    const auto& wheel = t_.TbTurntableConfig;
    RowRef(wheel, "LuckyTurntableId", wheel.LuckyTurntableId(), t_.TbTurntableReward);
    RowRef(wheel, "RedoubleTurntableId", wheel.RedoubleTurntableId(), t_.TbTurntableReward);
    // The upper limit is a setting too. If DailyMaxTimes is negative, no number of free turns fits
    // and this is reported.
    if (wheel.DailyFreeTimes() < 0 || wheel.DailyFreeTimes() > wheel.DailyMaxTimes()) {
        ReportRow("positive-count", wheel, "DailyFreeTimes", "must lie in 0..DailyMaxTimes");
    }
    // A new game checks line 1 and table 1 of the first world; a loaded one checks these ids.
    const DocForgingTable* needed = tables.GetOrDefault(wheel.NeededForgingTableId());
    // The test for null stands before the reads of needed, so a missing table is reported instead
    // of being dereferenced. The ids are compared with 1 itself, while the world comes from the
    // setting for the origin world.
    if (wheel.NeededProductLineId() != 1 || wheel.NeededForgingTableId() != 1 || !needed ||
        needed->ProductionLineId != wheel.NeededProductLineId() ||
        needed->WorldId != t_.TbUniversalConfig.OriginWorldId()) {
        ReportRow("wheel-unlock", wheel, "NeededForgingTableId",
                  "must be table 1 on line 1 of the first world, which a new game checks");
    }
    Rows(t_.TbTurntableReward, [&](std::size_t i, const DocTurntable& w) {
        // Summed in 64 bits so that the total can be compared with the 32-bit limit without
        // overflowing first. An empty wheel sums to 0 and is reported by the same test.
        std::int64_t sum = 0;
        bool negative = false;
        for (std::size_t k = 0; k < w.Rewards.size(); ++k) {
            const auto& slot = w.Rewards[k];
            sum += slot.Weight;
            negative = negative || slot.Weight < 0;
            // The wheel has an enumeration of its own for its rewards, so Reward, which judges
            // DocReward, does not fit and the slot is checked here.
            if (!IsEnumMember(slot.Reward.Type)) {
                Report("reward-type", t_.TbTurntableReward, i, "Rewards[" + std::to_string(k) + "].Reward.Type",
                       "a wheel cannot pay this type");
            } else if (slot.Reward.Type == TurntableRewardType::Prop) {
                // The wheel would stop on the prop and show it won, and grant nothing.
                Report("reward-type", t_.TbTurntableReward, i, "Rewards[" + std::to_string(k) + "].Reward.Type",
                       "a wheel pays nothing for a Prop slot");
            }
            if (!(slot.Reward.Count >= 0)) {
                Report("reward-amount", t_.TbTurntableReward, i,
                       "Rewards[" + std::to_string(k) + "].Reward.Count",
                       "must be a number not below 0, is " + FormatShortest(slot.Reward.Count));
            }
        }
        // The negative flag is needed beside the sum: weights of 10, -5 and 20 add up to 25 and
        // would look fine. Single weights of 0 are allowed as long as the sum stays above 0.
        if (negative || sum <= 0 || sum > std::numeric_limits<std::int32_t>::max()) {
            Report("weights", t_.TbTurntableReward, i, "Rewards", "weights must not be negative and must sum above 0");
        }
    });

    const auto& unlock = t_.TbUnlockFeatureConfig;
    // The config's row is walked with Visit, so an unlock point added to the record is checked
    // without a change here. The callback takes UnlockFeatureStruct, so a field of another type
    // would stop the build.
    unlock.Row().Visit([&](const char* name, const UnlockFeatureStruct& s) {
        const DocForgingTable* ft = tables.GetOrDefault(s.ConditionValue1);
        if (!ft) {
            ReportRow("unlock-reachable", unlock, std::string(name) + ".ConditionValue1",
                      std::to_string(s.ConditionValue1) + " is not an id of tbforgingtable");
        } else if (s.ConditionValue2 < 1 || s.ConditionValue2 > ft->MaxLevel) {
            ReportRow("unlock-reachable", unlock, std::string(name) + ".ConditionValue2",
                      "level " + std::to_string(s.ConditionValue2) + " is out of reach of forging table " +
                          std::to_string(ft->Id));
        }
    });
}

// Compares the store's tables with the purchase catalogue in both directions. Rows are checked
// against the product they name while owners notes who sells what; at the end the catalogue is
// walked to find products sold by no row or by several. That last step depends on the rows of each
// product table having been through the product lambda first.
void Checker::Store() {
    std::map<std::string, std::vector<std::string>> owners;  // product id -> rows that sell it
    auto product = [&](const auto& table, std::size_t i, const std::string& id, float price) {
        // Gives back the catalogue entry so that callers can go on to compare what is granted, or
        // null for an unknown product, which is reported here and which they then skip.
        const CatalogueProduct* p = FindCatalogueProduct(id);
        if (!p) {
            Report("store-product", table, i, "ProductId", "\"" + id + "\" is not a product of the purchase catalogue");
            return p;
        }
        // The comparison is exact, with no tolerance for rounding.
        if (price != p->price) {
            Report("store-product", table, i, "Price",
                   FormatShortest(price) + " differs from the catalogue price " + FormatShortest(p->price));
        }
        // A row with a wrong price is still noted as a seller, so one mistake does not also make
        // the product look unsold. Unknown ids have returned before this and are not noted.
        owners[id].push_back(FileOf(table) + " rows[" + std::to_string(i) + "]");
        return p;
    };
    auto amount = [&](const auto& table, std::size_t i, std::int32_t value, const CatalogueProduct* p,
                      std::string_view type) {
        // The kind of reward is compared before the amount, because numbers of different
        // currencies say nothing about each other: only one of the two issues can appear for a
        // row.
        if (p && p->rewardType != type) {
            Report("store-product", table, i, "ProductId", "the product sells " + std::string(p->rewardType));
        } else if (p && value != p->rewardNum) {
            Report("store-product", table, i, "RewardValue",
                   "the catalogue grants " + std::to_string(p->rewardNum) + " for this product");
        }
    };
    namespace s = ::forge::store;
    // For rows that the store asks for by number: the row has to exist and to sell the product
    // expected under that number. A valid product in the wrong row is reported as well.
    auto fixed = [&](const auto& table, std::int32_t id, std::string_view productId) {
        const auto* row = table.GetOrDefault(id);
        if (!row) {
            ReportRow("store-rows", table, "Id", "the store asks for row " + std::to_string(id));
        } else if (row->ProductId != productId) {
            ReportRow("store-rows", table, "Id",
                      "row " + std::to_string(id) + " must sell \"" + std::string(productId) + "\"");
        }
    };

    const auto& removeAd = t_.TbRemoveAd;
    fixed(removeAd, 1, "tarnvok_noads1");
    fixed(removeAd, 2, "tarnvok_noads2");
    Rows(removeAd, [&](std::size_t i, const s::DocRemoveAd& r) {
        product(removeAd, i, r.ProductId, r.Price);
        // Emptiness is tested first because the branches after it read the front of the list,
        // which is undefined when there is none.
        if (r.RewardValueList.empty()) {
            Report("list-length", removeAd, i, "RewardValueList", "the first value is used");
        } else if (r.Id == 1) {
            // The seconds one purchase removes ads for: none would be paid for nothing, and fewer than none
            // would shorten the period a purchase is meant to extend.
            Positive(removeAd, i, "RewardValueList[0]", r.RewardValueList.front(), true);
        } else if (r.Id == 2) {
            // The bonus diamonds of the permanent removal: fewer than none would take diamonds for the money.
            NotNegative(removeAd, i, "RewardValueList[0]", r.RewardValueList.front(), "store-amount");
        }
        TextKey(removeAd, i, "DescText", r.DescText, true);
    });
    const auto& forge = t_.TbDailyForgePurchase;
    fixed(forge, 1, "tarnvok_iap17");
    fixed(forge, 2, "tarnvok_iap18");
    Rows(forge, [&](std::size_t i, const s::DocDailyForgePurchase& r) {
        product(forge, i, r.ProductId, r.Price);
        TextKey(forge, i, "DescText", r.DescText, true);
    });
    Rows(t_.TbDiamondPurchase, [&](std::size_t i, const s::DocDiamondPurchase& r) {
        // The inner call runs first, so the price is checked and the seller noted before the
        // amount is compared with the entry it returns.
        amount(t_.TbDiamondPurchase, i, r.RewardValue, product(t_.TbDiamondPurchase, i, r.ProductId, r.Price), "Diamond");
        TextKey(t_.TbDiamondPurchase, i, "DescText", r.DescText, true);
    });
    Rows(t_.TbHammerCoinPurchase, [&](std::size_t i, const s::DocHammerCoinPurchase& r) {
        amount(t_.TbHammerCoinPurchase, i, r.RewardValue, product(t_.TbHammerCoinPurchase, i, r.ProductId, r.Price),
               "HammerCoin");
        TextKey(t_.TbHammerCoinPurchase, i, "DescText", r.DescText, true);
    });
    // shown is the number of rows the window displays and rewards the number of counts it prints
    // for a row. The calls below ask for 2 rows with 2 rewards and for 4 rows with 1.
    auto props = [&](const auto& table, std::size_t shown, std::size_t rewards) {
        if (table.DataList().size() < shown) {
            ReportRow("store-rows", table, "", "the store window shows the first " + std::to_string(shown) + " rows");
        }
        Rows(table, [&](std::size_t i, const auto& r) {
            const CatalogueProduct* p = product(table, i, r.ProductId, r.Price);
            if (p && p->rewardType != "Props") Report("store-product", table, i, "ProductId", "the product sells " + std::string(p->rewardType));
            // Rows beyond those displayed may have shorter lists, but their products and rewards
            // are checked like the rest.
            if (i < shown && r.Rewards.size() < rewards) {
                Report("list-length", table, i, "Rewards",
                       "the store shows the count of the first " + std::to_string(rewards) + " reward(s)");
            }
            Rewards(table, i, "Rewards", r.Rewards, Payer::Grant);
        });
    };
    props(t_.TbStorePropComboBundle, 2, 2);
    props(t_.TbStorePropProduct, 4, 1);
    // The call above asks for enough rows by position; these two are also asked for by id, and two
    // rows with other ids would satisfy the first test alone.
    for (std::int32_t id : {1, 2}) {
        if (!t_.TbStorePropComboBundle.GetOrDefault(id)) {
            ReportRow("store-rows", t_.TbStorePropComboBundle, "Id", "the prop counts read row " + std::to_string(id));
        }
    }
    if (!t_.TbDiamondAd.GetOrDefault(1)) ReportRow("store-rows", t_.TbDiamondAd, "Id", "the free diamonds read row 1");
    Rows(t_.TbDiamondAd, [&](std::size_t i, const s::DocDiamondAd& r) {
        if (r.MaxTimes < 1) Report("positive-count", t_.TbDiamondAd, i, "MaxTimes", "must be at least 1");
        NotNegative(t_.TbDiamondAd, i, "RewardValue", r.RewardValue, "store-amount");
        TextKey(t_.TbDiamondAd, i, "DescText", r.DescText, true);
    });
    const auto& box = t_.TbStorePropBox;
    // The box is found by position and not by id, so the table merely has to hold a row.
    if (box.DataList().empty()) ReportRow("store-rows", box, "", "the store's prop box is the first row");
    Rows(box, [&](std::size_t i, const s::DocStorePropBox& b) {
        if (b.DailyCount < 1) Report("positive-count", box, i, "DailyCount", "must be at least 1");
        // A wait of 0 is accepted here, unlike the intervals that must be above 0.
        if (b.CoolDown < 0) Report("positive-interval", box, i, "CoolDown", "must not be below 0");
        std::int64_t sum = 0;
        bool negative = false;
        for (std::size_t k = 0; k < b.Rewards.size(); ++k) {
            // Probability is a weight and not a percentage: 1, 1 and 2 are as good as 25, 25 and
            // 50, since only the sum matters.
            sum += b.Rewards[k].Probability;
            negative = negative || b.Rewards[k].Probability < 0;
            // The reward sits one level deeper than in other lists, so its path reads
            // "Rewards[0].Reward.Count". Props drawn from the box must exist in the prop table.
            Reward(box, i, "Rewards[" + std::to_string(k) + "].Reward", b.Rewards[k].Reward, Payer::Grant);
        }
        if (negative || sum <= 0 || sum > std::numeric_limits<std::int32_t>::max()) {
            Report("weights", box, i, "Rewards", "weights must not be negative and must sum above 0");
        }
    });
    Rows(t_.TbProfitBoost, [&](std::size_t i, const s::DocProfitBoost& r) {
        Positive(t_.TbProfitBoost, i, "RewardValue", r.RewardValue, true);
        TextKey(t_.TbProfitBoost, i, "DescText", r.DescText, true);
    });
    Rows(t_.TbTimeWrap, [&](std::size_t i, const s::DocTimeWrap& r) {
        Positive(t_.TbTimeWrap, i, "RewardValue", r.RewardValue, true);
        TextKey(t_.TbTimeWrap, i, "DescText", r.DescText, true);
    });

    // A product without an entry in owners counts as sold by 0 rows. Two sellers are a fault even
    // within one table, since the list holds rows and not tables.
    for (const CatalogueProduct& p : kStoreCatalogue) {
        auto it = owners.find(std::string(p.id));
        std::size_t n = it == owners.end() ? 0 : it->second.size();
        if (n != 1) {
            std::string rows;
            if (it != owners.end()) {
                for (const auto& r : it->second) rows += (rows.empty() ? " (" : ", ") + r;
                rows += ")";
            }
            // Added directly because the fault belongs to the catalogue and not to a table: file
            // and row stay empty, and the sellers are listed in the message instead.
            issues_.push_back({"store-product-owned", "", "", "ProductId",
                               "\"" + std::string(p.id) + "\" is sold by " + std::to_string(n) + " rows" + rows});
        }
    }
}

namespace {

// The placeholders of a format text by their index ("{0}", "{1:F1}" and "{1,5}" are "{0}", "{1}", "{1}"),
// sorted: a translation may move them. "{{" and "}}" are braces shown as they are; any other brace outside a
// placeholder makes the text no format at all (none: the game's formatting would fail on it).
std::optional<std::multiset<std::string>> Placeholders(const std::string& text) {
    // A multiset keeps repeats, so a translation that shows {0} once where the English shows it
    // twice is found to differ.
    std::multiset<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled braces are taken before single ones, and the extra step of i skips the second
        // brace. "{{0}}" therefore holds no placeholder: it is read as an opening brace, the digit
        // and a closing brace.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            ++i;
            continue;
        }
        if (c == '}') return std::nullopt;
        if (c != '{') continue;
        const std::size_t close = text.find('}', i);
        if (close == std::string::npos) return std::nullopt;
        const std::string inside = text.substr(i + 1, close - i - 1);
        // The index is the run of digits at the start. For "1:F1" it ends at position 1, giving
        // "1" before the colon. For "10" there is no other character, so the search finds none and
        // substr takes the whole text.
        const std::size_t digits = inside.find_first_not_of("0123456789");
        const std::string index = inside.substr(0, digits);
        // Text without a leading digit, such as "{name}", and digits followed by anything but a
        // comma or colon, such as "{0 }", make the format invalid. The position is tested before
        // it is used as an index, since it has no valid value when all characters are digits.
        if (index.empty() || (digits != std::string::npos && inside[digits] != ',' && inside[digits] != ':'))
            return std::nullopt;
        found.insert("{" + index + "}");
        // i moves to the closing brace and the loop steps past it, so that brace is not taken for
        // a stray one.
        i = close;
    }
    return found;
}

}  // namespace

// The game fills these texts with a fixed number of values: a placeholder beyond them fails the formatting
// and leaves the text as it was before.
template <class Table>
void Checker::FormatKey(const Table& table, std::size_t row, const std::string& field, const std::string& key,
                        bool keyed, int arguments) {
    // A missing row is reported by TextKey, and the return below then ends the check because there
    // are no texts to read.
    TextKey(table, row, field, key, keyed);
    const DocL10N* l = t_.TbL10N.GetOrDefault(key);
    if (!l) return;
    // The languages are read in turn, and the first placeholder beyond the limit ends the whole
    // check, so one key gives at most one issue for the field that uses it.
    for (const std::string* text : {&l->CN, &l->EN, &l->ZHTW, &l->DE, &l->ES, &l->FR, &l->ID, &l->IT, &l->JA,
                                    &l->KO, &l->PT, &l->RU, &l->TH, &l->TR, &l->VI}) {
        const auto found = Placeholders(*text);
        if (!found) continue;  // l10n-placeholders reports it
        for (const std::string& p : *found) {
            // The braces are cut off again: "{12}" becomes "12".
            const std::string index = p.substr(1, p.size() - 2);
            // The length is tested first because stoi throws on a number too large for int. Up to
            // nine digits fit, and a longer index counts as beyond the limit. With 3 arguments
            // "{2}" passes and "{3}" is reported.
            if (index.size() < 10 && std::stoi(index) < arguments) continue;
            const std::string msg = "\"" + key + "\" shows " + p + " in \"" + *text +
                                    "\", but the game fills " + std::to_string(arguments) + " value(s) in";
            if (keyed) {
                Report("l10n-arguments", table, row, field, msg);
            } else {
                ReportRow("l10n-arguments", table, field, msg);
            }
            return;
        }
    }
}

// A language with an empty cell shows an empty text there, and a translation that lost a placeholder drops
// the number it stood for.
void Checker::Texts() {
    // Each row is checked on its own, whether or not a record uses its key; the arguments the game
    // fills in are a matter for FormatKey, which knows the use.
    Rows(t_.TbL10N, [&](std::size_t i, const DocL10N& l) {
        const std::pair<const char*, const std::string*> columns[] = {
            {"CN", &l.CN}, {"EN", &l.EN}, {"ZHTW", &l.ZHTW}, {"DE", &l.DE}, {"ES", &l.ES},
            {"FR", &l.FR}, {"ID", &l.ID}, {"IT", &l.IT},     {"JA", &l.JA}, {"KO", &l.KO},
            {"PT", &l.PT}, {"RU", &l.RU}, {"TH", &l.TH},     {"TR", &l.TR}, {"VI", &l.VI}};
        // The English text is the measure for the others. If it is no valid format there is
        // nothing to compare with, and the other languages are then checked just for their own
        // braces; the English one is reported as part of the same loop.
        const auto wanted = Placeholders(l.EN);
        for (const auto& [column, text] : columns) {
            // The three faults exclude one another in the order tested, so a column gives at most
            // one issue. The order of placeholders does not matter: "{1} of {0}" matches "{0} of
            // {1}".
            const auto found = Placeholders(*text);
            if (text->empty()) {
                Report("l10n-text", t_.TbL10N, i, column, "the text is empty");
            } else if (!found) {
                Report("l10n-placeholders", t_.TbL10N, i, column, "has a brace outside a placeholder (write {{ or }})");
            } else if (wanted && found != wanted) {
                Report("l10n-placeholders", t_.TbL10N, i, column,
                       "has other placeholders than the English \"" + l.EN + "\"");
            }
        }
    });
}

// A new game unlocks the origin world's first line and its first table for nothing; the tutorial, the feature
// gates and the wheel look for line 1 and table 1 there.
void Checker::Start() {
    const auto& u = t_.TbUniversalConfig;
    const DocWorld* world = t_.TbWorld.GetOrDefault(u.OriginWorldId());
    if (!world) return;  // ref-exists reports it
    const DocProductionLine* line = t_.TbProductionLine.GetOrDefault(world->ProductionLineId);
    std::size_t worldRow = 0;
    // GetOrDefault gives the row but not its position, which Report needs, so the row is searched
    // by its address.
    Rows(t_.TbWorld, [&](std::size_t i, const DocWorld& w) {
        if (&w == world) worldRow = i;
    });
    if (world->ProductionLineId != 1 || !line || line->ForgingTableId != 1) {
        Report("origin-world", t_.TbWorld, worldRow, "ProductionLineId",
               "the first world must start with line 1, whose first table is table 1");
    } else {
        std::size_t lineRow = 0;
        Rows(t_.TbProductionLine, [&](std::size_t i, const DocProductionLine& l) {
            if (&l == line) lineRow = i;
        });
        // The price is UnlockCost scaled by a power of ten: a Unit of 2 and an UnlockCost of 5
        // make 500. It may equal OriginMoney, but a building time above 0 fails whatever the
        // price, since the line would not open at once.
        double price = std::pow(10.0, line->Unit) * line->UnlockCost;
        if (price > u.OriginMoney() || line->UnlockCostTime > 0) {
            Report("origin-world", t_.TbProductionLine, lineRow, "UnlockCost",
                   "the first line must open at once for at most OriginMoney (" + std::to_string(u.OriginMoney()) +
                       ")");
        }
    }

    // The finger of step 7 waits for 150 coins and step 8 levels a table with them.
    const auto& guide = t_.TbGuideConfig;
    // Both steps have to be met in this order. Step 8 counts once step 7 has been passed, so a
    // chain that visits 8 before 7 fails. If step 7 leads anywhere but 8, the walk stops with
    // eight still false.
    bool seven = false, eight = false;
    std::set<std::int32_t> seen;
    for (const DocGuide* g = t_.TbGuide.GetOrDefault(guide.GuideFirstId()); g && seen.insert(g->Id).second;
         g = t_.TbGuide.GetOrDefault(g->NextId)) {
        if (g->Id == 7) seven = true;
        if (g->Id == 8 && seven) eight = true;
        if (g->Id == 7 && g->NextId != 8) break;
    }
    if (!seven || !eight) {
        ReportRow("tutorial-money", guide, "GuideFirstId", "the tutorial chain must pass step 7 and then step 8");
    }
    const DocForgingTable* first = t_.TbForgingTable.GetOrDefault(1);
    if (first && world) {
        // The same exponent as in Economy, again in 64 bits. For a world with Id 1 it is 0 and the
        // power of ten is 1.
        std::int64_t e = std::int64_t(u.WorldBaseMul()) * (std::int64_t(u.WorldIdMul()) * (world->Id - 1));
        // The price is BaseUpgradeCost^Floor x Floor x BaseUpgradeCostMul x 10^e, rounded to a
        // whole number. With a cost of 10, a Floor of 1, a factor of 5 and e = 0 it is 50; a cost
        // of 20 and a factor of 8 make 160, more than the tutorial's coins.
        double price = std::nearbyint(std::pow(double(u.BaseUpgradeCost()), first->Floor) * first->Floor *
                                      double(u.BaseUpgradeCostMul()) * std::pow(10.0, double(e)));
        if (!(price <= 150)) {
            ReportRow("tutorial-money", u, "BaseUpgradeCostMul",
                      "the first level of table 1 costs " + FormatShortest(price) +
                          ", more than the 150 coins the tutorial waits for");
        }
    }
}

// Goes through the prices paid in diamonds, in the configs first and then in the keyed tables.
// Zero is accepted throughout; a price below 0 would add diamonds where it should take them.
void Checker::DiamondPrices() {
    const auto& u = t_.TbUniversalConfig;
    auto row = [&](const std::string& field, std::int64_t price) {
        if (price < 0) ReportRow("diamond-price", u, field, "must not be negative, is " + std::to_string(price));
    };
    row("UIDoubleIncomeClaimGemRewardCost", u.UIDoubleIncomeClaimGemRewardCost());
    row("UITransportSpeedUpClaimGemRewardCost", u.UITransportSpeedUpClaimGemRewardCost());
    row("ChooseItemReduceTimesGemCost", u.ChooseItemReduceTimesGemCost());
    row("ChooseItemDoubleIncomeGemCost", u.ChooseItemDoubleIncomeGemCost());
    row("RareItemModifyGemCostBase", u.RareItemModifyGemCostBase());
    const auto& repair = t_.TbRepairShopConfig;
    if (repair.RepairShopUnlockGemCost() < 0) {
        ReportRow("diamond-price", repair, "RepairShopUnlockGemCost", "must not be negative");
    }
    // The weapon shop and the tavern, and the tavern's fences, are bought with diamonds too.
    const auto& shop = t_.TbWeaponShopConfig;
    const auto& tavern = t_.TbTavernConfig;
    // The pairs carry the field's name beside its value because the name cannot be had from the
    // accessor. A new price has to be entered here to be checked.
    const std::pair<const char*, std::int64_t> village[] = {
        {"UnlockCost", tavern.UnlockCost()},
        {"FirstFenceUnlockCost", tavern.FirstFenceUnlockCost()},
        {"SecondFenceUnlockCost", tavern.SecondFenceUnlockCost()},
    };
    for (const auto& [name, price] : village) {
        if (price < 0)
            ReportRow("diamond-price", tavern, name, "must not be negative, is " + std::to_string(price));
    }
    if (shop.UnlockCost() < 0) ReportRow("diamond-price", shop, "UnlockCost", "must not be negative");
    // price is a small function that picks the field, since the tables' rows are different types
    // with differently named prices. field is only the name shown in the issue and has to be kept
    // in step with it by hand.
    auto keyed = [&](const auto& table, const std::string& field, auto price) {
        Rows(table, [&](std::size_t i, const auto& r) {
            if (price(r) < 0) Report("diamond-price", table, i, field, "must not be negative");
        });
    };
    keyed(t_.TbForgingQualityTable, "ResetCost", [](const auto& r) { return r.ResetCost; });
    keyed(t_.TbProductionLine, "UnlockCostDiamond", [](const auto& r) { return r.UnlockCostDiamond; });
    keyed(t_.TbResearch, "CostGem", [](const auto& r) { return r.CostGem; });
    // The village buildings' upgrades are paid in diamonds.
    keyed(t_.TbRepairShopResearch, "UpgradeCost", [](const auto& r) { return r.UpgradeCost; });
    keyed(t_.TbWeaponShopResearch, "UpgradeCost", [](const auto& r) { return r.UpgradeCost; });
    keyed(t_.TbTavernResearch, "UpgradeCost", [](const auto& r) { return r.UpgradeCost; });
    keyed(t_.TbTimeWrap, "Price", [](const auto& r) { return r.Price; });
    keyed(t_.TbProfitBoost, "Price", [](const auto& r) { return r.Price; });
}

// The paths the game instantiates: the world, its lines and tables at start-up, the customers at the racks,
// the cells of the seven-day login, the big images of the store's reward window (which may have none). The
// battle paths join them with the templates of battle mode.
void Checker::Templates() {
    // path picks the field to check from a row. With optional set an empty path is accepted, but a
    // path that is filled in must still be in the catalogue, so a misspelt one is reported in
    // either case.
    auto check = [&](const auto& table, const std::string& field, auto path, bool optional = false) {
        Rows(table, [&](std::size_t i, const auto& r) {
            const std::string& name = path(r);
            if (!templates_.contains(name) && !(optional && name.empty())) {
                Report("template-path", table, i, field, "\"" + name + "\" is not a template of the content catalogue");
            }
        });
    };
    // The return type is spelled out because a lambda would otherwise return the string by value
    // and copy it for each row.
    check(t_.TbWorld, "TemplatePath", [](const auto& r) -> const std::string& { return r.TemplatePath; });
    check(t_.TbProductionLine, "TransportConveyorTemplatePath",
          [](const auto& r) -> const std::string& { return r.TransportConveyorTemplatePath; });
    check(t_.TbProductionLine, "GrounSkillTreeTemplatePath",
          [](const auto& r) -> const std::string& { return r.GrounSkillTreeTemplatePath; });
    check(t_.TbForgingTable, "VFXPath", [](const auto& r) -> const std::string& { return r.VFXPath; });
    check(t_.TbForgingTable, "GrounSkillTreeTemplatePath",
          [](const auto& r) -> const std::string& { return r.GrounSkillTreeTemplatePath; });
    check(t_.TbForgingTable, "MarkTemplatePath", [](const auto& r) -> const std::string& { return r.MarkTemplatePath; });
    check(t_.TbCustomer, "TemplatePath", [](const auto& r) -> const std::string& { return r.TemplatePath; });
    check(t_.TbCustomerArmor, "TemplatePath", [](const auto& r) -> const std::string& { return r.TemplatePath; });
    check(t_.TbDailyLogin, "TemplatePath", [](const auto& r) -> const std::string& { return r.TemplatePath; });
    // Seven store tables share this accessor, since their rows name the field alike. They are the
    // ones checked with the optional flag.
    auto bigImage = [](const auto& r) -> const std::string& { return r.RewardBigImageTemplatePath; };
    check(t_.TbRemoveAd, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbDailyForgePurchase, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbDiamondPurchase, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbHammerCoinPurchase, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbDiamondAd, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbProfitBoost, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbTimeWrap, "RewardBigImageTemplatePath", bigImage, true);
    check(t_.TbBattleChapter, "TemplatePath",
          [](const auto& r) -> const std::string& { return r.TemplatePath; });
    check(t_.TbBattleChapter, "MapChapterPath",
          [](const auto& r) -> const std::string& { return r.MapChapterPath; });
    check(t_.TbBattleStage, "MapStagePath",
          [](const auto& r) -> const std::string& { return r.MapStagePath; });
}

// No area depends on the result of another, so a new one can be added anywhere; its place only
// decides where its issues stand in the list.
std::vector<ValidationIssue> Checker::Run() {
    Economy();
    Universal();
    Village();
    Research();
    Battle();
    Daily();
    Live();
    Store();
    Texts();
    Start();
    DiamondPrices();
    Templates();
    // Moves the list out instead of copying the member, which leaves the checker without its
    // issues: one object is good for one run.
    return std::move(issues_);
}

}  // namespace

// Gives for example "tbspeed.json: rows[0] (Id 1): field Speed: [positive-interval] must be above
// 0, is 0". Parts that are empty are left out with their separators.
std::string ValidationIssue::ToString() const { return Locate(file, row, field, "[" + rule + "] " + message); }

const std::vector<ValidationRule>& ValidationRules() { return kRules; }

// The checker lives just for this expression, so the references it keeps do not outlast the
// arguments. An empty list means that no rule was found broken.
std::vector<ValidationIssue> ValidateTables(const Tables& tables, const TemplateNames& templates) {
    return Checker(tables, templates).Run();
}

}  // namespace forge::tablegen
