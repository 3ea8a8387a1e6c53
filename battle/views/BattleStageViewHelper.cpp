/*
 * Brings the player to a stage, either from the map or from the stage before, and opens the
 * windows that belong to it. Both ways first await the entry into the stage, then put the camera
 * and the player's barrack at the stage object, and then show the banner and the battlefield
 * window. The order is needed because the position is read from a stage view that has finished
 * loading. Windows are looked up by class name at run time, and one that cannot be shown is passed
 * over without an error.
 */
#include "battle/views/BattleStageViewHelper.h"

#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleStageView.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Type.h"
#include "runtime/entity/Scene.h"
#include "ui/camera/CameraComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

UIComponent* Windows(Scene* scene) {
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

// True when the window of that class can be shown: its class exists and the manager knows its layout.
bool Showable(UIComponent* ui, WindowKey key) {
    return ui && key && ui->windowIdPaths.ContainsKey(key);
}

// A window that cannot be shown ends the task normally, so a caller goes on just as it does after
// a showing.
CoTask<> ShowWindowOf(Scene* scene, const char* className, Entity* context = nullptr) {
    UIComponent* ui = Windows(scene);
    WindowKey key = BattleStageViewHelper::WindowOf(className);
    if (!Showable(ui, key)) co_return;
    CoTask<> showing = UIComponentSystem::ShowWindow(ui, key, context);
    co_await showing;
}

// The node alone is not enough: it is set while the gate is still loading. Callers get null until
// the whole view is loaded.
eng::Node* StageObject(Scene* scene) {
    BattleStageView* view = BattleStageViewSystem::GetCurrent(scene);
    return view && view->hasLoaded ? view->templateObjTransform.Get() : nullptr;
}

void PlacePlayerBarrack(Scene* scene, eng::Vec3 p) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    if (auto* view = chapter ? chapter->GetComponent<BattleChapterView>() : nullptr)
        BattleChapterViewSystem::SetPlayerBarrackPosition(view, p.x, p.y, p.z);
}

// The reward check follows the banner and the battlefield window: run at the same time, it would find the
// battlefield window not yet shown after a banner and so never offer a reward waiting since the last run.
CoTask<> ShowStageWindows(Ref<Scene> scene) {
    CoTask<> shown = BattleStageViewHelper::AfterStageShowComplete(scene);
    co_await shown;
    CoTask<> checked = BattleStageViewHelper::CheckOpenCompleteUI(scene);
    co_await checked;
}

}  // namespace

// The class table is keyed by namespace and class name together. An unknown class gives a null
// key, which Showable and CheckOpenCompleteUI take as no window.
WindowKey BattleStageViewHelper::WindowOf(const char* className) {
    const TypeTable& classes = ClassTable();
    auto it = classes.find(std::string(kTypeNamespace) + className);
    return it == classes.end() ? nullptr : it->second;
}

CoTask<> BattleStageViewHelper::EnterFromMap(Ref<Scene> scene) {
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(scene.get());
    if (!chapter) co_return;
    CoTask<> entered = BattleChapterHelper::EnterChapter(chapter);
    co_await entered;
    // The camera jumps here, while MoveToStage glides. The windows are detached, so the caller
    // does not wait for the banner.
    SetCamera(scene.get());
    ShowStageWindows(scene).StartDetached();
}

CoTask<> BattleStageViewHelper::MoveToStage(Ref<Scene> scene) {
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(scene.get());
    auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
    if (!stages) co_return;
    // Has to be read before the next line replaces the current stage, or the old view could not be
    // found for removal at the end.
    Ref<BattleStage> oldStage = BattleStageComponentSystem::GetCurrent(stages);
    BattleStageComponentSystem::SetTmpToCurrent(stages);
    // Without a stage to move to, this returns before the battlefield window is hidden, so the
    // window stays as it was.
    if (!BattleStageComponentSystem::GetCurrent(stages)) co_return;
    if (UIComponent* ui = Windows(scene.get()); Showable(ui, WindowOf(battlefieldWindow)))
        UIComponentSystem::HideWindow(ui, WindowOf(battlefieldWindow));
    CoTask<> entered = BattleStageHelper::EnterStage(chapter);
    co_await entered;
    auto token = std::make_shared<CoCancellationToken>();
    CoTask<> moving = MoveCamera(scene, token);
    co_await moving;
    if (token->IsDispose()) co_return;
    // The barrack's units are removed only after the move, so they remain while the camera
    // travels.
    if (BattleUnit* barrack = BattleChapterSystem::GetPlayerBarrack(chapter.get())) {
        if (auto* spawner = barrack->GetComponent<BattleSpawnComponent>())
            BattleSpawnComponentSystem::RemoveAllUnits(spawner);
    }
    AfterStageShowComplete(scene).StartDetached();
    // The old stage object goes last, because it may still be in view during the move. The
    // comparison with the current stage keeps a move onto the same stage from removing the view
    // just entered.
    if (oldStage && !oldStage->IsDisposed() && oldStage.get() != BattleStageHelper::GetCurrent(scene.get()))
        oldStage->RemoveComponent<BattleStageView>();
}

void BattleStageViewHelper::SetCamera(Scene* scene) {
    eng::Node* obj = StageObject(scene);
    if (!obj) return;
    const eng::Vec3 p = obj->Position();
    CameraHelper::SetPosition(scene, p);
    PlacePlayerBarrack(scene, p);
}

CoTask<> BattleStageViewHelper::MoveCamera(Ref<Scene> scene, std::shared_ptr<CoCancellationToken> token) {
    ConfigComponent* config = ConfigComponent::Instance();
    const int64_t d =
        config && config->tables ? config->tables->TbBattleFieldConfig.NextStageMoveDuration() : 0;
    eng::Node* obj = StageObject(scene.get());
    const eng::Vec3 p = obj ? obj->Position() : eng::Vec3{};
    // The configured time is in milliseconds and the camera takes seconds: 1500 becomes 1.5. The
    // camera call is not awaited; the wait below runs for the same length beside it, and the
    // barrack is placed after that. Without tables both are 0.
    CameraHelper::MovePosition(scene.get(), p, static_cast<float>(d) / 1000.0f);
    co_await BattleWaitScaled(d, token);
    if (token && token->IsDispose()) co_return;
    PlacePlayerBarrack(scene.get(), p);
}

CoTask<> BattleStageViewHelper::AfterStageShowComplete(Ref<Scene> scene) {
    Ref<BattleStageView> view = BattleStageViewSystem::GetCurrent(scene.get());
    // hasShowUI lives on the view, so a stage whose view was removed and made anew shows its
    // banner again. The flag is set after the wait, when the view may be gone, hence the test. The
    // battlefield window follows with or without a banner.
    if (view && !view->hasShowUI) {
        CoTask<> banner = ShowWindowOf(scene.get(), stageWindow);
        co_await banner;
        if (!view->IsDisposed()) view->hasShowUI = true;
    }
    CoTask<> battlefield = ShowWindowOf(scene.get(), battlefieldWindow);
    co_await battlefield;
}

CoTask<> BattleStageViewHelper::CheckOpenCompleteUI(Ref<Scene> scene) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene.get());
    UIComponent* ui = Windows(scene.get());
    WindowKey battlefield = WindowOf(battlefieldWindow);
    // The battlefield window must be on screen, so the reward is not offered over the map.
    if (!chapter || !chapter->isInBattle || !ui || !battlefield ||
        !UIComponentSystem::IsWindowInVisible(ui, battlefield))
        co_return;
    Ref<BattleStage> stage = BattleStageHelper::GetCurrent(scene.get());
    // Only a completed stage with its reward still unclaimed goes on. The stage is passed as the
    // window's context; the flag is not changed here.
    if (!stage || !stage->isComplete || stage->hasReveicedReward) co_return;
    CoTask<> reward = ShowWindowOf(scene.get(), getPropsWindow, stage.get());
    co_await reward;
}

}  // namespace forge
