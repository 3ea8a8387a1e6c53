#pragma once
// The kit's facade. The game's ad and purchase wrappers and the kit's own managers reach analytics, the
// build version and the A/B test only through it: it reads the settings, keeps the build-version
// preferences, caps the values of a custom event, turns level results into analytics calls and forwards the
// rest to the analytics hub, the trackers and the A/B manager.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/kit/KitServices.h"
#include "publisher/analytics/KitTypes.h"
#include "publisher/settings/SDKBundleSettings.h"

namespace forge::kit {

using eng::ServiceParams;

class SDKBundle {
public:
    static constexpr const char* Version = "1.8.4.1.3";
    static constexpr float PRICE_MUL = 0.8f;
    static constexpr int DEFAULT_LEVEL_EVENT_MAX = 200;
    static constexpr int DEFAULT_LEVEL_TIME_MAX_MINUTES = 60;
    static inline int maxEventCount = 4;

    // The settings, loaded on first use with the ad-behaviour defaults filled in once; null while none
    // could be loaded (`why` then says why). A failed load is tried again at the next call.
    static const SDKBundleSettings* SDKSettings(std::string* why = nullptr);
    // The settings, or the defaults of every field while none could be loaded.
    static const SDKBundleSettings& Settings();
    // Uses `settings` from now on instead of the file (none: load the file again at the next use).
    static void UseSettings(std::optional<SDKBundleSettings> settings);

    static std::string GetExportName() { return std::string("SDKBundle_Max_Singular_AF_v") + Version; }

    // Subscribers told just before game analytics starts, and when remote configuration changed the build.
    static int OnBeforeGameAnalyticsInitialize(std::function<void()> callback);
    static int OnRemoteConfigUpdated(std::function<void()> callback);
    static void Unsubscribe(int id);

    static void SetGABuildNumber(const std::string& build);
    static void BeforeGameAnalyticsInitialize();

    // Analytics.
    static void LevelTotalEvent();
    static void GameLevelEvent(int worldId, int level);
    static void GameProductionEvent(int worldId, int index);
    static void OnGameStarted(int level, const std::string& p2 = {}, const std::string& p3 = {},
                              const std::optional<ServiceParams>& fields = {}, bool merge = false);
    static void GameSuccess(int level, const std::string& p2 = {}, const std::string& p3 = {},
                            const std::optional<ServiceParams>& fields = {}, bool merge = false);
    static void GameFailed(int level, const std::string& p2 = {}, const std::string& p3 = {},
                           const std::optional<ServiceParams>& fields = {}, bool merge = false);
    static void TutorialComplete();
    static void EnergyDepleted();
    static void UseProp();
    static void LevelSuccessTimeEvent(int level, float playSeconds, int max = DEFAULT_LEVEL_EVENT_MAX,
                                      int maxMinutes = DEFAULT_LEVEL_TIME_MAX_MINUTES);
    static void LevelTotalTimeEvent(int level, float totalSeconds, int max = DEFAULT_LEVEL_EVENT_MAX,
                                    int maxMinutes = DEFAULT_LEVEL_TIME_MAX_MINUTES);
    static void LevelReliveEvent(int level, int max = DEFAULT_LEVEL_EVENT_MAX);
    static void LevelHelpEvent(int level, int max = DEFAULT_LEVEL_EVENT_MAX);
    static void LevelLifeEvent(int level, int life, int max = DEFAULT_LEVEL_EVENT_MAX);
    static void TrackCustomEvent(const std::string& name, const std::optional<ServiceParams>& map);
    // The capped form: more than maxEventCount values is logged as an error, and still sent whole.
    static void TrackCustomEvent(const std::string& name, const std::vector<std::string>& values);
    static void TrackCustomEvent(const std::string& name, const std::vector<int32_t>& values);
    static void TrackPurchaseEvent(const StoreProduct& product, float defaultPrice,
                                   const std::string& itemType, const std::string& cartType);
    static void TrackFaceBookCustomEvent(const std::string& name, const std::optional<ServiceParams>& map);
    static void TrackFaceBookCustomEvent(const std::string& name, const std::string& parameter,
                                         const std::optional<std::string>& value);
    static void TrackFaceBookFakePurchaseEvent(float amount, const std::string& currency,
                                               const std::optional<ServiceParams>& map);
    static void TrackFirebaseCustomEvent(const std::string& name, const std::string& parameter = {},
                                         const std::optional<std::string>& value = {});
    static void TrackSingularCustomEvent(const std::string& name,
                                         const std::optional<ServiceParams>& map = {});
    static void TrackAppsFlyerCustomEvent(const std::string& name,
                                          const std::optional<ServiceParams>& map = {});

    static bool IsLevelEventAllowed(int level, int max);
    static int NormalizeLife(int life);
    static int ToCeilMinutes(double seconds, int maxMinutes);

    // Build version and A/B test.
    static bool IsRemoteBuildConfigEnabled();
    static bool IsLocalBuildConfigEnabled();
    static std::string GetBuildSuffix();
    static void SetBuildSuffix(const std::string& suffix);
    static std::string GetEffectiveBuildSuffix();
    static std::string GetFirstAppVersion();
    static void SetFirstAppVersion(const std::string& version);
    static std::string GetLocalABLastVersion();
    static void SetLocalABLastVersion(const std::string& version);
    static std::string GetFullBuildVersion();
    static void RemoteConfigUpdated();
    static std::optional<std::string> GetRemoteConfigJson(const std::string& key);
    static std::string GetCurrentABGroup();
    static int GetCurrentABGroupIndex(int defaultValue = 1);
    static bool IsABInitialized();
    static void TestForceABGroup(const std::string& group);
    static void TestClearForceABGroup();
    static void TestOverrideRemoteParam(const std::string& key, const std::string& value);
    static void TestClearOverrideParams();
    static void TestSetFirstAppVersion(const std::string& version);
    static void TestResetAB();
    static std::string TestGetABSnapshot();
    static std::optional<std::string> GetTestForcedGroupOrNull();
    static void LoadLocalTestOverrides();
    static bool EnsureTestAllowed(const std::string& apiName);

    // Settings getters. The ad units, interstitial-as-reward and tiering read the Android fields: the phone
    // build is an Android build.
    static float GetInterIntervalTime() { return Settings().interstitialIntervalTime; }
    static bool IsEnableDevMode() { return Settings().enableDevMode; }
    static bool IsEnableAndroidBannerAd() { return Settings().enableBanner; }
    static bool IsEnableIOSBannerAd() { return Settings().enableIOSBanner; }
    static const std::string& GetSDKKey() { return Settings().maxSDKKey; }
    static bool IsEnableOpenIntervalTime() { return Settings().enableOpenIntervalTime; }
    static float GetFirstOpenInterIntervalTime() { return Settings().firstOpenInterstitialIntervalTime; }
    static float GetOpenInterIntervalTime() { return Settings().OpenInterstitialIntervalTime; }
    static const std::string& GetRewardUnitID() { return Settings().androidRewardAdUnitID; }
    static const std::string& GetInterUnitID() { return Settings().androidInterstitialAdUnitID; }
    static const std::string& GetBannerUnitID() { return Settings().androidBannerAdUnitID; }
    static std::array<float, 4> GetBannerBGColor();
    static float GetCanvasDesignWidth() { return Settings().canvasDesignWidth; }
    static float GetCanvasDesignHeight() { return Settings().canvasDesignHeight; }
    static float GetCanvasMatchWidthOrHeight() { return Settings().canvasMatchWidthOrHeight; }
    static bool IsEnableInterstitialAsReward() { return Settings().enableAndroidInterstitialAsReward; }
    static bool IsEnableAdBehaviorScoreTiering() { return Settings().enableAndroidAdBehaviorScoreTiering; }
    static float GetAdBehaviorBaseInterstitialIntervalTime() { return Settings().interstitialIntervalTime; }
    static int32_t GetLivingDaysAdScoreCalculateDays() { return Settings().livingDaysAdScoreCalculateDays; }
    static int32_t GetLivingDaysAdActionRecordMaxCount() {
        return Settings().livingDaysAdActionRecordMaxCount;
    }
    static int32_t GetLivingDaysAdActionRecordMinCount() {
        return Settings().livingDaysAdActionRecordMinCount;
    }
    static int32_t GetAdCompletedRecordCount() { return Settings().adCompletedRecordCount; }
    static float GetHighToleranceAdCompletedRate() { return Settings().highToleranceAdCompletedRate; }
    static float GetLowToleranceCdMultiplier() { return Settings().lowToleranceCdMultiplier; }
    static float GetAdBehaviorMaxCdMultiplier() { return Settings().adBehaviorMaxCdMultiplier; }
    static float GetAdBehaviorFinalMaxCdMultiplier() { return Settings().adBehaviorFinalMaxCdMultiplier; }
    static const std::optional<std::vector<AdBehaviorScoreTierConfig>>& GetIOSAdBehaviorScoreTierConfigs() {
        return Settings().iosAdBehaviorScoreTierConfigs;
    }
    static const std::optional<std::vector<AdBehaviorScoreTierConfig>>&
    GetAndroidAdBehaviorScoreTierConfigs() {
        return Settings().androidAdBehaviorScoreTierConfigs;
    }
    static const std::optional<std::vector<AdBehaviorScoreTierConfig>>&
    GetPlatformAdBehaviorScoreTierConfigs() {
        return Settings().androidAdBehaviorScoreTierConfigs;
    }
    static const std::string& GetFacebookID() { return Settings().facebookAppId; }
    static const std::string& GetSingularAPIKey() { return Settings().SingularAPIkey; }
    static bool EnableAppsFlyerDebug() { return Settings().enableAppsFlyerDebug; }
    static bool EnableAndroidTikTokIaaSdk() { return Settings().enableAndroidTikTokIaaSdk; }
    static bool EnableAndroidTikTokDebugMode() { return Settings().enableAndroidTikTokDebugMode; }
    static bool EnableAndroidTikTokAutoIapTrack() { return Settings().enableAndroidTikTokAutoIapTrack; }
    static bool EnableIronSourceAdQuality() { return Settings().enableIronSourceAdQuality; }
    static const std::string& GetIronSourceAdQualityKey() { return Settings().IronSourceAdQualityKey; }
    static bool IsIOSUmpATTConsentGateEnabled() { return false; }
    static bool IsEnableAdReview() { return false; }
    static std::string GetAppsFlyerDevKey();
    static std::string GetAppsFlyerIosAppId();
    static std::string GetAndroidTikTokAppSecret();
    static std::string GetAndroidTikTokAppId();
    static std::string GetAndroidTikTokTTAppId();
    // The second attribution service's secret has no getter: only its manager reads it, from the settings,
    // straight into the service's start.

    // Back to a fresh process: cached preferences and subscribers dropped, the file's settings again (tests).
    static void Reset();

private:
    static inline std::optional<SDKBundleSettings> settings_;
    static inline bool settingsInjected_ = false;
    static inline std::optional<std::string> buildSuffix_;
    static inline std::optional<std::string> firstVersion_;
};

}  // namespace forge::kit
