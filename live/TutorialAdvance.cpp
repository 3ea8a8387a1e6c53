// The handlers that show the tutorial's steps and move it on when the player does what a step asks. Each
// step executes once: a handler that advances the tutorial inside the handling of a step's own event
// publishes the next step itself, and the view then leaves the event of the earlier step alone.

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/ProductionLineEvents.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/WorldComponentSystem.h"
#include "game/ui/UIMain.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/WorldViews.h"
#include "live/TutorialView.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/racks/RackCustomerViews.h"
#include "ui/camera/CameraComponent.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

// The current step's id, 0 when the scene has no tutorial or it is over.
int32_t CurrentStep(Scene* scene) {
    GuideComponent* guide = scene->GetComponent<GuideComponent>();
    const DocGuide* step = guide ? GuideComponentSystem::GetCurGuide(guide) : nullptr;
    return step ? step->Id : 0;
}

void AdvanceTutorial(Scene* scene) {
    if (GuideComponent* guide = scene->GetComponent<GuideComponent>()) GuideComponentSystem::GuildNext(guide);
}

void HideTutorialPanel(Scene* scene) {
    if (auto* ui = scene->GetComponent<UIComponent>()) UIComponentSystem::HideWindow<UIGuide>(ui);
}

bool TutorialPanelShown(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    return ui && UIComponentSystem::IsWindowInVisible<UIGuide>(ui);
}

}  // namespace

// --- showing the steps ----------------------------------------------------------------------------------------

FORGE_EVENT(GuideExecuteEventRefreshView, SceneType::Client, GuideExecuteEvent) {
    GuideComponent* guide = a.data.get();
    if (!guide || guide->IsDisposed()) co_return;
    if (guide->curId != a.stepId) {
        // Moved on while this event was handled: the later step published its own event.
        if (guide->curId == 0) HideTutorialPanel(scene);
        co_return;
    }
    if (Ref<GuideComponentView> view = guide->GetComponent<GuideComponentView>())
        GuideComponentViewSystem::Execute(view).StartDetached();
    co_return;
}

// Step 12 passes on at once; the chain's end hides the panel.
FORGE_EVENT(ProducerLevelUpEventProducerGuideFinish, SceneType::Client, GuideExecuteEvent) {
    GuideComponent* guide = a.data.get();
    if (!guide || guide->IsDisposed() || guide->curId != 12 || a.stepId != 12) co_return;
    GuideComponentSystem::GuildNext(guide);
    if (guide->curId == 0) HideTutorialPanel(scene);
    co_return;
}

// The sale button's finger follows the step (step 6).
FORGE_EVENT(GuideExecuteEventUIMainSaleGuide, SceneType::Client, GuideExecuteEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshSaleBtnGuide(main);
    co_return;
}

// Every show of a world (start, a switch, a reset) shows the current step again: an unfinished tutorial
// resumes where it was.
FORGE_EVENT(WorldViewShowEventGuideAction, SceneType::Client, WorldViewShowEvent) {
    if (GuideComponent* guide = scene->GetComponent<GuideComponent>()) GuideComponentSystem::Action(guide);
    co_return;
}

// --- what ends a step -----------------------------------------------------------------------------------------

FORGE_EVENT(SecondProductionLineUnlockEventGuideNext, SceneType::Client, SecondProductionLineUnlockEvent) {
    GuideComponent* guide = scene->GetComponent<GuideComponent>();
    if (guide && guide->curId == 1) GuideComponentSystem::GuildNext(guide);
    co_return;
}

FORGE_EVENT(CustomerMoveFinishedEventGuideRefresh, SceneType::Client, CustomerMoveFinishedEvent) {
    GuideComponent* guide = scene->GetComponent<GuideComponent>();
    if (!guide || CurrentStep(scene) != 4 || TutorialPanelShown(scene)) co_return;
    Ref<GuideComponentView> view = guide->GetComponent<GuideComponentView>();
    if (!view) co_return;
    Ref<Scene> keep = scene;
    CoTask<> shown = GuideComponentViewSystem::ShowUIGuide(view, false, false, true);
    co_await shown;
    if (keep->IsDisposed()) co_return;
    CameraHelper::MoveToBottom(keep.get(), 0.3f);
}

FORGE_EVENT(CustomerLeaveWithItemEventGuideNext, SceneType::Client, CustomerLeaveWithItemEvent) {
    if (CurrentStep(scene) == 4) AdvanceTutorial(scene);
    co_return;
}

FORGE_EVENT(SaleButtonClickedEventGuideNext, SceneType::Client, SaleButtonClickedEvent) {
    if (CurrentStep(scene) != 6) co_return;
    HideTutorialPanel(scene);
    AdvanceTutorial(scene);
    co_return;
}

// The sale money reached the wallet during step 7: the first table's finger looks at the wallet again.
FORGE_EVENT(SaleButtonClickedEventGuide7, SceneType::Client, SaleButtonClickedEvent) {
    if (CurrentStep(scene) != 7) co_return;
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    ForgingTable* table = tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr;
    if (ForgingTableViewComponent* view = table ? ForgingTableViewComponentSystem::Of(table) : nullptr)
        ForgingTableViewComponentSystem::RefreshFirstGuideFinger(view);
    co_return;
}

FORGE_EVENT(OpenForgeUpgradeUIEventGuideNext, SceneType::Client, OpenForgeUpgradeUIEvent) {
    if (CurrentStep(scene) != 7) co_return;
    if (ForgingTableViewComponent* view = a.data.get(); view && !view->IsDisposed() && view->esGuideFinger)
        ESGuideFingerSystem::HideWindow(view->esGuideFinger.get());
    AdvanceTutorial(scene);
    co_return;
}

FORGE_EVENT(ForgingTableLevelUpgradeEventGuideNext, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    if (!a.isUpgrade || CurrentStep(scene) != 8) co_return;
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    if (auto* panel = world ? WorldViewComponentSystem::UpgradePanelOf(world) : nullptr; panel && panel->esGuideFinger)
        ESGuideFingerSystem::HideWindow(panel->esGuideFinger.get());
    AdvanceTutorial(scene);
    co_return;
}

}  // namespace forge
