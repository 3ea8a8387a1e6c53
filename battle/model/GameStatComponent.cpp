#include "battle/model/GameStatComponent.h"

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleUnit.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"

namespace forge {

void GameStatComponentSystem::AddDeadPlayerUnitCount(GameStatComponent* self, BattleUnit* unit) {
    auto* camp = unit ? unit->GetComponent<BattleCampComponent>() : nullptr;
    if (!camp || camp->campType != EBattleCampType::Player) return;
    ++self->deadPlayerUnitCount;
    // stand-in: the current stage's double-gate view would refresh its offer here; replaced by the stage
    // views.
}

FORGE_EVENT(BattleUnitDeadEventStatAdd, SceneType::Client, BattleUnitDeadEvent) {
    if (auto* stats = scene->GetComponent<GameStatComponent>())
        GameStatComponentSystem::AddDeadPlayerUnitCount(stats, a.data.get());
    co_return;
}

}  // namespace forge
