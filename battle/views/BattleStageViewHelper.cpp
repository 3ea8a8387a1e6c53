#include "battle/views/BattleStageViewHelper.h"

#include "battle/model/BattleProgress.h"
#include "runtime/entity/Scene.h"

namespace forge {

CoTask<> BattleStageViewHelper::MoveToStage(Ref<Scene> scene) {
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(scene.get());
    auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
    if (!stages) co_return;
    BattleStageComponentSystem::SetTmpToCurrent(stages);
    CoTask<> entered = BattleStageHelper::EnterStage(chapter);
    co_await entered;
}

}  // namespace forge
