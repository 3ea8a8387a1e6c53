#include "game/ui/UIReset.h"

#include <string>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIResetViewComponent, UIReset);

FORGE_UI_WINDOW_HANDLER(UIResetEventHandler, UIReset, "UI_Reset")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIReset>()->AddComponent<UIResetViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override { UIResetSystem::RegisterUIEvent(uiWindow->GetComponent<UIReset>()); }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIResetSystem::ShowWindow(uiWindow->GetComponent<UIReset>(), contextData).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow* uiWindow) override { UIResetSystem::BeforeUnload(uiWindow->GetComponent<UIReset>()); }
};

FORGE_EVENT(DiamondRefreshEventUIResetRefresh, SceneType::Client, DiamondRefreshEvent) {
    auto* ui = scene->GetComponent<UIComponent>();
    UIReset* window = ui ? UIComponentSystem::GetWindow<UIReset>(ui) : nullptr;
    if (!window) co_return;
    UIResetSystem::RefreshButton(window);
    // Diamonds bought in the store while the window waits behind it show in its bar at once.
    UIResetViewComponent* view = window->View();
    if (ESCurrency* bar = view ? view->ESCurrency() : nullptr) ESCurrencySystem::RefreshDiamond(bar);
    co_return;
}

// Ads bought off or back on while the window is open: its buttons follow, so that a tap does what the shown
// button offers (an ad button would grant a reset at once with ads off; a diamond button would charge
// diamonds with ads on).
FORGE_EVENT(RemoveAdAllEventUIResetRefresh, SceneType::Client, RemoveAdAllEvent) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (UIReset* window = ui ? UIComponentSystem::GetWindow<UIReset>(ui) : nullptr)
        UIResetSystem::RefreshButton(window);
    co_return;
}

FORGE_EVENT(EnableAdAllEventUIResetRefresh, SceneType::Client, EnableAdAllEvent) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (UIReset* window = ui ? UIComponentSystem::GetWindow<UIReset>(ui) : nullptr)
        UIResetSystem::RefreshButton(window);
    co_return;
}

namespace {

using Ext = ViewBehaviourExtension;

AddressableContainerComponent* AssetsOf(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    return scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
}

bool AdsRemoved(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

template <class F>
void OnClick(eng::Button* button, UIReset* self, F action) {
    if (!button) return;
    button->onClick.AddListener(WhileAlive(self, action));
}

}  // namespace

void UIResetSystem::RegisterUIEvent(UIReset* self) {
    UIResetViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    OnClick(view->E_FirstGetButtonButton(), self, OnFirstGet);
    OnClick(view->E_AdButtonButton(), self, OnAd);
    OnClick(view->E_GemButtonButton(), self, OnGem);
    OnClick(view->E_GemGrayButtonButton(), self, OnGemGray);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
    OnClick(view->E_PanelButton(), self, OnClose);
}

CoTask<> UIResetSystem::ShowWindow(Ref<UIReset> self, Ref<Entity> contextData) {
    UIResetViewComponent* view = self->View();
    if (!view) co_return;
    Ext::SetActive(view->E_PanelImage(), false);
    CameraHelper::SetCanMove(self.get(), false);
    auto* table = dynamic_cast<ForgingTable*>(contextData.get());
    if (!table) {
        Ext::SetActive(view->E_PanelImage(), true);
        co_return;
    }
    self->forgingTable = table;
    // A medal without its preview row must not leave the window hidden with the camera locked: the window
    // fills itself without the preview and stays closable.
    const DocResetQualityTable* row = GameTables().TbResetQualityTable.GetOrDefault(table->medal + 1);
    std::shared_ptr<eng::Sprite> sprite;
    if (!row) {
        Log::Error("TbResetQualityTable has no row for medal " + std::to_string(table->medal + 1));
    } else if (AddressableContainerComponent* assets = AssetsOf(self.get())) {
        sprite = co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, self->Id, row->TemplatePath);
        if (self->IsDisposed() || !self->View()) co_return;
        if (!sprite) {
            Ext::SetActive(self->View()->E_PanelImage(), true);
            co_return;
        }
    }
    view = self->View();
    if (sprite) {
        if (eng::Image* center = view->E_CenterImageImage()) center->sprite = sprite;
    }
    RefreshButton(self.get());
    const FormatArg medal[] = {table->medal};
    TextFieldHelper::SetTextL10N(view->E_ResetTextText(), kResetLevelKey, medal);
    const double value = NumericalCalculationComponentSystem::GetResetValue(NumericalCalculationComponent::Instance(), table);
    const FormatArg percent[] = {value * 100};
    TextFieldHelper::SetTextL10N(view->E_DescTextText(), kResetDescKey, percent);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
    Ext::SetActive(view->E_PanelImage(), true);
}

void UIResetSystem::BeforeUnload(UIReset* self) {
    AddressableContainerComponent* assets = self ? AssetsOf(self) : nullptr;
    if (!assets) return;
    for (const DocResetQualityTable& row : GameTables().TbResetQualityTable.DataList())
        AddressableContainerComponentSystem::Release(assets, self->Id, row.TemplatePath);
}

void UIResetSystem::RefreshButton(UIReset* self) {
    UIResetViewComponent* view = self->View();
    ForgingTable* table = self->forgingTable.get();
    if (!view || !table || table->IsDisposed()) return;
    const bool first = table->isFirstReset;
    const bool removed = AdsRemoved(self);
    const bool canPay = ForgingTableSystem::CanResetUpgrade(table);
    Ext::SetActive(view->E_FirstGetButtonButton(), first);
    Ext::SetActive(view->E_AdButtonButton(), !first && !removed);
    Ext::SetActive(view->E_GemButtonButton(), !first && removed && canPay);
    Ext::SetActive(view->E_GemGrayButtonButton(), !first && removed && !canPay);
    if (!first && removed) {
        const std::string cost = TextFieldHelper::GetGemFormat(std::to_string(ForgingTableSystem::GetResetCost(table)));
        if (eng::Text* t = view->E_GemValueText()) t->SetText(cost);
        if (eng::Text* t = view->E_GemGrayValueText()) t->SetText(cost);
    }
}

void UIResetSystem::OnFirstGet(UIReset* self) {
    if (self->forgingTable && !self->forgingTable->IsDisposed()) ForgingTableSystem::ResetUpgrade(self->forgingTable.get());
    OnClose(self);
}

void UIResetSystem::OnGem(UIReset* self) { OnFirstGet(self); }

void UIResetSystem::OnAd(UIReset* self) {
    const int64_t id = self->InstanceId();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::Forging_reset_reward,
        [id] {
            auto* window = FindLive<UIReset>(id);
            if (!window) return;
            if (window->forgingTable && !window->forgingTable->IsDisposed())
                ForgingTableSystem::DoResetUpgrade(window->forgingTable.get());
            OnClose(window);
        },
        nullptr, true);
}

// Too few diamonds: the store opens over the window.
void UIResetSystem::OnGemGray(UIReset* self) {
    if (Scene* scene = SceneHelper::DomainScene(self)) EventSystem::Instance()->Publish(scene, OpenInGameStoreEvent{});
}

void UIResetSystem::OnClose(UIReset* self) {
    self->forgingTable = nullptr;
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr) UIComponentSystem::HideWindow<UIReset>(ui);
    CameraHelper::SetCanMove(self, true);
}

}  // namespace forge
