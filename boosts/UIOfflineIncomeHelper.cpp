#include "boosts/UIOfflineIncomeHelper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/ESCurrency.h"
#include "game/ui/UIMain.h"
#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {

FORGE_WINDOW_VIEW(UIOfflineIncomeViewComponent, UIOfflineIncome);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIOfflineIncomeEventHandler, UIOfflineIncome, "UI_OfflineIncome",
                              UIOfflineIncomeViewComponent, UIOfflineIncomeSystem, Normal);

namespace {

template <class T>
T* OfflineSceneComponent(const Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    return scene ? scene->GetComponent<T>() : nullptr;
}

bool OfflineAdsRemoved(const Entity* e) {
    auto* ads = OfflineSceneComponent<AdComponent>(e);
    return ads && ads->isRemoveAll;
}

// A timed boost that counts toward the income, with its milliseconds left: switched off for the part of the
// time away past what it had left, and put back after.
struct OfflineBoostRest {
    float* floatMs = nullptr;
    int64_t* wholeMs = nullptr;
    double savedMs = 0;
    // The whole milliseconds as they were: a double holds them only up to 2^53, and one past 2^63 does not
    // convert back at all.
    int64_t savedWholeMs = 0;

    double Ms() const { return floatMs ? static_cast<double>(*floatMs) : static_cast<double>(*wholeMs); }
    void Off() {
        if (floatMs) *floatMs = 0;
        if (wholeMs) *wholeMs = 0;
    }
    void Restore() {
        if (floatMs) *floatMs = static_cast<float>(savedMs);
        if (wholeMs) *wholeMs = savedWholeMs;
    }
};

std::vector<OfflineBoostRest> OfflineRunningBoosts(Scene* scene) {
    std::vector<OfflineBoostRest> boosts;
    auto add = [&boosts](float* ms) {
        if (ms && *ms > 0) boosts.push_back({ms, nullptr, static_cast<double>(*ms)});
    };
    if (auto* d = scene->GetComponent<DoubleIncomeComponent>()) add(&d->restTime);
    if (auto* store = scene->GetComponent<InGameStoreComponent>()) {
        if (auto* profit = store->GetComponent<ProfitBoostComponent>(); profit && profit->actionRestTime > 0)
            boosts.push_back({nullptr, &profit->actionRestTime, static_cast<double>(profit->actionRestTime),
                              profit->actionRestTime});
    }
    if (auto* worlds = scene->GetComponent<WorldComponent>()) {
        for (auto& [id, world] : worlds->worlds) {
            if (auto* c = world->GetComponent<ClockInEnvironmentComponent>()) add(&c->actionRestTime);
            if (auto* c = world->GetComponent<ChooseItemDoubleIncomeComponent>()) add(&c->actionRestTime);
            if (auto* c = world->GetComponent<ChooseItemReduceTimesComponent>()) add(&c->actionRestTime);
        }
    }
    return boosts;
}

void OfflineFlyCoins(Entity* from, int count) {
    UIMain* main = UIMainSystem::Of(from);
    UIMainViewComponent* view = main ? main->View() : nullptr;
    if (ESCurrency* bar = view ? view->ESCurrency() : nullptr) ESCurrencySystem::PlayMoney(bar, count);
}

std::string OfflineMoneyText(double value) {
    return TextFieldHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(value, 1000));
}

}  // namespace

// --- the offer ----------------------------------------------------------------------------------------------

int64_t OfflineIncomeComponentSystem::GetAwaySeconds(OfflineIncomeComponent* self, int64_t since) {
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    const int64_t cap = numbers ? NumericalCalculationComponentSystem_Offline::GetOfflineIncomeMaxDuration(numbers) : 0;
    (void)self;
    return std::min<int64_t>(TimeHelper::ClientNowSeconds() - since, cap);
}

double OfflineIncomeComponentSystem::GetRewardFor(OfflineIncomeComponent* self, int64_t awaySeconds) {
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    Scene* scene = SceneHelper::DomainScene(self);
    if (!numbers || !scene || awaySeconds <= 0) return 0;
    const int64_t step = NumericalCalculationComponentSystem_Offline::GetOfflineIncomeCalDuration(numbers);
    if (step <= 0) return 0;
    const int64_t steps = awaySeconds / step;
    const double counted = static_cast<double>(steps * step);
    if (steps <= 0) return 0;

    // The time counted is cut where a running boost runs out; each piece pays with the boosts still running.
    std::vector<OfflineBoostRest> boosts = OfflineRunningBoosts(scene);
    std::vector<double> cuts{0.0, counted};
    for (const OfflineBoostRest& b : boosts) {
        const double ends = b.savedMs / 1000.0;
        if (ends < counted) cuts.push_back(ends);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    double reward = 0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        for (OfflineBoostRest& b : boosts) {
            if (b.savedMs / 1000.0 > cuts[i]) {
                b.Restore();
            } else {
                b.Off();
            }
        }
        const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(numbers);
        if (cuts.size() == 2) {
            reward = income * static_cast<double>(steps);
        } else {
            reward += income * (cuts[i + 1] - cuts[i]) / static_cast<double>(step);
        }
    }
    for (OfflineBoostRest& b : boosts) b.Restore();
    return reward;
}

void OfflineIncomeComponentSystem::CalRewardValue(OfflineIncomeComponent* self) {
    auto* wallet = OfflineSceneComponent<PlayerInfoComponent>(self);
    if (!wallet) return;
    // The first offer of a run counts from the save the run started from: start-up's own writes stamp a
    // newer time before the offer is made. A later one counts from the last save, but no more than the game
    // stood still since the player left, or since the offer before when no leaving was noted (a focus lost
    // during start-up); what one offer counted, the next does not count again.
    const bool later = self->startOfferDone;
    int64_t away = GetAwaySeconds(self, later ? wallet->lastLoginTime : wallet->lastLoginTimeAtStart);
    if (later) away = std::min(away, StoodStillSeconds(self));
    self->leftStoodStillMs = TimeInfo::Instance()->StoodStillNow();
    self->startOfferDone = true;
    self->cacheRewardValue = GetRewardFor(self, away);
}

void OfflineIncomeComponentSystem::Leave(OfflineIncomeComponent* self) {
    if (self->away) return;
    self->away = true;
    self->leftStoodStillMs = TimeInfo::Instance()->StoodStillNow();
}

void OfflineIncomeComponentSystem::ComeBack(OfflineIncomeComponent* self) {
    self->away = false;
}

int64_t OfflineIncomeComponentSystem::StoodStillSeconds(OfflineIncomeComponent* self) {
    return (TimeInfo::Instance()->StoodStillNow() - self->leftStoodStillMs) / 1000;
}

double OfflineIncomeComponentSystem::GetRewardValue(OfflineIncomeComponent* self) {
    if (self->cacheRewardValue > 0) return self->cacheRewardValue;
    CalRewardValue(self);
    return self->cacheRewardValue;
}

double OfflineIncomeComponentSystem::GetAdRewardValue(OfflineIncomeComponent* self) {
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    const int32_t mul = numbers ? NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(numbers) : 1;
    return self->cacheRewardValue * static_cast<double>(mul);
}

void OfflineIncomeComponentSystem::ClaimReward(OfflineIncomeComponent* self) {
    if (auto* wallet = OfflineSceneComponent<PlayerInfoComponent>(self))
        PlayerInfoComponentSystem::AddMoney(wallet, self->cacheRewardValue);
    self->cacheRewardValue = 0;
}

void OfflineIncomeComponentSystem::ClaimAdReward(OfflineIncomeComponent* self) {
    if (auto* wallet = OfflineSceneComponent<PlayerInfoComponent>(self))
        PlayerInfoComponentSystem::AddMoney(wallet, GetAdRewardValue(self));
    self->cacheRewardValue = 0;
}

// --- the window ---------------------------------------------------------------------------------------------

void UIOfflineIncomeSystem::RegisterUIEvent(UIOfflineIncome* self) {
    UIOfflineIncomeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &OnAd));
    if (eng::Button* b = view->E_RemoveAdButton()) b->onClick.AddListener(WhileAlive(self, &OnAd));
    if (eng::Button* b = view->E_CloseButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnClose));
}

void UIOfflineIncomeSystem::ShowWindow(UIOfflineIncome* self, Entity*) {
    UIOfflineIncomeViewComponent* view = self->View();
    if (!view) return;
    self->claimed = false;
    self->showing += 1;
    if (eng::Image* big = view->E_BigImageImage())
        eng::TweenScale(big->GetNode(), eng::Vec3{0.2f, 0.2f, 0.0f}, 1.5f).SetRelative().SetLoops(-1, eng::LoopType::Yoyo);
    CameraHelper::SetCanMove(self, false);
    RefreshOffer(self);
}

// What the showing offers, as the ad state is now: at the showing, and again when ads are bought off or come
// back on while it is open (the close then pays as the offer on screen says).
void UIOfflineIncomeSystem::RefreshOffer(UIOfflineIncome* self) {
    UIOfflineIncomeViewComponent* view = self->View();
    if (!view || self->claimed) return;
    auto* offline = OfflineSceneComponent<OfflineIncomeComponent>(self);
    const double reward = offline ? OfflineIncomeComponentSystem::GetRewardValue(offline) : 0;
    const double adReward = offline ? OfflineIncomeComponentSystem::GetAdRewardValue(offline) : 0;
    const bool removed = OfflineAdsRemoved(self);
    // Every element the showing reads is set each time, so nothing of an earlier showing stays.
    auto setActive = [](eng::Behaviour* b, bool on) {
        if (b) b->GetNode().SetActive(on);
    };
    auto setText = [](eng::Text* t, const std::string& s) {
        if (t) t->SetText(s);
    };
    setActive(view->E_AdButton(), !removed);
    setActive(view->E_RewardImage(), !removed);
    setActive(view->E_RemoveAdButton(), removed);
    if (removed) {
        setText(view->E_RemoveAdRewardValueText(), OfflineMoneyText(adReward));
    } else {
        NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
        const int32_t mul = numbers ? NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(numbers) : 1;
        setText(view->E_MulValueText(), "x" + std::to_string(mul));
        setText(view->E_AdRewardValueText(), OfflineMoneyText(adReward));
        setText(view->E_RewardValueText(), OfflineMoneyText(reward));
    }
}

namespace {

// The offline window on screen, as the ad state is now; a hidden one is left for its next showing.
void RefreshShownOfflineWindow(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    UIOfflineIncome* window = ui ? UIComponentSystem::GetWindow<UIOfflineIncome>(ui) : nullptr;
    if (window && UIComponentSystem::IsWindowInVisible<UIOfflineIncome>(ui))
        UIOfflineIncomeSystem::RefreshOffer(window);
}

}  // namespace

FORGE_EVENT(RemoveAdAllEventUIOfflineIncomeRefresh, SceneType::Client, RemoveAdAllEvent) {
    RefreshShownOfflineWindow(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventUIOfflineIncomeRefresh, SceneType::Client, EnableAdAllEvent) {
    RefreshShownOfflineWindow(scene);
    co_return;
}

void UIOfflineIncomeSystem::OnAd(UIOfflineIncome* self) {
    if (self->claimed) return;
    const int64_t id = self->InstanceId();
    const int32_t showing = self->showing;
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::Offline_earnings_reward,
        [id, showing] {
            auto* window = FindLive<UIOfflineIncome>(id);
            if (!window || window->claimed || window->showing != showing) return;
            window->claimed = true;
            if (auto* offline = OfflineSceneComponent<OfflineIncomeComponent>(window))
                OfflineIncomeComponentSystem::ClaimAdReward(offline);
            OfflineFlyCoins(window, 20);
            Close(window);
        },
        nullptr, true);
}

namespace {

// Collects the offer as the window's close does (the multiple when ads are bought off, else the plain
// amount); the number of coins that fly for it.
int CollectAsClosed(OfflineIncomeComponent* offline) {
    if (OfflineAdsRemoved(offline)) {
        OfflineIncomeComponentSystem::ClaimAdReward(offline);
        return 20;
    }
    OfflineIncomeComponentSystem::ClaimReward(offline);
    return 5;
}

}  // namespace

void UIOfflineIncomeSystem::OnClose(UIOfflineIncome* self) {
    if (self->claimed) return;
    self->claimed = true;
    if (auto* offline = OfflineSceneComponent<OfflineIncomeComponent>(self))
        OfflineFlyCoins(self, CollectAsClosed(offline));
    Close(self);
}

void UIOfflineIncomeSystem::Close(UIOfflineIncome* self) {
    Ref<UIOfflineIncome> keep = self;
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIOfflineIncome>(ui);
    if (keep->IsDisposed()) return;
    CameraHelper::SetCanMove(self, true);
    if (UIOfflineIncomeViewComponent* view = self->View(); view && view->E_BigImageImage()) {
        eng::RewindTweens(view->E_BigImageImage()->GetNode());
        eng::KillTweens(view->E_BigImageImage()->GetNode());
    }
}

CoTask<> UIOfflineIncomeHelper::ShowOfflineIncome(Scene* scene) {
    if (!scene || scene->IsDisposed()) co_return;
    auto* offline = scene->GetComponent<OfflineIncomeComponent>();
    if (!offline || OfflineIncomeComponentSystem::GetRewardValue(offline) <= 0) co_return;
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui) co_return;
    CoTask<> shown = UIComponentSystem::ShowWindow<UIOfflineIncome>(ui);
    co_await shown;
}

// Closing the game with an offer uncollected (its window open, or its rewarded ad cut short by the quit)
// collects it as the window's close would, into the exit save: the time it counts is gone once that save
// stamps the time of leaving.
FORGE_EVENT(AppQuitEventOfflineIncomeCollect, SceneType::Client, AppQuitEvent) {
    auto* offline = scene->GetComponent<OfflineIncomeComponent>();
    if (offline && offline->cacheRewardValue > 0) {
        auto* ui = scene->GetComponent<UIComponent>();
        UIOfflineIncome* window = ui ? UIComponentSystem::GetWindow<UIOfflineIncome>(ui) : nullptr;
        if (window) window->claimed = true;  // its buttons pay nothing more
        CollectAsClosed(offline);
    }
    co_return;
}

namespace {

// Leaving the game (a pause, or the focus lost) notes when; coming back (a resume, or the focus regained)
// offers what the forge would have earned meanwhile. The save of the leaving is the save's to handle.
CoTask<> LeaveOrComeBack(Scene* scene, bool back) {
    auto* offline = scene->GetComponent<OfflineIncomeComponent>();
    if (!back) {
        if (offline) OfflineIncomeComponentSystem::Leave(offline);
        co_return;
    }
    if (offline) OfflineIncomeComponentSystem::ComeBack(offline);
    CoTask<> shown = UIOfflineIncomeHelper::ShowOfflineIncome(scene);
    co_await shown;
}

}  // namespace

FORGE_EVENT(AppPauseEventOfflineIncomeShow, SceneType::Client, AppPauseEvent) {
    CoTask<> done = LeaveOrComeBack(scene, !a.isPause);
    co_await done;
}

FORGE_EVENT(AppFocusEventOfflineIncomeShow, SceneType::Client, AppFocusEvent) {
    CoTask<> done = LeaveOrComeBack(scene, a.isFocus);
    co_await done;
}

}  // namespace forge
