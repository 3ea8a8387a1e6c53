#pragma once
// The kit's start-up. Its node sits at the root of the engine's first scene and is kept across scene loads;
// when it wakes it reads the settings, notes the first app version and the local A/B build, makes the
// kit's task runner, and then, in this order, waits for the player's consent, settles the tracking
// permission (none on this platform) and reads the store's age signals. Only when all three are done does
// it start analytics and the ad network, once per process.
//
// Nothing reports about the player before that: a consent that failed, or did not come within the wait
// guard (60 s of real time), starts the services with personalised ads and advertiser tracking off.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Graphic.h"
#include "publisher/startup/AgeSignalsMgr.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {

class QZSDKBundleBehaviour final : public eng::Behaviour {
public:
    static constexpr const char* TAG = "QZSDKBundle";

    // The one live instance, or none.
    static QZSDKBundleBehaviour* Instance() { return _instance; }
    // Makes the kit's node at the root of the current world's active scene; it starts by itself.
    static QZSDKBundleBehaviour* Place();

    // What the ad side asks (the ad handler at its start).
    static bool ShouldRestrictAds() { return AgeSignalsMgr::Instance().ShouldRestrictAds(); }
    static bool IsUserAdult() { return AgeSignalsMgr::Instance().IsVerifiedAdult(); }
    static const std::optional<AgeSignalsResult>& GetAgeSignalsResult() {
        return AgeSignalsMgr::Instance().CurrentResult;
    }
    // Whether the services were started with the player's consent to personalised ads: false before they
    // start, and after a consent that failed or did not come in time.
    static bool CanPersonaliseAds() { return personalisedAds_; }

    // The local A/B test: one build suffix from the settings' manualBuilds, drawn at the first launch and
    // again after each update of the application, kept in the preferences and reported at once as the
    // game-analytics build. `draw(n)` gives an index in [0, n); a uniform random one by default.
    static void SetupManualBuildVersion(const std::function<int(int)>& draw = {});
    // Entry `index` of manualBuilds trimmed; a blank entry gives index + 1 in two digits ("01").
    static std::string ResolveManualBuildSuffix(int index);

    // The kit log's level from the start-up on: warnings, since the kit's debug lines may name keys.
    static inline QZLogLevel logLevel = QZLogLevel::WARNING;
    float waitCallBackTime = 60.0f;
    bool enableAgeSignals = true;
    float ageSignalsTimeout = 5.0f;

    // None: the services have not been started; true: started; false: their start failed.
    std::optional<bool> IsInitialized() const { return _isInitialized; }
    bool IsWaitingCallBack() const { return isWaitCallBack; }
    float WaitedSeconds() const { return curWaitCallBackTime; }
    bool ConsentCompleted() const { return _consentCompleted; }
    bool AttCompleted() const { return _attCompleted; }
    bool AgeSignalsCompleted() const { return _ageSignalsCompleted; }

    // The frame-rate overlay's first line ("FPS: 59.98 (16.67 ms)"); empty while the overlay is off.
    const std::string& FpsText() const { return fpsText; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The engine's pause notice: a resume tells analytics.
    void OnApplicationPause(bool paused);
    // The wait guard, for one frame of `seconds` real time.
    void HandleCallbackTimeout(float seconds);

    // The services' start (the ad manager's included), replaceable in tests; by default analytics and the
    // ad manager.
    static inline std::function<void()> startAnalytics;
    static inline std::function<void()> startAds;

    // Back to a fresh process (tests).
    static void Reset();

private:
    void InitializeBaseComponents();
    void StartGDPRFlow();
    void OnConsentCallBack();
    void ContinueWithoutATT(const std::string& reason);
    void StartATTFlow(const std::string& reason);
    void OnTrackCallBack();
    void TryStartAgeSignalsFlow();
    void OnAgeSignalsComplete();
    void TryInitSDK();
    void InitSDK();
    void HandleTimeout();
    void Unsubscribe();
    // The developer overlay at the top left: frame rate, "Dev Test" and the age band, when the settings ask
    // for the frame rate or developer mode.
    void MakeOverlay();
    void UpdateOverlay(float seconds);

    static inline QZSDKBundleBehaviour* _instance = nullptr;
    static inline bool personalisedAds_ = false;

    std::optional<bool> _isInitialized;
    bool isWaitCallBack = false;
    float curWaitCallBackTime = 0.0f;
    bool _consentCompleted = false;
    bool _attCompleted = false;
    bool _ageSignalsCompleted = false;
    bool _sdkInitStarted = false;
    bool _attRequestStarted = false;
    int _lastLogSec = -1;
    int consentSub_ = 0;
    int trackingSub_ = 0;
    int ageSub_ = 0;

    static constexpr float updateInterval = 0.5f;
    float fps = 0.0f;
    std::string fpsText;
    float frameMS = 0.0f;
    float elapsedIntervalTime = 0.0f;
    int intervalFrameCount = 0;
    eng::Ref<eng::Text> fpsLabel_;
    eng::Ref<eng::Text> ageLabel_;
};

}  // namespace forge::kit
