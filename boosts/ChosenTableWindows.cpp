// The chosen-table offer windows. The twins share one show sequence; the traits say what differs (the
// offer's picture, the ad placements, the failed diamond claim, the clock of the decline's delay, the
// extension texts).

#include "boosts/ChosenTableWindows.h"

#include <memory>
#include <string>

#include "boosts/OfferWindowParts.h"

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/TimeFormat.h"
#include "game/ui/UIMain.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

// Runs two offer windows through one set of templates, with a traits struct for each window and
// thin public methods that forward to them. A showing starts in ChosenWindowShow, which marks the
// window unclaimed, hides the buttons, loads the pictures and then brings the buttons back. It
// ends through OnClose, reached from a successful claim, a decline or a boost that vanished during
// loading. The claimed flag and the showing counter tie these steps together, because window
// objects are reused and a load or an ad can outlast the showing that began it. When the ad state
// changes meanwhile, FollowAds redraws the claim's length and the buttons.
FORGE_WINDOW_VIEW(UICrazyForgingViewComponent, UICrazyForging);
FORGE_WINDOW_VIEW(UIReduceTimesViewComponent, UIReduceTimes);
FORGE_UI_PLAIN_WINDOW_HANDLER(UICrazyForgingEventHandler, UICrazyForging, "UI_CrazyForging",
                              UICrazyForgingViewComponent, UICrazyForgingSystem, Normal);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIReduceTimesEventHandler, UIReduceTimes, "UI_ReduceTimes",
                              UIReduceTimesViewComponent, UIReduceTimesSystem, Normal);

namespace {

struct CrazyWindowTraits {
    using Window = UICrazyForging;
    using Boost = ChooseItemDoubleIncomeComponent;
    using BoostSys = ChooseItemDoubleIncomeComponentSystem;
    using Sys = UICrazyForgingSystem;
    static constexpr const char* kFirstPlacement = AdType::Crazy_forging_time_reward;
    static constexpr const char* kExtensionPlacement = AdType::Crazy_forging_time_extension_reward;
    // With false here the store branch of ChosenWindowGem is discarded at compile time, so a
    // refused diamond claim leaves this window as it is.
    static constexpr bool kStoreWhenShort = false;
    static constexpr bool kScaledDecline = false;
    static const char* Picture(bool extension) {
        return extension ? kCrazyForgingExtensionSprite : kCrazyForgingFirstSprite;
    }
    static const char* Title(bool extension) {
        return extension ? kCrazyForgingExtensionTitleKey : kCrazyForgingTitleKey;
    }
    static const char* Desc() { return kCrazyForgingDescKey; }
    // This text names the extension's length, so the seconds are turned into words and passed as
    // the argument of the localized string.
    static void ExtensionDesc(eng::Text* text, int32_t seconds) {
        const L10NArgs args{FormatArg(OfferWindowLengthInWords(seconds))};
        TextFieldHelper::SetTextL10N(text, kCrazyForgingExtensionDescKey, args);
    }
};

struct ReduceWindowTraits {
    using Window = UIReduceTimes;
    using Boost = ChooseItemReduceTimesComponent;
    using BoostSys = ChooseItemReduceTimesComponentSystem;
    using Sys = UIReduceTimesSystem;
    static constexpr const char* kFirstPlacement = AdType::Forging_reduction_reward;
    static constexpr const char* kExtensionPlacement = AdType::Forging_reduction_time_extension_reward;
    static constexpr bool kStoreWhenShort = true;
    static constexpr bool kScaledDecline = true;
    // The reduce-times window keeps its layout's own picture.
    static const char* Picture(bool) { return nullptr; }
    // First claim and extension share one title here; the unused parameter keeps the call the same
    // for both traits.
    static const char* Title(bool) { return kReduceTimesTitleKey; }
    static const char* Desc() { return kReduceTimesDescKey; }
    // The extension text of this window takes no length, so the seconds are ignored.
    static void ExtensionDesc(eng::Text* text, int32_t) {
        TextFieldHelper::SetTextL10N(text, kReduceTimesExtensionDescKey);
    }
};

// Looks the boost up anew on each call instead of keeping a pointer, since the world can be
// disposed while the window is open. Callers must treat null as nothing left to claim.
template <class T>
typename T::Boost* ChosenWindowBoost(typename T::Window* self) {
    World* world = self->world.get();
    return world && !world->IsDisposed() ? world->template GetComponent<typename T::Boost>() : nullptr;
}

// Loads a sprite into an image through the window's container and remembers it for the release at the close.
template <class T>
CoTask<> ChosenWindowLoad(Ref<typename T::Window> self, eng::Image* image, std::string path) {
    // The container is added by ChosenWindowRegister; without it, or without a path or a slot, the
    // picture is skipped and the showing goes on.
    auto* container = self->template GetComponent<AddressableContainerComponent>();
    if (!container || path.empty() || !image) co_return;
    // The path is recorded before the load starts, so a close that comes while the load is pending
    // still finds it to release. Recording it after the await would miss that case.
    self->loadedSprites.push_back(path);
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(container, self->Id, path);
    // A window closed while the sprite loaded keeps its slots empty.
    if (self->IsDisposed() || self->claimed) co_return;
    image->sprite = std::move(sprite);
}

// Leaves one of the three claim buttons active: the ad button while ads are on, the diamond button
// when ads are removed and the boost can be paid for, and the grey one when it cannot. The decline
// button is not touched here.
template <class T>
void ChosenWindowRefreshButton(typename T::Window* self, typename T::Boost* boost) {
    auto* view = self->View();
    const bool removed = OfferWindowAdsRemoved(self);
    OfferWindowSetActive(view->E_AdButton(), !removed);
    const bool canPay = T::BoostSys::CanClaimGemRewrd(boost);
    OfferWindowSetActive(view->E_GemButtonButton(), removed && canPay);
    OfferWindowSetActive(view->E_GemGrayButtonButton(), removed && !canPay);
    // With ads on both diamond buttons are hidden, so no price is worked out.
    if (!removed) return;
    const std::string price =
        TextFieldHelper::GetGemFormat(std::to_string(T::BoostSys::GetClaimGemRewardCost(boost)));
    OfferWindowSetText(view->E_GemValueText(), price);
    OfferWindowSetText(view->E_GemGrayValueText(), price);
}

// Ads bought off, or back on when a timed removal runs out, while the window is open: the claim's length and
// the buttons follow, so that a tap pays as the shown button says (the ad button would grant the claim at
// once with ads off; a diamond button would charge diamonds with ads on).
template <class T>
void ChosenWindowFollowAds(typename T::Window* self) {
    // A settled showing is left alone, and so is a window that was never shown, because claimed
    // starts out true. The next showing reads the ad state itself.
    typename T::Boost* boost = self && !self->claimed ? ChosenWindowBoost<T>(self) : nullptr;
    auto* view = boost ? self->View() : nullptr;
    if (!view) return;
    // A diamond claim gives the extension's seconds, as the extension does.
    const bool extensionLength = boost->isContinuance || OfferWindowAdsRemoved(self);
    // The shorter rule is that one condition is enough: an extension with ads on and a first claim
    // with ads removed both show the continuance value, and only a first claim with ads on shows
    // the action value.
    const int32_t seconds = extensionLength ? T::BoostSys::GetContinuanceAdRewardValue(boost)
                                            : T::BoostSys::GetActionAdRewardValue(boost);
    // OneUnitFormat may give no result; the text is then emptied instead of keeping an outdated
    // length.
    OfferWindowSetText(view->E_TimeTextText(), TimeFormat::OneUnitFormat(seconds).value_or(""));
    ChosenWindowRefreshButton<T>(self, boost);
}

// The decline, revealed on the clock the traits name.
template <class T>
CoTask<> ChosenWindowRevealNoThanks(Ref<typename T::Window> self) {
    auto* view = self->View();
    return OfferWindowRevealNoThanks(self, view ? view->E_NoThanksButton() : nullptr,
                                     view ? view->E_NoThanksText() : nullptr, T::kScaledDecline);
}

// The Refs are taken by value because the coroutine suspends at the pictures and goes on after its
// caller has returned. RegisterUIEvent must have run before, since it supplies the container and
// the picture slots; with no slots the table loop makes no rounds.
template <class T>
CoTask<> ChosenWindowShow(Ref<typename T::Window> self, Ref<World> world) {
    auto* view = self->View();
    if (!view) co_return;
    self->world = world;
    self->claimed = false;
    // The number is copied to a local so that a suspended showing can tell it has been replaced.
    // If showing 4 waits for a picture while the window is closed and reopened as 5, the older
    // coroutine wakes, finds 5 instead of 4 and stops.
    self->showing += 1;
    const int32_t showing = self->showing;
    // The buttons wait for the pictures: none of an earlier showing may be tapped meanwhile (its decline
    // was revealed, and a claim before the choice of tables would be refused).
    for (eng::Button* b : {view->E_AdButton(), view->E_GemButtonButton(), view->E_GemGrayButtonButton(),
                           view->E_NoThanksButton()})
        OfferWindowSetActive(b, false);
    typename T::Boost* boost = ChosenWindowBoost<T>(self.get());
    if (!boost) co_return;
    // The raw boost pointer is used after an await only once gone() has tested this Ref, so every
    // new await in this function needs the same check behind it.
    Ref<typename T::Boost> keepBoost = boost;
    // Read once, so that picture, title and description agree even if the boost changes stage
    // during a load.
    const bool extension = boost->isContinuance;
    // The boost gone while a picture loaded (its world reset): the offer has nothing left to claim or to
    // decline, and would stand there without a button.
    auto gone = [&self, &keepBoost, showing] {
        // A replaced or settled showing is recognised before the boost is looked at. In the other
        // order an old coroutine could close the window under a newer showing.
        if (self->IsDisposed() || self->showing != showing || self->claimed) return true;
        if (!keepBoost->IsDisposed()) return false;
        T::Sys::OnClose(self.get());
        return true;
    };
    // Reduce-times returns null here, so its showing reaches the texts without suspending.
    if (const char* picture = T::Picture(extension)) {
        CoTask<> loaded = ChosenWindowLoad<T>(self, view->E_BigImageImage(), picture);
        co_await loaded;
        if (gone()) co_return;
    }
    OfferWindowSetActive(view->E_DescContinuanceText(), extension);
    OfferWindowSetActive(view->E_DescText(), !extension);
    // Needed for a first claim as well, because removed ads replace the time text with this length
    // further down.
    const int32_t extensionSeconds = T::BoostSys::GetContinuanceAdRewardValue(boost);
    if (extension) {
        T::ExtensionDesc(view->E_DescContinuanceText(), extensionSeconds);
        OfferWindowSetText(view->E_TimeTextText(), TimeFormat::OneUnitFormat(extensionSeconds).value_or(""));
    } else {
        TextFieldHelper::SetTextL10N(view->E_DescText(), T::Desc());
        OfferWindowSetText(view->E_TimeTextText(),
                         TimeFormat::OneUnitFormat(T::BoostSys::GetActionAdRewardValue(boost)).value_or(""));
        // Must come before selectedItemInfos is copied below, as the pictures are taken from that
        // list. An extension skips the choice and keeps the tables of the period that ended.
        T::BoostSys::ChooseItems(boost);
    }
    TextFieldHelper::SetTextL10N(view->E_TitleText(), T::Title(extension));
    // A diamond claim gives the extension's seconds.
    if (OfferWindowAdsRemoved(self.get()))
        OfferWindowSetText(view->E_TimeTextText(), TimeFormat::OneUnitFormat(extensionSeconds).value_or(""));
    // A copy, because the loop suspends at each picture and the boost's own list may change in the
    // meantime.
    const std::vector<EntityInfo> infos = boost->selectedItemInfos;
    // The shorter of the two lists sets the limit: two chosen tables fill the first two slots, and
    // a fourth table would get no picture.
    for (size_t i = 0; i < infos.size() && i < self->images.size(); ++i) {
        ForgingTable* table = T::BoostSys::GetForgingTableFromInfo(boost, infos[i]);
        const DocForgingItem* item = table ? GameTables().TbForgingItem.GetOrDefault(table->itemId) : nullptr;
        // A table or item that cannot be found leaves its own slot empty and does not shift the
        // others: if the first is missing, the second table still goes to the second slot.
        if (!item) continue;
        CoTask<> loaded = ChosenWindowLoad<T>(self, self->images[i], item->TemplatePath);
        co_await loaded;
        if (gone()) co_return;
    }
    OfferWindowStartAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
    // Done after the last gone() check, so a showing that ended during the loads cannot lock the
    // camera after its close.
    CameraHelper::SetCanMove(self.get(), false);
    OfferWindowSetActive(view->E_AdButton(), true);
    // This has the last word on the ad button switched on just above: with ads removed it is
    // hidden again in favour of a diamond button.
    ChosenWindowRefreshButton<T>(self.get(), boost);
    // The reveal starts last, so the decline's delay begins when the claim buttons appear and not
    // while the pictures load.
    CoTask<> reveal = ChosenWindowRevealNoThanks<T>(self);
    co_await reveal;
}

// Wires what the two windows share and must run before the first showing. The diamond buttons are
// left to the callers, whose handlers differ.
template <class T>
void ChosenWindowRegister(typename T::Window* self) {
    auto* view = self ? self->View() : nullptr;
    if (!view) return;
    self->template AddComponent<AddressableContainerComponent>();
    if (eng::Button* b = view->E_AdButton()) b->onClick.AddListener(WhileAlive(self, &T::Sys::OnGetAdReward));
    if (eng::Button* b = view->E_NoThanksButton())
        b->onClick.AddListener(WhileAlive(self, &T::Sys::OnNoThanks));
    // The slot order matters: the showing puts chosen table i into images[i].
    self->images = {view->E_Image1Image(), view->E_Image2Image(), view->E_Image3Image()};
}

template <class T>
void ChosenWindowClose(typename T::Window* self) {
    // A false from OfferWindowHide ends the close here, before any sprite is released or slot
    // cleared.
    if (!OfferWindowHide(self)) return;
    if (auto* container = self->template GetComponent<AddressableContainerComponent>())
        for (const std::string& path : self->loadedSprites)
            AddressableContainerComponentSystem::Release(container, self->Id, path);
    self->loadedSprites.clear();
    // The images share ownership of their sprites, so they are cleared too. Otherwise the old
    // pictures would be held after the release and would show again at the next opening until new
    // ones had loaded.
    for (eng::Image* image : self->images)
        if (image) image->sprite = nullptr;
    if (auto* view = self->View()) OfferWindowStopAnimations(view->E_BigImageImage(), view->E_BigImageBgImage());
}

template <class T>
void ChosenWindowAd(typename T::Window* self) {
    typename T::Boost* boost = ChosenWindowBoost<T>(self);
    if (self->claimed || !boost) return;
    // Fixed before the ad plays and captured by the callback, so the claim matches the placement
    // that was shown even if the boost's stage changes meanwhile.
    const bool extension = boost->isContinuance;
    OfferWindowShowRewarded(self, extension ? T::kExtensionPlacement : T::kFirstPlacement,
                            [extension](typename T::Window* window) {
                                // The boost is looked up again, because its world may have gone
                                // while the ad played; in that case nothing is claimed, but the
                                // window still closes.
                                if (typename T::Boost* b = ChosenWindowBoost<T>(window))
                                    extension ? T::BoostSys::ClaimContinuanceAdReward(b) : T::BoostSys::ClaimAdReward(b);
                                T::Sys::OnClose(window);
                            });
}

template <class T>
void ChosenWindowGem(typename T::Window* self) {
    typename T::Boost* boost = ChosenWindowBoost<T>(self);
    if (self->claimed || !boost) return;
    // A true result means the claim went through, and the window closes. After a refusal it is not
    // closed here, so the player can still choose.
    if (T::BoostSys::CliamGemReward(boost)) {
        T::Sys::OnClose(self);
        return;
    }
    // Only a short wallet sends the player to the store; a claim refused for the day's limit does not.
    if constexpr (T::kStoreWhenShort) {
        // If the boost still says it can be paid for, the refusal had another cause than the
        // price, and the store stays shut.
        if (T::BoostSys::CanClaimGemRewrd(boost)) return;
        if (Scene* scene = SceneHelper::DomainScene(self))
            EventSystem::Instance()->Publish(scene, OpenInGameStoreEvent{});
    }
}

template <class T>
void ChosenWindowNoThanks(typename T::Window* self) {
    if (self->claimed) return;
    // First claim and extension are declined the same way. When the boost is gone, the decline is
    // still counted and the window still closes.
    if (typename T::Boost* boost = ChosenWindowBoost<T>(self)) T::BoostSys::StartNewOne(boost);
    OfferWindowCountDecline(self);
    T::Sys::OnClose(self);
}

template <class T>
void ChosenWindowShowWindow(typename T::Window* self, Entity* context) {
    // A context that is no live World stops here, before anything of the previous showing is
    // reset.
    auto* world = dynamic_cast<World*>(context);
    if (!world || world->IsDisposed()) return;
    // ShowWindow returns void and cannot await, so the sequence runs detached, holding its own
    // Refs to the window and the world.
    ChosenWindowShow<T>(Ref<typename T::Window>(self), Ref<World>(world)).StartDetached();
}

template <class T>
CoTask<> ChosenWindowOpen(Scene* scene, World* world) {
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    if (!ui || !world) co_return;
    auto* boost = world->GetComponent<typename T::Boost>();
    // The offer exists only once the world's gate for it is open.
    if (!boost || !FeatureComponentSystem::IsUnlockOf(boost)) co_return;
    // The world is passed as the window's context, which ChosenWindowShowWindow casts back to
    // World.
    CoTask<> shown = UIComponentSystem::ShowWindow<typename T::Window>(ui, world);
    co_await shown;
}

}  // namespace

// --- crazy forging -----------------------------------------------------------------------------------------

void UICrazyForgingSystem::RegisterUIEvent(UICrazyForging* self) {
    ChosenWindowRegister<CrazyWindowTraits>(self);
    // The grey diamond button of crazy forging is not wired.
    if (auto* view = self ? self->View() : nullptr)
        if (eng::Button* b = view->E_GemButtonButton())
            b->onClick.AddListener(WhileAlive(self, &OnGetGemReward));
}
void UICrazyForgingSystem::ShowWindow(UICrazyForging* self, Entity* context) {
    ChosenWindowShowWindow<CrazyWindowTraits>(self, context);
}
// The templates take this method, OnNoThanks and OnClose through T::Sys, so these names must stay
// the same in both systems. The diamond handlers are wired by hand and may be named differently.
void UICrazyForgingSystem::OnGetAdReward(UICrazyForging* self) {
    ChosenWindowAd<CrazyWindowTraits>(self);
}
void UICrazyForgingSystem::OnGetGemReward(UICrazyForging* self) {
    ChosenWindowGem<CrazyWindowTraits>(self);
}
void UICrazyForgingSystem::OnNoThanks(UICrazyForging* self) {
    ChosenWindowNoThanks<CrazyWindowTraits>(self);
}
void UICrazyForgingSystem::OnClose(UICrazyForging* self) {
    ChosenWindowClose<CrazyWindowTraits>(self);
}

// --- reduce times ------------------------------------------------------------------------------------------

void UIReduceTimesSystem::RegisterUIEvent(UIReduceTimes* self) {
    ChosenWindowRegister<ReduceWindowTraits>(self);
    if (auto* view = self ? self->View() : nullptr) {
        if (eng::Button* b = view->E_GemButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnGem));
        if (eng::Button* b = view->E_GemGrayButtonButton())
            b->onClick.AddListener(WhileAlive(self, &OnGemGray));
    }
}
void UIReduceTimesSystem::ShowWindow(UIReduceTimes* self, Entity* context) {
    ChosenWindowShowWindow<ReduceWindowTraits>(self, context);
}
void UIReduceTimesSystem::OnGetAdReward(UIReduceTimes* self) {
    ChosenWindowAd<ReduceWindowTraits>(self);
}
void UIReduceTimesSystem::OnGem(UIReduceTimes* self) {
    ChosenWindowGem<ReduceWindowTraits>(self);
}
void UIReduceTimesSystem::OnGemGray(UIReduceTimes*) {}
void UIReduceTimesSystem::OnNoThanks(UIReduceTimes* self) {
    ChosenWindowNoThanks<ReduceWindowTraits>(self);
}
void UIReduceTimesSystem::OnClose(UIReduceTimes* self) {
    ChosenWindowClose<ReduceWindowTraits>(self);
}

void UICrazyForgingSystem::FollowAds(UICrazyForging* self) {
    ChosenWindowFollowAds<CrazyWindowTraits>(self);
}
void UIReduceTimesSystem::FollowAds(UIReduceTimes* self) {
    ChosenWindowFollowAds<ReduceWindowTraits>(self);
}

namespace {

// A window found here may be closed at the moment; FollowAds filters that out through the claimed
// flag. The two windows are handled independently, so one missing does not keep the other from
// following.
void ChosenWindowsFollowAds(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (!ui) return;
    if (UICrazyForging* w = UIComponentSystem::GetWindow<UICrazyForging>(ui))
        UICrazyForgingSystem::FollowAds(w);
    if (UIReduceTimes* w = UIComponentSystem::GetWindow<UIReduceTimes>(ui)) UIReduceTimesSystem::FollowAds(w);
}

}  // namespace

// Removal and return of ads run the same code, because the refresh reads the current ad state and
// not the direction of the change.
FORGE_EVENT(RemoveAdAllEventChosenTableWindowsRefresh, SceneType::Client, RemoveAdAllEvent) {
    ChosenWindowsFollowAds(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventChosenTableWindowsRefresh, SceneType::Client, EnableAdAllEvent) {
    ChosenWindowsFollowAds(scene);
    co_return;
}

CoTask<> ChosenTableOffers::OpenCrazyForging(Scene* scene, World* world) {
    return ChosenWindowOpen<CrazyWindowTraits>(scene, world);
}
CoTask<> ChosenTableOffers::OpenReduceTimes(Scene* scene, World* world) {
    return ChosenWindowOpen<ReduceWindowTraits>(scene, world);
}

}  // namespace forge
