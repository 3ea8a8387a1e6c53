/*
 * Plays a new game by simulation and reports how its prices and incomes pace the player. Play sets
 * up a Session, which brings the runtime up from the given tables, and a Player, which repeats one
 * round: open new worlds, weigh the candidates, let time pass until the best one is affordable,
 * then buy it through the game's own model code. Time moves in Advance alone, at the income rate
 * found when it starts, so whatever changes the rate has to happen between two calls. Steps and
 * samples gather in the Report on the way. Growth fits and feature gates are derived from the
 * steps after the last round, and CheckTargets and FormatReport work from the finished Report.
 */
#include "tools/balance/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "config/ConfigComponent.h"
#include "config/Tables.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/core/CodeLoader.h"
#include "runtime/core/Game.h"
#include "runtime/core/RuntimeBringUp.h"
#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"

namespace forge::balance {
namespace {

using Numeric = NumericalCalculationComponentSystem;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The runtime services of a new game, on a fixed device clock and a quiet log, closed again at the end.
class Session {
public:
    explicit Session(const TableFiles& files)
        : clock_(std::make_shared<eng::FakeDeviceClock>(1773144000000, "UTC0")),
          sink_(std::make_shared<eng::CapturingLogSink>()) {
        // The fake clock and the capturing sink go in before Close, so that shutting down an
        // earlier game and bringing up the new one both run on them. The previous ones are kept
        // for the destructor to put back.
        previousClock_ = eng::SetDeviceClock(clock_);
        previousSink_ = eng::SetLogSink(sink_);
        Close();
        eng::ResetTime();
        BringUpRuntime();
        Game::AddSingleton<Root>();
        ConfigComponent* config = Game::AddSingleton<ConfigComponent>();
        // A key with no entry in `files` yields a null reader, which leaves the response to
        // Tables. The lambda holds `files` by reference, so the map has to live as long as Tables
        // may ask for readers.
        config->tables = std::make_unique<Tables>([&files](const std::string& key) -> std::unique_ptr<TableReader> {
            auto it = files.find(key);
            if (it == files.end()) return nullptr;
            return std::make_unique<TableReader>(it->second);
        });
        config->hasLoaded = true;
        scene = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", Root::Instance()->Scene());
        scene->AddComponent<TimeScaleComponent>();
        scene->AddComponent<NumericalCalculationComponent>();
        wallet = scene->AddComponent<PlayerInfoComponent>();
        worlds = scene->AddComponent<WorldComponent>();
    }
    ~Session() {
        // The refs into the scene are dropped before Close takes the runtime down. The log and the
        // clock are restored last, so the shutdown still runs on the session's own ones.
        worlds = nullptr;
        wallet = nullptr;
        scene = nullptr;
        Close();
        eng::SetLogSink(previousSink_);
        eng::SetDeviceClock(previousClock_);
    }
    // A copy would close the runtime and restore the clock and the sink a second time.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Ref<Scene> scene;
    Ref<PlayerInfoComponent> wallet;
    Ref<WorldComponent> worlds;

private:
    // The runtime is reached through static calls, so a game still up in this process is ended
    // here before the session starts. The destructor does not bring that game back.
    static void Close() {
        Game::Close();
        Game::Update();
        Game::LateUpdate();
    }
    std::shared_ptr<eng::FakeDeviceClock> clock_;
    std::shared_ptr<eng::IDeviceClock> previousClock_;
    std::shared_ptr<eng::CapturingLogSink> sink_;
    std::shared_ptr<eng::ILogSink> previousSink_;
};

enum class Action { Level, Table, Line, Reset };

// A purchase the player weighs: its price now and the income per second it adds.
struct Candidate {
    Action action = Action::Level;
    // Borrowed pointers into the scene, meant for the round that built the list. For a reset, line
    // and table are null; for a line, table is its first table, which is part of the price but is
    // not bought in the same step.
    World* world = nullptr;
    ProductionLine* line = nullptr;
    ForgingTable* table = nullptr;
    double cost = 0;
    double gain = 0;
};

// The customers of a shown world's racks. A waiting customer starts when an item lands after the
// cool-down of the one before and the racks hold as many items as it wants; then it buys that many, one
// point after another. So at most one customer starts per cool-down, plus its follower's load, plus the
// wait for the next item to land, and customers buy at most E[want] items in that time.
struct Customers {
    double meanWant = 1;
    double cycleSeconds = 0;  // cool-down and load of the next customer
    bool unlimited = false;
};

// What the racks of a shown world sell, in items and money per second.
struct Sales {
    double forged = 0;
    double sold = 0;
    double income = 0;
};

// A customer buys from a filled point chosen at random, each point alike, and every table has a point of
// its own: when the customers are the limit, every table whose point stays filled sells the same number
// of items (a share), and those that make fewer than that sell all they make.
Sales WorldSales(World* world, const Customers& customers, ForgingTable* extra = nullptr) {
    NumericalCalculationComponent* n = Numerical();
    struct Maker {
        double items;
        double income;
    };
    std::vector<Maker> makers;
    auto add = [&](ForgingTable* table) {
        // perItem is the time one item takes, and its inverse is the rate. With a speed of 2 and a
        // count of 10 it is 1/2 * 10 = 5 seconds, so 0.2 items per second.
        float perItem = 1.0f / Numeric::GetHammerSpeed(n, table) *
                        static_cast<float>(Numeric::GetIncomeHammerCount(n, table));
        makers.push_back({1.0 / static_cast<double>(perItem), Numeric::GetIncome(n, table)});
    };
    if (auto* lines = world->GetComponent<ProductionLineComponent>()) {
        for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock) add(table.get());
        }
    }
    if (extra) add(extra);
    Sales out;
    for (const Maker& m : makers) out.forged += m.items;
    // With no working table the zeros of `out` stand, and the share below is not computed.
    if (out.forged <= 0) return out;
    // The fraction is meanWant / (cycleSeconds + 1 / forged), multiplied through by forged: items
    // per customer over the cool-down plus the wait for one item. With a mean want of 2, a cycle
    // of 3 s and 1 item forged per second, customers take 2 / 4 = 0.5 items per second. The min
    // keeps sales from exceeding what is forged.
    out.sold = customers.unlimited ? out.forged
                                   : std::min(out.forged, customers.meanWant * out.forged /
                                                              (customers.cycleSeconds * out.forged + 1));
    // The share that every table with a filled point sells.
    std::vector<double> rates;
    for (const Maker& m : makers) rates.push_back(m.items);
    // The search for the share relies on ascending order: the slowest tables are served in full
    // first, and what they leave is split among the rest.
    std::sort(rates.begin(), rates.end());
    // Example: rates 1, 2 and 5 with 6 items sold. 1 * 3 is below 6, so the first sells 1 and 5
    // are left; 2 * 2 is below 5, so the second sells 2 and 3 are left; 5 * 1 covers 3, so the
    // share is 3. The tables then sell 1 + 2 + 3 = 6.
    double left = out.sold, share = 0;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        double rest = static_cast<double>(rates.size() - i);
        if (rates[i] * rest >= left) {
            share = left / rest;
            break;
        }
        left -= rates[i];
        // Kept in case rounding lets the loop run out without a break: the share is then the
        // fastest table's rate, and each table sells all it makes.
        share = rates[i];
    }
    for (const Maker& m : makers) out.income += std::min(m.items, share) * m.income;
    return out;
}

std::vector<World*> UnlockedWorlds(WorldComponent* worlds) {
    std::vector<World*> out;
    for (auto& [id, world] : worlds->worlds) {
        if (world->isUnlock) out.push_back(world.get());
    }
    return out;
}

// A world without a line component counts as incomplete, so no reset is offered for it.
bool WorldComplete(World* world) {
    auto* lines = world->GetComponent<ProductionLineComponent>();
    return lines && ProductionLineComponentSystem::IsAllUnlock(lines) &&
           ProductionLineComponentSystem::IsAllChildUnlock(lines);
}

// A world's income per second, with `extra` as one more table.
using WorldIncomeFn = std::function<double(World*, ForgingTable* extra)>;

// Lists what could be bought next, affordable or not. Each gain except a reset's is the difference
// of two income calls rather than the table's own output, so it takes in the limit set by
// customers: where they are the bottleneck, a faster table adds less than it forges. Prices and
// gains hold for the present state, so the list has to be rebuilt after a purchase.
std::vector<Candidate> Candidates(WorldComponent* worlds, bool anyLineBuilding, const WorldIncomeFn& income) {
    std::vector<Candidate> out;
    for (World* world : UnlockedWorlds(worlds)) {
        auto* lines = world->GetComponent<ProductionLineComponent>();
        if (!lines) continue;
        double worldIncome = income(world, nullptr);
        for (auto& [lineId, lineRef] : lines->childWithConfigIdDict) {
            ProductionLine* line = lineRef.get();
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            // Lines are built one at a time, because Player keeps a single building_. A locked
            // line whose countdown is still above zero is skipped as well.
            if (!line->isUnlock) {
                // A line is weighed together with its first table, which is what it earns with.
                if (anyLineBuilding || line->unlockCostTime > 0 || !ProductionLineSystem::IsPreUnlock(line)) continue;
                ForgingTable* first = ForgingTableComponentSystem::GetFirst(tables);
                if (!first) continue;
                // The price covers the line and its first table, so the player saves for both,
                // although buying the line pays for the line alone.
                out.push_back({Action::Line, world, line, first,
                               ProductionLineSystem::GetUnlockCost(line) + ForgingTableSystem::GetUnlockCost(first),
                               income(world, first) - worldIncome});
                continue;
            }
            for (auto& [tableId, tableRef] : tables->childWithConfigIdDict) {
                ForgingTable* table = tableRef.get();
                // A locked table is absent from the unlocked tables that WorldSales walks, so
                // passing it as `extra` counts it exactly once.
                if (!table->isUnlock) {
                    if (!ForgingTableSystem::IsPreUnlock(table)) continue;
                    out.push_back({Action::Table, world, line, table, ForgingTableSystem::GetUnlockCost(table),
                                   income(world, table) - worldIncome});
                    continue;
                }
                if (ForgingTableSystem::IsMaxLevel(table)) continue;
                // The level is raised just long enough to measure the income and then put back.
                // The restore has to stay paired with the raise, or weighing a table would upgrade
                // it for free.
                table->level += 1;
                double after = income(world, nullptr);
                table->level -= 1;
                out.push_back({Action::Level, world, line, table, ForgingTableSystem::GetLevelUpgradeCost(table),
                               after - worldIncome});
            }
        }
        if (WorldComplete(world)) {
            // A reset pays back by the larger multiplier on what the world earns once it is rebuilt.
            const TbUniversalConfig& c = UniversalConfigTable();
            // The multiplier is a power of ten. If the two factors multiply to 1, step is 10 and
            // the gain is 9 times the present income of the world.
            double step = std::pow(10.0, static_cast<double>(c.WorldBaseMul()) * c.WorldResetMul());
            out.push_back({Action::Reset, world, nullptr, nullptr, WorldSystem::GetResetMoneyCost(world),
                           worldIncome * (step - 1)});
        }
    }
    return out;
}

// Least squares of y on x: the slope and the share of the variance explained.
std::pair<double, double> Fit(const std::vector<double>& x, const std::vector<double>& y) {
    std::size_t n = x.size();
    // Two points lie on a line whatever they are, so fewer than three count as no fit at all.
    if (n < 3) return {0, 0};
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A flat series is reported as slope 0, fully explained; this also avoids dividing by zero.
    // CheckTargets still rejects it as growth, since it asks for an exponent above 0.
    if (sxx <= 0 || syy <= 0) return {0, 1};
    double slope = sxy / sxx;
    // For x = 1, 2, 3 and y = 2, 4, 6 the sums are sxx = 2, sxy = 4 and syy = 8, which gives slope
    // 2 and 16 / 16 = 1.
    return {slope, (sxy * sxy) / (sxx * syy)};
}

// A greedy player who looks one purchase ahead and keeps its own game time in t_. It holds the
// session, the options and the report by reference, so all three must outlive it.
class Player {
public:
    Player(Session& s, const Options& o, Report& r) : s_(s), o_(o), r_(r) {}

    void Run() {
        World* first = WorldComponentSystem::GetFirstWorld(s_.worlds);
        WorldSystem::UnlockFirst(first);
        // The first world is marked as opened by hand. Otherwise OpenNewWorlds would unlock its
        // first table again and count it twice in tablesUnlocked_.
        opened_.insert(first->configId);
        watched_ = first->configId;
        ForgingTable* table = FirstTable(first);
        // Money starts to flow at this moment: the time to make one item plus its delivery.
        // Income, Wait and Advance all test against it, so it has to be set before the first
        // Sample.
        r_.firstSale = table ? Numeric::GetProductingAItemTime(Numerical(), table) + o_.deliverySeconds : 0;
        lastPurchase_ = 0;
        Sample();
        nextSample_ = o_.sampleSeconds;
        while (t_ < o_.maxSeconds) {
            OpenNewWorlds();
            if (Done()) break;
            double income = Income();
            std::vector<Candidate> cands = Candidates(
                s_.worlds, building_ != nullptr, [this](World* w, ForgingTable* extra) { return WorldIncome(w, extra); });
            const Candidate* best = nullptr;
            double bestScore = kInfinity, bestWait = kInfinity;
            for (const Candidate& c : cands) {
                // The score is the time until the purchase has paid for itself. With an empty
                // wallet, income 10, cost 99 and gain 2, the wait is 100 / 10 = 10 s and the
                // payback 99 / 2 = 49.5 s, so the score is 59.5.
                double wait = Wait(c.cost, income);
                double score = wait + (c.gain > 0 ? c.cost / c.gain : kInfinity);
                // Without this, a free purchase that adds no income would score infinity and be
                // passed over, though it may open the way to others.
                if (c.cost <= 0 && c.gain >= 0) score = wait;
                // The strict comparison leaves out candidates with an infinite score and lets the
                // earlier one win a tie. A chosen candidate therefore has a finite wait.
                if (score < bestScore) {
                    bestScore = score;
                    bestWait = wait;
                    best = &c;
                }
            }
            double opens = building_ ? t_ + building_->unlockCostTime : kInfinity;
            // Nothing can be bought and no line is being built, so no later round would differ.
            if (!best && opens == kInfinity) break;
            // A line that opens before the purchase changes what is on offer, so the player opens
            // it and weighs everything again. With no candidate, bestWait is infinity and this
            // branch is taken.
            if (opens <= t_ + bestWait) {
                Advance(opens);
                Open(building_.get());
                continue;
            }
            // `best` points into `cands`, which lives to the end of this round. Advance changes
            // money, countdowns and time but not the set of tables, so the candidate can still be
            // bought afterwards.
            Advance(t_ + bestWait);
            Buy(*best);
        }
        r_.endSeconds = t_;
        Sample();
        Fits();
        CostRatios();
        Gates();
    }

private:
    static ForgingTable* FirstTable(World* world) {
        auto* lines = world->GetComponent<ProductionLineComponent>();
        ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
        auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
        return tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr;
    }

    bool Done() const {
        // A negative time stands for a milestone not reached. The run goes on for ten minutes past
        // the later of the two, so that the samples show what follows.
        return r_.lastWorldUnlock >= 0 && r_.firstWorldReset >= 0 && t_ >= r_.lastWorldUnlock + 600 &&
               t_ >= r_.firstWorldReset + 600;
    }

    // The customers of the racks as the tables stand: while fewer than two tables have ever been
    // unlocked a customer wants one item, then from the configured range.
    Customers RackCustomers(bool withExtraTable = false) const {
        const TbUniversalConfig& c = UniversalConfigTable();
        const auto& range = c.CustomerWantItemCountRange();
        const int lo = range.empty() ? 1 : range[0];
        // withExtraTable counts the table being weighed, so the second table is already valued
        // with the wider range it brings. With a range of 1 to 3, the mean want is (1 + 1) / 2 = 1
        // before that and (1 + 3) / 2 = 2 from then on.
        const int hi = tablesUnlocked_ + (withExtraTable ? 1 : 0) < 2 || range.size() < 2 ? 1 : range[1];
        return {(lo + hi) / 2.0, static_cast<double>(c.CustomerSpawnDuration()) + o_.customerLoadSeconds,
                o_.unlimitedCustomers};
    }

    // The world the player looks at is the one opened last: only its racks and customers sell; the
    // others earn their hidden revenue, every item at the full rate.
    bool Watched(World* world) const { return world->configId == watched_; }

    double WorldIncome(World* world, ForgingTable* extra) const {
        if (Watched(world)) return WorldSales(world, RackCustomers(extra != nullptr), extra).income;
        double income = Numeric::GetTotalIncomeInSecondPerWorld(Numerical(), world);
        // The model's total covers unlocked tables, so an extra one is added as the difference of
        // two sums with unlimited customers: everything but the extra table cancels out.
        return extra ? income + WorldSales(world, {1, 0, true}, extra).income - WorldSales(world, {1, 0, true}).income
                     : income;
    }

    // Income per second of every world once sales have begun.
    double Rate() const {
        double total = 0;
        for (World* world : UnlockedWorlds(s_.worlds)) total += WorldIncome(world, nullptr);
        return total;
    }

    Sales WatchedSales() const {
        World* world = WorldComponentSystem::GetWorld(s_.worlds, watched_);
        return world ? WorldSales(world, RackCustomers()) : Sales{};
    }

    double Income() const {
        // Rate is already positive while the first item is still on its way, but nothing has been
        // paid yet.
        if (t_ < r_.firstSale) return 0;
        return Rate();
    }

    // Seconds until `cost` is affordable at `income`; before the first sale the money starts to flow then.
    double Wait(double cost, double income) const {
        double money = s_.wallet->money;
        if (money >= cost) return 0;
        if (t_ < r_.firstSale) {
            double rate = Rate();
            // With 12 s to go until the first sale, an empty wallet, cost 20 and rate 2, the wait
            // is 12 + 20 / 2 = 22 s.
            return rate > 0 ? (r_.firstSale - t_) + (cost - money) / rate : kInfinity;
        }
        if (income <= 0) return kInfinity;
        // The wallet rounds what it adds, so wait for a whole coin more than the exact share.
        return std::max(0.0, (cost - money + 1) / income);
    }

    // Moves the game time forward to `to`, paying income, counting items and running down the
    // build. The rate is read once at the start, which is exact because nothing is bought or
    // opened on the way. A time that is not ahead does nothing.
    void Advance(double to) {
        if (to <= t_) return;
        double from = std::max(t_, r_.firstSale);
        double rate = Rate();
        const Sales sales = WatchedSales();
        // The items of the watched world from `counted` to `at`: forged all along, sold from the first sale.
        double counted = t_;
        auto count = [&](double at) {
            // A stretch that crosses 30 minutes is split there, so the totals for the sales target
            // are taken exactly at 1800 s. From 1700 to 1900 at 2 items per second, 200 are added
            // before the totals are stored and 200 after.
            if (counted < 1800 && at >= 1800) {
                forged_ += sales.forged * (1800 - counted);
                sold_ += sales.sold * std::max(0.0, 1800 - std::max(counted, r_.firstSale));
                counted = 1800;
                r_.forged30m = forged_;
                r_.sold30m = sold_;
            }
            forged_ += sales.forged * (at - counted);
            sold_ += sales.sold * std::max(0.0, at - std::max(counted, r_.firstSale));
            counted = at;
        };
        while (nextSample_ <= to) {
            double at = nextSample_;
            // The wallet is credited after this loop, so a sample inside the stretch adds the
            // income earned up to its own time. Paying first would count it twice.
            double money = s_.wallet->money + (at > from ? rate * (at - from) : 0);
            count(at);
            const bool selling = at >= r_.firstSale;
            r_.income.push_back({at, selling ? rate : 0, money, sales.forged, selling ? sales.sold : 0, forged_, sold_});
            // The loop ends when nextSample_ passes `to`, which requires sampleSeconds to be
            // positive.
            nextSample_ += o_.sampleSeconds;
        }
        count(to);
        if (to > from) PlayerInfoComponentSystem::AddMoney(s_.wallet, rate * (to - from));
        // Uses the old t_ to get the length of the stretch, so it has to come before t_ is moved.
        if (building_) building_->unlockCostTime = static_cast<float>(building_->unlockCostTime - (to - t_));
        t_ = to;
    }

    void Sample() {
        const Sales sales = WatchedSales();
        r_.income.push_back({t_, Income(), s_.wallet->money, sales.forged, t_ >= r_.firstSale ? sales.sold : 0,
                             forged_, sold_});
    }

    // To be called once the purchase has taken effect, since the incomes stored with the step are
    // computed here and should include what was bought.
    void Record(StepKind kind, int world, int id, int level, double cost) {
        World* w = WorldComponentSystem::GetWorld(s_.worlds, world);
        double worldIncome = w ? WorldIncome(w, nullptr) : 0;
        r_.steps.push_back({t_, kind, world, id, level, cost, Rate(), worldIncome});
    }

    void Purchased() {
        // Measures the gap between successive purchases until the last world opens. After
        // purchases at 100 s and 400 s, longestWait is 300 and longestWaitFrom is 100.
        if (r_.lastWorldUnlock < 0 && t_ - lastPurchase_ > r_.longestWait) {
            r_.longestWait = t_ - lastPurchase_;
            r_.longestWaitFrom = lastPurchase_;
        }
        lastPurchase_ = t_;
    }

    // Carries out a candidate through the model. The price recorded is the drop in the wallet, not
    // c.cost, which for a line also includes the first table. A refusal leaves through Stuck,
    // without a recorded step and without Purchased, so the current wait keeps running.
    void Buy(const Candidate& c) {
        PlayerInfoComponent* wallet = s_.wallet.get();
        double money = wallet->money;
        switch (c.action) {
            case Action::Level: {
                ForgingTableLevelUpgradeEvent e = ForgingTableSystem::LevelUpgrade(c.table);
                if (!e.isUpgrade) return Stuck();
                if (r_.firstUpgrade < 0) r_.firstUpgrade = t_;
                Record(StepKind::Level, c.world->configId, c.table->configId, c.table->level, money - wallet->money);
                break;
            }
            case Action::Table:
                if (!ForgingTableSystem::Unlock(c.table)) return Stuck();
                ++tablesUnlocked_;
                Record(StepKind::Table, c.world->configId, c.table->configId, 0, money - wallet->money);
                break;
            case Action::Line:
                if (!ProductionLineSystem::Unlock(c.line)) return Stuck();
                Record(StepKind::Line, c.world->configId, c.line->configId, 0, money - wallet->money);
                // A line without a building time is open at once; its first table then becomes an
                // ordinary candidate in the next round. Otherwise building_ holds the line until
                // Run reaches its opening.
                if (c.line->isUnlock) {
                    Opened(c.line);
                } else {
                    building_ = c.line;
                }
                break;
            case Action::Reset: {
                Ref<World> world = c.world;
                CoTask<bool> reset = WorldSystem::Reset(world);
                // The reset is a coroutine that nothing here drives further, so it counts only if
                // it has completed by the time the call returns. Completion is tested before the
                // result is read.
                if (!reset.IsCompleted() || !reset.GetResult()) return Stuck();
                if (r_.firstWorldReset < 0) r_.firstWorldReset = t_;
                // As the world view does after a reset: the first table of the rebuilt first line.
                WorldSystem::UnlockFirst(world);
                Record(StepKind::WorldReset, world->configId, world->configId, world->resetTimes, money - wallet->money);
                break;
            }
        }
        Purchased();
    }

    // A purchase the model refused although the player's arithmetic allowed it: wait a second and look again.
    void Stuck() { Advance(t_ + 1); }

    // Finishes a line whose countdown has run out. building_ is cleared so that the next round may
    // weigh another line. If the first table is refused, for instance because the money went
    // elsewhere during the build, it stays locked and returns as a candidate.
    void Open(ProductionLine* line) {
        ProductionLineSystem::DoUnlock(line);
        building_ = nullptr;
        Opened(line);
        // A new line comes with its first table, bought at once when it can be.
        auto* tables = line->GetComponent<ForgingTableComponent>();
        if (ForgingTable* first = tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr) {
            double money = s_.wallet->money;
            if (ForgingTableSystem::Unlock(first)) {
                ++tablesUnlocked_;
                Record(StepKind::Table, ProductionLineSystem::DocData(line).WorldId, first->configId, 0, money - s_.wallet->money);
                Purchased();
            }
        }
    }

    void Opened(ProductionLine* line) {
        int world = ProductionLineSystem::DocData(line).WorldId;
        Record(StepKind::LineOpen, world, line->configId, 0, 0);
        if (world == UniversalConfigTable().OriginWorldId() && r_.secondLine < 0) {
            auto* lines = line->GetParent<ProductionLineComponent>();
            // The first time is kept, so lines that open again after a reset do not move the
            // milestone.
            if (lines && lines->UnlockChildIndex >= 2) r_.secondLine = t_;
        }
    }

    void OpenNewWorlds() {
        for (World* world : UnlockedWorlds(s_.worlds)) {
            // insert reports false for a world seen before, so the steps below run once per world.
            // If several are new in one round, the last one in the list ends up watched.
            if (!opened_.insert(world->configId).second) continue;
            WorldSystem::UnlockFirst(world);
            // Counts the first table that UnlockFirst opens along with the world.
            ++tablesUnlocked_;
            watched_ = world->configId;
            Record(StepKind::World, world->configId, world->configId, 0, 0);
            if (world->configId == LastWorldId()) r_.lastWorldUnlock = t_;
        }
    }

    static int LastWorldId() {
        const auto& rows = GameTables().TbWorld.DataList();
        return rows.empty() ? 0 : rows.back().Id;
    }

    void Fits() {
        // Each world's stretches: from its opening (the first sale in the first world) to each reset, and on.
        std::map<int, std::vector<double>> bounds;
        for (const Step& s : r_.steps) {
            if (s.kind == StepKind::World || s.kind == StepKind::WorldReset) bounds[s.world].push_back(s.seconds);
        }
        // The first world is opened in Run without a World step, so its start is put in front by
        // hand, ahead of any resets already listed.
        bounds[UniversalConfigTable().OriginWorldId()].insert(bounds[UniversalConfigTable().OriginWorldId()].begin(),
                                                              r_.firstSale);
        for (auto& [world, starts] : bounds) {
            // Only whole stretches, those that end in a reset, show how income grows between resets.
            for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
                double from = starts[b], to = starts[b + 1];
                std::vector<double> logT, t, logI;
                for (const Step& s : r_.steps) {
                    // Steps exactly on a boundary are left out, since they belong to the opening
                    // or the reset itself. An income of zero has no logarithm.
                    if (s.world != world || s.seconds <= from || s.seconds >= to || s.worldIncome <= 0) continue;
                    // A power law is a straight line in log income against log time, and its slope
                    // is the exponent; an exponential is a straight line in log income against
                    // plain time. The + 1 keeps the logarithm from dropping towards minus infinity
                    // just after the start.
                    logT.push_back(std::log(s.seconds - from + 1));
                    t.push_back(s.seconds - from);
                    logI.push_back(std::log(s.worldIncome));
                }
                if (logT.size() < 3) continue;
                auto [k, powerR2] = Fit(logT, logI);
                auto [rate, expR2] = Fit(t, logI);
                (void)rate;
                r_.growth.push_back({world, from, to, k, powerR2, expR2});
            }
        }
    }

    // Finds when each feature opens: at the first step with a table id of at least Condition1 and
    // a level of at least Condition2. A gate that no step meets keeps -1, which prints as "never".
    void Gates() {
        for (const DocFeature& f : GameTables().TbFeature.DataList()) {
            // The first table stands at level 1 from the start.
            GateOpening gate{f.Id, f.Condition1 <= 1 && f.Condition2 <= 1 ? 0.0 : -1.0};
            for (const Step& s : r_.steps) {
                if (gate.seconds >= 0) break;
                // Table steps are recorded with level 0, although a table just bought stands at
                // level 1. Other kinds map to 0 and are skipped, because their id is not a
                // table's.
                int level = s.kind == StepKind::Table ? 1 : s.kind == StepKind::Level ? s.level : 0;
                if (level > 0 && s.id >= f.Condition1 && level >= f.Condition2) {
                    gate.seconds = s.seconds;
                    break;
                }
            }
            r_.gates.push_back(gate);
        }
    }

    void CostRatios() {
        // Price steps between consecutive tables of a world as a new game prices them.
        double lo = kInfinity, hi = 0;
        NumericalCalculationComponent* n = Numerical();
        for (auto& [id, world] : s_.worlds->worlds) {
            auto* lines = world->GetComponent<ProductionLineComponent>();
            if (!lines) continue;
            // Starts over for each world but runs on across its lines, so the first table of a
            // line is compared with the last table of the line before. Prices 10, 20 and 50 give
            // the ratios 2 and 2.5.
            double previous = 0;
            for (auto& [lineId, line] : lines->childWithConfigIdDict) {
                auto* tables = line->GetComponent<ForgingTableComponent>();
                if (!tables) continue;
                for (auto& [tableId, table] : tables->childWithConfigIdDict) {
                    double cost = Numeric::GetForgingTableUnlockCost(n, table.get());
                    if (previous > 0) {
                        lo = std::min(lo, cost / previous);
                        hi = std::max(hi, cost / previous);
                    }
                    previous = cost;
                }
            }
        }
        // With no pair to compare, both ratios are 0, and the price target fails.
        r_.minCostRatio = lo == kInfinity ? 0 : lo;
        r_.maxCostRatio = hi;
    }

    Session& s_;
    const Options& o_;
    Report& r_;
    double t_ = 0;
    double nextSample_ = 0;
    // Starts at 1 for the first table, which UnlockFirst opens in Run. It is not lowered by a
    // reset, so customers keep the wider range.
    int tablesUnlocked_ = 1;
    int watched_ = 0;
    // Items forged and sold so far in whichever world was being watched at the time, not totals
    // over all worlds.
    double forged_ = 0;
    double sold_ = 0;
    double lastPurchase_ = 0;
    // The line under construction, null when there is none.
    Ref<ProductionLine> building_;
    std::set<int> opened_;
};

// Whole seconds are cut off, not rounded, from a minute up: 3725.9 gives "1h02m05s". Below a
// minute one decimal is kept, so 42.37 gives "42.4s".
std::string Seconds(double s) {
    if (s < 0) return "never";
    char buf[64];
    int whole = static_cast<int>(std::floor(s));
    if (whole >= 3600) {
        std::snprintf(buf, sizeof buf, "%dh%02dm%02ds", whole / 3600, whole / 60 % 60, whole % 60);
    } else if (whole >= 60) {
        std::snprintf(buf, sizeof buf, "%dm%02ds", whole / 60, whole % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%.1fs", s);
    }
    return buf;
}

std::string Number(double v) {
    char buf[64];
    // Zero is tested first so that it prints as 0.00 rather than in the short form for tiny
    // values. 1234567 gives 1.23e+06.
    std::snprintf(buf, sizeof buf, v != 0 && (std::fabs(v) >= 1e6 || std::fabs(v) < 0.01) ? "%.3g" : "%.2f", v);
    return buf;
}

const char* KindName(StepKind k) {
    switch (k) {
        case StepKind::Level: return "level";
        case StepKind::Table: return "table";
        case StepKind::Line: return "line bought";
        case StepKind::LineOpen: return "line opens";
        case StepKind::World: return "world opens";
        case StepKind::WorldReset: return "world reset";
    }
    return "";
}

}  // namespace

// The declaration order matters: the player, which holds a ref to a line, is destroyed before the
// session closes the runtime.
Report Play(const TableFiles& files, const Options& options) {
    Report report;
    Session session(files);
    Player player(session, options, report);
    player.Run();
    return report;
}

// Compares the report with fixed pacing targets. Milestones that were not reached are negative, so
// those checks test for >= 0 or for a lower bound; a plain upper limit would let them through.
std::vector<TargetCheck> CheckTargets(const Report& r) {
    std::vector<TargetCheck> out;
    // An upgrade affordable before the first sale counts as 0 s after it, not as a negative time,
    // which would print as "never".
    double upgradeAfterSale = r.firstUpgrade < 0 ? -1 : std::max(0.0, r.firstUpgrade - r.firstSale);
    out.push_back({"first upgrade after the first sale", "<= 30s", Seconds(upgradeAfterSale),
                   r.firstUpgrade >= 0 && upgradeAfterSale <= 30});
    out.push_back({"second line", "<= 5m00s", Seconds(r.secondLine), r.secondLine >= 0 && r.secondLine <= 300});
    out.push_back({"first world reset", "40m00s .. 1h30m00s", Seconds(r.firstWorldReset),
                   r.firstWorldReset >= 40 * 60 && r.firstWorldReset <= 90 * 60});
    char sales[96];
    std::snprintf(sales, sizeof sales, "%.0f of %.0f (%.0f%%)", r.sold30m, r.forged30m,
                  r.forged30m > 0 ? 100 * r.sold30m / r.forged30m : 0.0);
    // A run that forged nothing in its first 30 minutes, or ended before them, misses the target
    // instead of passing with 0 of 0.
    out.push_back({"customers keep up: sold of forged in 30 minutes", ">= 80%", sales,
                   r.forged30m > 0 && r.sold30m >= 0.8 * r.forged30m});
    out.push_back({"longest wait before the last world", "<= 10m00s",
                   Seconds(r.longestWait) + " (from " + Seconds(r.longestWaitFrom) + ")", r.longestWait <= 600});
    char ratio[96];
    std::snprintf(ratio, sizeof ratio, "x%.2f .. x%.2f", r.minCostRatio, r.maxCostRatio);
    out.push_back({"table prices grow geometrically", "every step > x1.5", ratio, r.minCostRatio > 1.5});
    // Starts out false without any whole stretch between resets, so a run with too little data
    // misses the target.
    bool polynomial = !r.growth.empty();
    std::ostringstream fits;
    for (const GrowthFit& g : r.growth) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%sworld %d from %s: t^%.2f (R2 %.2f vs exp %.2f)",
                      fits.tellp() > 0 ? "; " : "", g.world, Seconds(g.from).c_str(), g.exponent, g.powerR2,
                      g.exponentialR2);
        fits << buf;
        // One stretch that fails is enough to miss the target. Each needs a rising income and a
        // power law that fits at least as well as the exponential.
        polynomial = polynomial && g.exponent > 0 && g.powerR2 >= g.exponentialR2;
    }
    out.push_back({"income grows polynomially between resets", "power law fits better than exponential",
                   fits.str(), polynomial});
    return out;
}

std::string FormatReport(const Report& r, bool withSteps) {
    std::ostringstream out;
    out << "Milestones (game time of active play)\n";
    out << "  first sale            " << Seconds(r.firstSale) << "\n";
    out << "  first upgrade         " << Seconds(r.firstUpgrade) << "\n";
    for (const Step& s : r.steps) {
        // Upgrades and line purchases are left out of the milestones to keep the list short; they
        // appear under "Every step".
        if (s.kind == StepKind::Table || s.kind == StepKind::LineOpen || s.kind == StepKind::World ||
            s.kind == StepKind::WorldReset) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "  %-12s %3d  world %d  %10s  paid %-10s income %s/s\n", KindName(s.kind),
                          s.id, s.world, Seconds(s.seconds).c_str(), Number(s.cost).c_str(),
                          Number(s.income).c_str());
            out << buf;
        }
    }
    out << "\nFeature gates\n";
    for (const GateOpening& g : r.gates) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "  feature %3d  opens %s\n", g.feature, Seconds(g.seconds).c_str());
        out << buf;
    }
    out << "\nTargets\n";
    for (const TargetCheck& c : CheckTargets(r)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "  %-4s %-44s target %-22s got ", c.met ? "ok" : "MISS", c.name.c_str(),
                      c.target.c_str());
        // The value is streamed directly rather than through buf, because the text of the growth
        // fits gets longer with each stretch and would be cut off at the buffer's size.
        out << buf << c.value << "\n";
    }
    out << "\nIncome per second over time; items per second forged and sold in the world looked at\n";
    for (const IncomeSample& s : r.income) {
        char buf[192];
        std::snprintf(buf, sizeof buf, "  %10s  %12s/s  wallet %-10s  items %5.2f/s sold %5.2f/s (%.0f of %.0f)\n",
                      Seconds(s.seconds).c_str(), Number(s.perSecond).c_str(), Number(s.money).c_str(),
                      s.forgedPerSecond, s.soldPerSecond, s.sold, s.forged);
        out << buf;
    }
    if (withSteps) {
        out << "\nEvery step\n";
        for (const Step& s : r.steps) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "  %10s  %-12s world %d id %3d level %3d paid %-10s income %s/s\n",
                          Seconds(s.seconds).c_str(), KindName(s.kind), s.world, s.id, s.level,
                          Number(s.cost).c_str(), Number(s.income).c_str());
            out << buf;
        }
    }
    return out.str();
}

}  // namespace forge::balance
