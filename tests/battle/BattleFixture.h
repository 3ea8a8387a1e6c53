#pragma once
// The fixture game with a small campaign, its battle field made as a new game makes it:
//
//     map 1: chapter 1 (stage 11), then chapter 2 (stages 21, 22)     map 2: chapter 3 (stage 31)
//
// The player barrack is unit 1 (500 hit points); stage N's enemy barrack is unit 200 + N (300 hit points).
// Stage 11 pays 60 s of income, 5 diamonds and two props of row 1; stage 21 pays 120 s of income. The
// battle mode's gate is row 7: table 102 at level 3.

#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleUnit.h"
#include "tests/common/GameFixture.h"

namespace forge::test {

// The battle events in the order they were published ("EnterBattleStageEvent 11").
std::vector<std::string>& BattleTrace();

class BattleTest : public GameTest {
public:
    void SetUp() override;

    BattleMapComponent* Maps() { return field_->GetComponent<BattleMapComponent>(); }
    BattleChapter* Chapter(int id);
    BattleStage* Stage(int chapter, int stage);
    // Runs a task to its end within the frames of one second.
    void Await(CoTask<> task);
    // The battle field and the barracks' records written and read back, as a restart does.
    void Restart();

    Ref<BattleFieldComponent> field_;
    Ref<BattleUnitSaveComponent> records_;
};

}  // namespace forge::test
