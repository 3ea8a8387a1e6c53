#pragma once
// The balance player: a headless greedy player that plays the shipped economy through the game's own model
// and formulas (worlds, lines, tables, wallet), jumping from one decision to the next instead of stepping
// frames, and reports when each table, line and world opens, the first world reset, and income over time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace forge::balance {

struct Options {
    // Game seconds to play at most.
    double maxSeconds = 6 * 3600;
    // Seconds from an item leaving the anvil to its sale: cart, belt, rack and a customer's walk.
    double deliverySeconds = 6;
    // Seconds between two income samples of the report.
    double sampleSeconds = 300;
    // Seconds a new customer takes to stand at the entrance after the one before it starts: its view
    // objects come from the asset pump, a frame or two later.
    double customerLoadSeconds = 0.04;
    // When set, the racks sell everything that is forged (the figures of a game without customers).
    bool unlimitedCustomers = false;
};

enum class StepKind { Level, Table, Line, LineOpen, World, WorldReset };

// One thing that happened, in game seconds since the new game.
struct Step {
    double seconds = 0;
    StepKind kind = StepKind::Level;
    int world = 0;
    int id = 0;           // table, line or world id
    int level = 0;        // the new level of a level step
    double cost = 0;      // coins paid (0 for openings)
    double income = 0;       // income per second after the step
    double worldIncome = 0;  // of the step's world
};

struct IncomeSample {
    double seconds = 0;
    double perSecond = 0;
    double money = 0;
    // Items per second leaving the anvils and bought off the racks of the world the player looks at, and
    // the items of that world forged and sold since the new game.
    double forgedPerSecond = 0;
    double soldPerSecond = 0;
    double forged = 0;
    double sold = 0;
};

// A power law income = a * t^k fitted to a world's income over one stretch between its opening and its
// resets, and the exponential fit income = a * e^(r t) beside it.
struct GrowthFit {
    int world = 0;
    double from = 0, to = 0;
    double exponent = 0;      // k
    double powerR2 = 0;       // fit of log income on log t
    double exponentialR2 = 0; // fit of log income on t
};

// When a feature gate opened: a table with an id of at least the gate's table reached the gate's level.
struct GateOpening {
    int feature = 0;
    double seconds = -1;
};

struct Report {
    double firstSale = -1;
    double firstUpgrade = -1;      // the first level bought
    double secondLine = -1;        // the second line of the first world opened
    double firstWorldReset = -1;
    double lastWorldUnlock = -1;   // the last world of the table opened
    double longestWait = 0;        // longest stretch without a purchase before the last world opened
    double longestWaitFrom = 0;
    double minCostRatio = 0;       // the smallest price step from one table to the next of its world
    double maxCostRatio = 0;
    double endSeconds = 0;
    // Items forged and sold in the world the player looks at during the first 30 minutes.
    double forged30m = 0;
    double sold30m = 0;
    std::vector<Step> steps;
    std::vector<IncomeSample> income;
    std::vector<GrowthFit> growth;
    std::vector<GateOpening> gates;
};

// The compiled table files, by file key, as tablegen builds them.
using TableFiles = std::map<std::string, std::vector<std::uint8_t>>;

// Plays a new game on the table files. It sets up its own runtime and closes it again, so no other game may
// be running in the process.
Report Play(const TableFiles& files, const Options& options = {});

struct TargetCheck {
    std::string name;
    std::string target;
    std::string value;
    bool met = false;
};

// The balance targets of the shipped data, each with its figure from the report.
std::vector<TargetCheck> CheckTargets(const Report& report);

// The report as text: milestones, the targets, income over time and the growth fits.
std::string FormatReport(const Report& report, bool withSteps = false);

}  // namespace forge::balance
