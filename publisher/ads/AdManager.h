#pragma once
// What the game's ad wrapper calls: readiness checks, a rewarded ad for a placement with its caller's
// success and failure actions, an interstitial under the kit's pacing (the open cool-down of a launch and
// the interval between interstitials), the banner, and the stored ad counters. It drives AdsHandler.
//
// Init is called by the kit's start-up after consent (a second call does nothing); Update once a frame,
// after the network's pump: it moves the pacing on by the real time since the last frame.
//
// Every rewarded request runs at most one of its caller's actions: the success once the reward was earned,
// the failure when nothing could be shown or the ad failed to show; an ad closed without the reward runs
// neither. While one request is under way a second gets its failure at once, and the first keeps its
// actions; a request the network never ends (its close lost) fails once the longest ad would have closed,
// plus a margin, so that later requests are served again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "publisher/iap/QZIAPManager.h"  // KitEvent
#include "publisher/support/Singleton.h"

namespace forge::kit {

class AdManager final : public Singleton<AdManager> {
public:
    static constexpr const char* TAG = "[AdManager]";
    static constexpr const char* REWARD_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr const char* AD_IS_FIRST_OPEN = "AD_IS_FIRST_OPEN";
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";
    static constexpr float delayRewardTime = 0.1f;
    static inline const std::vector<int> adCountList{1, 5, 10, 15, 20};

    void Init();
    bool IsInited() const { return inited_; }
    void Update();

    bool IsRewardADReady() const;
    void ShowRewardAD(const std::string& placement, std::function<void()> done,
                      std::function<void()> failed = {});
    bool IsInterstitialADReady() const;
    bool IsInterstitialCanShow() const;
    // True when the interstitial was asked of the network (and not skipped by it).
    bool ShowInterstitialAD(const std::string& placement = {});
    bool IsBannerADReady() const;
    void ShowBannerAD();
    void HideBannerAD();
    void DestoryannerAD();
    float GetBannerHeigh() const;
    [[deprecated("the game removes ads on its own side")]] void RemoveAds();
    void ResetInterTime();
    float GetCurrentInterstitialInterval() const;
    // Beyond the network's longest ad: how long a rewarded request may wait for its end.
    static constexpr int64_t kRequestMarginMs = 5000;

    int RewardAdCount() const { return m_rewardAdCount; }
    void SetRewardAdCount(int value);
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    void SetInterstitialAdCount(int value);
    bool IsFirstOpen() const { return m_isFirstOpen; }
    void SetIsFirstOpen(bool value);
    bool IsRemoveAD() const { return m_isRemoveAD; }
    void SetIsRemoveAD(bool value);

    bool IsPlayingAD = false;
    bool isReadyInterTime = false;
    float curInterTime = 0.0f;
    float interIntervalTime = 0.0f;
    float cutdownOpenTime = 0.0f;

    // Forgets all state (a new process, in tests).
    void Reset();

private:
    friend class Singleton<AdManager>;
    friend std::default_delete<AdManager>;
    AdManager() = default;

    struct Request {
        std::string placement;
        std::function<void()> done, failed;
        int64_t askedAtMs = 0;
    };
    struct PendingReward {
        int64_t atMs;
        std::function<void()> done;
    };
    void Tick(float seconds);
    void OnInterClose();
    void OnInterFailedToShow();
    void OnRVClose();
    void OnRVRewardUser();
    void OnRVFailedToShow();
    void RunPendingRewards(bool all);
    void Fail(const char* why);
    void LogAdCount(const char* kind, int count);
    void TrackShowed(const std::string& kind);

    bool inited_ = false;
    int64_t lastUpdateMs_ = 0;
    std::optional<Request> request_;
    std::vector<PendingReward> pendingRewards_;
    std::vector<std::pair<KitEvent<>*, int>> subscriptions_;
    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    bool m_isFirstOpen = true;
    bool m_isRemoveAD = false;
    bool waitToShowBanner = false;
    float curWaitBannerTime = 0.0f;
};

// A new process for the kit's ads: the manager and the handler forget all they held (every subscriber
// too); the next Init starts them again.
void ResetKitAds();

}  // namespace forge::kit
