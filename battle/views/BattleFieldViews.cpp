/*
 * Switches the scene between world and battle mode and loads the objects that battle mode shows.
 * Entering the field awaits its Load before sound and main screen change; entering a chapter then
 * passes the field's root as parent, so the field has to be loaded first for the chapter to hang
 * under it. The customer walk depends in turn on the points that the chapter's Load stored. Views
 * can be destroyed during a wait, so the Load methods check for that before they write to one.
 */
#include "battle/views/BattleFieldViews.h"

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleUnit.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleUnitViews.h"
#include "game/model/WorldComponent.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "shops/racks/RackCustomerViews.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

// Gives null as soon as one link is missing (scene, world list, current world, view), so Show and
// Hide also work while no world is open.
WorldViewComponent* CurrentWorldView(Scene* scene) {
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    return world ? world->GetComponent<WorldViewComponent>() : nullptr;
}

// This player belongs to the world's view and is a different one from the AudioPlayerView on the
// field view. Show and Hide switch the two in opposite directions, so a change to one needs its
// counterpart.
void SetWorldSound(Scene* scene, bool on) {
    WorldViewComponent* view = CurrentWorldView(scene);
    auto* sound = view ? view->GetComponent<AudioPlayerView>() : nullptr;
    if (!sound) return;
    if (on) {
        AudioPlayerViewSystem::UnMute(sound);
    } else {
        AudioPlayerViewSystem::Mute(sound);
    }
}

void SetCameraDrag(Scene* scene, bool on) {
    if (CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr) pan->SetEnabled(on);
}

}  // namespace

// --- the battlefield -------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(BattleFieldComponentViewDestroySystem, BattleFieldComponentView) {
    // The unit node is a child of the root, so its handle is dropped before the root itself is
    // released.
    self->unitTrasnfrom.Reset();
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
}

BattleFieldComponentView* BattleFieldComponentViewSystem::Of(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    return field ? field->GetComponent<BattleFieldComponentView>() : nullptr;
}

CoTask<> BattleFieldComponentViewSystem::Load(Ref<BattleFieldComponentView> self) {
    if (self->isLoading || self->hasLoaded) co_return;
    self->isLoading = true;
    eng::Ref<eng::Node> root = co_await ViewServices::Instantiate(self, kBattleFieldTemplate, nullptr);
    if (self->IsDisposed() || !root) co_return;
    self->templateObjTransform = root;
    self->AddComponent<AudioPlayerView>();
    eng::Node* units = eng::Node::Create("单位节点", root.Get());
    units->SetPosition({-1000.0f, 0.0f, 0.0f});
    self->unitTrasnfrom = units;
    self->isLoading = false;
    self->hasLoaded = true;
}

CoTask<> BattleFieldComponentViewSystem::Show(Ref<BattleFieldComponentView> self) {
    // Drops a repeated call while the first still waits for the load. The flag is cleared at the
    // end, so battle mode can be entered again after Hide.
    if (self->isShowing) co_return;
    self->isShowing = true;
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    // Done ahead of the wait, so the camera can't be dragged while the template loads.
    SetCameraDrag(scene.get(), false);
    CoTask<> loaded = Load(self);
    // On a later entry Load returns at once because hasLoaded is set, and the steps below still
    // run to undo what Hide did.
    co_await loaded;
    if (self->IsDisposed()) co_return;
    if (auto* sound = self->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::UnMute(sound);
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::HideWindow<UIMain>(ui);
    SetWorldSound(scene.get(), false);
    self->isShowing = false;
}

void BattleFieldComponentViewSystem::Hide(Ref<BattleFieldComponentView> self) {
    // The view is passed as a parameter, not captured: a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, which is gone once Hide returns with the
    // task still waiting.
    auto run = [](Ref<BattleFieldComponentView> view) -> CoTask<> {
        Ref<Scene> scene = SceneHelper::DomainScene(view.get());
        if (auto* sound = view->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::Mute(sound);
        if (WorldViewComponent* world = CurrentWorldView(scene.get()))
            WorldViewComponentSystem::MoveCameraToWorld(world);
        SetCameraDrag(scene.get(), true);
        if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr) {
            CoTask<> shown = UIComponentSystem::ShowWindow<UIMain>(ui);
            co_await shown;
        }
        // The scene can be disposed while the main screen opens, hence the second check before the
        // world is unmuted.
        if (scene && !scene->IsDisposed()) SetWorldSound(scene.get(), true);
    };
    run(self).StartDetached();
}

// --- a chapter -------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(BattleChapterViewDestroySystem, BattleChapterView) {
    // These three handles point into the instance, so they are let go before it is released.
    self->viewTransform.Reset();
    self->startPoint.Reset();
    self->endPoint.Reset();
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
}

CoTask<> BattleChapterViewSystem::Load(Ref<BattleChapterView> self, eng::Node* parentTransform) {
    // A second caller returns without waiting for the first load, so the end of Show doesn't prove
    // that the chapter is loaded; code that needs its nodes has to test hasLoaded.
    if (self->isLoading || self->hasLoaded) co_return;
    Ref<BattleChapter> chapter = self->GetParent<BattleChapter>();
    // Leaves before isLoading is set, so a call made once the view has a parent can still load.
    if (!chapter) co_return;
    self->isLoading = true;
    const std::string& path = BattleChapterSystem::DocData(chapter.get()).TemplatePath;
    eng::Ref<eng::Node> root = co_await ViewServices::Instantiate(self, path, parentTransform);
    if (self->IsDisposed() || !root) co_return;
    self->templateObjTransform = root;
    eng::Node* look = root->Find("外观");
    // Only the appearance is mandatory. A template without one of the two points still loads, and
    // the customer walk then does nothing.
    if (!look) throw InvalidOperationException("the chapter template " + path + " has no 外观");
    self->viewTransform = look;
    self->originViewTransformPosition = look->Position();
    self->startPoint = look->Find("起点");
    self->endPoint = look->Find("终点");
    // Needs templateObjTransform, so it can't move above the line that stores the root.
    InitPlayerBarrackPosition(self);
    chapter->AddOrGetComponent<BattleBloodBarViewComponent>();
    self->isLoading = false;
    self->hasLoaded = true;
}

CoTask<> BattleChapterViewSystem::Show(Ref<BattleChapterView> self, eng::Node* parentTransform) {
    CoTask<> loaded = Load(self, parentTransform);
    co_await loaded;
}

void BattleChapterViewSystem::InitPlayerBarrackPosition(BattleChapterView* self) {
    auto* chapter = self->GetParent<BattleChapter>();
    BattleUnit* barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
    if (!barrack) return;
    BattleUnitViewHelper::TransPosition(self->templateObjTransform.Get(), barrack);
}

// Without a barrack the appearance still moves. A barrack whose view object is missing throws
// before SetViewPosition is reached, so the appearance stays where it was.
void BattleChapterViewSystem::SetPlayerBarrackPosition(BattleChapterView* self, float x, float y, float z) {
    auto* chapter = self->GetParent<BattleChapter>();
    if (BattleUnit* barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr) {
        auto* view = barrack->GetComponent<BattleUnitView>();
        eng::Node* obj = view ? view->templateTransform.Get() : nullptr;
        if (!obj) throw InvalidOperationException("the player barrack has no view");
        obj->SetPosition({x, y, z});
    }
    SetViewPosition(self, x, y, z);
}

// The offset is added to the position saved at load, not to the current one, so calls don't add
// up: with an origin y of 2, a call with y = 5 gives 7 and a following one with y = 3 gives 5. The
// x and z arguments are ignored.
void BattleChapterViewSystem::SetViewPosition(BattleChapterView* self, float, float y, float) {
    eng::Node* look = self->viewTransform.Get();
    if (!look) return;
    const eng::Vec3 origin = self->originViewTransformPosition;
    look->SetPosition({origin.x, origin.y + y, origin.z});
}

// --- the entry events --------------------------------------------------------------------------------------

// A scene without the asset container (a model-only game) has no views to make.
FORGE_EVENT(EnterBattleFieldEventShow, SceneType::Client, EnterBattleFieldEvent) {
    // The field's view has to exist already: it is looked up here, whereas the chapter handler
    // below adds its view when there is none.
    Ref<BattleFieldComponentView> view = a.data ? a.data->GetComponent<BattleFieldComponentView>() : nullptr;
    if (!view || !ViewServices::TryAssets(view.get())) co_return;
    CoTask<> shown = BattleFieldComponentViewSystem::Show(view);
    co_await shown;
}

FORGE_EVENT(EnterBattleChapterEventShow, SceneType::Client, EnterBattleChapterEvent) {
    Ref<BattleChapter> chapter = a.data;
    if (!chapter || !ViewServices::TryAssets(chapter.get())) co_return;
    // Entering the same chapter again finds the existing view, whose hasLoaded turns Show into a
    // no-op; the barrack's position is not taken from the view a second time.
    Ref<BattleChapterView> view = chapter->AddOrGetComponent<BattleChapterView>();
    BattleFieldComponentView* field = BattleFieldComponentViewSystem::Of(scene);
    CoTask<> shown = BattleChapterViewSystem::Show(view, field ? field->templateObjTransform.Get() : nullptr);
    co_await shown;
}

// A customer carrying weapons to the battle stage walks from the current chapter's start point to its end
// point; the first walk that ends uncancelled marks that weapons came by customers.
FORGE_EVENT(RackCustomerToBattleStageEventWalk, SceneType::Client, RackCustomerToBattleStageEvent) {
    Ref<WeaponRackCustomerViewComponent> customer = a.customer;
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    auto* view = chapter ? chapter->GetComponent<BattleChapterView>() : nullptr;
    if (!customer || customer->IsDisposed() || !view || !view->hasLoaded || !view->startPoint ||
        !view->endPoint)
        co_return;
    if (eng::Node* obj = customer->templateObjTransform.Get()) obj->SetPosition(view->startPoint->Position());
    // Copied before the wait, so the walk needs nothing more from the chapter view, which may be
    // destroyed meanwhile.
    const eng::Vec3 end = view->endPoint->Position();
    co_await WeaponRackCustomerViewComponentSystem::MoveTo(customer, end.x, end.y, end.z);
    // Disposal is tested first, so the token is read only from a living customer. A cancelled walk
    // leaves the flag below as it was.
    if (customer->IsDisposed() || CoTaskHelper::IsCancel(customer->cancellationToken1)) co_return;
    if (auto* field = scene->GetComponent<BattleFieldComponent>()) field->hasAddItemToGridByMove = true;
}

}  // namespace forge
