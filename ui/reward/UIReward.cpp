#include "ui/reward/UIReward.h"

#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/reward/RewardEvents.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_USED_ADDRESS(kRewardLine2, "ES_RewardType2");
FORGE_USED_ADDRESS(kRewardLine3, "ES_RewardType3");
FORGE_USED_ADDRESS(kRewardLine4, "ES_RewardType4");
FORGE_USED_ADDRESS(kRewardLine5, "ES_RewardType5");
FORGE_USED_ADDRESS(kRewardLine6, "ES_RewardType6");

FORGE_WINDOW_VIEW(UIRewardViewComponent, UIReward);
FORGE_WIDGET_VIEW(ESRewardType1ViewComponent);
FORGE_WIDGET_VIEW(ESRewardType2ViewComponent);
FORGE_WIDGET_VIEW(ESRewardType3ViewComponent);
FORGE_WIDGET_VIEW(ESRewardType4ViewComponent);
FORGE_WIDGET_VIEW(ESRewardType5ViewComponent);
FORGE_WIDGET_VIEW(ESRewardType6ViewComponent);
FORGE_TEMPLATE_VIEW(ESRewardType2ViewComponent, "ES_RewardType2");
FORGE_TEMPLATE_VIEW(ESRewardType3ViewComponent, "ES_RewardType3");
FORGE_TEMPLATE_VIEW(ESRewardType4ViewComponent, "ES_RewardType4");
FORGE_TEMPLATE_VIEW(ESRewardType5ViewComponent, "ES_RewardType5");
FORGE_TEMPLATE_VIEW(ESRewardType6ViewComponent, "ES_RewardType6");

FORGE_UI_WINDOW_HANDLER(UIRewardEventHandler, UIReward, "UI_Reward")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Other; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIReward>()->AddComponent<UIRewardViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIRewardSystem::RegisterUIEvent(uiWindow->GetComponent<UIReward>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIRewardSystem::ShowWindow(uiWindow->GetComponent<UIReward>(), contextData).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

FORGE_DESTROY_SYSTEM(UIRewardInfoDestroySystem, UIRewardInfo) {
    self->bigImageTemplatePath.clear();
    self->descText.clear();
    for (const Ref<UIRewardInfoItem>& item : self->childList)
        if (item) item->Dispose();
    self->childList.clear();
}

FORGE_DESTROY_SYSTEM(UIRewardInfoItemDestroySystem, UIRewardInfoItem) {
    self->type = UIRewardInfoItemType::None;
    self->imagePath1.clear();
    self->imagePath2.clear();
    self->rewardText1.clear();
    self->vfxCount1 = 0;
}

void UIRewardInfoSystem::Set(UIRewardInfo* self, std::string bigImagePath, std::string descText) {
    self->bigImageTemplatePath = std::move(bigImagePath);
    self->descText = std::move(descText);
}

UIRewardInfoItem* UIRewardInfoSystem::AddItem(UIRewardInfo* self) {
    Ref<UIRewardInfoItem> item = self->AddChild<UIRewardInfoItem>(true);
    self->childList.push_back(item);
    return item.get();
}

void UIRewardInfoItemSystem::Set(UIRewardInfoItem* self, UIRewardInfoItemType type, std::string imagePath1,
                                 std::string imagePath2, std::string text, int32_t vfxCount) {
    self->type = type;
    self->imagePath1 = std::move(imagePath1);
    self->imagePath2 = std::move(imagePath2);
    self->rewardText1 = std::move(text);
    self->vfxCount1 = vfxCount;
}

namespace {

[[noreturn]] void BadType() {
    throw ArgumentOutOfRangeException("type", "Specified argument was out of the range of valid values.");
}

template <class Line>
void BindLine(UIReward* self, eng::Node* obj, const std::string& text) {
    Ref<Line> line = self->AddChild<Line>();
    auto* view = line->template AddComponent<typename std::remove_pointer_t<decltype(line->View())>>(obj).get();
    if (eng::Text* label = view->E_RewardText1Label()) label->SetText(text);
    self->childEntityList.push_back(line);
    self->itemObjList.emplace_back(obj);
}

}  // namespace

void UIRewardSystem::RegisterUIEvent(UIReward* self) {
    eng::Button* yes = self->View() ? self->View()->E_YesButtonButton() : nullptr;
    if (!yes) return;
    yes->onClick.AddListener(WhileAlive(self, [](UIReward* window) { OnYes(window); }));
}

CoTask<> UIRewardSystem::ShowWindow(UIReward* self, Entity* contextData) {
    auto* info = dynamic_cast<UIRewardInfo*>(contextData);
    if (!info) co_return;
    Ref<UIReward> keep = self;
    Ref<UIRewardInfo> request = info;
    self->uiRewardInfo = request;
    const int32_t showing = self->showing;
    UIRewardViewComponent* view = self->View();
    if (!view) co_return;
    if (!info->bigImageTemplatePath.empty()) {
        self->bigImageTemplateObj = AddressableContainerComponentSystem::Instantiate(
            AddressableContainerComponentSystem::RequireOfScene(self), info->bigImageTemplatePath, view->EG_BigImageRootRectTransform());
    }
    if (eng::Text* desc = view->E_DescTextLabel()) {
        const bool hasDesc = !info->descText.empty();
        ViewBehaviourExtension::SetActive(desc, hasDesc);
        if (hasDesc) TextFieldHelper::SetTextL10N(desc, info->descText);
    }
    eng::Node* group = view->EG_GroupRectTransform();
    ViewBehaviourExtension::SetActiveEx(group, !info->childList.empty());
    // The lines come one after the other; a shown request keeps its own list even if another replaces it.
    const std::vector<Ref<UIRewardInfoItem>> items = info->childList;
    for (const Ref<UIRewardInfoItem>& item : items) {
        if (!item || item->type == UIRewardInfoItemType::None) continue;
        const char* address = nullptr;
        switch (item->type) {
            case UIRewardInfoItemType::Type2: address = kRewardLine2; break;
            case UIRewardInfoItemType::Type3: address = kRewardLine3; break;
            case UIRewardInfoItemType::Type4: address = kRewardLine4; break;
            case UIRewardInfoItemType::Type5: address = kRewardLine5; break;
            case UIRewardInfoItemType::Type6: address = kRewardLine6; break;
            default: BadType();
        }
        ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance;
        if (!pools) throw InvalidOperationException("no view object pools for the reward lines");
        eng::Ref<eng::Node> obj = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, address, group);
        if (!obj) co_return;
        if (keep->IsDisposed() || keep->showing != showing) {
            if (ViewObjectPoolContainer* p = ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(p, obj.Get());
            co_return;
        }
        obj->SetActive(true);
        switch (item->type) {
            case UIRewardInfoItemType::Type2: BindLine<ESRewardType2>(keep.get(), obj.Get(), item->rewardText1); break;
            case UIRewardInfoItemType::Type3: BindLine<ESRewardType3>(keep.get(), obj.Get(), item->rewardText1); break;
            case UIRewardInfoItemType::Type4: BindLine<ESRewardType4>(keep.get(), obj.Get(), item->rewardText1); break;
            case UIRewardInfoItemType::Type5: BindLine<ESRewardType5>(keep.get(), obj.Get(), item->rewardText1); break;
            default: BindLine<ESRewardType6>(keep.get(), obj.Get(), item->rewardText1); break;
        }
    }
    if (UIRewardViewComponent* v = keep->View()) {
        if (eng::Image* glow = v->E_GlowImageImage()) {
            eng::TweenLocalRotation(glow->GetNode(), {0.0f, 0.0f, -180.0f}, 2.0f, eng::RotateMode::FastBeyond360)
                .SetRelative()
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Incremental);
        }
    }
}

void UIRewardSystem::OnYes(UIReward* self) {
    PublishInScene(self, CustomAnalyticsEvent{kClickGetRewardBtn});
    OnHide(self);
}

void UIRewardSystem::OnHide(UIReward* self) {
    Ref<UIReward> keep = self;
    Scene* scene = SceneHelper::DomainScene(self);
    Ref<Scene> sceneRef = scene;
    ++self->showing;
    if (eng::Node* big = self->bigImageTemplateObj.Get()) AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::RequireOfScene(self), big);
    self->bigImageTemplateObj.Reset();
    for (const Ref<Entity>& line : self->childEntityList)
        if (line) line->Dispose();
    self->childEntityList.clear();
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) {
        for (const auto& obj : self->itemObjList) ViewObjectPoolContainerSystem::Recycle(pools, obj.Get());
    }
    self->itemObjList.clear();
    if (UIRewardInfo* info = self->uiRewardInfo.get(); info && !info->IsDisposed()) {
        for (const Ref<UIRewardInfoItem>& item : info->childList) {
            if (!item) continue;
            const int32_t count = item->vfxCount1;
            switch (item->type) {
                case UIRewardInfoItemType::Type2: PublishInScene(self, CurrencyFlyEvent{CurrencyFlyKind::Diamond, count ? count : 5}); break;
                case UIRewardInfoItemType::Type3: PublishInScene(self, CurrencyFlyEvent{CurrencyFlyKind::Money, count ? count : 15}); break;
                case UIRewardInfoItemType::Type4: PublishInScene(self, CurrencyFlyEvent{CurrencyFlyKind::HammerCoin, count ? count : 5}); break;
                case UIRewardInfoItemType::None:
                case UIRewardInfoItemType::Type5:
                case UIRewardInfoItemType::Type6: break;
                default: BadType();
            }
        }
    }
    if (UIRewardViewComponent* view = self->View()) {
        if (eng::Image* bg = view->E_BgImage()) {
            eng::Tweens().Rewind(eng::TweenTargetOf(*bg));
            eng::Tweens().Kill(eng::TweenTargetOf(*bg));
        }
        if (eng::Image* glow = view->E_GlowImageImage()) {
            eng::RewindTweens(glow->GetNode());
            eng::KillTweens(glow->GetNode());
        }
    }
    if (auto* waits = scene ? scene->GetComponent<ObjectWait>() : nullptr) ObjectWaitSystem::Notify(waits, Wait_UIRewardHide{});
    if (keep->IsDisposed() || sceneRef->IsDisposed()) return;
    if (auto* ui = scene->GetComponent<UIComponent>()) UIComponentSystem::HideWindow<UIReward>(ui);
    UIRewardHelper::NextTurn(scene);
}

FORGE_DESTROY_SYSTEM(UIRewardQueueDestroySystem, UIRewardQueue) {
    self->closing = true;
    std::deque<CoTask<>> waiting = std::move(self->waiting);
    self->waiting.clear();
    for (CoTask<>& turn : waiting) turn.SetResult();
}

CoTask<> UIRewardHelper::ShowReward(Scene* scene, Ref<UIRewardInfo> info, bool disposeInfo) {
    if (!info || !scene) co_return;
    Ref<Scene> keep = scene;
    Ref<UIRewardQueue> queue = scene->AddOrGetComponent<UIRewardQueue>();
    if (queue->busy) {
        CoTask<> turn = CoTask<>::Create();
        queue->waiting.push_back(turn);
        co_await turn;
        if (keep->IsDisposed() || queue->closing || queue->IsDisposed()) co_return;
    }
    queue->busy = true;
    auto* ui = scene->GetComponent<UIComponent>();
    auto* waits = scene->GetComponent<ObjectWait>();
    try {
        if (!ui || !waits) throw InvalidOperationException("the scene has no window manager or waits for the reward window");
        CoTask<> show = UIComponentSystem::ShowWindow<UIReward>(ui, info.get());
        co_await show;
        CoTask<Wait_UIRewardHide> hidden = ObjectWaitSystem::Wait<Wait_UIRewardHide>(waits);
        co_await hidden;
    } catch (...) {
        NextTurn(keep.get());
        throw;
    }
    if (disposeInfo && !info->IsDisposed()) info->Dispose();
}

void UIRewardHelper::NextTurn(Scene* scene) {
    auto* queue = scene ? scene->GetComponent<UIRewardQueue>() : nullptr;
    if (!queue) return;
    if (queue->waiting.empty()) {
        queue->busy = false;
        return;
    }
    CoTask<> next = std::move(queue->waiting.front());
    queue->waiting.pop_front();
    next.SetResult();
}

void UIRewardHelper::PermanentlyAdRemovePurchaseSuccess(Scene* scene, const store::DocRemoveAd& offer, int32_t gems) {
    if (!scene) return;
    Ref<UIRewardInfo> info = scene->AddChild<UIRewardInfo>();
    UIRewardInfoSystem::Set(info.get(), offer.RewardBigImageTemplatePath, offer.DescText);
    UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(info.get()), UIRewardInfoItemType::Type2, "", "",
                                std::to_string(gems), 0);
    ShowReward(scene, info).StartDetached();
}

void UIRewardHelper::RemoveAdForDaysPurchaseSuccess(Scene* scene, const store::DocRemoveAd& offer) {
    if (!scene) return;
    Ref<UIRewardInfo> info = scene->AddChild<UIRewardInfo>();
    UIRewardInfoSystem::Set(info.get(), offer.RewardBigImageTemplatePath, offer.DescText);
    ShowReward(scene, info).StartDetached();
}

}  // namespace forge
