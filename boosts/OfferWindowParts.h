#pragma once
// The parts the offer windows of the boosts and the pickups have in common: the two endless animations of
// the big picture, the decline that is revealed after 2.5 s, the count of a decline toward an interstitial,
// the rewarded ad that pays only the showing that asked for it, and the hide at the close.
//
// A window that uses them has `bool claimed` (this showing has paid or closed) and `int32_t showing` (counts
// the showings).

#include <cstdint>
#include <string>

#include "game/model/GameTimers.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/tasks/CoTask.h"
#include "store/model/AdViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/view/ContentUses.h"
#include "ui/window/UIComponent.h"

namespace forge {

// The units of a length in words, "{0} minutes" in English.
FORGE_USED_L10N_KEY(kLengthDaysKey, "时间单位/天");
FORGE_USED_L10N_KEY(kLengthHoursKey, "时间单位/小时");
FORGE_USED_L10N_KEY(kLengthMinutesKey, "时间单位/分钟");
FORGE_USED_L10N_KEY(kLengthSecondsKey, "时间单位/秒");

// `seconds` by their largest part in words of the player's language ("2 minutes", "2分钟"), where the English
// is TimeFormat::OneUnitFullFormat's; empty for 0 seconds.
std::string OfferWindowLengthInWords(int32_t seconds);

// Null-safe setters of a view element.
void OfferWindowSetActive(eng::Behaviour* b, bool on);
void OfferWindowSetText(eng::Text* text, const std::string& value);

// The ads were bought off (the scene's AdComponent says so).
bool OfferWindowAdsRemoved(const Entity* e);

// A decline counts toward the next interstitial.
void OfferWindowCountDecline(const Entity* window);

// The picture pulses and the light behind it turns, without end, until the window closes.
void OfferWindowStartAnimations(eng::Image* big, eng::Image* bg);
// Back to the rest position, stopped, so that the next showing starts afresh.
void OfferWindowStopAnimations(eng::Image* big, eng::Image* bg);

// The clock of the decline's delay: the scaled or the unscaled game time.
ScaleTimerComponent* OfferWindowClock(const Entity* window, bool scaled);
// The text of the decline turns transparent until the reveal fades it in.
void OfferWindowClearText(eng::Text* text);
void OfferWindowFadeInText(eng::Text* text);

// The decline shows at once, untappable and with its text transparent; the text fades in after 2 s and the
// button takes taps 0.5 s later. A reveal of an earlier showing that is still waiting (an ad paused the
// clock) leaves the later showing alone.
template <class Window>
CoTask<> OfferWindowRevealNoThanks(Ref<Window> window, eng::Button* button, eng::Text* text, bool scaledClock) {
    if (!button) co_return;
    const int32_t showing = window->showing;
    button->GetNode().SetActive(true);
    button->interactable = false;
    OfferWindowClearText(text);
    CoTask<> first = OfferWindowClock(window.get(), scaledClock)->WaitAsync(2000);
    co_await first;
    if (window->IsDisposed() || window->showing != showing) co_return;
    OfferWindowFadeInText(text);
    CoTask<> second = OfferWindowClock(window.get(), scaledClock)->WaitAsync(500);
    co_await second;
    if (window->IsDisposed() || window->showing != showing) co_return;
    button->interactable = true;
}

// A rewarded ad for the showing on screen: `paid(window)` runs when the ad succeeds while the window is alive
// and that showing is still open and unpaid; a late success for a showing that has paid or gone pays nothing.
template <class Window, class Paid>
void OfferWindowShowRewarded(Window* self, const char* placement, Paid paid) {
    const int64_t id = self->InstanceId();
    const int32_t showing = self->showing;
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), placement,
        [id, showing, paid] {
            auto* window = FindLive<Window>(id);
            if (!window || window->claimed || window->showing != showing) return;
            paid(window);
        },
        nullptr, true);
}

// Marks the showing closed, hides the window and lets the camera move again; false when the hide disposed
// the window (nothing more may touch it then).
template <class Window>
bool OfferWindowHide(Window* self) {
    Ref<Window> keep = self;
    self->claimed = true;
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<Window>(ui);
    if (keep->IsDisposed()) return false;
    CameraHelper::SetCanMove(self, true);
    return true;
}

}  // namespace forge
