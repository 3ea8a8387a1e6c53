// The boost offer windows asked for by the offer pacing, and the boosts' daily reset.

#include "boosts/BoostOfferWindows.h"

#include <string>

#include "boosts/ChosenTableWindows.h"
#include "boosts/OfferWindowParts.h"
#include "boosts/model/BoostOfferEvents.h"
#include "game/model/TimeFormat.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/UIHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

// Two offer windows, for double income and for the transport speed-up, share their show, hide,
// button and payment steps through templates that take the window, the boost component and its
// system as parameters. An offer event opens one of them, or hands a chosen-table offer on with
// its world. In an open window a tap leads to a rewarded ad, a diamond payment or a decline, and a
// claim or a decline ends in Close. The claimed flag, cleared at each show, turns taps away while
// it is set. The ad events choose the buttons again, and the daily event resets both boosts.
FORGE_WINDOW_VIEW(UIDoubleIncomeViewComponent, UIDoubleIncome);
FORGE_WINDOW_VIEW(UITransportSpeedUpViewComponent, UITransportSpeedUp);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIDoubleIncomeEventHandler, UIDoubleIncome, "UI_DoubleIncome", UIDoubleIncomeViewComponent,
                              UIDoubleIncomeSystem, Normal);
FORGE_UI_PLAIN_WINDOW_HANDLER(UITransportSpeedUpEventHandler, UITransportSpeedUp, "UI_TransportSpeedUp",
                              UITransportSpeedUpViewComponent, UITransportSpeedUpSystem, Normal);

namespace {

// Looks the component up on the scene the entity belongs to, so a window finds its boost and a
// boost finds the wallet by the same route. Null when there is no scene or the scene lacks the
// component; callers must check.
template <class T>
T* OfferSceneComponent(const Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    return scene ? scene->GetComponent<T>() : nullptr;
}

// A balance equal to the cost is enough: 30 diamonds pay a cost of 30, 29 do not. Without a wallet
// the answer is false, so nothing can be claimed in a scene that has none.
template <class Boost>
bool OfferCanPay(const Boost* boost, int32_t cost) {
    auto* wallet = OfferSceneComponent<PlayerInfoComponent>(boost);
    return wallet && wallet->diamond >= static_cast<double>(cost);
}

// Grants the boost and takes its price in one call, or does neither and returns false. The
// affordability check has to come before the grant, because nothing below it would stop the
// balance from going under zero.
template <class Boost, class System>
bool OfferPayGems(Boost* boost) {
    if (!BoostGemClaim::CanClaimGemRewrd(boost)) return false;
    // Diamonds buy the same amount as an ad: the ad reward value is also what OfferShow prints as
    // the time on offer.
    System::AddRestTime(boost, System::GetAdRewardValue(boost));
    // The price is taken by adding its negative: a balance of 50 and a cost of 30 leave 20.
    if (auto* wallet = OfferSceneComponent<PlayerInfoComponent>(boost))
        PlayerInfoComponentSystem::AddDiamond(wallet, -static_cast<double>(System::GetClaimGemRewardCost(boost)));
    return true;
}

// The ad button or the diamond button, as the ad state and the balance are now: at the showing, and again
// when ads are bought off or come back on while the window is open.
template <class Window, class Boost, class System>
void OfferRefreshButtons(Window* self, eng::Button* ad, eng::Button* gem, eng::Image* gemImage,
                         eng::Text* gemValue) {
    // Without the boost there is neither a price nor a reward to offer, and both buttons stay as
    // they were.
    Boost* boost = OfferSceneComponent<Boost>(self);
    if (!boost) return;
    // Read anew at each call and never kept, so the same function serves a change in either
    // direction. The two calls below use opposite values, which leaves one way to claim on screen
    // at a time.
    const bool removed = OfferWindowAdsRemoved(self);
    OfferWindowSetActive(ad, !removed);
    OfferWindowSetActive(gem, removed);
    if (removed) {
        OfferWindowSetText(gemValue, std::to_string(System::GetClaimGemRewardCost(boost)));
        // The sprite follows the balance at this moment, while the button stays active even when
        // diamonds are short; the payment checks the balance again at the tap.
        const char* sprite =
            BoostGemClaim::CanClaimGemRewrd(boost) ? kBoostGemSpriteAffordable : kBoostGemSpriteShort;
        // The load runs detached, so the price and the buttons are set without waiting for the
        // sprite.
        if (gemImage)
            UIHelper::LoadSprite(gemImage, SceneHelper::DomainScene(self), self->Id, sprite).StartDetached();
    }
}

// The shared show sequence of the twins.
template <class Window, class Boost, class System>
void OfferShow(Window* self, eng::Image* big, eng::Image* bg, eng::Button* ad, eng::Text* time, eng::Button* gem,
               eng::Image* gemImage, eng::Text* gemValue) {
    // A window can be shown again after a claim; a flag left over from the previous showing would
    // make each tap handler return at once.
    self->claimed = false;
    self->showing += 1;
    OfferWindowStartAnimations(big, bg);
    CameraHelper::SetCanMove(self, false);
    Boost* boost = OfferSceneComponent<Boost>(self);
    // The animations have started and the camera is held by now, so a window without its boost
    // still opens, with its time text and buttons unchanged.
    if (!boost) return;
    // The ad button is the starting state; the refresh at the end hides it again when ads are
    // removed.
    OfferWindowSetActive(ad, true);
    // A duration the formatter gives no text for shows as an empty label.
    OfferWindowSetText(time, TimeFormat::OneUnitFormat(System::GetAdRewardValue(boost)).value_or(""));
    OfferRefreshButtons<Window, Boost, System>(self, ad, gem, gemImage, gemValue);
}

// The animations are stopped when OfferWindowHide reports true; on false they are left alone. The
// images may be null when the window has no view.
template <class Window>
void OfferHide(Window* self, eng::Image* big, eng::Image* bg) {
    if (OfferWindowHide(self)) OfferWindowStopAnimations(big, bg);
}

// These overloads let OfferAd close either window by its type. They must stay above that template:
// they sit in an unnamed namespace, where argument-dependent lookup at instantiation would not
// find them if they were declared later.
void CloseOffer(UIDoubleIncome* w) { UIDoubleIncomeSystem::Close(w); }
void CloseOffer(UITransportSpeedUp* w) { UITransportSpeedUpSystem::Close(w); }

// The reward is granted in the callback, not at the tap. There the boost is looked up again from
// the window handed in, since time may have passed while the ad ran. The afterClaim step runs
// after the grant, so what it publishes finds the boost already claimed.
template <class Window, class Boost, class System, class Claimed>
void OfferAd(Window* self, const char* placement, Claimed afterClaim) {
    if (self->claimed) return;
    OfferWindowShowRewarded(self, placement, [afterClaim](Window* window) {
        if (Boost* boost = OfferSceneComponent<Boost>(window)) {
            System::CliamAdReward(boost);
            afterClaim(window);
        }
        // Closes even when the boost was not found, in which case nothing was granted.
        CloseOffer(window);
    });
}

}  // namespace

// --- the wallet side ---------------------------------------------------------------------------------------

bool BoostGemClaim::CanClaimGemRewrd(const DoubleIncomeComponent* boost) {
    return OfferCanPay(boost, DoubleIncomeComponentSystem::GetClaimGemRewardCost(boost));
}
// Overloads rather than a template, so that the shared templates can call one name and get the
// cost from the system that matches the boost.
bool BoostGemClaim::CanClaimGemRewrd(const TransportSpeedUpComponent* boost) {
    return OfferCanPay(boost, TransportSpeedUpComponentSystem::GetClaimGemRewardCost(boost));
}
bool BoostGemClaim::CliamGemReward(DoubleIncomeComponent* boost) {
    return OfferPayGems<DoubleIncomeComponent, DoubleIncomeComponentSystem>(boost);
}
bool BoostGemClaim::CliamGemReward(TransportSpeedUpComponent* boost) {
    // The claim event goes out after a successful payment only, so listeners are not told of a
    // claim that was refused. OnGem relies on this and publishes nothing itself.
    const bool paid = OfferPayGems<TransportSpeedUpComponent, TransportSpeedUpComponentSystem>(boost);
    if (paid) PublishInScene(boost, TransportSpeedUpClaimEvent{});
    return paid;
}

// --- double income -----------------------------------------------------------------------------------------

void UIDoubleIncomeSystem::RegisterUIEvent(UIDoubleIncome* self) {
    UIDoubleIncomeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    // Each button is checked on its own, so a layout that lacks one still gets the others wired.
    // Listeners are added here and not in ShowWindow, which runs at each show and would pile them
    // up.
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &OnAd));
    if (eng::Button* b = view->E_GemButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnGem));
    if (eng::Button* b = view->E_NoThanksButton()) b->onClick.AddListener(WhileAlive(self, &OnNoThanks));
}

void UIDoubleIncomeSystem::ShowWindow(UIDoubleIncome* self, Entity*) {
    UIDoubleIncomeViewComponent* view = self->View();
    if (!view) return;
    OfferShow<UIDoubleIncome, DoubleIncomeComponent, DoubleIncomeComponentSystem>(
        self, view->E_BigImageImage(), view->E_BigImageBgImage(), view->E_AdButton(), view->E_TimeTextText(),
        view->E_GemButtonButton(), view->E_GemButtonImage(), view->E_GemValueText());
    // Runs after the shared sequence and detached: ShowWindow returns while the decline button's
    // reveal is still going on. The coroutine takes a Ref because it can outlast this call.
    OfferWindowRevealNoThanks(Ref<UIDoubleIncome>(self), view->E_NoThanksButton(), view->E_NoThanksText(), false)
        .StartDetached();
}

void UIDoubleIncomeSystem::RefreshButtons(UIDoubleIncome* self) {
    UIDoubleIncomeViewComponent* view = self->View();
    // After a claim the buttons stay as they are; a late ad event does not change them.
    if (!view || self->claimed) return;
    OfferRefreshButtons<UIDoubleIncome, DoubleIncomeComponent, DoubleIncomeComponentSystem>(
        self, view->E_AdButton(), view->E_GemButtonButton(), view->E_GemButtonImage(),
        view->E_GemValueText());
}

void UIDoubleIncomeSystem::OnAd(UIDoubleIncome* self) {
    OfferAd<UIDoubleIncome, DoubleIncomeComponent, DoubleIncomeComponentSystem>(self, AdType::Double_profit_reward,
                                                                               [](UIDoubleIncome*) {});
}

void UIDoubleIncomeSystem::OnGem(UIDoubleIncome* self) {
    if (self->claimed) return;
    // The result is not read: the window closes whether the payment went through or not, and with
    // too few diamonds nothing is charged or granted.
    if (auto* boost = OfferSceneComponent<DoubleIncomeComponent>(self)) BoostGemClaim::CliamGemReward(boost);
    Close(self);
}

void UIDoubleIncomeSystem::OnNoThanks(UIDoubleIncome* self) {
    if (self->claimed) return;
    // Counted here and not in Close, because claims go through Close as well and are not declines.
    OfferWindowCountDecline(self);
    Close(self);
}

void UIDoubleIncomeSystem::Close(UIDoubleIncome* self) {
    // A missing view still lets the window hide; the animation step then gets null images.
    UIDoubleIncomeViewComponent* view = self->View();
    OfferHide(self, view ? view->E_BigImageImage() : nullptr, view ? view->E_BigImageBgImage() : nullptr);
}

// --- transport speed-up -------------------------------------------------------------------------------------

void UITransportSpeedUpSystem::RegisterUIEvent(UITransportSpeedUp* self) {
    UITransportSpeedUpViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &OnAd));
    if (eng::Button* b = view->E_GemButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnGem));
    if (eng::Button* b = view->E_NoThanksButton()) b->onClick.AddListener(WhileAlive(self, &OnNoThanks));
}

// The speed-up window's decline keeps whatever state its layout gives it.
void UITransportSpeedUpSystem::ShowWindow(UITransportSpeedUp* self, Entity*) {
    UITransportSpeedUpViewComponent* view = self->View();
    if (!view) return;
    OfferShow<UITransportSpeedUp, TransportSpeedUpComponent, TransportSpeedUpComponentSystem>(
        self, view->E_BigImageImage(), view->E_BigImageBgImage(), view->E_AdButton(), view->E_TimeTextText(),
        view->E_GemButtonButton(), view->E_GemButtonImage(), view->E_GemValueText());
}

void UITransportSpeedUpSystem::RefreshButtons(UITransportSpeedUp* self) {
    UITransportSpeedUpViewComponent* view = self->View();
    if (!view || self->claimed) return;
    OfferRefreshButtons<UITransportSpeedUp, TransportSpeedUpComponent, TransportSpeedUpComponentSystem>(
        self, view->E_AdButton(), view->E_GemButtonButton(), view->E_GemButtonImage(),
        view->E_GemValueText());
}

void UITransportSpeedUpSystem::OnAd(UITransportSpeedUp* self) {
    // A claim from this window moves the belts at once, as the main screen's claim does.
    OfferAd<UITransportSpeedUp, TransportSpeedUpComponent, TransportSpeedUpComponentSystem>(
        self, AdType::Transport_speedup_reward2,
        [](UITransportSpeedUp* window) { PublishInScene(window, TransportSpeedUpClaimEvent{}); });
}

void UITransportSpeedUpSystem::OnGem(UITransportSpeedUp* self) {
    if (self->claimed) return;
    // A successful payment publishes the speed-up's claim event inside CliamGemReward; publishing
    // here too would announce one claim twice.
    if (auto* boost = OfferSceneComponent<TransportSpeedUpComponent>(self)) BoostGemClaim::CliamGemReward(boost);
    Close(self);
}

void UITransportSpeedUpSystem::OnNoThanks(UITransportSpeedUp* self) {
    if (self->claimed) return;
    OfferWindowCountDecline(self);
    Close(self);
}

void UITransportSpeedUpSystem::Close(UITransportSpeedUp* self) {
    UITransportSpeedUpViewComponent* view = self->View();
    OfferHide(self, view ? view->E_BigImageImage() : nullptr, view ? view->E_BigImageBgImage() : nullptr);
}

// --- the requests of the offer pacing -----------------------------------------------------------------------

FORGE_EVENT(OpenBoostOfferEventShowWindow, SceneType::Client, OpenBoostOfferEvent) {
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui) co_return;
    if (a.window == BoostOfferWindow::DoubleIncome) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIDoubleIncome>(ui);
        co_await shown;
    } else if (a.window == BoostOfferWindow::TransportSpeedUp) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UITransportSpeedUp>(ui);
        co_await shown;
    } else {
        // The chosen-table offers open with their world, once its gate for them is open.
        Ref<Scene> keep = scene;
        // A reference that is empty or holds something other than a World becomes null here, and
        // the request is dropped without opening anything.
        Ref<World> world(dynamic_cast<World*>(a.world.get()));
        if (!world || world->IsDisposed()) co_return;
        // CrazyForging is tested by name and whatever value remains opens the reduce-times offer,
        // so a new window kind needs a branch of its own above.
        CoTask<> shown = a.window == BoostOfferWindow::CrazyForging ? ChosenTableOffers::OpenCrazyForging(keep.get(), world.get())
                                                                    : ChosenTableOffers::OpenReduceTimes(keep.get(), world.get());
        co_await shown;
    }
    co_return;
}

// Ads bought off, or back on when a timed removal runs out, while an offer is open: its buttons follow, so
// that a tap pays as the shown button says (the ad button would grant the boost at once with ads off; the
// diamond button would charge diamonds with ads on).
namespace {

// GetWindow can also return a window that is hidden. Refreshing it does no lasting work, since the
// next show chooses the buttons anew.
void RefreshOpenOffers(Scene* scene) {
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui) return;
    if (UIDoubleIncome* w = UIComponentSystem::GetWindow<UIDoubleIncome>(ui))
        UIDoubleIncomeSystem::RefreshButtons(w);
    if (UITransportSpeedUp* w = UIComponentSystem::GetWindow<UITransportSpeedUp>(ui))
        UITransportSpeedUpSystem::RefreshButtons(w);
}

}  // namespace

FORGE_EVENT(RemoveAdAllEventBoostOfferRefresh, SceneType::Client, RemoveAdAllEvent) {
    RefreshOpenOffers(scene);
    co_return;
}

// The same call as for the removal: the direction of the change is not passed on, because the
// refresh reads the ad state itself.
FORGE_EVENT(EnableAdAllEventBoostOfferRefresh, SceneType::Client, EnableAdAllEvent) {
    RefreshOpenOffers(scene);
    co_return;
}

// --- the daily reset ----------------------------------------------------------------------------------------

FORGE_EVENT(DailyMidnightEventDoubleIncomeReset, SceneType::Client, DailyMidnightResetEvent) {
    if (auto* boost = scene->GetComponent<DoubleIncomeComponent>()) DoubleIncomeComponentSystem::DailyReset(boost);
    co_return;
}

// Listens to the same event as the double income reset. Each handler passes on its own boost
// alone, so neither has to run first.
FORGE_EVENT(DailyZeroResetEventSpeedUpReset, SceneType::Client, DailyMidnightResetEvent) {
    if (auto* boost = scene->GetComponent<TransportSpeedUpComponent>()) TransportSpeedUpComponentSystem::DailyReset(boost);
    co_return;
}

}  // namespace forge
