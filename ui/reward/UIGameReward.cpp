#include "ui/reward/UIGameReward.h"

#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {

FORGE_USED_ADDRESS(kGameRewardLine, "ES_GameRewardItem");

FORGE_WINDOW_VIEW(UIGameRewardViewComponent, UIGameReward);
FORGE_WIDGET_VIEW(ESGameRewardGroupViewComponent);
FORGE_WIDGET_VIEW(ESGameRewardItemViewComponent);
FORGE_TEMPLATE_VIEW(ESGameRewardItemViewComponent, "ES_GameRewardItem");

FORGE_UI_WINDOW_HANDLER(UIGameRewardEventHandler, UIGameReward, "UI_GameReward")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Other; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIGameReward>()->AddComponent<UIGameRewardViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIGameRewardSystem::RegisterUIEvent(uiWindow->GetComponent<UIGameReward>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIGameRewardSystem::ShowWindow(uiWindow->GetComponent<UIGameReward>(), contextData);
    }
    void OnHideWindow(UIWindow* uiWindow) override { UIGameRewardSystem::HideWindow(uiWindow->GetComponent<UIGameReward>()); }
    void BeforeUnload(UIWindow*) override {}
};

// Once the window is hidden (the window manager has let it go), a list that waited shows.
FORGE_EVENT(HideWindowEventShowNextGameReward, SceneType::Client, HideWindowEvent) {
    if (a.data && a.data->WindowId == &UIGameReward::StaticType()) UIGameRewardHelper::ShowNext(scene);
    co_return;
}

namespace {

ESCacheComponent* SceneCache(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    return scene ? scene->GetComponent<ESCacheComponent>() : nullptr;
}

}  // namespace

FORGE_DESTROY_SYSTEM(ESGameRewardItemDestroySystem, ESGameRewardItem) {
    if (!self->data.imagePath.empty()) {
        if (auto* assets = AddressableContainerComponentSystem::OfScene(self))
            AddressableContainerComponentSystem::Release(assets, self->Id, self->data.imagePath);
    }
    self->data = {};
}

void GameRewardInfoSystem::Add(GameRewardInfo* self, std::string imagePath, int32_t count) {
    self->infoList.push_back({std::move(imagePath), count});
}

void UIGameRewardSystem::RegisterUIEvent(UIGameReward* self) {
    eng::Button* yes = self->View() ? self->View()->E_YesButtonButton() : nullptr;
    if (!yes) return;
    yes->onClick.AddListener(WhileAlive(self, [](UIGameReward* window) { OnYes(window); }));
}

void UIGameRewardSystem::ShowWindow(UIGameReward* self, Entity* contextData) {
    ESGameRewardGroup* group = self->View() ? self->View()->ESGameRewardGroup() : nullptr;
    if (group) ESGameRewardGroupSystem::ShowWindow(group, contextData).StartDetached();
}

void UIGameRewardSystem::HideWindow(UIGameReward* self) {
    ESGameRewardGroup* group = self->View() ? self->View()->ESGameRewardGroup() : nullptr;
    if (group) ESGameRewardGroupSystem::HideWindow(group);
}

void UIGameRewardSystem::OnClose(UIGameReward* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr) UIComponentSystem::HideWindow<UIGameReward>(ui);
}

CoTask<> ESGameRewardGroupSystem::ShowWindow(ESGameRewardGroup* self, Entity* contextData) {
    auto* record = dynamic_cast<GameRewardInfo*>(contextData);
    if (!record) co_return;
    Ref<ESGameRewardGroup> keep = self;
    Ref<GameRewardInfo> data = record;
    self->data = data;
    self->AddChild(record);
    ESCacheComponent* cache = SceneCache(self);
    eng::Node* parent = self->View() ? self->View()->EG_GroupRectTransform() : nullptr;
    if (!cache) throw InvalidOperationException("the scene has no widget cache for the reward lines");
    Ref<ESCacheComponent> cacheRef = cache;
    const std::vector<GameRewardItemInfo> lines = record->infoList;
    for (const GameRewardItemInfo& info : lines) {
        Ref<ESGameRewardItem> line;
        try {
            line = co_await ESCacheComponentSystem::Create<ESGameRewardItem, ESGameRewardItemViewComponent>(
                cacheRef.get(), kGameRewardLine, parent);
        } catch (const std::exception& e) {
            // A line whose template gives no object is left out; the others still show.
            Log::Error(e);
        }
        if (!line) continue;
        // Hidden (or shown with another list) meanwhile: this line belongs to no showing.
        if (keep->IsDisposed() || keep->data != data) {
            if (!cacheRef->IsDisposed()) ESCacheComponentSystem::Remove(cacheRef.get(), line->Id);
            co_return;
        }
        ESGameRewardItemSystem::Refresh(line.get(), info).StartDetached();
        keep->childList.push_back(line);
    }
}

void ESGameRewardGroupSystem::HideWindow(ESGameRewardGroup* self) {
    ESCacheComponent* cache = SceneCache(self);
    for (const Ref<ESGameRewardItem>& line : self->childList) {
        if (!line) continue;
        if (cache) {
            ESCacheComponentSystem::Remove(cache, line->Id);
        } else {
            line->Dispose();
        }
    }
    self->childList.clear();
    if (self->data) self->data->Dispose();
    self->data.reset();
}

CoTask<> ESGameRewardItemSystem::Refresh(ESGameRewardItem* self, GameRewardItemInfo info) {
    Ref<ESGameRewardItem> keep = self;
    self->data = info;
    ESGameRewardItemViewComponent* view = self->View();
    if (!info.imagePath.empty() && view && view->E_ImageImage()) {
        AddressableContainerComponent* assets = AddressableContainerComponentSystem::RequireOfScene(self);
        std::shared_ptr<eng::Sprite> sprite =
            co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(assets, self->Id, info.imagePath);
        if (keep->IsDisposed()) co_return;
        if (ESGameRewardItemViewComponent* v = keep->View()) {
            if (eng::Image* image = v->E_ImageImage()) image->sprite = std::move(sprite);
        }
    }
    if (keep->IsDisposed()) co_return;
    if (ESGameRewardItemViewComponent* v = keep->View()) {
        if (eng::Image* image = v->E_ImageImage()) image->color = {1.0f, 1.0f, 1.0f, 1.0f};
        if (eng::Text* label = v->E_CountLabel()) label->SetText(std::to_string(info.count));
    }
}

Ref<GameRewardInfo> ESGameRewardHelper::CreateData(Scene* scene, const std::vector<DocReward>& dataList) {
    if (!scene || dataList.empty()) return {};
    Ref<GameRewardInfo> record = scene->AddChild<GameRewardInfo>();
    for (const DocReward& reward : dataList) GameRewardInfoSystem::Add(record.get(), reward.Image, reward.Count);
    return record;
}

void UIGameRewardHelper::ShowUI(Scene* scene, const std::vector<DocReward>& dataList) {
    // A scene without windows (a model run) has nothing to show.
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    if (!ui) return;
    Ref<GameRewardInfo> data = ESGameRewardHelper::CreateData(scene, dataList);
    UIWindow* window = UIComponentSystem::GetWindow(ui, &UIGameReward::StaticType());
    const bool busy = UIComponentSystem::IsWindowInVisible<UIGameReward>(ui) || (window && window->IsLoading);
    if (busy) {
        scene->AddOrGetComponent<UIGameRewardQueue>()->waiting.push_back(std::move(data));
        return;
    }
    Show(scene, std::move(data));
}

void UIGameRewardHelper::Show(Scene* scene, Ref<GameRewardInfo> data) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (!ui) return;
    UIComponentSystem::ShowWindow<UIGameReward>(ui, data.get()).StartDetached();
}

void UIGameRewardHelper::ShowNext(Scene* scene) {
    auto* queue = scene ? scene->GetComponent<UIGameRewardQueue>() : nullptr;
    if (!queue || queue->waiting.empty()) return;
    Ref<GameRewardInfo> next = std::move(queue->waiting.front());
    queue->waiting.pop_front();
    // A list whose record went with its scene meanwhile is dropped.
    if (next && next->IsDisposed()) return ShowNext(scene);
    Show(scene, std::move(next));
}

}  // namespace forge
