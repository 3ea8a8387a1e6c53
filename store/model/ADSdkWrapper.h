#pragma once
// The game's one door to ads, through the publisher kit's ad manager (kit::AdManager, which paces and reports
// them, and kit::AdsHandler's notifications), and to analytics (eng::Analytics()); it adds nothing of its
// own. The views of the game may also send analytics through eng::Analytics() directly.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forge {

class ADSdkWrapper {
public:
    // The kit's ad manager: each call forwards to one call of it.
    static bool IsRewardADReady();
    static void ShowRewardAD(const std::string& eventName, std::function<void()> success, std::function<void()> fail);
    static bool IsInterstitialADReady();
    // False when the kit or the network skipped it (no notification follows).
    static bool ShowInterstitialAD();
    static bool IsBannerADReady();
    static void ShowBannerAD();
    static void HideBannerAD();
    // The banner's height in screen units; the network is not asked.
    static float GetBannerHeight() { return 160.0f; }

    // Once a frame: the network delivers what came due, then the kit moves its pacing and rewards on.
    static void Pump();

    // Subscriptions to the kit's ad notifications; earlier subscribers stay. Each returns an id for
    // Unsubscribe.
    static int OnRewardShownEvent(std::function<void()> callback);
    static int OnRewardCloseEvent(std::function<void()> callback);
    static int OnRewardLoadFailEvent(std::function<void()> callback);
    static int OnRewardFailedToShowEvent(std::function<void()> callback);
    static int OnInterstitialShownEvent(std::function<void()> callback);
    static int OnInterstitialCloseEvent(std::function<void()> callback);
    static int OnInterstitialLoadFailEvent(std::function<void()> callback);
    static int OnInterstitialFailedToShowEvent(std::function<void()> callback);
    static int OnBannerLoadEvent(std::function<void()> callback);
    static int OnBannerLoadFailEvent(std::function<void()> callback);
    static void Unsubscribe(int id);

    // Sends a custom analytics event with its integer values, in order.
    static void TrackCustomEvent(const std::string& name, std::vector<int32_t> values = {});
    // Sends the level-total event (once per table unlock).
    static void LevelTotalEvent();
};

}  // namespace forge
