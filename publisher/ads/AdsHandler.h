#pragma once
// The kit's side of the ad network (eng::Ads()): it starts the network with the age-restriction flags, loads
// and reloads the rewarded ad, the interstitial and the banner, shows them (an interstitial may stand in for
// a rewarded ad), raises the notifications the game subscribes to and reports every shown ad to analytics.
//
// The age restriction comes through one seam, `AgeSignalsSource`, which the kit's start-up behaviour fills
// before it calls AdManager::Init (tests set it directly). Left empty, or giving none, the handler logs that
// there is no age data and starts with the default ad settings (not restricted).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "publisher/iap/QZIAPManager.h"  // KitEvent
#include "publisher/support/Singleton.h"

namespace forge::kit {

// What the age signals say, as the ad handler needs it.
struct AdAgeSignals {
    bool restricted = false;
    // The verification status and age range as text, for the log only.
    std::string status;
    std::string age;
};

class AdsHandler final : public Singleton<AdsHandler> {
public:
    static constexpr const char* TAG = "[AdsHandler]";
    static constexpr const char* SDK_NAME = "MAX";
    static constexpr const char* AD_TOTAL_EVENT = "ad_aa_Total_Event";
    static constexpr int AD_PLAY_DURATION_CAP_SECONDS = 180;
    static constexpr float AD_RELOAD_DELAY_AFTER_CLOSE = 0.3f;
    static constexpr float BANNER_SAFE_PADDING_CANVAS = 10.0f;

    enum class RewardShowType { None = 0, Reward = 1, NotReady = 2, HighEcpm = 3 };

    // Filled by the kit's start-up behaviour: the current age signals, or none when there is no result.
    static inline std::function<std::optional<AdAgeSignals>()> AgeSignalsSource;

    KitEvent<> OnInterLoadEvent, OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent,
        OnInterFailedToShowEvent, OnInterCloseEvent, OnInterClickEventEvent, OnInterRewardUserEvent;
    KitEvent<> OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent, OnRVStartEvent,
        OnRVEndEvent, OnRVRewardUserEvent, OnRVFailedToShowEvent, OnRVClickEevent;
    KitEvent<> OnBannerLoadEvent, OnBannerLoadFailEvent, OnBannerClickEvent;

    bool IsBannerLoad = false;
    bool IsSetBannerBG = false;
    bool IsInitSuccess = false;
    bool TryShowBanner = false;
    bool BannerInitialize = false;

    void Init();
    bool IsRewardReady() const;
    bool IsInterstitialReady() const;
    void ShowRewardAD();
    void ShowInterstitialAD();
    void ShowInterstitialAsReward(RewardShowType type);
    bool ShouldUseInterForHighEcpm() const;
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    float GetBannerHeight() const;
    bool IsAgeRestricted() const { return isAgeRestricted_; }

    // Forgets every subscriber and all state (a new process, in tests).
    void Reset();

private:
    friend class Singleton<AdsHandler>;
    friend std::default_delete<AdsHandler>;
    AdsHandler() = default;

    bool isAgeRestricted_ = false;
};

}  // namespace forge::kit
