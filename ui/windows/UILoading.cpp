#include "ui/windows/UILoading.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "ui/window/IAUIEventHandler.h"

namespace forge {

FORGE_REGISTER_BEHAVIOUR(SyncSceneView, "SyncSceneView");

FORGE_WINDOW_VIEW(UILoadingViewComponent, UILoading);
FORGE_WINDOW_VIEW(UITransitionViewComponent, UITransition);

FORGE_UI_WINDOW_HANDLER(UILoadingEventHandler, UILoading, "UI_Loading")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UILoading>()->AddComponent<UILoadingViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UILoadingSystem::RegisterUIEvent(uiWindow->GetComponent<UILoading>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UILoadingSystem::ShowWindow(uiWindow->GetComponent<UILoading>(), contextData);
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

FORGE_UI_WINDOW_HANDLER(UITransitionEventHandler, UITransition, "UI_Transition")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UITransition>()->AddComponent<UITransitionViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UITransitionSystem::RegisterUIEvent(uiWindow->GetComponent<UITransition>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UITransitionSystem::ShowWindow(uiWindow->GetComponent<UITransition>(), contextData);
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

}  // namespace forge
