#include "live/UILogin7Day.h"

#include <cmath>
#include <memory>
#include <vector>

#include "boosts/UIOfflineIncomeHelper.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/ui/ESCurrency.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "live/LoginRules.h"
#include "live/model/LoginComponent.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UILogin7DayViewComponent, UILogin7Day);
FORGE_WINDOW_VIEW(UIloginSecondViewComponent, UIloginSecond);
FORGE_TEMPLATE_VIEW(ESLoginRewardItem, "DailyLoginDay");
FORGE_DESTROY_SYSTEM(ESLoginRewardItemDestroySystem, ESLoginRewardItem) { self->DestroyWidget(); }

FORGE_UI_WINDOW_HANDLER(UILogin7DayEventHandler, UILogin7Day, "UI_Login7Day")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UILogin7Day>()->AddComponent<UILogin7DayViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UILogin7DaySystem::RegisterUIEvent(uiWindow->GetComponent<UILogin7Day>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override {
        UILogin7DaySystem::ShowWindow(uiWindow->GetComponent<UILogin7Day>()).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

FORGE_UI_WINDOW_HANDLER(UIloginSecondEventHandler, UIloginSecond, "UI_loginSecond")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIloginSecond>()->AddComponent<UIloginSecondViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIloginSecondSystem::RegisterUIEvent(uiWindow->GetComponent<UIloginSecond>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIloginSecondSystem::ShowWindow(uiWindow->GetComponent<UIloginSecond>(), contextData).StartDetached();
    }
    void OnHideWindow(UIWindow* uiWindow) override { UIloginSecondSystem::OnHide(uiWindow->GetComponent<UIloginSecond>()); }
    void BeforeUnload(UIWindow*) override {}
};

namespace {

using LoginExt = ViewBehaviourExtension;

template <class W>
auto LoginBound(W* self, void (*action)(W*)) {
    const int64_t id = self->InstanceId();
    return [id, action] {
        if (auto* window = FindLive<W>(id)) action(window);
    };
}

DailyLoginComponent* ChainOf(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<DailyLoginComponent>() : nullptr;
}

void ShowNode(eng::Node* node, bool on) { LoginExt::SetActiveEx(node, on); }
void ShowImage(eng::Image* image, bool on) {
    if (image) LoginExt::SetActiveEx(&image->GetNode(), on);
}

CoTask<> SetLoginSprite(Ref<Entity> owner, int64_t ownerId, eng::Ref<eng::Image> image, std::string address) {
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(owner, ownerId, std::move(address));
    if (!sprite || owner->IsDisposed()) co_return;
    if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
}

ESCurrency* MainCurrencyBar(Entity* from) {
    UIMain* main = UIMainSystem::Of(from);
    return main && main->View() ? main->View()->ESCurrency() : nullptr;
}

void RefreshLogin7DayIfLoaded(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (auto* window = ui ? UIComponentSystem::GetWindow<UILogin7Day>(ui) : nullptr) UILogin7DaySystem::Refresh(window);
}

}  // namespace

// --- a day's cell ------------------------------------------------------------------------------------------

double ESLoginRewardItemSystem::AmountOf(const DocReward& reward) {
    if (reward.Type == ERewardType::Money) return static_cast<double>(reward.Count) * std::pow(10.0, reward.Param);
    return reward.Count;
}

CoTask<> ESLoginRewardItemSystem::ShowWindow(ESLoginRewardItem* item, Entity* context) {
    Ref<ESLoginRewardItem> self = item;
    auto* day = dynamic_cast<DailyLogin*>(context);
    if (!day) co_return;
    self->data = day;
    const DocDailyLogin& row = DailyLoginSystem::DocData(day);
    Refresh(self.get());
    if (eng::Text* number = self->E_DayTextText()) number->SetText(std::to_string(row.Day));
    if (row.Rewards.empty()) co_return;
    const DocReward reward = row.Rewards.front();
    CoTask<> icon = SetLoginSprite(self, self->InstanceId(), eng::Ref<eng::Image>(self->E_RewardIconImage()), reward.Image);
    co_await icon;
    if (self->IsDisposed()) co_return;
    if (eng::Text* count = self->E_CountText()) count->SetText(NumberUnitConversion::ToUnit(AmountOf(reward), 1000));
}

void ESLoginRewardItemSystem::Refresh(ESLoginRewardItem* self) {
    DailyLogin* day = self ? self->data.get() : nullptr;
    if (!day || !self->uiTransform) return;
    DailyLoginComponent* chain = ChainOf(day);
    const bool claimed = day->hasCollect;
    const bool current = !claimed && chain && chain->currentDailyLoginReward == day->configId;
    ShowImage(self->E_BlackBgImage(), claimed);
    ShowNode(self->EG_ClainRect(), claimed);
    ShowNode(self->EG_GetNowRect(), current);
    ShowNode(self->EG_CantGetRect(), !claimed && !current);
}

CoTask<> ESLogingItemFactory::CreateESItem(ESLoginRewardItem* item, eng::Node* parent, DailyLogin* day) {
    Ref<ESLoginRewardItem> self = item;
    Ref<DailyLogin> shown = day;
    ViewObjectPoolContainer* pool = ViewObjectPoolContainer::Instance;
    if (!pool || !parent) co_return;
    eng::Ref<eng::Node> node;
    try {
        CoTask<eng::Ref<eng::Node>> fetched = ViewObjectPoolContainerSystem::FetchAsync(pool, DailyLoginSystem::DocData(day).TemplatePath, parent);
        node = co_await fetched;
    } catch (const std::exception&) {
        co_return;  // the cell stays without a view
    }
    if (self->IsDisposed() || !node.Get()) co_return;
    LoginExt::SetActiveEx(node.Get(), true);
    self->uiTransform = node.Get();
    CoTask<> presented = ESLoginRewardItemSystem::ShowWindow(self.get(), shown.get());
    co_await presented;
    if (!self->IsDisposed()) ESLoginRewardItemSystem::RegisterUIEvent(self.get());
}

// --- the seven-day window ----------------------------------------------------------------------------------

void UILogin7DaySystem::RegisterUIEvent(UILogin7Day* self) {
    UILogin7DayViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* close = view->E_CloseButtonButton()) close->onClick.AddListener(LoginBound(self, &OnClose));
    ESGetButtonSystem::AddListener(view->ESGetButton(), LoginBound(self, &ClaimReward));
}

CoTask<> UILogin7DaySystem::ShowWindow(UILogin7Day* window) {
    Ref<UILogin7Day> self = window;
    CoTask<> loaded = LoadItem(self.get());
    co_await loaded;
    if (self->IsDisposed()) co_return;
    Refresh(self.get());
    CameraHelper::SetCanMove(self.get(), false);
}

CoTask<> UILogin7DaySystem::LoadItem(UILogin7Day* window) {
    Ref<UILogin7Day> self = window;
    if (self->isLoad) co_return;
    self->isLoad = true;
    DailyLoginComponent* chain = ChainOf(self.get());
    UILogin7DayViewComponent* view = self->View();
    if (!chain || !view) co_return;
    eng::Ref<eng::Node> content = view->EG_RewardItemContentRect();
    DailyLogin* day = DailyLoginComponentSystem::Get(chain, DailyLoginComponentSystem::Config().DailyLoginStartId);
    while (day && !self->childDict.count(day->configId)) {
        Ref<ESLoginRewardItem> cell = self->AddChild<ESLoginRewardItem>();
        self->childDict[day->configId] = cell;
        CoTask<> created = ESLogingItemFactory::CreateESItem(cell.get(), content.Get(), day);
        co_await created;
        if (self->IsDisposed() || chain->IsDisposed()) co_return;
        // One row under the other, beside the progress bar.
        constexpr float kFirstRowY = 510.0f;
        constexpr float kRowStep = 165.0f;
        if (eng::Node* row = cell->uiTransform.Get())
            eng::SetAnchoredPosition(*row, {40.0f, kFirstRowY - kRowStep * static_cast<float>(self->childDict.size() - 1)});
        day = DailyLoginComponentSystem::Get(chain, DailyLoginSystem::DocData(day).NextId);
    }
}

void UILogin7DaySystem::Refresh(UILogin7Day* self) {
    DailyLoginComponent* chain = ChainOf(self);
    UILogin7DayViewComponent* view = self ? self->View() : nullptr;
    if (!chain || !view) return;
    DailyLogin* current = DailyLoginComponentSystem::Current(chain);
    const bool claimed = !current || current->hasCollect;
    ESGetButtonSystem::SetActive(view->ESGetButton(), !claimed);
    ESGetButtonSystem::SetActive(view->ESGetButtonGray(), claimed);
    for (auto& [id, cell] : self->childDict) ESLoginRewardItemSystem::Refresh(cell.get());
    if (eng::Image* bar = view->E_BarImage()) bar->SetFillAmount(DailyLoginComponentSystem::GetProgress(chain));
}

void UILogin7DaySystem::ClaimReward(UILogin7Day* self) {
    DailyLoginHelper::ClaimReward(DailyLoginComponentSystem::Current(ChainOf(self)));
}

void UILogin7DaySystem::OnClose(UILogin7Day* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UILogin7Day>(ui);
    CameraHelper::SetCanMove(self, true);
}

CoTask<> UILogin7DayHelper::ShowUILogin(Scene* scene) {
    Ref<Scene> keep = scene;
    auto* chain = scene ? scene->GetComponent<DailyLoginComponent>() : nullptr;
    if (!DailyLoginHelper::IsUnlock(chain) || !DailyLoginComponentSystem::HasRedDot(chain)) co_return;
    auto* ui = scene->GetComponent<UIComponent>();
    if (!ui) co_return;
    // The offline earnings' window comes first: look again every 100 ms of game time while it shows.
    while (UIComponentSystem::IsWindowInVisible<UIOfflineIncome>(ui)) {
        ScaleTimerComponent* timers = ScaledTimers(scene);
        if (!timers) co_return;
        CoTask<> wait = timers->WaitAsync(100);
        co_await wait;
        if (keep->IsDisposed()) co_return;
        ui = scene->GetComponent<UIComponent>();
        if (!ui) co_return;
    }
    CoTask<> shown = UIComponentSystem::ShowWindow<UILogin7Day>(ui);
    co_await shown;
}

// --- the pop-up --------------------------------------------------------------------------------------------

void UIloginSecondSystem::RegisterUIEvent(UIloginSecond* self) {
    UIloginSecondViewComponent* view = self ? self->View() : nullptr;
    if (view) ESGetButtonSystem::AddListener(view->ESGetButton(), LoginBound(self, &OnGet));
}

CoTask<> UIloginSecondSystem::ShowWindow(UIloginSecond* window, Entity* contextData) {
    Ref<UIloginSecond> self = window;
    auto* day = dynamic_cast<DailyLogin*>(contextData);
    if (!day) co_return;
    self->data = day;
    const DocDailyLogin& row = DailyLoginSystem::DocData(day);
    if (row.Rewards.empty()) co_return;
    const DocReward reward = row.Rewards.front();
    UIloginSecondViewComponent* view = self->View();
    if (!view) co_return;
    if (!self->spritePath.empty()) ViewServices::ReleaseSprite(self.get(), self->InstanceId(), self->spritePath);
    self->spritePath = reward.Image;
    CoTask<> icon = SetLoginSprite(self, self->InstanceId(), eng::Ref<eng::Image>(view->E_RewardIconImage()), reward.Image);
    co_await icon;
    if (self->IsDisposed() || !(view = self->View())) co_return;
    if (eng::Text* count = view->E_CountText()) count->SetText(NumberUnitConversion::ToUnit(ESLoginRewardItemSystem::AmountOf(reward), 1000));
}

void UIloginSecondSystem::OnGet(UIloginSecond* self) {
    if (ESCurrency* bar = MainCurrencyBar(self)) {
        ESCurrencySystem::RefreshMoney(bar);
        ESCurrencySystem::RefreshDiamond(bar);
        if (DailyLogin* day = self->data.get(); day && !day->IsDisposed()) {
            for (const DocReward& reward : DailyLoginSystem::DocData(day).Rewards) {
                if (reward.Type == ERewardType::Money) ESCurrencySystem::PlayMoney(bar, 10);
                if (reward.Type == ERewardType::Diamond) ESCurrencySystem::PlayDiamond(bar, 5);
            }
        }
    }
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIloginSecond>(ui);
}

void UIloginSecondSystem::OnHide(UIloginSecond* self) {
    if (!self || self->spritePath.empty()) return;
    ViewServices::ReleaseSprite(self, self->InstanceId(), self->spritePath);
    self->spritePath.clear();
}

// --- handlers ----------------------------------------------------------------------------------------------

FORGE_EVENT(DailyLoginClaimRewardEventUIDailyLoginRefresh, SceneType::Client, DailyLoginClaimRewardEvent) {
    RefreshLogin7DayIfLoaded(scene);
    co_return;
}

FORGE_EVENT(DailyLoginFinishActionEventUIRefresh, SceneType::Client, DailyLoginFinishActionEvent) {
    RefreshLogin7DayIfLoaded(scene);
    co_return;
}

FORGE_EVENT(DailyLoginResetAllEventUIRefresh, SceneType::Client, DailyLoginResetAllEvent) {
    RefreshLogin7DayIfLoaded(scene);
    co_return;
}

FORGE_EVENT(DailyLoginClaimRewardEventUIShowLoginSecond, SceneType::Client, DailyLoginClaimRewardEvent) {
    if (auto* ui = scene->GetComponent<UIComponent>()) UIComponentSystem::ShowWindow<UIloginSecond>(ui, a.data.get()).StartDetached();
    co_return;
}

FORGE_EVENT(OpenLogin7DayUIEventShowWindow, SceneType::Client, OpenLogin7DayUIEvent) {
    if (auto* ui = scene->GetComponent<UIComponent>()) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UILogin7Day>(ui);
        co_await shown;
    }
}

}  // namespace forge
