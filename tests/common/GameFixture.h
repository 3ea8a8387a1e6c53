#pragma once
// A small game on a fake clock: the runtime's services, a configuration of two worlds built in memory, and
// a client scene with the time scale, the formulas, the wallet and the worlds, as start-up adds them.
//
// World 1: line 1 (free, no countdown) with tables 101 (free, floor 1, 5 strokes) and 102 (floor 1, after
// 101, 3 strokes); line 2 (after line 1, 5000 coins, a 300 s countdown) with table 201 (floor 2).
// World 2: line 3 with tables 301 and 302. Rare finds of both worlds: items 20, 21, 22. Research: seven items
// in world 1 (1002 at 100 coins is the cheapest, 1003 costs diamonds), one in world 2.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"
#include "tests/common/TableFixtures.h"
#include "tests/common/RuntimeFixture.h"

namespace forge::test {

DocProductionLine LineRow(int id, int world, int next, int pre, int firstTable, int cost, int unit, int time);
DocForgingTable TableRow(int id, int world, int line, int next, int pre, int floor, int item, int strokes);
DocResearch ResearchRow(int id, ResearchType type, ResearchCostType costType, double cost, int gem, int condition,
                        float add);
// The universal row of the fixture game.
UniversalConfig GameUniversalConfig();
testing::TableFiles GameTableFiles();

// The runtime, the fixture configuration and a client scene "Game" with its time scale and formulas. The
// wallet and the worlds are added by NewGame(), as a new game adds them.
// Starts the kit's ad manager afresh on the installed ad network, with the game's own ad settings (no
// interstitial standing in for a rewarded ad), as the game's start-up would start it; StopKitAds puts the
// kit's ads and settings back as they were before.
void StartKitAds();
void StopKitAds();

class GameTest : public RuntimeTest {
public:
    void SetUp() override;
    void TearDown() override;

    void NewGame();

    World* WorldOf(int id);
    ProductionLine* Line(int world, int line);
    ForgingTable* Table(int id);

    // Runs frames of `ms` each until `total` milliseconds have passed.
    void Run(int64_t total, int64_t ms = 20);

    testing::TableFiles files_;
    Ref<Scene> scene_;
    Ref<PlayerInfoComponent> wallet_;
    Ref<WorldComponent> worlds_;
};

}  // namespace forge::test
