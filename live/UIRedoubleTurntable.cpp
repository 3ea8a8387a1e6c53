#include "live/UIRedoubleTurntable.h"

#include <cmath>
#include <memory>

#include "game/model/NumberUnitConversion.h"
#include "game/views/ViewServices.h"
#include "live/WheelRules.h"
#include "live/WheelWindowParts.h"
#include "live/model/WheelComponent.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/time/GameTimeWait.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "platform/engine/tween/NodeTweens.h"

namespace forge {

FORGE_WINDOW_VIEW(UIRedoubleTurntableViewComponent, UIRedoubleTurntable);
FORGE_WIDGET_VIEW(ESRedoubleChooseItem);

FORGE_UI_WINDOW_HANDLER(UIRedoubleTurntableEventHandler, UIRedoubleTurntable, "UI_RedoubleTurntable")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIRedoubleTurntable>()->AddComponent<UIRedoubleTurntableViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIRedoubleTurntableSystem::RegisterUIEvent(uiWindow->GetComponent<UIRedoubleTurntable>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override {
        UIRedoubleTurntableSystem::ShowWindow(uiWindow->GetComponent<UIRedoubleTurntable>()).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

namespace {

using RedoubleExt = ViewBehaviourExtension;

const DocTurntable* RedoubleWheelRow(TurntableComponent* wheels) {
    return wheels && wheels->redoubleTurntable ? &RedoubleTurntableSystem::DocData(wheels->redoubleTurntable.get()) : nullptr;
}

}  // namespace

TurntableComponent* UIRedoubleTurntable::turntable() { return WheelWindowParts::WheelsOf(this); }

CoTask<> ESRedoubleChooseItemSystem::Load(ESRedoubleChooseItem* item, int32_t index) {
    Ref<ESRedoubleChooseItem> self = item;
    const DocTurntable* wheel = RedoubleWheelRow(WheelWindowParts::WheelsOf(item));
    if (!wheel || index < 0 || static_cast<size_t>(index) >= wheel->Rewards.size() || !self->uiTransform) co_return;
    CoTask<> set = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(self->E_MultipleImage()),
                                     wheel->Rewards[static_cast<size_t>(index)].Reward.Sprite);
    co_await set;
}

void UIRedoubleTurntableSystem::RegisterUIEvent(UIRedoubleTurntable* self) {
    UIRedoubleTurntableViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (ESAdButton* spin = view->ESAdButton())
        ESAdButtonSystem::AddListener(spin, WheelWindowParts::Bound(self, &OnStartTurn));
    if (eng::Button* close = view->E_CloseButtonButton()) close->onClick.AddListener(WheelWindowParts::Bound(self, &HideWindow));
    self->turntableStyleConfig = TurntableStyleConfig{};
}

CoTask<> UIRedoubleTurntableSystem::ShowWindow(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    UIRedoubleTurntableViewComponent* view = self->View();
    TurntableComponent* wheels = self->turntable();
    if (!view || !wheels) co_return;
    // The shared ad button comes without a label, and the window stays loaded between offers: each offer
    // names what its spin takes, the ad mark once the day's free redouble is used up, whether the last
    // offer was spun or closed unspun.
    LabelSpin(self.get());
    RedoubleExt::SetActiveEx(view->uiTransform.Get(), false);
    CoTask<> loaded = Load(self.get());
    co_await loaded;
    if (self->IsDisposed()) co_return;
    LuckyTurntable* lucky = wheels->luckyTurntable.get();
    CoTask<> red = InitRedBgUI(self.get(), lucky->rewardTotalCount, LuckyTurntableSystem::Reward(lucky));
    co_await red;
    if (self->IsDisposed() || !(view = self->View())) co_return;
    RedoubleExt::SetActiveEx(view->uiTransform.Get(), true);
    UITurntableHelper::PlayOpenAnim(view->E_BgBlackImage(), view->EG_TurntableWindowRect(), self->turntableStyleConfig.openingTime);
    if (eng::Node* wheel = view->EG_TurntableRect()) wheel->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    const DocTurntable* row = RedoubleWheelRow(wheels);
    const auto slots = row ? static_cast<int32_t>(row->Rewards.size()) : 0;
    self->rewardAngle = slots > 0 ? 360 / slots : 0;
    self->isLocking = false;
}

CoTask<> UIRedoubleTurntableSystem::Load(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    UIRedoubleTurntableViewComponent* view = self->View();
    const DocTurntable* row = RedoubleWheelRow(self->turntable());
    eng::Node* disc = view ? view->EG_ChooseItemListRect() : nullptr;
    if (!disc || !row) co_return;
    std::vector<CoTask<>> loads;
    for (size_t i = 0; i < row->Rewards.size() && i < disc->Children().size(); ++i) {
        if (i >= self->items.size()) self->items.push_back(self->AddChild<ESRedoubleChooseItem>(disc->Children()[i]));
        loads.push_back(ESRedoubleChooseItemSystem::Load(self->items[i].get(), static_cast<int32_t>(i)));
    }
    for (CoTask<>& load : loads) co_await load;
}

CoTask<> UIRedoubleTurntableSystem::InitRedBgUI(UIRedoubleTurntable* window, double preRewardTotalCount,
                                                const DocTurntableRewardProbability* preReward) {
    Ref<UIRedoubleTurntable> self = window;
    UIRedoubleTurntableViewComponent* view = self->View();
    if (!view) co_return;
    if (eng::Text* amount = view->E_RewardMoneyText()) amount->SetText(NumberUnitConversion::ToUnit(preRewardTotalCount, 1000));
    if (preReward) {
        CoTask<> icon = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(view->E_SaleMoneyIconImage()), preReward->Reward.Sprite);
        co_await icon;
    }
    const DocTurntable* row = RedoubleWheelRow(self->turntable());
    if (self->IsDisposed() || !row || row->Rewards.size() < 6 || !(view = self->View())) co_return;
    self->shownMultiple = row->Rewards[5].Reward.Sprite;
    CoTask<> multiple = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(view->E_MultipleImage()), self->shownMultiple);
    co_await multiple;
}

void UIRedoubleTurntableSystem::OnStartTurn(UIRedoubleTurntable* self) {
    WheelWindowParts::AdmitSpin<UIRedoubleTurntableSystem>(self, &TurntableComponentSystem::RedoubleAdmission,
                                                           AdType::RedoubleTurntableReward);
}

CoTask<> UIRedoubleTurntableSystem::StartTurn(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    TurntableComponent* wheels = self->turntable();
    UIRedoubleTurntableViewComponent* view = self->View();
    const DocTurntable* row = RedoubleWheelRow(wheels);
    if (!wheels || !view || !row || self->isRunning || self->isLocking) co_return;
    // Nothing to multiply: the lucky wheel has not paid a prize that this wheel can read.
    if (!LuckyTurntableSystem::Reward(wheels->luckyTurntable.get())) co_return;
    self->isRunning = true;
    self->isLocking = true;
    const float duration = UITurntableHelper::DrawDuration(self->turntableStyleConfig);
    const auto [index, slot] = TurntableHelper::GetRandomReward(*row);
    if (!slot) {
        self->isRunning = false;
        co_return;
    }
    RedoubleTurntable* redouble = wheels->redoubleTurntable.get();
    redouble->rewardIndex = index;
    redouble->isPaying = true;
    UITurntableHelper::SaveNow(self.get());
    RefreashTurntableUI(self.get()).StartDetached();
    CoTask<> turned = UITurntableHelper::TurnDisc(view->EG_ChooseItemListRect(), self->turntableStyleConfig.extraTurnCount,
                                                  index, self->rewardAngle, duration);
    co_await turned;
    if (self->IsDisposed() || !(view = self->View())) co_return;
    ESAdButton* spin = view->ESAdButton();
    eng::Node* from = spin && spin->View() && spin->View()->E_BtnButton() ? &spin->View()->E_BtnButton()->GetNode() : nullptr;
    UITurntableHelper::PlayGetRewardVfx(SceneHelper::DomainScene(self.get()), from).StartDetached();
    Flicker(self.get()).StartDetached();
}

int32_t UIRedoubleTurntableSystem::SlotUnderPointer(float z, int32_t rewardAngle, int32_t slots) {
    if (rewardAngle == 0 || slots <= 0) return 0;
    const auto angle = static_cast<int32_t>(std::nearbyint(360.0f - z));
    return (angle / rewardAngle) % slots;
}

CoTask<> UIRedoubleTurntableSystem::RefreashTurntableUI(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    while (!self->IsDisposed() && self->isRunning) {
        UIRedoubleTurntableViewComponent* view = self->View();
        const DocTurntable* row = RedoubleWheelRow(self->turntable());
        eng::Node* disc = view ? view->EG_ChooseItemListRect() : nullptr;
        if (!disc || !row) co_return;
        float z = std::fmod(disc->LocalEulerAngles().z, 360.0f);
        if (z < 0) z += 360.0f;
        self->curAngle = static_cast<int32_t>(std::nearbyint(360.0f - z));
        const int32_t index = SlotUnderPointer(z, self->rewardAngle, static_cast<int32_t>(row->Rewards.size()));
        const std::string& sprite = row->Rewards[static_cast<size_t>(index)].Reward.Sprite;
        if (sprite != self->shownMultiple) {
            self->shownMultiple = sprite;
            WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(view->E_MultipleImage()), sprite).StartDetached();
        }
        CoTask<> waited = GameTimeWait::Unscaled(self.get(), 50);
        co_await waited;
    }
}

CoTask<> UIRedoubleTurntableSystem::Flicker(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    CoTask<bool> blinked = WheelWindowParts::BlinkHighlight(self);
    if (!co_await blinked) co_return;
    TurntableComponent* wheels = self->turntable();
    if (wheels) TurntableHelper::PayRedouble(SceneHelper::DomainScene(self.get()), wheels);
    self->curFlickerCount = 0;
    self->isRunning = false;
    HideWindow(self.get());
    if (wheels && wheels->dailyTimes < TurntableComponentSystem::DailyMaxTimes()) RefreshTurnBtn(self.get(), wheels->dailyTimes);
}

void UIRedoubleTurntableSystem::RefreshTurnBtn(UIRedoubleTurntable* self, int32_t dailyTimes) {
    UIRedoubleTurntableViewComponent* view = self->View();
    ESAdButton* spin = view ? view->ESAdButton() : nullptr;
    eng::Text* label = spin && spin->View() ? spin->View()->E_TextLabel() : nullptr;
    TurntableComponent* wheels = self->turntable();
    if (label && wheels) label->SetText(dailyTimes < wheels->dailyFreeTimes ? "SPIN" : "<sprite=0>SPIN");
}

void UIRedoubleTurntableSystem::LabelSpin(UIRedoubleTurntable* self) {
    UIRedoubleTurntableViewComponent* view = self->View();
    ESAdButton* spin = view ? view->ESAdButton() : nullptr;
    eng::Text* label = spin && spin->View() ? spin->View()->E_TextLabel() : nullptr;
    TurntableComponent* wheels = self->turntable();
    if (label && wheels)
        label->SetText(TurntableComponentSystem::RedoubleAdmission(wheels) == TurntableAdmission::Ad ? "<sprite=0>SPIN"
                                                                                                   : "SPIN");
}

void UIRedoubleTurntableSystem::HideWindow(UIRedoubleTurntable* self) {
    if (!self || self->isRunning) return;
    PlayCloseAnim(self).StartDetached();
}

CoTask<> UIRedoubleTurntableSystem::PlayCloseAnim(UIRedoubleTurntable* window) {
    Ref<UIRedoubleTurntable> self = window;
    UIRedoubleTurntableViewComponent* view = self->View();
    if (!view) co_return;
    CoTask<> closed = WheelWindowParts::PlayCloseTween(self.get(), view->E_BgBlackImage(), view->EG_TurntableWindowRect(),
                                                       self->turntableStyleConfig.openingTime);
    co_await closed;
    if (self->IsDisposed()) co_return;
    UIComponent* ui = UIComponentSystem::Of(self.get());
    if (!ui) co_return;
    if (auto* lucky = UIComponentSystem::GetWindow<UILuckyTurntable>(ui)) UILuckyTurntableSystem::HideWindow(lucky);
    UIComponentSystem::HideWindow<UIRedoubleTurntable>(ui);
}

// --- handlers ----------------------------------------------------------------------------------------------

namespace {

void LabelOpenRedoubleSpin(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (UIRedoubleTurntable* window = ui ? UIComponentSystem::GetWindow<UIRedoubleTurntable>(ui) : nullptr)
        UIRedoubleTurntableSystem::LabelSpin(window);
}

}  // namespace

// Ads bought off (or back on when a timed removal runs out), or a new day, change what the offer's spin
// takes: an open offer's button shows the ad mark exactly while its spin asks for an ad.
FORGE_EVENT(TurntableRefreshDailyFreeTimesEventUIRedoubleTurntableRefresh, SceneType::Client,
            TurntableRefreshDailyFreeTimesEvent) {
    LabelOpenRedoubleSpin(scene);
    co_return;
}

FORGE_EVENT(TurntableResetDailyTimesEventUIRedoubleTurntableRefresh, SceneType::Client,
            TurntableResetDailyTimesEvent) {
    LabelOpenRedoubleSpin(scene);
    co_return;
}

}  // namespace forge
