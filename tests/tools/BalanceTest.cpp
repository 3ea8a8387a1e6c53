/*
 * Plays the balance simulation over compiled table sources and judges its report by the named
 * targets. The first test takes the shipped data and expects every target met, then walks the
 * recorded steps to see that tables open in sequence. The second spoils one value at a time and
 * expects the matching target to be missed, which shows that the targets really react to the data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/common/TableSources.h"
#include "tools/balance/Balance.h"

namespace forge {
namespace {

using testing::Rows;
using testing::Sources;

// Gives one line per missed target and an empty string when all are met, so comparing with "" both
// checks the report and prints what went wrong.
std::string Failures(const balance::Report& report) {
    std::string out;
    for (const auto& c : balance::CheckTargets(report)) {
        if (!c.met) out += c.name + ": target " + c.target + ", got " + c.value + "\n";
    }
    return out;
}

TEST(Balance, TheShippedDataMeetsEveryTarget) {
    balance::Report report = balance::Play(testing::CompileAll(testing::LoadSources()));
    EXPECT_EQ(Failures(report), "") << balance::FormatReport(report);
    EXPECT_GE(report.lastWorldUnlock, 0) << "the last world never opened";

    // The player buys through the model: tables open along their chains, each after the one before it.
    std::map<int, int> lastTable;
    for (const balance::Step& s : report.steps) {
        // A reset closes the world's tables, so its chain may start afresh; without the erase the
        // first table after it would be held against the last one before it. For a world without
        // an entry the first id is taken as it comes, and after table 3 only table 4 may follow.
        if (s.kind == balance::StepKind::WorldReset) lastTable.erase(s.world);
        if (s.kind != balance::StepKind::Table) continue;
        auto it = lastTable.find(s.world);
        if (it != lastTable.end()) {
            EXPECT_EQ(s.id, it->second + 1) << "world " << s.world << " at " << s.seconds;
        }
        lastTable[s.world] = s.id;
        EXPECT_GT(s.cost, 0);
    }
}

struct BrokenCurve {
    // Has to equal a check's name letter for letter, since the result is looked up by it; a
    // renamed target makes its case fail here.
    const char* target;
    std::function<void(Sources&)> breakIt;
};

TEST(Balance, AMistunedCurveMissesItsTarget) {
    const BrokenCurve cases[] = {
        {"first upgrade after the first sale",
         [](Sources& s) { s["tbuniversalconfig"]["BaseUpgradeCostMul"] = 500; }},
        {"second line", [](Sources& s) { Rows(s["tbproductionline"])[1]["UnlockCostTime"] = 900; }},
        {"first world reset", [](Sources& s) { s["tbuniversalconfig"]["WorldResetTimesMul"] = 14; }},
        {"table prices grow geometrically", [](Sources& s) { s["tbuniversalconfig"]["BaseUnlockCost"] = 1; }},
        // One customer every 2 s wanting 1 to 3 items cannot buy what the forges make by half an hour.
        {"customers keep up: sold of forged in 30 minutes",
         [](Sources& s) {
             // In 30 minutes that is 900 customers and at most 2700 items.
             s["tbuniversalconfig"]["CustomerSpawnDuration"] = 2;
             s["tbuniversalconfig"]["CustomerWantItemCountRange"] = {1, 3};
         }},
    };
    const Sources clean = testing::LoadSources();
    for (const BrokenCurve& c : cases) {
        SCOPED_TRACE(c.target);
        // A fresh copy for each case, so that the spoiled values do not add up.
        Sources sources = clean;
        c.breakIt(sources);
        balance::Report report = balance::Play(testing::CompileAll(sources), {.maxSeconds = 3 * 3600});
        bool missed = false;
        // Other targets may be missed as well; just the named one decides.
        for (const auto& check : balance::CheckTargets(report)) missed = missed || (check.name == c.target && !check.met);
        EXPECT_TRUE(missed) << Failures(report);
    }
}

}  // namespace
}  // namespace forge
