#pragma once
// The kit's side of the ad network (eng::Ads()): it starts the network with the age-restriction and consent
// flags, loads and reloads the rewarded ad, the interstitial and the banner, shows them (an interstitial may
// stand in for a rewarded ad), raises the notifications the game subscribes to and reports every shown ad to
// analytics. A network installed in place of the one it started (a new run, a test) is started again at the
// next call or frame.
//
// Two seams are filled by the kit's start-up behaviour before it calls AdManager::Init (tests set them
// directly):
// - `AgeSignalsSource`: the current age signals, or none when there is no result (then the handler logs
//   that there is no age data and uses the default ad settings: not restricted);
// - `PersonalisedAdsAllowed`: whether the player's consent allows personalised ads; false after a consent
//   error or the start-up guard. Left empty it counts as false.
// Delays (the reload after a close, the load retries) run on the device clock, moved on by Update.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads/AdService.h"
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

    static inline std::function<std::optional<AdAgeSignals>()> AgeSignalsSource;
    static inline std::function<bool()> PersonalisedAdsAllowed;

    KitEvent<> OnInterLoadEvent, OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent,
        OnInterFailedToShowEvent, OnInterCloseEvent, OnInterClickEventEvent, OnInterRewardUserEvent;
    KitEvent<> OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent, OnRVStartEvent,
        OnRVEndEvent, OnRVRewardUserEvent, OnRVFailedToShowEvent, OnRVClickEevent;
    KitEvent<> OnBannerLoadEvent, OnBannerLoadFailEvent, OnBannerClickEvent;
    // The app is quitting and no frame follows: what waits for a later frame must happen now.
    KitEvent<> OnQuitEvent;

    bool IsBannerLoad = false;
    bool IsSetBannerBG = false;
    bool IsInitSuccess = false;
    bool TryShowBanner = false;
    bool BannerInitialize = false;

    void Init();
    // One frame: runs the delays that came due, and starts a network installed in place of the old one.
    void Update();
    bool IsRewardReady();
    bool IsInterstitialReady();
    // False when nothing was asked of the network (not started, or it skipped the show).
    bool ShowRewardAD(const std::string& placement = {});
    bool ShowInterstitialAD(const std::string& placement = {});
    bool ShowInterstitialAsReward(RewardShowType type, const std::string& placement = {});
    bool ShouldUseInterForHighEcpm() const;
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    // The banner's height in canvas units (the last good one, or 0, when the network gives none).
    float GetBannerHeight();
    bool IsAgeRestricted() const { return isAgeRestricted_; }
    RewardShowType CurrentRewardShowType() const { return currentRewardShowType_; }

    // Forgets every subscriber and all state (a new process, in tests).
    void Reset();

private:
    friend class Singleton<AdsHandler>;
    friend std::default_delete<AdsHandler>;
    AdsHandler() = default;

    struct Delayed {
        int64_t atMs;
        eng::AdFormat format;
    };

    // The network the handler started, started again when another was installed.
    eng::IAdService& Network();
    void StartNetwork();
    void OnEvent(const eng::AdEvent& event);
    void OnInitialized();
    void OnInterstitialEvent(const eng::AdEvent& event);
    void OnRewardedEvent(const eng::AdEvent& event);
    void OnBannerEvent(const eng::AdEvent& event);
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadLater(eng::AdFormat format, int64_t delayMs);
    void ClearSubstitute();
    void ReportShown(const std::string& name, bool rewarded);
    void TrackAdPlayDuration(const std::string& format, int64_t startMs, const eng::MediationAdInfo& info);
    void OnClicked(const eng::AdEvent& event);

    bool isAgeRestricted_ = false;
    bool started_ = false;
    std::weak_ptr<eng::IAdService> network_;
    const eng::IAdService* networkAt_ = nullptr;  // network_'s address, only compared while it lives
    int listenId_ = 0;
    RewardShowType currentRewardShowType_ = RewardShowType::None;
    bool interAsRewardDisplayed_ = false;
    std::string rewardPlacement_;  // of the rewarded request shown, for a fallback
    std::optional<eng::MediationAdInfo> lastRewardAdInfo_, lastInterstitialAdInfo_;
    int64_t interstitialDisplayStartMs_ = 0, rewardedDisplayStartMs_ = 0;
    int retryAttempt_ = 0, retryRVAttempt_ = 0;
    float lastValidBannerHeight_ = 0.0f;
    bool hasValidBannerHeight_ = false;
    std::vector<Delayed> delayed_;
};

}  // namespace forge::kit
