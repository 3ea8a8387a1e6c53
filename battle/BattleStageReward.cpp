// The stage reward and what follows it: the payment when the reward window opens, and the move on to the
// next stage (or back to the map after a chapter's last one) when it closes.

#include "battle/model/BattleProgress.h"
#include "battle/model/BattleUnit.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleStageViewHelper.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/RewardHelper.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"

namespace forge {

// The income is read at the moment of the call, so the same stage pays more once production has
// grown: 50 per second with a RewardMoneyMul of 120 gives 6000. Without the formulas component the
// reward is 0.
double BattleStageSystem::GetReward(BattleStage* self) {
    NumericalCalculationComponent* formulas = NumericalCalculationComponent::Instance();
    const double income =
        formulas ? NumericalCalculationComponentSystem::GetTotalIncomeInSecond(formulas) : 0;
    return income * DocData(self).RewardMoneyMul;
}

// Pays at most once per stage: an unfinished or already paid stage returns false and changes
// nothing. The wallet is checked before anything is paid, so the exception leaves the stage
// unclaimed.
bool BattleStageSystem::ReceiveReward(BattleStage* self) {
    if (!self->isComplete || self->hasReveicedReward) return false;
    Scene* scene = SceneHelper::DomainScene(self);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    if (!wallet) throw InvalidOperationException("the scene has no wallet to pay the stage reward");
    PlayerInfoComponentSystem::AddMoney(wallet, GetReward(self));
    RewardHelper::GetRewards(scene, DocData(self).Rewards, false);
    self->hasReveicedReward = true;
    // The stages move on before the event goes out, so its handlers get the paid stage while
    // ToNext has already run.
    if (auto* stages = self->GetParent<BattleStageComponent>()) BattleStageComponentSystem::ToNext(stages);
    PublishInScene(self, BattleStageReceiveRewardEvent{self});
    return true;
}

void BattleStageHelper::ReceiveReward(Scene* scene) {
    if (BattleStage* stage = GetCurrent(scene)) BattleStageSystem::ReceiveReward(stage);
}

CoTask<> BattleChapterHelper::CheckChapterComplete(Ref<Scene> scene) {
    Ref<BattleChapter> chapter = GetCurrent(scene.get());
    if (!chapter) co_return;
    if (!chapter->isComplete) {
        // Detached, so the caller resumes without waiting for the move to finish.
        BattleStageViewHelper::MoveToStage(scene).StartDetached();
        co_return;
    }
    chapter->isInBattle = false;
    CoTask<> map = BattleMapHelper::EnterMap(scene);
    co_await map;
    // Cleared only after the map entry has finished, so the units and blood bars last until then.
    // The chapter is looked up afresh after the wait.
    ClearCurrentChapter(scene.get());
}

void BattleChapterHelper::ClearCurrentChapter(Scene* scene) {
    BattleChapter* chapter = GetCurrent(scene);
    if (!chapter) return;
    chapter->RemoveComponent<BattleBloodBarViewComponent>();
    chapter->RemoveComponent<BattleUnitComponent>();
    chapter->playerBarrackId = -1;
}

}  // namespace forge
