#include "game/ui/UIForgeTableUnlock.h"

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIForgeTableUnlockViewComponent, UIForgeTableUnlock);

FORGE_UI_WINDOW_HANDLER(UIForgeTableUnlockEventHandler, UIForgeTableUnlock, "UI_ForgeTableUnlock")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIForgeTableUnlock>()->AddComponent<UIForgeTableUnlockViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIForgeTableUnlockSystem::RegisterUIEvent(uiWindow->GetComponent<UIForgeTableUnlock>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIForgeTableUnlockSystem::ShowWindow(uiWindow->GetComponent<UIForgeTableUnlock>(), contextData).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

namespace {

void StartForging(ForgingTable* table) {
    if (!table || table->IsDisposed()) return;
    if (auto* producing = table->GetComponent<ForgingTableProducingComponent>())
        ForgingTableProducingComponentSystem::StartNewForging(producing);
}

}  // namespace

// A table bought while the window already shows another would otherwise idle until its world is shown
// again: the window shows one table at a time, so the later one starts at once.
FORGE_EVENT(ForgeTableUnlockEventShowWindow, SceneType::Client, ForgingTableUnlockEvent) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (!ui || !a.data || a.data->IsDisposed()) co_return;
    if (UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(ui)) {
        UIForgeTableUnlock* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(ui);
        if (window && window->forgingTable.get() != a.data.get()) StartForging(a.data.get());
        co_return;
    }
    co_await UIComponentSystem::ShowWindow<UIForgeTableUnlock>(ui, a.data.get());
}

void UIForgeTableUnlockSystem::RegisterUIEvent(UIForgeTableUnlock* self) {
    eng::Button* yes = self && self->View() ? self->View()->E_YesButtonButton() : nullptr;
    if (!yes) return;
    yes->onClick.AddListener(WhileAlive(self, [](UIForgeTableUnlock* window) { OnYes(window); }));
}

CoTask<> UIForgeTableUnlockSystem::ShowWindow(Ref<UIForgeTableUnlock> self, Ref<Entity> contextData) {
    auto* table = dynamic_cast<ForgingTable*>(contextData.get());
    if (!table) co_return;
    self->forgingTable = table;
    const std::string path = ForgingTableSystem::DocData(table).UIUnlockAvatarPath;
    if (path.empty()) co_return;
    auto* assets = SceneHelper::DomainScene(self.get())->GetComponent<AddressableContainerComponent>();
    if (!assets) co_return;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, self->Id, path);
    if (self->IsDisposed() || !self->View()) co_return;
    if (eng::Image* avatar = self->View()->E_AvatarImageImage()) {
        avatar->sprite = sprite;
        avatar->SetNativeSize();
    }
    CameraHelper::SetCanMove(self.get(), false);
}

void UIForgeTableUnlockSystem::OnYes(UIForgeTableUnlock* self) {
    Ref<ForgingTable> table = self->forgingTable;
    if (table && !table->IsDisposed()) {
        const std::string path = ForgingTableSystem::DocData(table.get()).UIUnlockAvatarPath;
        if (!path.empty()) {
            if (auto* assets = SceneHelper::DomainScene(self)->GetComponent<AddressableContainerComponent>())
                AddressableContainerComponentSystem::Release(assets, self->Id, path);
        }
        StartForging(table.get());
    }
    OnClose(self);
}

void UIForgeTableUnlockSystem::OnClose(UIForgeTableUnlock* self) {
    CameraHelper::SetCanMove(self, true);
    if (auto* ui = SceneHelper::DomainScene(self)->GetComponent<UIComponent>()) UIComponentSystem::HideWindow<UIForgeTableUnlock>(ui);
    self->forgingTable = nullptr;
}

}  // namespace forge
