/*
 * Fills the currency bar from the player's wallet and unlock flags, and animates gained currency
 * flying to its counters. Refresh pulls the current values once and nothing here subscribes to
 * changes, so other code must call it, or one of the per-currency refreshes, after the wallet or
 * an unlock changes. The Play methods only run the effect and leave the numbers alone. Each flying
 * piece is its own detached coroutine, which borrows a node from the scene's pool and can outlive
 * the bar that launched it.
 */
#include "game/ui/ESCurrency.h"

#include <cmath>

#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/views/ViewServices.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/window/UIComponent.h"

namespace forge {

using Bar = ESCurrencySystem;

FORGE_WIDGET_VIEW(ESCurrencyViewComponent);
FORGE_TEMPLATE_VIEW(ESCurrencyViewComponent, "ES_Currency");

// Null when the bar has no view component, so the methods below check the result before touching
// an element.
ESCurrencyViewComponent* ESCurrency::View() { return GetComponent<ESCurrencyViewComponent>(); }

namespace {

// Null when the entity has no domain scene or the scene has no unlock component; the refreshes
// treat both as locked.
UnlockFeatureComponent* Gates(ESCurrency* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    return scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
}

// Accepts a null node, and skips the engine call when the node's own flag already has the wanted
// value, so repeated refreshes cost little.
void SetActive(eng::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

void PlaySound(ESCurrency* self, const char* clip) {
    if (AudioViewComponent* audio = AudioViewComponentSystem::Of(self))
        AudioViewComponentSystem::PlaySoundByDefault(audio, clip).StartDetached();
}

// Passes null through, so a missing view or icon reaches PlayVfx as a null target instead of being
// dereferenced.
eng::Node* NodeOf(eng::Behaviour* b) { return b ? &b->GetNode() : nullptr; }

}  // namespace

void ESCurrencySystem::RegisterUIEvent(ESCurrency* self) { (void)self; }

void ESCurrencySystem::ShowWindow(ESCurrency* self, Entity* context) {
    (void)context;
    Refresh(self);
}

void ESCurrencySystem::Refresh(ESCurrency* self) {
    // Both store buttons are switched off on every refresh, whatever state the template gave them.
    if (ESCurrencyViewComponent* view = self->View()) {
        SetActive(NodeOf(view->E_MoneyInGameStoreButton()), false);
        SetActive(NodeOf(view->E_DiamondInGameStoreButton()), false);
    }
    RefreshMoney(self);
    RefreshDiamond(self);
    RefreshHammerCoin(self);
}

// Unlike the other two currencies, money has no unlock check: its cell is left as it is and just
// the text is written.
void ESCurrencySystem::RefreshMoney(ESCurrency* self) {
    ESCurrencyViewComponent* view = self->View();
    eng::Text* text = view ? view->E_MoneyText() : nullptr;
    if (text) text->SetText(NumberUnitConversion::ToUnit(PlayerInfoComponentSystem::Get(self)->money, 1000));
}

void ESCurrencySystem::RefreshDiamond(ESCurrency* self) {
    ESCurrencyViewComponent* view = self->View();
    if (!view) return;
    UnlockFeatureComponent* gates = Gates(self);
    // A locked cell returns before its text is written, so the number under it stays old until a
    // refresh that follows the unlock.
    if (!gates || !gates->isCurrencyDiamondUnlock) {
        SetActive(view->E_DiamondBg(), false);
        return;
    }
    SetActive(view->E_DiamondBg(), true);
    if (eng::Text* text = view->E_DiamondText())
        text->SetText(NumberUnitConversion::ToUnit(PlayerInfoComponentSystem::Get(self)->diamond, 1000));
}

void ESCurrencySystem::RefreshHammerCoin(ESCurrency* self) {
    ESCurrencyViewComponent* view = self->View();
    if (!view) return;
    UnlockFeatureComponent* gates = Gates(self);
    if (!gates || !gates->isCurrencyHammerCoinUnlock) {
        SetActive(view->E_ForgeCoinBg(), false);
        return;
    }
    SetActive(view->E_ForgeCoinBg(), true);
    if (eng::Text* text = view->E_ForgeText())
        text->SetText(NumberUnitConversion::ToUnit(PlayerInfoComponentSystem::Get(self)->hammerCoin, 1000));
}

// Projects the world origin to the screen, then back onto the plane of the diamond icon. Without
// that icon the result is the zero vector; when the point cannot be mapped onto the plane, it is
// the icon's own position.
eng::Vec3 ESCurrencySystem::GetDefaultPosition(ESCurrency* self) {
    ESCurrencyViewComponent* view = self->View();
    eng::Node* icon = NodeOf(view ? view->E_DiamondIcon() : nullptr);
    if (!icon) return {};
    Scene* scene = SceneHelper::DomainScene(self);
    auto* cameras = scene ? scene->GetComponent<CameraComponent>() : nullptr;
    const eng::Camera* camera = cameras ? cameras->uiCamera.Get() : nullptr;
    // Without an interface camera the interface is a screen overlay: the origin is the screen's corner.
    const eng::Vec3 seen = camera ? camera->WorldToScreenPoint({}) : eng::Vec3{};
    return eng::ScreenPointToWorldPointInRectangle(*icon, {seen.x, seen.y}, camera).value_or(icon->Position());
}

void ESCurrencySystem::PlayMoney(ESCurrency* self, int count) { PlayMoney(self, GetDefaultPosition(self), count); }

// The pieces are launched detached, so the sound starts right after the launch and does not wait
// for them to arrive. It plays once whatever the count, even for zero.
void ESCurrencySystem::PlayMoney(ESCurrency* self, eng::Vec3 start, int count) {
    ESCurrencyViewComponent* view = self->View();
    PlayVfx(self, kFlyCoin, start, NodeOf(view ? view->E_MoneyIcon() : nullptr), count);
    PlaySound(self, kSoundCoin);
}

void ESCurrencySystem::PlayDiamond(ESCurrency* self, int count) { PlayDiamond(self, GetDefaultPosition(self), count); }

void ESCurrencySystem::PlayDiamond(ESCurrency* self, eng::Vec3 start, int count) {
    ESCurrencyViewComponent* view = self->View();
    PlayVfx(self, kFlyDiamond, start, NodeOf(view ? view->E_DiamondIcon() : nullptr), count);
    PlaySound(self, kSoundGem);
}

// Shares the diamond's sound and default start, so the pieces set out from the plane of the
// diamond icon, not of their own.
void ESCurrencySystem::PlayHammerCoin(ESCurrency* self, int count) {
    ESCurrencyViewComponent* view = self->View();
    PlayVfx(self, kFlyHammerCoin, GetDefaultPosition(self), NodeOf(view ? view->E_ForgeIcon() : nullptr), count);
    PlaySound(self, kSoundGem);
}

void ESCurrencySystem::PlayVfx(ESCurrency* self, const char* templateAddress, eng::Vec3 start, eng::Node* target,
                               int count) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    eng::Node* parent = ui ? ui->OtherRoot.Get() : nullptr;
    // A hidden icon still has its place: the pieces fly there.
    const eng::Vec3 end = target ? target->Position() : start;
    for (int i = 0; i < count; ++i) FlyACurrency(self, templateAddress, parent, start, end).StartDetached();
}

// The address is taken by value because the coroutine runs on after its caller has returned; the
// copy lives in the coroutine's frame.
CoTask<> ESCurrencySystem::FlyACurrency(ESCurrency* self, std::string templateAddress, eng::Node* parent,
                                        eng::Vec3 start, eng::Vec3 end) {
    Ref<ESCurrency> keep = self;
    Scene* scene = SceneHelper::DomainScene(self);
    // Held as a Ref so that the scene can still be asked whether it was disposed after each
    // suspension.
    Ref<Scene> home = scene;
    ViewObjectPoolContainer* pools = ViewServices::Pools(self);
    eng::Ref<eng::Node> piece = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, std::move(templateAddress), parent);
    eng::Node* obj = piece.Get();
    if (!obj || !home || home->IsDisposed()) co_return;
    obj->SetActive(true);
    obj->SetPosition(start);
    // A point of the unit disc, drawn by rejection so that it is uniform.
    float x = 0, y = 0;
    // Maps two draws from 0..1 to -1..1 and repeats while the point lies outside the circle. Draws
    // of 0.95 and 0.95 give (0.9, 0.9), whose squared length 1.62 is rejected; 0.75 and 0.25 give
    // (0.5, -0.5), 0.5, which is kept.
    do {
        x = RandomGenerator::RandFloat01() * 2.0f - 1.0f;
        y = RandomGenerator::RandFloat01() * 2.0f - 1.0f;
    } while (x * x + y * y > 1.0f);
    // The burst lasts 0.5 s and the wait after it 800 ms, so the piece rests about 0.3 s. A wait
    // shorter than the tween would start the flight while the burst still moves the node.
    eng::TweenPosition(*obj, start + eng::Vec3{x, y, 0.0f}, 0.5f);
    // The piece completes even when its window closes meanwhile: the waits belong to the scene.
    co_await UnscaledTimers(home.get())->WaitAsync(800);
    if (!piece) co_return;
    eng::TweenPosition(*piece.Get(), end, 0.7f);
    // Covers the 0.7 s flight plus about half a second at the icon before the node goes back to
    // the pool; recycling earlier would hand out a node that is still being moved.
    co_await UnscaledTimers(home.get())->WaitAsync(1200);
    if (!piece || home->IsDisposed()) co_return;
    ViewServices::Recycle(home.get(), piece);
}

}  // namespace forge
