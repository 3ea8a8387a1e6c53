// What a full idle cycle of a stage pays: the income per second at the moment of collection times the row's
// MoneyRewardMul, and the row's diamonds.

#include "battle/model/BattleStageIdle.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/core/Exception.h"

namespace forge {

double BattleChapterIdleComponentSystem::GetMoneyRewardValue(const BattleIdleComponent* self) {
    const DocBattleIdle* row = DocData(self);
    NumericalCalculationComponent* formulas = NumericalCalculationComponent::Instance();
    if (!row || !formulas) return 0;
    return NumericalCalculationComponentSystem::GetTotalIncomeInSecond(formulas) * row->MoneyRewardMul;
}

bool BattleChapterIdleComponentSystem::ReceiveReward(BattleIdleComponent* self) {
    if (!self->canReceive) return false;
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    if (!wallet) throw InvalidOperationException("the scene has no wallet to pay the stage idle income");
    PlayerInfoComponentSystem::AddMoney(wallet, GetMoneyRewardValue(self));
    PlayerInfoComponentSystem::AddDiamond(wallet, GetGemRewardValue(self));
    StartIdle(self);
    return true;
}

}  // namespace forge
