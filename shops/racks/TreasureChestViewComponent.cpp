/*
 * Shows how full a world's treasure chest is and flies coins from it to the money bar when the
 * sale money drops. AddCount raises moneyCount, which counts calls and not an amount of money,
 * then refreshes the visible stage and plays the animation and a pooled effect. The event handler
 * at the end sets that count back to zero for the current world's chest before it launches the
 * coins. Effects and coins are pooled nodes and are recycled after timed waits; a chest that is
 * destroyed cancels its effects' waits.
 */
#include "shops/racks/TreasureChestViewComponent.h"

#include <algorithm>

#include "game/model/GameTimers.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/RandomGenerator.h"
#include "shops/racks/WeaponRackViews.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/UIFindHelper.h"
#include "ui/window/UIComponent.h"

namespace forge {

using Chest = TreasureChestViewComponentSystem;

FORGE_AWAKE_SYSTEM(TreasureChestViewComponentAwakeSystem, TreasureChestViewComponent) {
    self->moneyCount = 0;
    self->currentVfxCount = 0;
    self->maxVfxCount = 4;
}

FORGE_DESTROY_SYSTEM(TreasureChestViewComponentDestroySystem, TreasureChestViewComponent) {
    // Every effect still playing is cut short and goes back to its pool while the chest's node still exists.
    std::vector<std::shared_ptr<CoCancellationToken>> running = std::move(self->runningVfx);
    // The tokens now sit in a local list, because an effect that is cancelled erases its own token
    // from runningVfx while this loop runs.
    self->runningVfx.clear();
    for (auto& token : running) token->Cancel();
    if (auto token = std::move(self->cancellationToken1)) token->Cancel();
    self->currentVfxCount = 0;
}

// Binds the chest's nodes by name. If the environment has no chest, the fields stay unbound, and
// the methods below skip whatever is missing.
CoTask<> TreasureChestViewComponentSystem::Load(TreasureChestViewComponent* self, eng::Node* environmentNode) {
    eng::Node* chest = UIFindHelper::FindDeepChild(environmentNode, kTreasureChestName);
    self->templateObjTransform = chest;
    self->moneyCount = 0;
    if (!chest) co_return;
    eng::Node* front = chest->Find("前景");
    if (front) {
        // The stages are taken by position, so the order of the first four children must match the
        // filling order that Refresh uses.
        self->progress0 = front->GetChild(0);
        self->progress1 = front->GetChild(1);
        self->progress2 = front->GetChild(2);
        self->progress3 = front->GetChild(3);
        self->animator = front->Get<eng::Animator>();
    }
    chest->SetActive(true);
    self->animationHash = eng::Animator::StringToHash(kTreasureChestAnimation);
}

// The count goes up first because Refresh chooses the stage from it.
void TreasureChestViewComponentSystem::AddCount(TreasureChestViewComponent* self) {
    ++self->moneyCount;
    Refresh(self);
    PlayAnimation(self);
    PlayVfx(self).StartDetached();
}

void TreasureChestViewComponentSystem::Refresh(TreasureChestViewComponent* self) {
    const int32_t n = self->moneyCount;
    // From the 21st to the 30th coin the stages keep their state: the second stays shown.
    if (n >= 21 && n <= 30) return;
    // A count of 0 shows stage 0, 1 to 10 stage 1, 11 to 20 stage 2, and 31 or more stage 3. So 15
    // gives stage 2 and 31 gives stage 3.
    const int shown = n <= 0 ? 0 : n <= 10 ? 1 : n <= 20 ? 2 : 3;
    eng::Node* stages[] = {self->progress0.Get(), self->progress1.Get(), self->progress2.Get(),
                           self->progress3.Get()};
    for (int i = 0; i < 4; ++i) {
        if (stages[i]) stages[i]->SetActive(i == shown);
    }
}

void TreasureChestViewComponentSystem::PlayAnimation(TreasureChestViewComponent* self) {
    if (eng::Animator* animator = self->animator.Get()) animator->Play(kTreasureChestAnimation);
}

CoTask<> TreasureChestViewComponentSystem::PlayVfx(Ref<TreasureChestViewComponent> self) {
    // A surplus effect is dropped, not queued: with four playing, the next coin still counts and
    // animates the chest but adds no effect.
    if (self->currentVfxCount >= self->maxVfxCount) co_return;
    eng::Node* chest = self->templateObjTransform.Get();
    ViewObjectPoolContainer* pools = ViewServices::TryPools(self.get());
    if (!chest || !pools) co_return;
    // The place is taken before the fetch, so effects fetched in one frame still keep to the limit.
    ++self->currentVfxCount;
    // Each effect has its own token in runningVfx, so the destroy step can end all of them;
    // cancellationToken1 keeps just the newest.
    auto token = std::make_shared<CoCancellationToken>();
    self->cancellationToken1 = token;
    self->runningVfx.push_back(token);
    // Gives the effect's place back, and each path after the place is taken calls it once. The
    // count is left alone on a disposed chest, where the destroy step has already set it to 0.
    auto finish = [&self, &token] {
        auto& running = self->runningVfx;
        running.erase(std::remove(running.begin(), running.end(), token), running.end());
        if (!self->IsDisposed()) self->currentVfxCount = std::max(0, self->currentVfxCount - 1);
    };
    eng::Ref<eng::Node> vfx = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kChestVfxTemplate, chest);
    eng::Node* obj = vfx.Get();
    // Covers a failed fetch as well as a chest destroyed while the fetch was running; the node is
    // recycled without having played.
    if (!obj || self->IsDisposed() || token->IsDispose()) {
        finish();
        ViewServices::Recycle(self.get(), vfx);
        co_return;
    }
    obj->SetActive(true);
    if (auto* particles = obj->Get<eng::ParticleEffect>()) particles->Play();
    // The effect has 1.5 seconds of scaled game time. A cancelled wait falls through to the same
    // clean-up.
    co_await ScaledTimers(self.get())->WaitAsync(1500, token);
    finish();
    ViewServices::Recycle(self.get(), vfx);
}

// Climbs from point to rack to rack set to world view, which carries the chest. A gap anywhere on
// the way gives null.
TreasureChestViewComponent* TreasureChestViewComponentSystem::OfRackPoint(WeaponRackPointViewComponent* point) {
    Entity* rack = point ? point->Parent() : nullptr;
    Entity* rackSet = rack ? rack->Parent() : nullptr;
    Entity* worldView = rackSet ? rackSet->Parent() : nullptr;
    return worldView ? worldView->GetComponent<TreasureChestViewComponent>() : nullptr;
}

// The chest sits on one of the world's components, not on the world itself, so each component is
// asked in turn. Null means that none of them has a chest.
TreasureChestViewComponent* TreasureChestViewComponentSystem::OfWorld(World* world) {
    if (!world) return nullptr;
    for (auto& [type, component] : world->Components()) {
        if (auto* chest = component->GetComponent<TreasureChestViewComponent>()) return chest;
    }
    return nullptr;
}

// --- collection flight ----------------------------------------------------------------------------------

FORGE_EVENT(SaleMoneyRefreshEventTreasureChestFlyMoneyHandler, SceneType::Client, SaleMoneyRefreshEvent) {
    // Reacts to a drop alone: going from 50 to 0 starts the flight, while a sale that raises the
    // amount does not.
    if (a.oldValue - a.newValue > 0) co_await SaleMoneyRefreshEventTreasureChestFlyMoney::DoFlyMoney(scene);
}

CoTask<> SaleMoneyRefreshEventTreasureChestFlyMoney::DoFlyMoney(Scene* scene) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    TreasureChestViewComponent* chest = worlds ? Chest::OfWorld(worlds->currentWorld.get()) : nullptr;
    if (!chest) co_return;
    // Done before the checks on the interface, so the chest looks empty even when the coins cannot
    // be flown.
    chest->moneyCount = 0;
    Chest::Refresh(chest);

    auto* ui = scene->GetComponent<UIComponent>();
    eng::Node* parent = ui ? ui->NormalRoot.Get() : nullptr;
    UIMain* main = UIMainSystem::Of(scene);
    UIMainViewComponent* mainView = main ? main->View() : nullptr;
    ESCurrency* bar = mainView ? mainView->ESCurrency() : nullptr;
    eng::Image* moneyIcon = bar && bar->View() ? bar->View()->E_MoneyIcon() : nullptr;
    eng::Node* icon = moneyIcon ? &moneyIcon->GetNode() : nullptr;
    eng::Node* chestNode = chest->templateObjTransform.Get();
    auto* cameras = scene->GetComponent<CameraComponent>();
    eng::Camera* mainCamera = cameras ? cameras->mainCamera.Get() : nullptr;
    if (!parent || !icon || !chestNode || !mainCamera) co_return;
    // The chest is seen by the main camera and the icon by the interface camera. Its position is
    // therefore turned into a screen point and then into a point on the icon's plane, which puts
    // both ends of the flight in one space.
    const eng::Vec2 screen = eng::WorldToScreenPoint(mainCamera, chestNode->Position());
    const std::optional<eng::Vec3> start = eng::ScreenPointToWorldPointInRectangle(*icon, screen, cameras->uiCamera.Get());
    if (!start) co_return;
    const eng::Vec3 end = icon->Position();
    // The upper bound is excluded, so 6 to 9 coins fly.
    const int n = RandomGenerator::RandomNumber(6, 10);
    std::vector<CoTask<>> flights;
    flights.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) flights.push_back(FlyAMoney(scene, parent, *start, end));
    co_await CoTaskHelper::WaitAll(flights);
}

CoTask<> SaleMoneyRefreshEventTreasureChestFlyMoney::FlyAMoney(Scene* scene, eng::Node* parentNode, eng::Vec3 start,
                                                               eng::Vec3 end) {
    // Keeps a reference to the scene, so that it can be tested for disposal after the fetch.
    Ref<Scene> keep = scene;
    auto* pools = scene->GetComponent<ViewObjectPoolContainer>();
    if (!pools) co_return;
    eng::Ref<eng::Node> coin = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kFlyCoinTemplate, parentNode);
    eng::Node* obj = coin.Get();
    if (!obj || keep->IsDisposed()) {
        ViewServices::Recycle(keep.get(), coin);
        co_return;
    }
    obj->SetActive(true);
    obj->SetPosition(start);
    // Each coin first jumps to a random spot up to 0.85 units from the start, which spreads the
    // coins out.
    const eng::Vec2 burst = eng::Random::InsideUnitCircle() * 0.85f;
    eng::TweenPosition(*obj, {burst.x, burst.y, 0.0f}, 0.25f).SetRelative();
    // The burst takes 0.25 seconds, so the coin rests for about 0.15 seconds before it heads for
    // the icon. These waits use the unscaled timers, so game speed does not change them.
    co_await UnscaledTimers(keep.get())->WaitAsync(400);
    if (coin) eng::TweenPosition(*coin, end, 0.7f);
    // Counted from the start of the 0.7 second flight, this leaves the coin about half a second at
    // the icon before it is recycled.
    co_await UnscaledTimers(keep.get())->WaitAsync(1200);
    ViewServices::Recycle(keep.get(), coin);
}

}  // namespace forge
