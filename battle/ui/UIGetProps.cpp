#include "battle/ui/UIGetProps.h"

#include <memory>
#include <utility>

#include "battle/model/BattlePropHelper.h"
#include "game/model/NumberUnitConversion.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIGetPropsViewComponent, UIGetProps);
FORGE_WIDGET_VIEW(ESGetPropItemViewComponent);
FORGE_TEMPLATE_VIEW(ESGetPropItemViewComponent, "ES_GetPropItem");

FORGE_UI_WINDOW_HANDLER(UIGetPropsEventHandler, UIGetProps, "UI_GetProps")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIGetProps>()->AddComponent<UIGetPropsViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIGetPropsSystem::RegisterUIEvent(uiWindow->GetComponent<UIGetProps>());
}
void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
    UIGetPropsSystem::ShowWindow(uiWindow->GetComponent<UIGetProps>(), contextData);
}
void OnHideWindow(UIWindow* uiWindow) override {
    UIGetPropsSystem::HideWindow(uiWindow->GetComponent<UIGetProps>());
}
void BeforeUnload(UIWindow*) override {}
};

FORGE_DESTROY_SYSTEM(ESGetPropItemDestroySystem, ESGetPropItem) {
    ESGetPropItemSystem::HideWindow(self);
}

namespace {

using Ext = ViewBehaviourExtension;

bool AdsRemoved(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

}  // namespace

void UIGetPropsSystem::RegisterUIEvent(UIGetProps* self) {
    UIGetPropsViewComponent* view = self ? self->View() : nullptr;
    if (eng::Button* back = view ? view->E_BackBtnButton() : nullptr)
        back->onClick.AddListener(WhileAlive(self, OnBack));
}

void UIGetPropsSystem::ShowWindow(UIGetProps* self, Entity* contextData) {
    if (auto* stage = dynamic_cast<BattleStage*>(contextData)) self->data = stage;
    BattleStage* stage = self->data.get();
    UIGetPropsViewComponent* view = self->View();
    if (!stage || stage->IsDisposed() || !view) return;
    Scene* scene = SceneHelper::DomainScene(self);
    // Worked out before the payment with the same formula, so that it shows what is paid.
    if (eng::Text* money = view->E_MoneyTextText())
        money->SetText("+" + NumberUnitConversion::ToUnit(BattleStageSystem::GetReward(stage), 1000));
    Ref<GameRewardInfo> lines =
        ESGameRewardHelper::CreateData(scene, BattleStageSystem::DocData(stage).Rewards);
    Ext::SetActiveEx(view->EG_PropTitleRectTransform(), static_cast<bool>(lines));
    if (lines) {
        if (ESGameRewardGroup* group = view->ESGameRewardGroup()) {
            ESGameRewardGroupSystem::ShowWindow(group, lines.get()).StartDetached();
        } else {
            lines->Dispose();
        }
    }
    BattleStageHelper::ReceiveReward(scene);
}

void UIGetPropsSystem::HideWindow(UIGetProps* self) {
    if (UIGetPropsViewComponent* view = self->View()) {
        if (ESGameRewardGroup* group = view->ESGameRewardGroup()) ESGameRewardGroupSystem::HideWindow(group);
    }
    self->data.reset();
}

void UIGetPropsSystem::OnBack(UIGetProps* self) {
    if (Scene* scene = SceneHelper::DomainScene(self))
        BattleChapterHelper::CheckChapterComplete(scene).StartDetached();
    OnClose(self);
}

void UIGetPropsSystem::OnClose(UIGetProps* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::HideWindow<UIGetProps>(ui);
}

void ESGetPropItemSystem::RegisterUIEvent(ESGetPropItem* self) {
    ESGetPropItemViewComponent* view = self ? self->View() : nullptr;
    if (ESAdButton* ad = view ? view->ESAdButtonProp() : nullptr)
        ESAdButtonSystem::AddListener(ad, WhileAlive(self, OnAd));
}

CoTask<> ESGetPropItemSystem::SetData(Ref<ESGetPropItem> self, std::string iconPath, int32_t configId,
                                      int32_t count, int32_t, int32_t) {
    // A new icon replaces the one held.
    HideWindow(self.get());
    self->configId = configId;
    self->count = count;
    self->iconPath = iconPath;
    ESGetPropItemViewComponent* view = self->View();
    if (!view) co_return;
    if (eng::Text* text = view->E_CountTextText()) text->SetText(std::to_string(count));
    AddressableContainerComponent* assets = AddressableContainerComponentSystem::RequireOfScene(self.get());
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(assets, self->Id,
                                                                                  std::move(iconPath));
    if (self->IsDisposed() || !self->View()) co_return;
    if (eng::Image* image = self->View()->E_ImageImage()) image->sprite = std::move(sprite);
}

void ESGetPropItemSystem::ShowWindow(ESGetPropItem* self, Entity*) {
    self->hasGet = false;
    Refresh(self);
}

void ESGetPropItemSystem::Refresh(ESGetPropItem* self) {
    ESGetPropItemViewComponent* view = self->View();
    if (!view) return;
    const bool removed = AdsRemoved(self);
    ESAdButtonSystem::SetActive(view->ESAdButtonProp(), !removed);
    Ext::SetActive(view->E_SuccessButtonImage(), removed);
    if (removed) OnGet(self);
}

void ESGetPropItemSystem::OnAd(ESGetPropItem* self) {
    // Granted already: the ad button is gone, a late click asks for nothing.
    if (self->hasGet) return;
    const int64_t id = self->InstanceId();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::BattleFieldStageGetPropReward,
        [id] {
            if (auto* item = FindLive<ESGetPropItem>(id)) OnAdSuccess(item);
        },
        nullptr, true);
}

void ESGetPropItemSystem::OnAdSuccess(ESGetPropItem* self) {
    // A second ad watched for the same showing (two taps before the first ad) grants nothing more.
    if (self->hasGet) return;
    if (ESGetPropItemViewComponent* view = self->View()) {
        ESAdButtonSystem::SetActive(view->ESAdButtonProp(), false);
        Ext::SetActive(view->E_SuccessButtonImage(), true);
    }
    OnGet(self);
    if (self->adSuccessAction) self->adSuccessAction();
}

void ESGetPropItemSystem::OnGet(ESGetPropItem* self) {
    if (self->hasGet) return;
    self->hasGet = true;
    BattlePropHelper::Get(SceneHelper::DomainScene(self), self->configId, self->count);
}

void ESGetPropItemSystem::HideWindow(ESGetPropItem* self) {
    if (self->iconPath.empty()) return;
    if (Scene* scene = SceneHelper::DomainScene(self)) {
        if (auto* assets = scene->GetComponent<AddressableContainerComponent>())
            AddressableContainerComponentSystem::Release(assets, self->Id, self->iconPath);
    }
    self->iconPath.clear();
}

}  // namespace forge
