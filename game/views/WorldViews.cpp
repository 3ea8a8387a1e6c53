/*
 * Builds, shows, hides and rebuilds the view of each world, and keeps the reset panels in step
 * with the model. Load has to come before Show: it creates the environment, floors and panel that
 * Show then looks up, and Show skips the floors or panel if they are absent. Model events at the
 * end of the file lead to a panel refresh, while a world reset removes the whole view and runs
 * Load and Show again. The coroutines that wait hold their entities in a Ref and test for disposal
 * after a wait, since a view can be removed while its load is still running.
 */
#include "game/views/WorldViews.h"

#include <vector>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/ProductionLineEvents.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/model/WorldEvents.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViewContinueance.h"
#include "platform/engine/camera/Camera.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "platform/services/Services.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/view/UIFindHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UILoading.h"

namespace forge {

using WorldView = WorldViewComponentSystem;
using Panel = ESUpdateFactorySystem;

FORGE_WIDGET_VIEW(ESUpdateFactoryViewComponent);

// Searched anew on each call in the environment the handle currently names, so Load asks for it
// only after storing that handle.
eng::Node* WorldViewComponent::ProductionStartPoint() const {
    return UIFindHelper::FindDeepChild(environmentObjTransform.Get(), "生产线起始点");
}

// --- all worlds ------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(WorldComponentViewComponentDestroySystem, WorldComponentViewComponent) {
    // The progress event is tied to the end of this component, so the model under its parent is
    // read at that moment.
    WorldComponentViewComponentSystem::OnTrackQuit(self);
}

CoTask<> WorldComponentViewComponentSystem::Load(WorldComponentViewComponent* self) {
    auto* worlds = self->GetParent<WorldComponent>();
    if (!worlds) co_return;
    // The loads are gathered first and awaited together, so this completes only when the slowest
    // world is done.
    std::vector<CoTask<>> loads;
    for (auto& [id, world] : worlds->worlds) {
        Ref<WorldViewComponent> view = world->AddComponent<WorldViewComponent>();
        loads.push_back(WorldView::Load(view));
    }
    co_await CoTaskHelper::WaitAll(loads);
}

// Walks down the model from the last unlocked world to its last unlocked line and that line's last
// unlocked table. A gap at any step turns the rest into null, and then no event is sent. A
// non-null table implies that world and line are set too, which is why one test is enough.
void WorldComponentViewComponentSystem::OnTrackQuit(WorldComponentViewComponent* self) {
    auto* worlds = self->GetParent<WorldComponent>();
    World* world = worlds ? WorldComponentSystem::GetLastUnlockWorld(worlds) : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::LastUnlockChild(lines) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    ForgingTable* table = tables ? ForgingTableComponentSystem::LastUnlockChild(tables) : nullptr;
    if (!table) return;
    eng::Analytics().TrackCustomEvent("KDV_Ad_Reward_6", {world->configId, line->configId, table->configId, table->level});
}

// --- one world -------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(WorldViewComponentDestroySystem, WorldViewComponent) {
    // The environment was made through the asset container, so it is given back the same way. If
    // the load never got as far as the environment, the handle is null and this does nothing.
    ViewServices::ReleaseInstance(self, self->environmentObjTransform);
    self->esUpdateFactory = nullptr;
}

ForgingTableUpgradeInfoViewComponent* WorldViewComponentSystem::UpgradePanelOf(World* world) {
    auto* view = world ? world->GetComponent<WorldViewComponent>() : nullptr;
    return view ? view->GetComponent<ForgingTableUpgradeInfoViewComponent>() : nullptr;
}

// A disposed panel counts as none, so callers need only a null check before refreshing.
ESUpdateFactory* WorldViewComponentSystem::ResetPanelOf(World* world) {
    auto* view = world ? world->GetComponent<WorldViewComponent>() : nullptr;
    ESUpdateFactory* panel = view ? view->esUpdateFactory.get() : nullptr;
    return panel && !panel->IsDisposed() ? panel : nullptr;
}

// The order matters: the environment comes first because the upgrade panel, the floors, the
// listeners of WorldViewLoadEvent and the reset panel are all given it or a node inside it. An
// early return leaves the later parts unbuilt.
CoTask<> WorldViewComponentSystem::Load(WorldViewComponent* self) {
    Ref<WorldViewComponent> keep = self;
    Ref<World> world = keep->ModelEntity();
    if (!world) co_return;
    keep->AddComponent<AudioPlayerView>();
    const DocWorld& row = WorldSystem::GetDocData(world);
    eng::Ref<eng::Node> env = co_await ViewServices::Instantiate(keep, row.TemplatePath, nullptr);
    // Null means that the address gave no object or that the view was disposed during the wait; in
    // the second case Instantiate has already released the object.
    if (!env) co_return;
    // Stored before the next wait, so that the destroy step can release the environment if the
    // view is removed midway.
    keep->environmentObjTransform = env;
    Ref<ForgingTableUpgradeInfoViewComponent> upgrade = keep->AddComponent<ForgingTableUpgradeInfoViewComponent>();
    co_await ForgingTableUpgradeInfoViewComponentSystem::Load(upgrade, env.Get());
    // The view's destroy step releases the environment, so both are checked after a wait before
    // the node is touched again.
    if (keep->IsDisposed() || !env) co_return;
    const eng::Vec3 at = env->Position();
    // The offset is added to the x the instance came with: an instance at x 1 with Offset 20 ends
    // at 21. MoveCameraToWorld uses Offset alone as its x.
    env->SetPosition({at.x + static_cast<float>(row.Offset), at.y, at.z});
    if (auto* lines = world->GetComponent<ProductionLineComponent>()) {
        Ref<ProductionLineComponentViewComponent> floors = lines->AddComponent<ProductionLineComponentViewComponent>();
        co_await ProductionLineComponentViewComponentSystem::Load(floors, keep->ProductionStartPoint());
        if (keep->IsDisposed() || !env) co_return;
    }
    // The task is made before it is awaited: a temporary inside a co_await expression is destroyed twice by
    // this compiler, and the record's references would be released once too often.
    CoTask<> built = EventSystem::Instance()->PublishAsync(SceneHelper::DomainScene(keep.get()), WorldViewLoadEvent{keep, env});
    co_await built;
    if (keep->IsDisposed() || !env) co_return;
    // The config id goes to the panel's awake step, and from then on GetWorld finds the model
    // through it.
    Ref<ESUpdateFactory> panel = keep->AddChild<ESUpdateFactory>(world->configId);
    // The view component must be added before RegisterUIEvent and ShowWindow, which fetch the
    // button and the price text through it.
    panel->AddComponent<ESUpdateFactoryViewComponent>(UIFindHelper::FindDeepChild(env.Get(), "ES_UpdateFactory"));
    keep->esUpdateFactory = panel;
    Panel::RegisterUIEvent(panel);
    Panel::ShowWindow(panel);
}

namespace {

// The floors' view hangs on the model's ProductionLineComponent and not on the world view, so it
// is reached through the model. Null until Load has added it.
ProductionLineComponentViewComponent* FloorsOf(WorldViewComponent* self) {
    World* world = self->ModelEntity();
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    return lines ? lines->GetComponent<ProductionLineComponentViewComponent>() : nullptr;
}

}  // namespace

CoTask<> WorldViewComponentSystem::Show(WorldViewComponent* self) {
    Ref<WorldViewComponent> keep = self;
    if (auto* sound = keep->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::UnMute(sound);
    if (ProductionLineComponentViewComponent* floors = FloorsOf(keep)) {
        ProductionLineComponentViewComponentSystem::Show(floors);
        ProductionLineComponentViewComponentSystem::ShowNextToUnlockChild(floors);
        ProductionLineComponentViewComponentSystem::Refresh(floors);
        ProductionLineComponentViewComponentSystem::Start(floors);
    }
    // Money changes refresh only the panel of the world on screen: this one's faces date from when it was
    // last shown.
    if (ESUpdateFactory* panel = ResetPanelOf(keep->ModelEntity())) Panel::Refresh(panel);
    // Published after Start because listeners are told that the floors have started. The check
    // that follows covers a handler that disposes the view.
    PublishEvent(keep.get(), WorldViewShowEvent{keep});
    if (keep->IsDisposed()) co_return;
    MoveCameraToWorld(keep);
    co_await ShowContinueance(keep);
}

// Takes null or a disposed view and then does nothing. The event is only published, so the
// returned task has nothing to wait for.
CoTask<> WorldViewComponentSystem::ShowContinueance(WorldViewComponent* self) {
    // Each boost's view answers it with its own offer.
    if (self && !self->IsDisposed()) PublishEvent(self, WorldViewShowContinueanceEvent{self});
    co_return;
}

// The counterpart of Show: sound and floors are stopped before the event, because
// WorldViewHideEvent tells its listeners that the floors have stopped.
CoTask<> WorldViewComponentSystem::Hide(WorldViewComponent* self) {
    if (auto* sound = self->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::Mute(sound);
    if (ProductionLineComponentViewComponent* floors = FloorsOf(self)) ProductionLineComponentViewComponentSystem::Stop(floors);
    PublishEvent(self, WorldViewHideEvent{self});
    co_return;
}

// The vertical range is refreshed first, even if the checks below then end the call.
void WorldViewComponentSystem::MoveCameraToWorld(WorldViewComponent* self) {
    RefreshCameraMoveYOffset(self);
    Scene* scene = SceneHelper::DomainScene(self);
    CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr;
    World* world = self->ModelEntity();
    if (!pan || !world || !pan->InstanceData()) return;
    const float x = static_cast<float>(WorldSystem::GetDocData(world).Offset);
    // Moving is switched off while range, target and position change, so a drag cannot act on a
    // half-updated set. It is switched on at the end whatever it was before.
    CameraHelper::SetCanMove(self, false);
    TouchMoveData* data = pan->InstanceData();
    // Equal minimum and maximum pin the camera sideways: with Offset 20 both are 20, leaving only
    // vertical movement.
    data->cameraOffsetMinRange.x = x;
    data->cameraOffsetMaxRange.x = x;
    const eng::Vec3 target{x, 0.0f, pan->CameraTargetPos().z};
    // The pan's stored target and the camera itself are set to the same point; setting only one
    // would leave them disagreeing. The view starts at y 0 and keeps its depth.
    pan->SetCameraTargetPos(target);
    CameraHelper::SetPosition(scene, target);
    CameraHelper::SetCanMove(self, true);
}

void WorldViewComponentSystem::RefreshCameraMoveYOffset(WorldViewComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr;
    World* world = self->ModelEntity();
    TouchMoveData* data = pan ? pan->InstanceData() : nullptr;
    if (!data || !world) return;
    // Starts from 0 because the loop adds to the stored value; without this, repeated calls would
    // pile up. A world without lines keeps 0.
    data->cameraOffsetMaxRange.y = 0;
    auto* lines = world->GetComponent<ProductionLineComponent>();
    if (!lines) return;
    for (auto& [id, line] : lines->childWithConfigIdDict) {
        // Stops at the first locked line, so only the unbroken run of unlocked lines at the start
        // counts. With lines adding 0, 4 and 4 unlocked and a fourth locked, the camera may go up
        // to 8.
        if (!line->isUnlock) break;
        data->cameraOffsetMaxRange.y += ProductionLineSystem::DocData(line).AddCameraMoveRange.y;
    }
}

// A world that is not the current one is answered without looking at the camera.
bool WorldViewComponentSystem::HoldsCamera(WorldViewComponent* self) {
    World* world = self->ModelEntity();
    auto* worlds = world ? world->GetParent<WorldComponent>() : nullptr;
    if (!worlds || worlds->currentWorld.get() != world) return false;
    Scene* scene = SceneHelper::DomainScene(self);
    CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr;
    return pan && pan->UsesOriginData();
}

void WorldViewComponentSystem::RefreshProductionLine(WorldViewComponent* self) {
    if (ProductionLineComponentViewComponent* floors = FloorsOf(self)) ProductionLineComponentViewComponentSystem::Refresh(floors);
}

// --- reset panel -----------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ESUpdateFactoryAwakeSystem, ESUpdateFactory, int32_t worldConfigId) {
    self->worldConfigId = worldConfigId;
}

// The button's two pictures are held for the panel. A world reset builds a new panel: the old one lets go.
FORGE_DESTROY_SYSTEM(ESUpdateFactoryDestroySystem, ESUpdateFactory) {
    // The id and the two addresses must match what RefreshButton loads with, or the holds would
    // stay with the container.
    ViewServices::ReleaseSprite(self, self->Id, kResetButtonSprite);
    ViewServices::ReleaseSprite(self, self->Id, kResetButtonGreySprite);
}

// Looks the world up by config id on each call instead of keeping a reference; null when the scene
// has no WorldComponent or the id finds nothing.
World* ESUpdateFactorySystem::GetWorld(ESUpdateFactory* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    return worlds ? WorldComponentSystem::GetWorld(worlds, self->worldConfigId) : nullptr;
}

void ESUpdateFactorySystem::RegisterUIEvent(ESUpdateFactory* self) {
    auto* view = self->GetComponent<ESUpdateFactoryViewComponent>();
    eng::Button* button = view ? view->E_UnlockBtn() : nullptr;
    if (!button) return;
    // Earlier listeners are cleared first, so registering twice still leaves one reset per click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(WhileAlive(self, [](ESUpdateFactory* panel) { OnUnlock(panel).StartDetached(); }));
}

void ESUpdateFactorySystem::ShowWindow(ESUpdateFactory* self) { Refresh(self); }

void ESUpdateFactorySystem::Refresh(ESUpdateFactory* self) {
    // The picture's load is detached, so the price is set without waiting for it and the picture
    // may follow later.
    RefreshButton(self).StartDetached();
    RefreshMoney(self);
}

CoTask<> ESUpdateFactorySystem::RefreshButton(ESUpdateFactory* self) {
    Ref<ESUpdateFactory> keep = self;
    World* world = GetWorld(keep);
    if (!world) co_return;
    // The choice is made before the wait, from the model as it stands at the call. Only the
    // picture depends on it: the button is not switched off when grey, and OnUnlock passes each
    // click on to WorldSystem::Reset.
    const char* path = WorldSystem::CanReset(world) ? kResetButtonSprite : kResetButtonGreySprite;
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(keep, keep->Id, path);
    // If the sprite cannot be had, the button keeps the picture it has.
    if (!sprite || keep->IsDisposed()) co_return;
    auto* view = keep->GetComponent<ESUpdateFactoryViewComponent>();
    eng::Button* button = view ? view->E_UnlockBtn() : nullptr;
    if (auto* image = button ? button->Get<eng::Image>() : nullptr) image->sprite = std::move(sprite);
}

void ESUpdateFactorySystem::RefreshMoney(ESUpdateFactory* self) {
    World* world = GetWorld(self);
    auto* view = self->GetComponent<ESUpdateFactoryViewComponent>();
    // Null if the view, the world or the text element is missing, and then the old price text
    // stays.
    eng::Text* price = view && world ? view->E_MoneyValue() : nullptr;
    if (price) price->SetText(NumberUnitConversion::ToUnit(WorldSystem::GetResetMoneyCost(world), 1000));
}

// Only the model is reset here. The view is rebuilt by the WorldResetEvent handler below.
CoTask<> ESUpdateFactorySystem::OnUnlock(ESUpdateFactory* self) {
    Ref<World> world = GetWorld(self);
    if (!world) co_return;
    co_await WorldSystem::Reset(world);
}

// --- events ----------------------------------------------------------------------------------------------

namespace {

// Takes a null world, and a world whose panel is not built yet, by doing nothing, so the handlers
// need no checks of their own for these.
void RefreshPanelOf(World* world) {
    if (ESUpdateFactory* panel = WorldViewComponentSystem::ResetPanelOf(world)) Panel::Refresh(panel);
}

void RefreshCurrentPanel(Scene* scene) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    RefreshPanelOf(worlds ? worlds->currentWorld.get() : nullptr);
}

}  // namespace

FORGE_EVENT(ForgingTableLevelUpgradeEventSystem, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    // The world is found from the table itself, so a change in a world that is off screen still
    // reaches that world's panel.
    if (a.data) RefreshPanelOf(ForgingTableSystem::GetWorld(a.data.get()));
    co_return;
}

FORGE_EVENT(ForgingTableUnlockEventWorldView, SceneType::Client, ForgingTableUnlockEvent) {
    if (a.data) RefreshPanelOf(ForgingTableSystem::GetWorld(a.data.get()));
    co_return;
}

FORGE_EVENT(ProductionLineUnlockEventWorldView, SceneType::Client, ProductionLineUnlockEvent) {
    if (a.data) RefreshPanelOf(ProductionLineSystem::GetWorld(a.data.get()));
    co_return;
}

FORGE_EVENT(MoneyRefreshEventWorldViewRefresh, SceneType::Client, MoneyRefreshEvent) {
    // Goes to the current world's panel only; the panels of other worlds catch up when Show
    // refreshes them.
    RefreshCurrentPanel(scene);
    co_return;
}

FORGE_EVENT(WorldUnlockEventWorldViewRefresh, SceneType::Client, WorldUnlockEvent) {
    RefreshCurrentPanel(scene);
    co_return;
}

// A reset rebuilt the world's model: its whole view is built anew behind the loading window.
FORGE_EVENT(WorldResetEventWorldViewRefresh, SceneType::Client, WorldResetEvent) {
    // World and scene are both kept in a Ref, since they are used again after several waits.
    Ref<World> world = a.data;
    if (!world) co_return;
    eng::Analytics().TrackCustomEvent("KDV_Ad_Reward_5", {world->configId, world->resetTimes});
    Ref<Scene> keepScene = scene;
    if (auto* ui = scene->GetComponent<UIComponent>()) {
        UIComponentSystem::HideWindow<UIMain>(ui);
        co_await UIComponentSystem::ShowWindow<UILoading>(ui);
    }
    if (world->IsDisposed()) co_return;
    // Removing the old component runs its destroy step, which releases the old environment. This
    // must come before the add, as the world holds its view as a component of this one type.
    world->RemoveComponent<WorldViewComponent>();
    Ref<WorldViewComponent> view = world->AddComponent<WorldViewComponent>();
    co_await WorldView::Load(view);
    if (world->IsDisposed() || view->IsDisposed()) co_return;
    if (CameraTouchMove* pan = CameraHelper::TouchMove(keepScene.get())) {
        // Only the height is reset: a camera panned to y 12 before the reset returns to y 0, with
        // x and z unchanged.
        const eng::Vec3 at = pan->CameraTargetPos();
        pan->SetCameraTargetPos({at.x, 0.0f, at.z});
        CameraHelper::SetPosition(keepScene.get(), {at.x, 0.0f, at.z});
    }
    if (auto* ui = keepScene->GetComponent<UIComponent>()) {
        // The main window is up before the loading window goes, so there is no moment with
        // neither.
        co_await UIComponentSystem::ShowWindow<UIMain>(ui);
        UIComponentSystem::HideWindow<UILoading>(ui);
    }
    if (world->IsDisposed() || view->IsDisposed()) co_return;
    // Comes after the load, so the new view already exists, and before Show, which refreshes the
    // floors and sums the camera range from what is unlocked by then.
    WorldSystem::UnlockFirst(world);
    co_await WorldView::Show(view);
}

}  // namespace forge
