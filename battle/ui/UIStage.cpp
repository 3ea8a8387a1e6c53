#include "battle/ui/UIStage.h"

#include "battle/model/BattleProgress.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimerComponent.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIStageViewComponent, UIStage);

FORGE_UI_WINDOW_HANDLER(UIStageEventHandler, UIStage, "UI_Stage")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIStage>()->AddComponent<UIStageViewComponent>();
}
void OnRegisterUIEvent(UIWindow*) override {}
void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
    UIStageSystem::ShowWindow(uiWindow->GetComponent<UIStage>(), contextData).StartDetached();
}
void OnHideWindow(UIWindow*) override {}
void BeforeUnload(UIWindow*) override {}
};

CoTask<> UIStageSystem::ShowWindow(Ref<UIStage> self, Entity*) {
    UIStageViewComponent* view = self->View();
    if (!view) co_return;
    Scene* scene = SceneHelper::DomainScene(self.get());
    if (BattleStage* stage = scene ? BattleStageHelper::GetCurrent(scene) : nullptr) {
        if (eng::Text* text = view->E_TextText()) text->SetText(BattleStageSystem::DocData(stage).Name);
    }
    // Read at every showing: the template's value, or the default when the root carries no settings.
    int64_t hideDuration = UIStageBinder().hideDuration;
    eng::Node* root = view->uiTransform.Get();
    if (UIStageBinder* binder = root ? root->Get<UIStageBinder>() : nullptr)
        hideDuration = binder->hideDuration;
    co_await TimerComponent::Instance()->WaitAsync(hideDuration);
    if (self->IsDisposed()) co_return;
    OnHide(self.get());
}

void UIStageSystem::OnHide(UIStage* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::HideWindow<UIStage>(ui);
}

}  // namespace forge
