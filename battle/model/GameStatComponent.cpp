/*
 * Counts a dead unit only when its camp component says Player; a null unit, or one without that
 * component, leaves the count alone.
 */
#include "battle/model/GameStatComponent.h"

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleUnit.h"
#include "runtime/entity/Scene.h"

namespace forge {

void GameStatComponentSystem::AddDeadPlayerUnitCount(GameStatComponent* self, BattleUnit* unit) {
    auto* camp = unit ? unit->GetComponent<BattleCampComponent>() : nullptr;
    if (!camp || camp->campType != EBattleCampType::Player) return;
    ++self->deadPlayerUnitCount;
}

}  // namespace forge
