#pragma once
// The one call behind every ad-gated reward, and game time standing still while an ad is on screen.
//
//     AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(scene), AdType::Forging_reset_reward,
//                                         [id] { ... }, nullptr, true);
//
// The view subscribes to the ad network's notifications once, when it is added at start-up: a rewarded ad
// or an interstitial shown pauses both game-time timers, its close restarts them. A network that reports a
// show and never its close would leave game time frozen: once the longest ad and a margin have passed in
// real time since the show, game time runs again and the miss is logged. The network's notifications are
// pumped from this view's update, once a frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/entity/Entity.h"
#include "store/model/AdNames.h"

namespace forge {

class Scene;

// A component of AdComponent, added at start-up; not saved.
class AdViewComponent final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    FORGE_ENTITY(AdViewComponent, Entity)

    // The network's subscriptions made by this view.
    std::vector<int> subscriptions;
    // Game time was paused by an ad's show, at this device-clock time; 0 when not.
    int64_t pausedAtMs = 0;
    // Game-time restarts the watchdog had to make.
    int64_t watchdogRestarts = 0;
};

class AdViewComponentSystem {
public:
    // What the watchdog allows past the longest ad before it restarts game time.
    static constexpr int64_t kWatchdogMarginMs = 10000;

    // The scene's ad view, or none.
    static AdViewComponent* Of(Scene* scene);
    // With ads bought off and `grantAtOnceWhenRemoved`: `success` at once, then QuestAdWatchedEvent.
    // Otherwise a rewarded ad when one is loaded: `success` then QuestAdWatchedEvent once the reward was
    // earned (exactly once, however often the network calls back), `fail` when it cannot be shown, neither
    // when it is closed early. With none loaded the toast AdNotReadyEvent. A missing view counts as ads on.
    // Always true.
    static bool ShowRewarded(AdViewComponent* self, const std::string& placement, std::function<void()> success,
                             std::function<void()> fail, bool grantAtOnceWhenRemoved);
    // An interstitial, unless ads are bought off or none is loaded; true when the network took the request
    // (a notification follows), false when it was refused or skipped.
    static bool ShowInterstitial(AdViewComponent* self);

    // The platform's rate-this-app dialog, through the publisher kit (the rating window's confirm button).
    static void ShowRate(AdViewComponent* self);

    static void Awake(AdViewComponent* self);
    static void Update(AdViewComponent* self);
    static void Destroy(AdViewComponent* self);
};

}  // namespace forge
