#pragma once
// The fixture game with a small campaign, its battle field made as a new game makes it:
//
//     map 1: chapter 1 (stage 11), then chapter 2 (stages 21, 22)     map 2: chapter 3 (stage 31)
//
// The player barrack is unit 1 (500 hit points); stage N's enemy barrack is unit 200 + N (300 hit points).
// Stage 11 pays 60 s of income, 5 diamonds and two props of row 1; stage 21 pays 120 s of income. The
// battle mode's gate is row 7: table 102 at level 3. Occupied, stage 11 earns 30 s of income and 4 diamonds
// a minute, stage 21 2 s of income and 1 diamond every 5 s; stages 22 and 31 earn nothing.
// Stage N is named "Stage N". Props 1-3 show the game's prop icons; effects 3 and 4 the game's effect icons.
// Status effects: 1 a shield, 2 a fuse, 3 and 4 a barrack's timed effects that give its soldiers effect 1
// (for 1.5 s a time) or 2 (for 10 s); 5 names no handler class.
//
// War grids, each after the one before: 1 free from the start, 2 by the free button behind gate row 8
// (table 101 at level 2), 3 for 5 x 10^3 money, 4 by an advertisement. Soldiers of the weapons (need per
// soldier / cap): item 10 (table 101's) 3/10, 11 (table 102's) 1/20, 12 4/20, 13 2/3, 14 1/20, the rare
// 20-22 2/5; items 11 and 20-22 become unit 102 (attack 25), the others unit 101 (attack 10). Rare
// replacements add half a table's bonus each.
//
// Units 103 (a marching player soldier, AI 30), 104 (a guarding enemy soldier, AI 31) and 250 (an enemy
// barrack, AI 32: a wave of three 104s, 300 ms apart, 3000 ms cool-down) are for the fights; the other units'
// AI row 9 does not exist, so their AI stops at its first selection. The player barrack sets out every
// 1000 ms, 100 ms faster each soldier, down to 600 ms. Every unit strikes with skill 5: a hit of its attack
// 200 ms into a swing of 500 ms, reaching 1 from its position. Unit 106 casts skill 6, which makes fire ball
// 105 (skill 7: after 300 ms half of every victim's maximum health within 3, removed 200 ms later) and goes
// 100 ms after the ball.

#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleUnit.h"
#include "tests/common/GameFixture.h"

namespace forge::test {

// The fixture's battle tables (maps to grids and weapons, as above), written into `files`.
void AddBattleTables(testing::TableFiles& files);

// The battle events in the order they were published ("EnterBattleStageEvent 11").
std::vector<std::string>& BattleTrace();

// The campaign above, added to the game's tables.
void AddBattleTables(testing::TableFiles& files);
// The battle mode's registries, the barracks' records and the battle field, on a scene with a new game, as
// start-up adds them.
Ref<BattleFieldComponent> AddBattleField(Scene* scene, Ref<BattleUnitSaveComponent>* records = nullptr);

class BattleTest : public GameTest {
public:
    void SetUp() override;

    BattleMapComponent* Maps() { return field_->GetComponent<BattleMapComponent>(); }
    BattleChapter* Chapter(int id);
    BattleStage* Stage(int chapter, int stage);
    // Buys the forging table, with money given for it.
    void BuyTable(int id);
    // Runs a task to its end within the frames of one second.
    void Await(CoTask<> task);
    // A unit that is not saved, assembled at once.
    Ref<BattleUnit> NewUnit(const UnitInfo& info);
    // World 1 opened and at work; its income per second (above 0).
    double StartIncome();
    // The battle field and the barracks' records written and read back, as a restart does.
    void Restart();

    Ref<BattleFieldComponent> field_;
    Ref<BattleUnitSaveComponent> records_;
};

}  // namespace forge::test
