#pragma once
// How the player treats ads, scored over the recent living days, and the interstitial cool-down it gives:
// a player who closes interstitials, clicks ads or leaves the game through one waits longer for the next.
// Active only with ad-behaviour tiering on (off by default). The profile is kept as JSON in the
// preferences and saved at each change.
//
// There is no platform activity to observe on the desktop: the kit's start-up forwards the engine's pause
// and resume (OnEnginePause / OnEngineResume); a platform that has background and foreground notices of
// its own forwards them through OnNativeBackground / OnNativeForeground.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publisher/support/Singleton.h"

namespace forge::kit {

enum class LivingDaysAdActionType {
    None = 0,
    ClickRewardAdBtn = 2,
    GainRewardAd = 4,
    ClosedInterAd = 6,
    ClickAd = 8,
    AdQuitGame = 10,
    AdLeaveGame = 12
};
enum class AdQuitConfidence { None = 0, Low = 1, Medium = 2, High = 3 };

struct AdBehaviorActionRecord {
    int64_t timestampUtcTicks = 0;
    int livingDays = 0;
    LivingDaysAdActionType actionType = LivingDaysAdActionType::None;
};
struct AdCompletedSample {
    int64_t timestampUtcTicks = 0;
    bool completed = false;
    bool lockedIncomplete = false;
};
struct AdClickJumpCandidate {
    int64_t clickUtcTicks = 0, backgroundUtcTicks = 0, foregroundUtcTicks = 0;
    std::string sessionId, adFormat, adUnitId, networkName, placement, creativeId;
    bool sawEnginePauseAfterClick = false, sawNativeBackgroundAfterClick = false, sawForegroundReturn = false;
    AdQuitConfidence confidence = AdQuitConfidence::None;
};
struct AdBehaviorProfileData {
    std::vector<AdBehaviorActionRecord> livingDaysAdRecords;
    std::vector<AdCompletedSample> adCompletedSamples;
    int livingDaysAdActionScore = 0;
    float adCompletedRate = 1.0f;
    std::optional<AdClickJumpCandidate> pendingAdClickJump;
};

class AdBehaviorScoreService final : public Singleton<AdBehaviorScoreService> {
public:
    static constexpr const char* TAG = "[AdBehaviorScore]";
    static constexpr const char* AD_BEHAVIOR_PROFILE_KEY = "SDKBundle_AD_BEHAVIOR_PROFILE";

    // Tiering is on in the settings.
    static bool IsEnabled();

    void AddLivingDaysAdRecord(LivingDaysAdActionType action);
    void RecordAdPlay();
    void RecordAdCompleted();
    void OnAdClicked(const std::string& format, const std::string& unit, const std::string& network,
                     const std::string& placement, const std::string& creative);
    void OnEnginePause();
    void OnEngineResume() { OnForeground(); }
    void OnNativeBackground();
    void OnNativeForeground() { OnForeground(); }
    void OnColdStart();
    void OnInterstitialShown() { ++m_sessionInterstitialShownCount; }
    // The interstitial cool-down in whole seconds for the current score, completion rate and the
    // interstitials shown in this launch.
    float GetCurrentInterstitialCooldown();

    // The score of one action done on a living day.
    static int ActionScore(LivingDaysAdActionType action, int livingDays);
    const AdBehaviorProfileData& Profile();
    int SessionInterstitialShownCount() const { return m_sessionInterstitialShownCount; }

    // Forgets the profile held in memory (the preferences keep theirs) and the launch's count.
    void Reset();

private:
    friend class Singleton<AdBehaviorScoreService>;
    friend std::default_delete<AdBehaviorScoreService>;
    AdBehaviorScoreService() = default;

    void Load();
    void Save();
    void Recalculate();
    void UpdateRate();
    void LockNewestIncomplete();
    void OnForeground();

    bool loaded_ = false;
    AdBehaviorProfileData m_profile;
    bool m_isDirty = false;
    int m_sessionInterstitialShownCount = 0;
};

}  // namespace forge::kit
