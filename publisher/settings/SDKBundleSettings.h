#pragma once
// The kit's settings: one record, read from the data file that the content catalogue lists under
// "SDKBundle/Settings". A field the file leaves out keeps the default below. The service keys live in that
// file only, never in code, and never reach a log.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/template/Json.h"

namespace forge::eng {
class Catalog;
}

namespace forge::kit {

enum class BuildNumberConfigSource : int32_t { Local = 0, Remote = 1 };

struct QZColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const QZColor&) const = default;
};

// One step of a tier's staged cool-down: from `triggerThreshold` interstitials on (negative: any count).
struct AdBehaviorCdStageConfig {
    int32_t triggerThreshold = 0;
    float cdMultiplier = 1.0f;
    bool operator==(const AdBehaviorCdStageConfig&) const = default;
};

// A band of the ad-behaviour score and the cool-down multiplier it gives; a negative maxScore has no upper
// bound.
struct AdBehaviorScoreTierConfig {
    std::string tierName;
    int32_t minScore = 0;
    int32_t maxScore = 0;
    float cdMultiplier = 1.0f;
    std::optional<std::vector<AdBehaviorCdStageConfig>> stagedMultipliers;
    bool operator==(const AdBehaviorScoreTierConfig&) const = default;
};

class SDKBundleSettings {
public:
    static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";
    // What the start-up says when no settings file is found.
    static constexpr const char* kMissingMessage = "Can't find QZSDKBundle Settings file.";

    bool enableFPS = false;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    bool enableAutoBuildNumber = true;
    BuildNumberConfigSource buildNumberConfigSource = BuildNumberConfigSource::Local;
    std::vector<std::string> manualBuilds;
    std::string facebookAppId;
    std::string clientToken;
    bool enableOpenIntervalTime = true;
    float firstOpenInterstitialIntervalTime = 60.0f;
    float OpenInterstitialIntervalTime = 60.0f;
    float interstitialIntervalTime = 60.0f;
    std::string maxSDKKey;
    bool enableMaxAdReview = false;
    bool enableDevMode = false;
    bool enableBanner = false;
    bool enableIOSBanner = false;
    bool enableIOSUmpAttConsentGate = false;
    std::string androidAdmobAppID;
    std::string androidRewardAdUnitID;
    std::string androidInterstitialAdUnitID;
    std::string androidBannerAdUnitID;
    std::string iOSAdmobAppID;
    std::string iOSRewardAdUnitID;
    std::string iOSInterstitialAdUnitID;
    std::string iOSBannerAdUnitID;
    QZColor bannerBGColor;
    float canvasDesignWidth = 750.0f;
    float canvasDesignHeight = 1334.0f;
    float canvasMatchWidthOrHeight = 0.0f;
    bool enableAndroidInterstitialAsReward = true;
    bool enableIOSInterstitialAsReward = true;
    std::string SingularAPIkey;
    std::string SingularSecretkey;
    // The first attribution service's key when no override is set.
    std::string DefaultAppsFlyerDevKey;
    bool enableAppsFlyerDevKeyOverride = false;
    std::string appsFlyerDevKey;
    std::string appsFlyerIosAppId;
    bool enableAppsFlyerDebug = false;
    bool enableAndroidTikTokIaaSdk = false;
    std::string androidTikTokAppSecret;
    std::string androidTikTokAppId;
    std::string androidTikTokTTAppId;
    bool enableAndroidTikTokDebugMode = false;
    bool enableAndroidTikTokAutoIapTrack = false;
    bool enableMaxEventTracking = true;
    bool enableIronSourceAdQuality = false;
    std::string IronSourceAdQualityKey;
    std::string EditorIdfa;
    bool enableIOSAdBehaviorScoreTiering = false;
    bool enableAndroidAdBehaviorScoreTiering = false;
    int32_t livingDaysAdScoreCalculateDays = 10;
    int32_t livingDaysAdActionRecordMaxCount = 20;
    int32_t livingDaysAdActionRecordMinCount = 6;
    int32_t adCompletedRecordCount = 20;
    float highToleranceAdCompletedRate = 1.0f;
    float lowToleranceCdMultiplier = 1.2f;
    float adBehaviorMaxCdMultiplier = 3.0f;
    float adBehaviorFinalMaxCdMultiplier = 3.6f;
    std::optional<std::vector<AdBehaviorScoreTierConfig>> iosAdBehaviorScoreTierConfigs;
    std::optional<std::vector<AdBehaviorScoreTierConfig>> androidAdBehaviorScoreTierConfigs;

    // The settings of the current asset system's catalogue, or none: no catalogue entry or no file (`why`
    // gets kMissingMessage), or a file that does not read as settings (`why` says where, never what the
    // file holds there).
    static std::optional<SDKBundleSettings> Load(std::string* why = nullptr);
    static std::optional<SDKBundleSettings> Load(const eng::Catalog& catalog, std::string* why = nullptr);
    // The fields the object sets; throws std::invalid_argument naming the first field of a wrong type.
    static SDKBundleSettings FromJson(const eng::Json& json);

    // Fills the ad-behaviour tiers left empty and the tiering counts and caps that are not positive.
    void EnsureAdBehaviorScoreDefaults();
};

}  // namespace forge::kit
