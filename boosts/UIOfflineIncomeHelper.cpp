#include "boosts/UIOfflineIncomeHelper.h"

#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {

CoTask<> UIOfflineIncomeHelper::ShowOfflineIncome(Scene*) {
    // stand-in: offline earnings reckon and offer the reward here once they are built.
    co_return;
}

// Coming back to the game (a resume, or the focus regained) offers what was earned while away; leaving it
// is the save's to handle.
FORGE_EVENT(AppPauseEventOfflineIncomeShow, SceneType::Client, AppPauseEvent) {
    if (!a.isPause) co_await UIOfflineIncomeHelper::ShowOfflineIncome(scene);
}

FORGE_EVENT(AppFocusEventOfflineIncomeShow, SceneType::Client, AppFocusEvent) {
    if (a.isFocus) co_await UIOfflineIncomeHelper::ShowOfflineIncome(scene);
}

}  // namespace forge
