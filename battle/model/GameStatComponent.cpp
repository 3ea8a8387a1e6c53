#include "battle/model/GameStatComponent.h"

#include "battle/model/BattleUnit.h"

namespace forge {

void GameStatComponentSystem::AddDeadPlayerUnitCount(GameStatComponent* self, BattleUnit* unit) {
    auto* camp = unit ? unit->GetComponent<BattleCampComponent>() : nullptr;
    if (!camp || camp->campType != EBattleCampType::Player) return;
    ++self->deadPlayerUnitCount;
    // stand-in: the current stage's double-gate view would refresh its offer here; replaced by the stage
    // views.
}

}  // namespace forge
