#include "live/UILuckyTurntable.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponent.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "live/UIRedoubleTurntable.h"
#include "live/WheelRules.h"
#include "live/WheelWindowParts.h"
#include "live/model/WheelComponent.h"
#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/RandomGenerator.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/time/GameTimeWait.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_USED_L10N_KEY(kTurntableSpinKey, "转盘旋转");
FORGE_USED_ADDRESS(kLuckyMoneyBg, "转盘界面_橙色选项底2");
FORGE_USED_ADDRESS(kLuckyDiamondBg, "转盘界面_紫色选项底");

FORGE_WINDOW_VIEW(UILuckyTurntableViewComponent, UILuckyTurntable);
FORGE_WIDGET_VIEW(ESLuckyChooseItem);

FORGE_UI_WINDOW_HANDLER(UILuckyTurntableEventHandler, UILuckyTurntable, "UI_LuckyTurntable")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UILuckyTurntable>()->AddComponent<UILuckyTurntableViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UILuckyTurntableSystem::RegisterUIEvent(uiWindow->GetComponent<UILuckyTurntable>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override {
        UILuckyTurntableSystem::ShowWindow(uiWindow->GetComponent<UILuckyTurntable>()).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

namespace {

using WheelExt = ViewBehaviourExtension;

}  // namespace

TurntableComponent* UILuckyTurntable::turntable() { return WheelWindowParts::WheelsOf(this); }

// --- the slot widget ---------------------------------------------------------------------------------------

CoTask<> ESLuckyChooseItemSystem::Load(ESLuckyChooseItem* item, int32_t index) {
    Ref<ESLuckyChooseItem> self = item;
    TurntableComponent* wheels = WheelWindowParts::WheelsOf(item);
    if (!wheels || !wheels->luckyTurntable) co_return;
    const DocTurntable& wheel = LuckyTurntableSystem::DocData(wheels->luckyTurntable.get());
    if (index < 0 || static_cast<size_t>(index) >= wheel.Rewards.size()) co_return;
    const DocTurntableReward reward = wheel.Rewards[static_cast<size_t>(index)].Reward;
    Scene* scene = SceneHelper::DomainScene(item);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    const double income = world ? NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), world) : 0.0;
    if (!self->uiTransform) co_return;
    CoTask<> icon = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(self->E_ItemIconImage()), reward.Sprite);
    co_await icon;
    if (self->IsDisposed()) co_return;
    eng::Text* text = self->E_MoneyTextText();
    if (reward.Type == TurntableRewardType::Money) {
        if (text) {
            text->fontSize = 45;
            text->SetText(NumberUnitConversion::ToUnit(income * static_cast<double>(reward.Count), 1000));
        }
        CoTask<> bg = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(self->E_ItemBgImage()), kLuckyMoneyBg);
        co_await bg;
    } else if (reward.Type == TurntableRewardType::Diamond) {
        if (text) {
            text->fontSize = 55;
            text->SetText(CsFormat("{0}", reward.Count));
        }
        CoTask<> bg = WheelWindowParts::SetSprite(self, eng::Ref<eng::Image>(self->E_ItemBgImage()), kLuckyDiamondBg);
        co_await bg;
    } else if (text) {
        text->SetText("");
    }
}

// --- the window --------------------------------------------------------------------------------------------

void UILuckyTurntableSystem::RegisterUIEvent(UILuckyTurntable* self) {
    UILuckyTurntableViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (ESAdButton* spin = view->ESAdButton()) {
        ESAdButtonSystem::AddListener(spin, WheelWindowParts::Bound(self, &OnStartTurn));
        ESAdButtonSystem::AddListener(spin, WheelWindowParts::Bound(self, &OnPlayShakeAnim));
    }
    if (eng::Button* close = view->E_CloseButtonButton()) close->onClick.AddListener(WheelWindowParts::Bound(self, &HideWindow));
    // The window's layout carries no timing of its own: the defaults apply.
    self->turntableStyleConfig = TurntableStyleConfig{};
}

CoTask<> UILuckyTurntableSystem::ShowWindow(UILuckyTurntable* window) {
    Ref<UILuckyTurntable> self = window;
    UILuckyTurntableViewComponent* view = self->View();
    TurntableComponent* wheels = self->turntable();
    if (!view || !wheels) co_return;
    WheelExt::SetActiveEx(view->uiTransform.Get(), false);
    CoTask<> loaded = Load(self.get());
    co_await loaded;
    if (self->IsDisposed() || !(view = self->View())) co_return;
    WheelExt::SetActiveEx(view->uiTransform.Get(), true);
    RefreshTurnBtnStyle(self.get(), wheels->dailyTimes);
    RefreshTurnBtnDailyTimesText(self.get(), wheels->dailyTimes);
    UITurntableHelper::PlayOpenAnim(view->E_BgBlackImage(), view->EG_TurntableWindowRect(), self->turntableStyleConfig.openingTime);
    if (eng::Node* wheel = view->EG_TurntableRect()) wheel->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    const auto slots = static_cast<int32_t>(LuckyTurntableSystem::DocData(wheels->luckyTurntable.get()).Rewards.size());
    self->rewardAngle = slots > 0 ? 360 / slots : 0;
    self->isLocking = false;
}

CoTask<> UILuckyTurntableSystem::Load(UILuckyTurntable* window) {
    Ref<UILuckyTurntable> self = window;
    UILuckyTurntableViewComponent* view = self->View();
    TurntableComponent* wheels = self->turntable();
    eng::Node* disc = view ? view->EG_TurntableItemListRect() : nullptr;
    if (!disc || !wheels) co_return;
    const size_t slots = LuckyTurntableSystem::DocData(wheels->luckyTurntable.get()).Rewards.size();
    std::vector<CoTask<>> loads;
    for (size_t i = 0; i < slots; ++i) {
        if (i >= disc->Children().size()) break;
        if (i >= self->items.size()) self->items.push_back(self->AddChild<ESLuckyChooseItem>(disc->Children()[i]));
        loads.push_back(ESLuckyChooseItemSystem::Load(self->items[i].get(), static_cast<int32_t>(i)));
    }
    for (CoTask<>& load : loads) co_await load;
}

void UILuckyTurntableSystem::OnStartTurn(UILuckyTurntable* self) {
    WheelWindowParts::AdmitSpin<UILuckyTurntableSystem>(self, &TurntableComponentSystem::LuckyAdmission,
                                                        AdType::LuckyTurntableReward);
}

CoTask<> UILuckyTurntableSystem::StartTurn(UILuckyTurntable* window) {
    Ref<UILuckyTurntable> self = window;
    TurntableComponent* wheels = self->turntable();
    UILuckyTurntableViewComponent* view = self->View();
    // The admission may have waited for an ad: the window can have started another spin meanwhile.
    if (!wheels || !view || self->isRunning) co_return;
    self->isRunning = true;
    self->isLocking = true;
    const float duration = UITurntableHelper::DrawDuration(self->turntableStyleConfig);
    LuckyTurntable* lucky = wheels->luckyTurntable.get();
    const auto [index, slot] = TurntableHelper::GetRandomReward(LuckyTurntableSystem::DocData(lucky));
    if (!slot) {
        // A wheel without a slot that can be drawn: nothing is counted, the window stays usable.
        self->isRunning = false;
        self->isLocking = false;
        co_return;
    }
    lucky->rewardIndex = index;
    lucky->isPaying = true;
    wheels->dailyTimes += 1;
    UITurntableHelper::SaveNow(self.get());
    RefreshTurnBtnDailyTimesText(self.get(), wheels->dailyTimes);
    if (UIMain* main = UIMainSystem::Of(self.get())) UIMainSystem::RefreshTurntableBtn(main);
    CoTask<> turned = UITurntableHelper::TurnDisc(view->EG_TurntableItemListRect(), self->turntableStyleConfig.extraTurnCount,
                                                  index, self->rewardAngle, duration);
    co_await turned;
    if (self->IsDisposed() || !(view = self->View())) co_return;
    UITurntableHelper::PlayGetRewardVfx(SceneHelper::DomainScene(self.get()), view->EG_TurntableRect()).StartDetached();
    Flicker(self.get()).StartDetached();
}

CoTask<> UILuckyTurntableSystem::Flicker(UILuckyTurntable* window) {
    Ref<UILuckyTurntable> self = window;
    const int64_t interval = GameTimeWait::Milliseconds(self->turntableStyleConfig.flickerIntervalTime);
    CoTask<bool> blinked = WheelWindowParts::BlinkHighlight(self);
    if (!co_await blinked) co_return;
    TurntableComponent* wheels = self->turntable();
    Scene* scene = SceneHelper::DomainScene(self.get());
    // A slot that cannot be paid is logged and dropped: the window is released all the same.
    const bool paid = wheels && TurntableHelper::PayLucky(scene, wheels);
    self->curFlickerCount = 0;
    self->isRunning = false;
    self->isLocking = false;
    if (!wheels) co_return;
    if (wheels->dailyTimes < TurntableComponentSystem::DailyMaxTimes()) {
        RefreshTurnBtnStyle(self.get(), wheels->dailyTimes);
        const DocTurntableRewardProbability* prize = LuckyTurntableSystem::Reward(wheels->luckyTurntable.get());
        const bool redoublable = prize && (prize->Reward.Type == TurntableRewardType::Money || prize->Reward.Type == TurntableRewardType::Diamond);
        if (paid && redoublable && TurntableComponentSystem::RedoubleAdmission(wheels) != TurntableAdmission::Refused) {
            if (UIComponent* ui = UIComponentSystem::Of(self.get())) UIComponentSystem::ShowWindow<UIRedoubleTurntable>(ui).StartDetached();
        }
        co_return;
    }
    CoTask<> last = GameTimeWait::Unscaled(self.get(), interval);
    co_await last;
    if (!self->IsDisposed()) HideWindow(self.get());
}

void UILuckyTurntableSystem::HideWindow(UILuckyTurntable* self) {
    if (!self || self->isRunning) return;
    PlayCloseAnim(self).StartDetached();
}

CoTask<> UILuckyTurntableSystem::PlayCloseAnim(UILuckyTurntable* window) {
    Ref<UILuckyTurntable> self = window;
    UILuckyTurntableViewComponent* view = self->View();
    if (!view) co_return;
    CoTask<> closed = WheelWindowParts::PlayCloseTween(self.get(), view->E_BgBlackImage(), view->EG_TurntableWindowRect(),
                                                       self->turntableStyleConfig.openingTime);
    co_await closed;
    if (self->IsDisposed()) co_return;
    if (UIComponent* ui = UIComponentSystem::Of(self.get())) UIComponentSystem::HideWindow<UILuckyTurntable>(ui);
}

void UILuckyTurntableSystem::OnPlayShakeAnim(UILuckyTurntable* self) {
    UILuckyTurntableViewComponent* view = self->View();
    ESAdButton* spin = view ? view->ESAdButton() : nullptr;
    eng::Node* root = spin && spin->View() ? spin->View()->uiTransform.Get() : nullptr;
    if (!root) return;
    eng::KillTweens(*root);
    root->SetLocalScale({1.0f, 1.0f, 1.0f});
    eng::Sequence pulse = eng::Tweens().NewSequence();
    pulse.Append(eng::TweenScale(*root, 0.95f, 0.1f));
    pulse.Append(eng::TweenScale(*root, 1.05f, 0.1f));
    pulse.Append(eng::TweenScale(*root, 1.0f, 0.15f));
}

void UILuckyTurntableSystem::RefreshTurnBtnStyle(UILuckyTurntable* self, int32_t dailyTimes) {
    UILuckyTurntableViewComponent* view = self->View();
    ESAdButton* spin = view ? view->ESAdButton() : nullptr;
    eng::Text* label = spin && spin->View() ? spin->View()->E_TextLabel() : nullptr;
    TurntableComponent* wheels = self->turntable();
    if (!label || !wheels) return;
    if (dailyTimes < wheels->dailyFreeTimes) {
        TextFieldHelper::SetTextL10N(label, kTurntableSpinKey);
    } else {
        label->SetText("<sprite=0>" + L10NHelper::GetValue(kTurntableSpinKey));
    }
}

void UILuckyTurntableSystem::RefreshTurnBtnDailyTimesText(UILuckyTurntable* self, int32_t dailyTimes) {
    UILuckyTurntableViewComponent* view = self->View();
    ESAdButton* spin = view ? view->ESAdButton() : nullptr;
    eng::Text* counter = spin && spin->View() ? spin->View()->E_ResidualDegreeLabel() : nullptr;
    const int32_t max = TurntableComponentSystem::DailyMaxTimes();
    // Spins left, never below none nor above the day's: a save edited by hand may hold any count.
    const int64_t left = std::clamp<int64_t>(int64_t{max} - dailyTimes, 0, std::max(max, 0));
    if (counter) counter->SetText(std::to_string(left) + "/" + std::to_string(max));
}

// --- shared by both wheel windows --------------------------------------------------------------------------

void UITurntableHelper::PlayOpenAnim(eng::Image* bg, eng::Node* body, float time) {
    if (bg) WheelExt::SetActiveEx(&bg->GetNode(), true);
    if (!body) return;
    eng::KillTweens(*body);
    body->SetLocalScale({0.0f, 0.0f, 0.0f});
    eng::TweenScale(*body, 1.0f, time);
}

CoTask<> UITurntableHelper::PlayGetRewardVfx(Scene* scene, eng::Node* start) {
    auto* wheels = scene ? scene->GetComponent<TurntableComponent>() : nullptr;
    const DocTurntableRewardProbability* prize = wheels ? LuckyTurntableSystem::Reward(wheels->luckyTurntable.get()) : nullptr;
    UIMain* main = UIMainSystem::Of(scene);
    ESCurrency* bar = main && main->View() ? main->View()->ESCurrency() : nullptr;
    ESCurrencyViewComponent* barView = bar ? bar->View() : nullptr;
    if (!prize || !barView || !start) co_return;
    if (prize->Reward.Type == TurntableRewardType::Money) {
        eng::Image* icon = barView->E_MoneyIcon();
        if (!icon) co_return;
        CoTask<> flown = VfxHelper::DoFlyMoney(scene, start, &icon->GetNode());
        co_await flown;
    } else if (prize->Reward.Type == TurntableRewardType::Diamond) {
        eng::Image* icon = barView->E_DiamondIcon();
        if (!icon) co_return;
        CoTask<> flown = VfxHelper::DoFlyGem(scene, start, &icon->GetNode());
        co_await flown;
    }
}

CoTask<> UITurntableHelper::TurnDisc(eng::Node* disc, int32_t extraTurns, int32_t index, int32_t rewardAngle, float seconds) {
    if (!disc) co_return;
    const int32_t target = -(extraTurns * 360 + index * rewardAngle);
    float start = std::fmod(disc->LocalEulerAngles().z, 360.0f);
    if (start < 0) start += 360.0f;
    disc->SetLocalEulerAngles({0.0f, 0.0f, start});
    CoTask<> done = CoTask<>::Create();
    eng::KillTweens(*disc);
    eng::TweenLocalRotation(*disc, {0.0f, 0.0f, static_cast<float>(target)}, seconds, eng::RotateMode::FastBeyond360)
        .SetEase(eng::Ease::OutCirc)
        .OnFinished([done](bool) mutable { done.SetResult(); });
    co_await done;
}

float UITurntableHelper::DrawDuration(const TurntableStyleConfig& style) {
    return style.rotationMinTime + RandomGenerator::RandFloat01() * (style.rotationMaxTime - style.rotationMinTime);
}

void UITurntableHelper::SaveNow(Entity* from) {
    Scene* scene = from ? SceneHelper::DomainScene(from) : nullptr;
    if (!scene || !scene->GetComponent<SaveComponent>()) return;
    try {
        SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(scene), 1);
    } catch (const std::exception&) {
        // Logged by the save. The spin turns and pays all the same: thrown on, it would leave the window
        // spinning for ever, never paid and never closed. The file keeps the game from before the spin, which
        // neither counts nor pays it, until the minute save or the quit writes it.
    }
}

// --- handlers ----------------------------------------------------------------------------------------------

// A window left open across midnight shows the new day's spins at once, not only at its next spin.
FORGE_EVENT(TurntableResetDailyTimesEventUILuckyTurntableRefresh, SceneType::Client,
            TurntableResetDailyTimesEvent) {
    auto* wheels = scene->GetComponent<TurntableComponent>();
    auto* ui = scene->GetComponent<UIComponent>();
    UILuckyTurntable* window = ui ? UIComponentSystem::GetWindow<UILuckyTurntable>(ui) : nullptr;
    if (!wheels || !window) co_return;
    UILuckyTurntableSystem::RefreshTurnBtnStyle(window, wheels->dailyTimes);
    UILuckyTurntableSystem::RefreshTurnBtnDailyTimesText(window, wheels->dailyTimes);
}

// Ads bought off, or back on when a timed removal runs out, change which spins are free: an open window's
// button shows the ad icon exactly while the next spin asks for an ad.
FORGE_EVENT(TurntableRefreshDailyFreeTimesEventUILuckyTurntableRefresh, SceneType::Client,
            TurntableRefreshDailyFreeTimesEvent) {
    auto* wheels = scene->GetComponent<TurntableComponent>();
    auto* ui = scene->GetComponent<UIComponent>();
    UILuckyTurntable* window = ui ? UIComponentSystem::GetWindow<UILuckyTurntable>(ui) : nullptr;
    if (wheels && window) UILuckyTurntableSystem::RefreshTurnBtnStyle(window, wheels->dailyTimes);
    co_return;
}

FORGE_EVENT(OpenLuckyTurntableUIEventShowWindow, SceneType::Client, OpenLuckyTurntableUIEvent) {
    auto* wheels = scene->GetComponent<TurntableComponent>();
    auto* ui = scene->GetComponent<UIComponent>();
    if (!ui || !TurntableComponentSystem::HasSpinsLeft(wheels)) co_return;
    CoTask<> shown = UIComponentSystem::ShowWindow<UILuckyTurntable>(ui);
    co_await shown;
}

}  // namespace forge
