#include "shops/village/VillageViews.h"

#include "game/model/VillageSystem.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "platform/engine/assets/Asset.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/village/RepairShopViews.h"
#include "shops/village/TavernViews.h"
#include "shops/village/WeaponShopViews.h"
#include "store/model/AdComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/view/ContentUses.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {

FORGE_USED_ADDRESS(kVillageObject, "村庄");
FORGE_USED_ADDRESS(kVillagePanData, "SO_TouchMoveData_村庄");

FORGE_WINDOW_VIEW(UIVillageViewComponent, UIVillage);

FORGE_UI_WINDOW_HANDLER(UIVillageEventHandler, UIVillage, "UI_Village")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIVillage>()->AddComponent<UIVillageViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIVillageSystem::RegisterUIEvent(uiWindow->GetComponent<UIVillage>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIVillageSystem::ShowWindow(uiWindow->GetComponent<UIVillage>(), contextData);
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

namespace {

UIComponent* VillageWindowsOf(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

WorldViewComponent* CurrentWorldViewOfVillage(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    return world ? world->GetComponent<WorldViewComponent>() : nullptr;
}

}  // namespace

// --- the village view ------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(VillageComponentViewDestroySystem, VillageComponentView) {
    ViewServices::ReleaseInstance(self, self->templateObjTransfrom);
    if (auto* assets = ViewServices::TryAssets(self))
        AddressableContainerComponentSystem::Release(assets, self->Id, self->villageTouchMoveDataPath);
    self->villageTouchMoveDataInst.reset();
}

VillageComponentView* VillageComponentViewSystem::Of(Scene* scene) {
    VillageComponent* village = VillageComponentSystem::Of(scene);
    return village ? village->GetComponent<VillageComponentView>() : nullptr;
}

CoTask<> VillageComponentViewSystem::Load(VillageComponentView* self) {
    Ref<VillageComponentView> keep = self;
    AudioPlayerViewSystem::Mute(keep->AddComponent<AudioPlayerView>());
    eng::Ref<eng::Node> village = co_await ViewServices::Instantiate(keep, kVillageObject, nullptr);
    if (keep->IsDisposed()) co_return;
    if (!village) throw InvalidOperationException("the village object is missing: 村庄");
    keep->templateObjTransfrom = village;
    std::shared_ptr<eng::DataAsset> pan = co_await AddressableContainerComponentSystem::LoadAsset<eng::DataAsset>(
        ViewServices::Assets(keep.get()), keep->Id, keep->villageTouchMoveDataPath);
    if (keep->IsDisposed()) co_return;
    if (!pan) throw InvalidOperationException("the village's pan settings are missing: SO_TouchMoveData_村庄");
    keep->villageTouchMoveDataInst = std::make_shared<TouchMoveData>(TouchMoveData::FromAsset(*pan));
    keep->villageTouchMoveDataInst->Init();

    VillageComponent* model = keep->GetParent<VillageComponent>();
    auto* sound = keep->GetComponent<AudioPlayerView>();
    // The buildings load one after the other: the repair shop, the weapon shop, the tavern.
    if (auto* repair = model ? model->GetComponent<RepairShopComponent>() : nullptr) {
        Ref<RepairShopComponentView> view = repair->AddComponent<RepairShopComponentView>();
        CoTask<> loaded = RepairShopComponentViewSystem::Load(view, village.Get(), sound);
        co_await loaded;
        if (keep->IsDisposed()) co_return;
    }
    if (auto* shop = model ? model->GetComponent<WeaponShopComponent>() : nullptr) {
        Ref<WeaponShopComponentView> view = shop->AddComponent<WeaponShopComponentView>();
        CoTask<> loaded = WeaponShopComponentViewSystem::Load(view, village.Get(), sound);
        co_await loaded;
        if (keep->IsDisposed()) co_return;
    }
    if (auto* tavern = model ? model->GetComponent<TavernComponent>() : nullptr) {
        Ref<TavernComponentView> view = tavern->AddComponent<TavernComponentView>();
        CoTask<> loaded = TavernComponentViewSystem::Load(view, village.Get(), sound);
        co_await loaded;
    }
}

void VillageComponentViewSystem::Show(VillageComponentView* self) { ShowAsync(self).StartDetached(); }

CoTask<> VillageComponentViewSystem::ShowAsync(VillageComponentView* self) {
    Ref<VillageComponentView> keep = self;
    VillageComponent* model = keep->GetParent<VillageComponent>();
    if (!model || model->isShow) co_return;
    VillageComponentSystem::Show(model);
    if (auto* sound = keep->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::UnMute(sound);
    UIComponent* ui = VillageWindowsOf(keep.get());
    if (ui) UIComponentSystem::HideWindow<UIMain>(ui);
    Scene* scene = SceneHelper::DomainScene(keep.get());
    if (CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr; pan && keep->villageTouchMoveDataInst)
        pan->SetData(keep->villageTouchMoveDataInst);
    if (ui) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIVillage>(ui);
        co_await shown;
    }
    if (keep->IsDisposed()) co_return;
    if (WorldViewComponent* world = CurrentWorldViewOfVillage(keep.get())) {
        if (auto* sound = world->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::Mute(sound);
    }
    // The repair shop too: its price depends on the village's gate, which may have opened since its last
    // refresh.
    if (auto* view = RepairShopComponentViewSystem::Of(scene)) RepairShopComponentViewSystem::Refresh(view);
    if (auto* view = WeaponShopComponentViewSystem::Of(scene)) WeaponShopComponentViewSystem::Refresh(view);
    if (auto* view = TavernComponentViewSystem::Of(scene)) TavernComponentViewSystem::Refresh(view);
}

CoTask<> VillageComponentViewSystem::Hide(VillageComponentView* self) {
    Ref<VillageComponentView> keep = self;
    VillageComponent* model = keep->GetParent<VillageComponent>();
    if (!model || !model->isShow) co_return;
    VillageComponentSystem::Hide(model);
    if (auto* sound = keep->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::Mute(sound);
    UIComponent* ui = VillageWindowsOf(keep.get());
    if (ui) UIComponentSystem::HideWindow<UIVillage>(ui);
    Scene* scene = SceneHelper::DomainScene(keep.get());
    if (CameraTouchMove* pan = scene ? CameraHelper::TouchMove(scene) : nullptr) pan->SetOriginData();
    if (WorldViewComponent* world = CurrentWorldViewOfVillage(keep.get())) WorldViewComponentSystem::MoveCameraToWorld(world);
    if (ui) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIMain>(ui);
        co_await shown;
    }
    if (keep->IsDisposed()) co_return;
    if (WorldViewComponent* world = CurrentWorldViewOfVillage(keep.get())) {
        if (auto* sound = world->GetComponent<AudioPlayerView>()) AudioPlayerViewSystem::UnMute(sound);
    }
}

// --- the village window ----------------------------------------------------------------------------------

UIVillage* UIVillageSystem::Of(Scene* scene) {
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIVillage>(ui) : nullptr;
}

void UIVillageSystem::RegisterUIEvent(UIVillage* self) {
    UIVillageViewComponent* view = self->View();
    if (!view) return;
    const int64_t id = self->InstanceId();
    if (eng::Button* setting = view->E_SettingButton()) {
        UIWidgetHelper::AddListenerAsync(setting, [id]() -> CoTask<> {
            if (auto* window = FindLive<UIVillage>(id)) co_await OnOpenSetting(window);
        });
    }
    if (eng::Button* back = view->E_ToMainButton()) back->onClick.AddListener(WhileAlive(self, OnToMain));
}

void UIVillageSystem::ShowWindow(UIVillage* self, Entity*) {
    if (ESCurrency* bar = self->View() ? self->View()->ESCurrency() : nullptr) ESCurrencySystem::Refresh(bar);
}

CoTask<> UIVillageSystem::OnOpenSetting(UIVillage* self) {
    if (UIComponent* ui = VillageWindowsOf(self)) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UISetting>(ui);
        co_await shown;
    }
}

void UIVillageSystem::OnToMain(UIVillage* self) {
    if (VillageComponentView* village = VillageComponentViewSystem::Of(SceneHelper::DomainScene(self)))
        VillageComponentViewSystem::Hide(village).StartDetached();
}

// --- handlers --------------------------------------------------------------------------------------------

// The main screen's village button.
FORGE_EVENT(OpenVillageEventShowVillage, SceneType::Client, OpenVillageEvent) {
    if (VillageComponentView* village = VillageComponentViewSystem::Of(scene)) VillageComponentViewSystem::Show(village);
    co_return;
}

namespace {

void RefreshBuildingPanels(Scene* scene) {
    if (auto* view = RepairShopComponentViewSystem::Of(scene)) RepairShopComponentViewSystem::Refresh(view);
    if (auto* view = WeaponShopComponentViewSystem::Of(scene)) WeaponShopComponentViewSystem::Refresh(view);
    if (auto* view = TavernComponentViewSystem::Of(scene)) TavernComponentViewSystem::Refresh(view);
}

}  // namespace

FORGE_EVENT(DiamondRefreshEventVilllageRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshBuildingPanels(scene);
    co_return;
}

// Ads bought off, or back on when a timed removal runs out: the panels' unlock buttons follow, so that the ad
// button is never there to unlock a building at once, free, once ads are off (the grey price stands in).
FORGE_EVENT(RemoveAdAllEventVillageRefresh, SceneType::Client, RemoveAdAllEvent) {
    RefreshBuildingPanels(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventVillageRefresh, SceneType::Client, EnableAdAllEvent) {
    RefreshBuildingPanels(scene);
    co_return;
}

namespace {

ESCurrency* BarOfVillageWindow(Scene* scene) {
    UIVillage* window = UIVillageSystem::Of(scene);
    return window && window->View() ? window->View()->ESCurrency() : nullptr;
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventUIVillageRefresh, SceneType::Client, MoneyRefreshEvent) {
    if (ESCurrency* bar = BarOfVillageWindow(scene)) ESCurrencySystem::RefreshMoney(bar);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIVillageRefresh, SceneType::Client, DiamondRefreshEvent) {
    if (ESCurrency* bar = BarOfVillageWindow(scene)) ESCurrencySystem::RefreshDiamond(bar);
    co_return;
}

}  // namespace forge
