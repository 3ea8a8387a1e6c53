#include "battle/views/BattleUnitViews.h"

#include "battle/model/BattleUnit.h"

namespace forge {

void BattleUnitViewHelper::TransPosition(eng::Node* targetTrasform, BattleUnit* battleUnit) {
    auto* view = battleUnit ? battleUnit->GetComponent<BattleUnitView>() : nullptr;
    eng::Node* obj = view ? view->templateTransform.Get() : nullptr;
    if (!targetTrasform || !obj) return;
    BattleUnitSystem::Position(battleUnit, targetTrasform->TransformPoint(obj->LocalPosition()));
}

}  // namespace forge
