/*
 * Plays the money effects of the village buildings, either from a building into its chest or from
 * a panel to the counters of the village window. FlyToChest can be awaited until the chest has
 * reacted, while the counter flights are started detached and report nothing back. A missing node
 * or window just means no effect.
 */
#include "shops/village/VillageEffects.h"

#include "game/ui/ESCurrency.h"
#include "platform/engine/tween/TweenAnimation.h"
#include "runtime/entity/Scene.h"
#include "shops/village/VillageViews.h"
#include "ui/effects/VfxHelper.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

// Gives null as soon as one link is missing, from the panel's scene to the bar's view, so the
// counter flights need just one check on the icon.
ESCurrencyViewComponent* VillageCounters(Entity* panel) {
    Scene* scene = panel ? SceneHelper::DomainScene(panel) : nullptr;
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    if (!ui || !UIComponentSystem::IsWindowInVisible<UIVillage>(ui)) return nullptr;
    UIVillage* window = UIVillageSystem::Of(scene);
    ESCurrency* bar = window && window->View() ? window->View()->ESCurrency() : nullptr;
    return bar ? bar->View() : nullptr;
}

}  // namespace

CoTask<> VillageEffects::FlyToChest(Scene* scene, std::string path, eng::Node* from, eng::Node* chest) {
    if (!scene || !from || !chest) co_return;
    Ref<Scene> keep = scene;
    eng::Ref<eng::Node> target = chest;
    CoTask<> fly = VfxHelper::FlyA3DMoney(scene, std::move(path), from, from->Position(), chest->Position());
    co_await fly;
    // The chest may be destroyed while the coin is in the air, so it is read again through the
    // weak reference instead of the raw pointer passed in.
    eng::Node* open = target.Get();
    if (keep->IsDisposed() || !open) co_return;
    BounceChest(open);
    VfxHelper::PlayGetMoneyTreasureVfx(keep.get(), kTreasureMoneyVfx, open->Parent());
}

void VillageEffects::BounceChest(eng::Node* chest) {
    if (!chest) return;
    for (eng::TweenAnimation* animation : chest->GetAll<eng::TweenAnimation>()) animation->Restart();
}

void VillageEffects::FlyMoneyToCounter(Entity* panel, eng::Node* image) {
    ESCurrencyViewComponent* bar = VillageCounters(panel);
    eng::Image* icon = bar ? bar->E_MoneyIcon() : nullptr;
    if (!icon || !image) return;
    VfxHelper::DoFlyMoney(SceneHelper::DomainScene(panel), image, &icon->GetNode()).StartDetached();
}

void VillageEffects::FlyGemToCounter(Entity* panel, eng::Node* image) {
    ESCurrencyViewComponent* bar = VillageCounters(panel);
    eng::Image* icon = bar ? bar->E_DiamondIcon() : nullptr;
    if (!icon || !image) return;
    VfxHelper::DoFlyGem(SceneHelper::DomainScene(panel), image, &icon->GetNode()).StartDetached();
}

}  // namespace forge
