// The cask window and the clock window, and the clock's extension offer.

#include "boosts/PickupWindows.h"

#include <string>

#include "boosts/OfferWindowParts.h"

#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "game/model/WorldComponentSystem.h"
#include "game/ui/ESCurrency.h"
#include "game/ui/UIMain.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UICaskMoneyViewComponent, UICaskMoney);
FORGE_WINDOW_VIEW(UIClockInEnvironmentViewComponent, UIClockInEnvironment);
FORGE_UI_PLAIN_WINDOW_HANDLER(UICaskMoneyEventHandler, UICaskMoney, "UI_CaskMoney", UICaskMoneyViewComponent,
                              UICaskMoneySystem, Normal);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIClockInEnvironmentEventHandler, UIClockInEnvironment, "UI_ClockInEnvironment",
                              UIClockInEnvironmentViewComponent, UIClockInEnvironmentSystem, Normal);

namespace {

// Icons that fly to the counter for each claim: the base reward, the bigger one.
constexpr int kCaskMoneyIcons = 5;
constexpr int kCaskMoneyAdIcons = 20;
constexpr int kCaskDiamondIcons = 1;
constexpr int kCaskDiamondAdIcons = 5;

Scene* PickupScene(const Entity* e) { return e ? SceneHelper::DomainScene(e) : nullptr; }

// The big picture through the client scene's asset container, owned by the window's logic component; none
// when the load gave nothing.
CoTask<std::shared_ptr<eng::Sprite>> PickupLoadPicture(Entity* owner, std::string address) {
    Scene* scene = PickupScene(owner);
    auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
    if (!assets) co_return nullptr;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(assets, owner->Id, std::move(address));
    co_return sprite;
}

// The decline: with ads bought off there is none; else it is revealed on the unscaled game clock.
template <class Window>
CoTask<> PickupRevealNoThanks(Ref<Window> window, eng::Button* button, eng::Text* text) {
    if (!button) co_return;
    if (OfferWindowAdsRemoved(window.get())) {
        button->GetNode().SetActive(false);
        co_return;
    }
    CoTask<> revealed = OfferWindowRevealNoThanks(window, button, text, false);
    co_await revealed;
}

// The main screen's money or diamond icon, the target of a claim's flight.
eng::Node* PickupCounterIcon(Entity* window, CaskCurrencyType kind) {
    UIMain* main = UIMainSystem::Of(window);
    UIMainViewComponent* mainView = main ? main->View() : nullptr;
    ESCurrency* bar = mainView ? mainView->ESCurrency() : nullptr;
    ESCurrencyViewComponent* barView = bar ? bar->View() : nullptr;
    if (!barView) return nullptr;
    eng::Image* icon = kind == CaskCurrencyType::Diamond ? barView->E_DiamondIcon() : barView->E_MoneyIcon();
    return icon ? &icon->GetNode() : nullptr;
}

void PickupFlyIcons(Entity* window, CaskCurrencyType kind, bool bigger) {
    eng::Node* target = PickupCounterIcon(window, kind);
    if (kind == CaskCurrencyType::Diamond) {
        VfxHelper::PlayVfx(PickupScene(window), kFlyDiamondImage, target, bigger ? kCaskDiamondAdIcons : kCaskDiamondIcons);
    } else {
        VfxHelper::PlayVfx(PickupScene(window), kFlyCoinImage, target, bigger ? kCaskMoneyAdIcons : kCaskMoneyIcons);
    }
}

std::string PickupAmount(CaskCurrencyType kind, double value) {
    const std::string amount = NumberUnitConversion::ToUnit(value, 1000);
    return kind == CaskCurrencyType::Diamond ? TextFieldHelper::GetGemFormat(amount) : TextFieldHelper::GetMoneyFormat(amount);
}

CaskCurrencyInEnvironmentInfo* PickupKindOf(CaskCurrencyInEnvironment* cask) {
    auto* info = cask ? cask->GetParent<CaskCurrencyInEnvironmentInfo>() : nullptr;
    return info && !info->IsDisposed() ? info : nullptr;
}

// The bigger reward of the held cask, paid once: the flight, the quest count, then the close.
void PickupClaimBigger(UICaskMoney* self) {
    CaskCurrencyInEnvironment* cask = self->Cask();
    CaskCurrencyInEnvironmentInfo* info = PickupKindOf(cask);
    if (!info) return;
    Ref<UICaskMoney> keep = self;
    self->claimed = true;
    const CaskCurrencyType kind = info->Kind();
    if (self->offeredBigger) {
        CaskCurrencyInEnvironmentInfoSystem::ClaimAdReward(info, *self->offeredBigger);
    } else {
        CaskCurrencyInEnvironmentInfoSystem::ClaimAdReward(info);
    }
    if (keep->IsDisposed()) return;
    PickupFlyIcons(self, kind, true);
    PublishInScene(self, GoldenSlimeFoundEvent{});
    if (!keep->IsDisposed()) UICaskMoneySystem::OnClose(self);
}

// The offer of a later cask: the bigger reward for an ad, or at once with ads bought off. Gives the bigger
// reward it wrote.
double PickupOfferBigger(UICaskMoneyViewComponent* view, CaskCurrencyInEnvironmentInfo* kind) {
    const CaskCurrencyType currency = kind->Kind();
    const double base = CaskCurrencyInEnvironmentInfoSystem::GetRewardValue(kind);
    const double bigger = CaskCurrencyInEnvironmentInfoSystem::GetAdRewardValue(kind);
    const bool removed = OfferWindowAdsRemoved(kind);
    OfferWindowSetActive(view->E_AdButton(), !removed);
    OfferWindowSetActive(view->E_RemoveAdButton(), removed);
    if (removed) {
        OfferWindowSetActive(view->E_DescText(), false);
        OfferWindowSetActive(view->E_RewardValueText(), false);
        OfferWindowSetText(view->E_RemoveAdRewardValueText(), PickupAmount(currency, bigger));
    } else {
        OfferWindowSetActive(view->E_MulValueText(), true);
        OfferWindowSetActive(view->E_DescText(), true);
        OfferWindowSetActive(view->E_RewardValueText(), true);
        OfferWindowSetText(view->E_AdRewardValueText(), PickupAmount(currency, bigger));
        OfferWindowSetText(view->E_RewardValueText(), PickupAmount(currency, base));
    }
    return bigger;
}

bool PickupShown(eng::Behaviour* b) {
    return b && b->GetNode().ActiveSelf();
}

// The decline of an open offer as the ad state now is: gone with ads bought off; with ads on again, revealed
// as at a showing unless it shows already.
template <class Window>
void PickupDeclineFollowsAds(Window* self, eng::Button* button, eng::Text* text) {
    if (!button) return;
    if (OfferWindowAdsRemoved(self)) {
        button->GetNode().SetActive(false);
    } else if (!button->GetNode().ActiveSelf()) {
        OfferWindowRevealNoThanks(Ref<Window>(self), button, text, false).StartDetached();
    }
}

ClockInEnvironmentComponent* PickupClocksOf(UIClockInEnvironment* self) {
    ClockInEnvironmentComponent* clocks = self->clockInEnvironmentComponent.get();
    return clocks && !clocks->IsDisposed() ? clocks : nullptr;
}

}  // namespace

// --- the cask window ------------------------------------------------------------------------------------------

CaskCurrencyInEnvironment* UICaskMoney::Cask() {
    CaskCurrencyInEnvironmentViewComponent* view = caskCurrencyInEnvironmentViewComponent.get();
    if (!view || view->IsDisposed()) return nullptr;
    auto* cask = view->GetParent<CaskCurrencyInEnvironment>();
    return cask && !cask->IsDisposed() ? cask : nullptr;
}

void UICaskMoneySystem::RegisterUIEvent(UICaskMoney* self) {
    UICaskMoneyViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* b = view->E_FirstTimeButton()) b->onClick.AddListener(WhileAlive(self, &OnFirsetGet));
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &OnGetAdReward));
    if (eng::Button* b = view->E_RemoveAdButton()) b->onClick.AddListener(WhileAlive(self, &OnGetRemoveAdReward));
    if (eng::Button* b = view->E_NoThanksButton()) b->onClick.AddListener(WhileAlive(self, &OnNoThanks));
}

void UICaskMoneySystem::ShowWindow(UICaskMoney* self, Entity* context) {
    UICaskMoneyViewComponent* view = self->View();
    if (!view) return;
    OfferWindowSetActive(view->E_FirstTimeButton(), false);
    OfferWindowSetActive(view->E_AdButton(), false);
    OfferWindowSetActive(view->E_RemoveAdButton(), false);
    OfferWindowSetActive(view->E_NoThanksButton(), false);
    OfferWindowSetActive(view->E_AdImageImage(), !OfferWindowAdsRemoved(self));
    self->caskCurrencyInEnvironmentViewComponent = dynamic_cast<CaskCurrencyInEnvironmentViewComponent*>(context);
    self->claimed = false;
    self->showing += 1;
    self->offeredBigger.reset();
    OfferWindowStartAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
    CameraHelper::SetCanMove(self, false);
    Show(Ref<UICaskMoney>(self)).StartDetached();
}

CoTask<> UICaskMoneySystem::Show(Ref<UICaskMoney> self) {
    const int32_t showing = self->showing;
    CaskCurrencyInEnvironmentInfo* info = PickupKindOf(self->Cask());
    if (!info) {
        // Nothing to claim (the cask went before its window came): the window does not stay.
        Log::Warning("UICaskMoney: shown without a cask");
        CoTask<> shown = UnscaledTimers(self.get())->WaitAsync(1);  // the window manager has finished showing it
        co_await shown;
        if (!self->IsDisposed() && self->showing == showing) OnClose(self.get());
        co_return;
    }
    Ref<CaskCurrencyInEnvironmentInfo> kind = info;
    CaskCurrencyInEnvironmentInfoSystem::CalRewardValue(kind.get());
    const CaskCurrencyType currency = kind->Kind();
    CoTask<std::shared_ptr<eng::Sprite>> loading =
        PickupLoadPicture(self.get(), currency == CaskCurrencyType::Diamond ? kCaskDiamondPicture : kCaskMoneyPicture);
    std::shared_ptr<eng::Sprite> picture = co_await loading;
    UICaskMoneyViewComponent* view = self->IsDisposed() ? nullptr : self->View();
    if (!view || view->IsDisposed() || !view->uiTransform || self->showing != showing || self->claimed) co_return;
    if (kind->IsDisposed() || !self->Cask()) co_return;
    if (eng::Image* big = view->E_BigImageImage(); big && picture) {
        big->sprite = picture;
        big->SetNativeSize();
    }
    const double base = CaskCurrencyInEnvironmentInfoSystem::GetRewardValue(kind.get());
    if (kind->isFirstTime) {
        // The first cask of its kind in this world is free at its base value, with no decline.
        OfferWindowSetActive(view->E_FirstTimeButton(), true);
        OfferWindowSetActive(view->E_MulValueText(), false);
        OfferWindowSetActive(view->E_DescText(), true);
        OfferWindowSetActive(view->E_RewardValueText(), true);
        OfferWindowSetText(view->E_RewardValueText(), PickupAmount(currency, base));
        co_return;
    }
    self->offeredBigger = PickupOfferBigger(view, kind.get());
    PickupRevealNoThanks(self, view->E_NoThanksButton(), view->E_NoThanksText()).StartDetached();
}

// Ads bought off, or back on when a timed removal runs out, while a later cask is offered: the offer follows,
// so that no button pays what it does not show (the remove-ad button would pay the bigger reward without
// the ad that is due again), and the decline is there exactly while ads are on.
void UICaskMoneySystem::FollowAds(UICaskMoney* self) {
    UICaskMoneyViewComponent* view = self->View();
    if (!view || self->claimed) return;
    OfferWindowSetActive(view->E_AdImageImage(), !OfferWindowAdsRemoved(self));
    CaskCurrencyInEnvironmentInfo* info = PickupKindOf(self->Cask());
    const bool offered = PickupShown(view->E_AdButton()) || PickupShown(view->E_RemoveAdButton());
    if (!info || info->isFirstTime || !offered) return;
    self->offeredBigger = PickupOfferBigger(view, info);
    PickupDeclineFollowsAds(self, view->E_NoThanksButton(), view->E_NoThanksText());
}

// The buttons that need no ad close the window even when its cask is gone meanwhile (nothing is paid then).
void UICaskMoneySystem::OnFirsetGet(UICaskMoney* self) {
    if (self->claimed) return;
    Ref<UICaskMoney> keep = self;
    OnGetReward(self);
    if (!keep->IsDisposed()) OnClose(self);
}

void UICaskMoneySystem::OnGetAdReward(UICaskMoney* self) {
    CaskCurrencyInEnvironmentInfo* info = self->claimed ? nullptr : PickupKindOf(self->Cask());
    if (!info) return;
    const char* placement =
        info->Kind() == CaskCurrencyType::Diamond ? AdType::Bucket_diamond_reward : AdType::Bucket_gold_reward;
    // A success for a showing whose cask is gone pays nothing either.
    OfferWindowShowRewarded(self, placement, [](UICaskMoney* window) { PickupClaimBigger(window); });
}

void UICaskMoneySystem::OnGetRemoveAdReward(UICaskMoney* self) {
    if (self->claimed) return;
    Ref<UICaskMoney> keep = self;
    PickupClaimBigger(self);
    if (!keep->IsDisposed() && !keep->claimed) OnClose(self);
}

void UICaskMoneySystem::OnNoThanks(UICaskMoney* self) {
    if (self->claimed) return;
    Ref<UICaskMoney> keep = self;
    if (self->Cask()) OfferWindowCountDecline(self);
    OnGetReward(self);
    if (!keep->IsDisposed()) OnClose(self);
}

bool UICaskMoneySystem::OnGetReward(UICaskMoney* self) {
    CaskCurrencyInEnvironmentInfo* info = self->claimed ? nullptr : PickupKindOf(self->Cask());
    if (!info) return false;
    Ref<UICaskMoney> keep = self;
    self->claimed = true;
    const CaskCurrencyType kind = info->Kind();
    CaskCurrencyInEnvironmentInfoSystem::ClaimReward(info);
    if (keep->IsDisposed()) return false;
    PickupFlyIcons(self, kind, false);
    PublishInScene(self, GoldenSlimeFoundEvent{});
    return !keep->IsDisposed();
}

void UICaskMoneySystem::OnClose(UICaskMoney* self) {
    self->claimed = true;
    // The held view is let go before the removal, so the cask leaves the world once per showing.
    Ref<CaskCurrencyInEnvironment> cask = self->Cask();
    self->caskCurrencyInEnvironmentViewComponent = nullptr;
    if (!OfferWindowHide(self)) return;
    if (UICaskMoneyViewComponent* view = self->View())
        OfferWindowStopAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
    if (CaskCurrencyInEnvironmentInfo* info = PickupKindOf(cask.get()); info && !cask->IsDisposed())
        CaskCurrencyInEnvironmentInfoSystem::RemoveOne(info, cask.get());
}

// --- the clock window -----------------------------------------------------------------------------------------

void UIClockInEnvironmentSystem::RegisterUIEvent(UIClockInEnvironment* self) {
    UIClockInEnvironmentViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* b = view->E_FirstTimeButton()) b->onClick.AddListener(WhileAlive(self, &FirstClaimReward));
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &OnGetAdReward));
    if (eng::Button* b = view->E_NoThanksButton()) b->onClick.AddListener(WhileAlive(self, &OnNoThanks));
}

void UIClockInEnvironmentSystem::ShowWindow(UIClockInEnvironment* self, Entity* context) {
    UIClockInEnvironmentViewComponent* view = self->View();
    if (!view) return;
    if (auto* clocks = dynamic_cast<ClockInEnvironmentComponent*>(context)) self->clockInEnvironmentComponent = clocks;
    self->claimed = false;
    self->showing += 1;
    // Every button waits for the picture, so none of an earlier showing stays.
    OfferWindowSetActive(view->E_FirstTimeButton(), false);
    OfferWindowSetActive(view->E_AdButton(), false);
    OfferWindowSetActive(view->E_NoThanksButton(), false);
    OfferWindowStartAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
    CameraHelper::SetCanMove(self, false);
    OfferWindowSetActive(view->E_AdImageImage(), !OfferWindowAdsRemoved(self));
    Show(Ref<UIClockInEnvironment>(self)).StartDetached();
}

CoTask<> UIClockInEnvironmentSystem::Show(Ref<UIClockInEnvironment> self) {
    const int32_t showing = self->showing;
    Ref<ClockInEnvironmentComponent> clocks = PickupClocksOf(self.get());
    if (!clocks) {
        Log::Warning("UIClockInEnvironment: shown without a clock component");
        CoTask<> shown = UnscaledTimers(self.get())->WaitAsync(1);
        co_await shown;
        if (!self->IsDisposed() && self->showing == showing) OnClose(self.get());
        co_return;
    }
    const bool continuance = clocks->isContinuance;
    CoTask<std::shared_ptr<eng::Sprite>> loading =
        PickupLoadPicture(self.get(), continuance ? kClockContinuancePicture : kClockClaimPicture);
    std::shared_ptr<eng::Sprite> picture = co_await loading;
    UIClockInEnvironmentViewComponent* view = self->IsDisposed() ? nullptr : self->View();
    if (!view || view->IsDisposed() || !view->uiTransform || self->showing != showing || self->claimed) co_return;
    if (clocks->IsDisposed()) co_return;
    if (eng::Image* big = view->E_BigImageImage(); big && picture) {
        big->sprite = picture;
        big->SetNativeSize();
    }
    int32_t seconds = 0;
    bool decline = true;
    if (continuance) {
        seconds = ClockInEnvironmentComponentSystem::GetContinuanceAdRewardValue();
        OfferWindowSetActive(view->E_AdButton(), true);
        OfferWindowSetActive(view->E_DescContinuanceText(), true);
        OfferWindowSetActive(view->E_DescText(), false);
        const std::string length = OfferWindowLengthInWords(seconds);
        TextFieldHelper::SetTextL10N(view->E_DescContinuanceText(), kClockContinuanceDescKey, L10NArgs{FormatArg(length)});
        TextFieldHelper::SetTextL10N(view->E_TitleText(), kClockContinuanceTitleKey);
    } else {
        OfferWindowSetActive(view->E_DescContinuanceText(), false);
        OfferWindowSetActive(view->E_DescText(), true);
        TextFieldHelper::SetTextL10N(view->E_DescText(), kClockClaimDescKey);
        TextFieldHelper::SetTextL10N(view->E_TitleText(), kClockClaimTitleKey);
        if (clocks->isFirstTime) {
            // The first clock of a world is free, with no decline (as the first cask).
            seconds = ClockInEnvironmentComponentSystem::GetRewardValue();
            OfferWindowSetActive(view->E_FirstTimeButton(), true);
            decline = false;
        } else {
            seconds = ClockInEnvironmentComponentSystem::GetAdRewardValue();
            OfferWindowSetActive(view->E_AdButton(), true);
        }
    }
    OfferWindowSetText(view->E_TimeTextText(), TimeFormat::OneUnitFormat(seconds).value_or(""));
    if (decline) {
        CoTask<> revealed = PickupRevealNoThanks(self, view->E_NoThanksButton(), view->E_NoThanksText());
        co_await revealed;
    }
}

// Ads bought off, or back on when a timed removal runs out, while a clock is offered for an ad: the ad mark
// and the decline follow (with ads on again the button asks for an ad, so it shows the mark, and the window
// can be declined).
void UIClockInEnvironmentSystem::FollowAds(UIClockInEnvironment* self) {
    UIClockInEnvironmentViewComponent* view = self->View();
    if (!view || self->claimed) return;
    OfferWindowSetActive(view->E_AdImageImage(), !OfferWindowAdsRemoved(self));
    if (PickupClocksOf(self) && PickupShown(view->E_AdButton()))
        PickupDeclineFollowsAds(self, view->E_NoThanksButton(), view->E_NoThanksText());
}

// The free claim and the decline close the window even when its world's clocks are gone meanwhile.
void UIClockInEnvironmentSystem::FirstClaimReward(UIClockInEnvironment* self) {
    if (self->claimed) return;
    Ref<UIClockInEnvironment> keep = self;
    self->claimed = true;
    if (ClockInEnvironmentComponent* clocks = PickupClocksOf(self); clocks && clocks->isFirstTime)
        ClockInEnvironmentComponentSystem::FirstClaimReward(clocks);
    if (!keep->IsDisposed()) OnClose(self);
}

void UIClockInEnvironmentSystem::OnGetAdReward(UIClockInEnvironment* self) {
    ClockInEnvironmentComponent* clocks = self->claimed ? nullptr : PickupClocksOf(self);
    if (!clocks) return;
    // The stage at the tap decides the offer.
    const bool continuance = clocks->isContinuance;
    OfferWindowShowRewarded(
        self, continuance ? AdType::Clock_time_extension_reward : AdType::Clock_time_reward,
        [continuance](UIClockInEnvironment* window) {
            ClockInEnvironmentComponent* live = PickupClocksOf(window);
            if (!live) return;
            Ref<UIClockInEnvironment> keep = window;
            window->claimed = true;
            if (continuance) {
                ClockInEnvironmentComponentSystem::ClaimContinuanceAdReward(live);
            } else {
                ClockInEnvironmentComponentSystem::ClaimAdReward(live);
            }
            if (!keep->IsDisposed()) OnClose(window);
        });
}

void UIClockInEnvironmentSystem::OnNoThanks(UIClockInEnvironment* self) {
    if (self->claimed) return;
    Ref<UIClockInEnvironment> keep = self;
    self->claimed = true;
    if (ClockInEnvironmentComponent* clocks = PickupClocksOf(self)) {
        ClockInEnvironmentComponentSystem::StartNewOne(clocks);
        OfferWindowCountDecline(self);
    }
    if (!keep->IsDisposed()) OnClose(self);
}

void UIClockInEnvironmentSystem::OnClose(UIClockInEnvironment* self) {
    if (!OfferWindowHide(self)) return;
    if (UIClockInEnvironmentViewComponent* view = self->View())
        OfferWindowStopAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
}

// --- opening them ---------------------------------------------------------------------------------------------

void PickupWindows::OpenCask(CaskCurrencyInEnvironmentViewComponent* view) {
    if (!view || view->IsDisposed()) return;
    if (UIComponent* ui = UIComponentSystem::Of(view)) UIComponentSystem::ShowWindow<UICaskMoney>(ui, view).StartDetached();
}

void PickupWindows::OpenClock(ClockInEnvironmentComponent* clocks) {
    if (!clocks || clocks->IsDisposed()) return;
    if (UIComponent* ui = UIComponentSystem::Of(clocks))
        UIComponentSystem::ShowWindow<UIClockInEnvironment>(ui, clocks).StartDetached();
}

// The offer opens by itself only over the main screen with no other window covering the world, so that it
// never stacks on another offer; the world then waits in its extension stage until the main screen or the
// world's view shows again.
void PickupWindows::OpenContinuance(ClockInEnvironmentComponentViewComponent* self) {
    auto* clocks = self && !self->IsDisposed() ? self->GetParent<ClockInEnvironmentComponent>() : nullptr;
    if (!clocks || clocks->IsDisposed() || !clocks->isContinuance || ClockInEnvironmentComponentSystem::HasActionRestTime(clocks))
        return;
    auto* world = clocks->GetParent<World>();
    Scene* scene = PickupScene(clocks);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    if (!world || !worlds || !worlds->currentWorld || worlds->currentWorld->configId != world->configId) return;
    UIComponent* ui = scene->GetComponent<UIComponent>();
    // The main screen counts as shown from its own show step on, which asks for the offer itself.
    UIMain* main = ui ? UIComponentSystem::GetWindow<UIMain>(ui) : nullptr;
    UIWindow* mainWindow = main ? main->GetParent<UIWindow>() : nullptr;
    eng::Node* mainRoot = mainWindow ? mainWindow->UITransform() : nullptr;
    if (!mainRoot || !mainRoot->ActiveInHierarchy()) return;
    if (auto* touch = scene->GetComponent<TouchComponent>(); touch && !touch->openUIList.empty()) return;
    OpenClock(clocks);
}

namespace {

void PickupWindowsFollowAds(Scene* scene) {
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui) return;
    if (UICaskMoney* cask = UIComponentSystem::GetWindow<UICaskMoney>(ui)) UICaskMoneySystem::FollowAds(cask);
    if (UIClockInEnvironment* clock = UIComponentSystem::GetWindow<UIClockInEnvironment>(ui))
        UIClockInEnvironmentSystem::FollowAds(clock);
}

}  // namespace

FORGE_EVENT(RemoveAdAllEventPickupWindowsRefresh, SceneType::Client, RemoveAdAllEvent) {
    PickupWindowsFollowAds(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventPickupWindowsRefresh, SceneType::Client, EnableAdAllEvent) {
    PickupWindowsFollowAds(scene);
    co_return;
}

FORGE_EVENT(ClockInEnvironmentCountDownTimerStopEventOpenUI, SceneType::Client, ClockInEnvironmentActionStopEvent) {
    Ref<ClockInEnvironmentComponent> clocks = a.data;
    if (!clocks || clocks->IsDisposed()) co_return;
    if (auto* view = clocks->GetComponent<ClockInEnvironmentComponentViewComponent>()) PickupWindows::OpenContinuance(view);
    co_return;
}

}  // namespace forge
