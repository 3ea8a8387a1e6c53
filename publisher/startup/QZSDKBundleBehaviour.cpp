/*
 * Drives the kit's start-up as a chain of steps, each of which sets a completion flag and calls
 * the next. Awake claims the single instance and prepares the task runner, consent leads to the
 * age signals, and InitSDK then starts analytics before ads. Failures on the way are logged and
 * mostly treated as a finished step, so the chain still reaches the start. Update runs beside it
 * and counts real time; when the wait grows too long, HandleTimeout closes the open steps and
 * starts the services itself. The flags belong to the component, while the instance pointer and
 * the personalised-ads answer are static.
 */
#include "publisher/startup/QZSDKBundleBehaviour.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/ads/AdBehaviorScoreService.h"
#include "publisher/ads/AdManager.h"
#include "publisher/ads/AdsHandler.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/startup/ConsentMgr.h"
#include "publisher/startup/Tracking.h"
#include "publisher/support/QZCoDelegator.h"

namespace forge::kit {
namespace {

std::string BundleBool(bool value) {
    return value ? "True" : "False";
}

// Keeps the three start states apart in the log: "null" for not started, "True" for started,
// "False" for a failed start.
std::string BundleStateText(const std::optional<bool>& state) {
    return state ? BundleBool(*state) : "null";
}

}  // namespace

// Awake decides whether the new component becomes Instance(), so a caller should not assume that
// the returned pointer is the live one.
QZSDKBundleBehaviour* QZSDKBundleBehaviour::Place() {
    eng::Node* node = eng::World::Current().CreateNode("QZSDKBundle");
    return node->Add<QZSDKBundleBehaviour>();
}

// The checks run before _instance is set. A component refused here never sets isWaitCallBack, so
// its Update counts no timeout, and its OnDestroy leaves the live instance's state alone.
void QZSDKBundleBehaviour::Awake() {
    if (GetNode().Parent() != nullptr) {
        QZLog::LogE(TAG, "QZSDKBundle对象必须放在场景根节点（root level）");
        return;
    }
    std::string why;
    if (!SDKBundle::SDKSettings(&why)) {
        // The game plays on without the kit's services.
        QZLog::LogW(TAG, why);
        return;
    }
    // The newcomer destroys its own node. The first instance keeps its subscriptions and flags,
    // because OnDestroy returns early for a component that is not _instance.
    if (_instance && _instance != this) {
        QZLog::LogW(TAG, "检测到重复的QZSDKBundle实例，销毁当前对象");
        GetNode().GetWorld().Destroy(&GetNode());
        return;
    }
    _instance = this;
    GetNode().DontDestroyOnLoad();
    QZLog::Log(TAG, "QZSDKBundle初始化开始");
    // Written only while empty, so that later launches and updates keep the version first noted.
    if (SDKBundle::GetFirstAppVersion().empty()) SDKBundle::SetFirstAppVersion(eng::App().version);
    // Has to come before InitializeBaseComponents, which opens the consent flow that leads on to
    // analytics: the build suffix must be settled by then.
    SetupManualBuildVersion();
    InitializeBaseComponents();
    const SDKBundleSettings& settings = SDKBundle::Settings();
    if (settings.enableFPS || settings.enableDevMode) MakeOverlay();
}

// Either setting, frame rate or developer mode, brings up all three lines. The canvas is a child
// of the kit's node and so stays with it across scene loads.
void QZSDKBundleBehaviour::MakeOverlay() {
    eng::World& world = GetNode().GetWorld();
    eng::Node* canvas = world.CreateNode("QZSDKBundleOverlay", &GetNode());
    canvas->EnsureRect();
    eng::Canvas* c = canvas->Add<eng::Canvas>();
    // A high order with overrideSorting keeps the text above canvases of a lower order.
    c->sortingOrder = 32000;
    c->overrideSorting = true;
    const char* names[] = {"FPS", "Dev", "Age"};
    for (int i = 0; i < 3; ++i) {
        eng::Node* line = world.CreateNode(names[i], canvas);
        eng::SetAnchors(*line, {0.0f, 1.0f}, {0.0f, 1.0f});
        eng::SetPivot(*line, {0.0f, 1.0f});
        // Anchor and pivot are both the top left corner, so y runs downwards in steps of one line
        // height: -16, -66 and -116 for the three lines.
        eng::SetAnchoredPosition(*line, {16.0f, -16.0f - 50.0f * static_cast<float>(i)});
        eng::SetSizeDelta(*line, {900.0f, 50.0f});
        eng::Text* text = line->Add<eng::Text>();
        text->fontSize = 40.0f;
        text->color = {1.0f, 1.0f, 1.0f, 1.0f};
        text->alignment = eng::Alignment::UpperLeft;
        text->richText = false;
        text->wordWrap = false;
        // The labels must not take touches meant for the game beneath them.
        text->raycastTarget = false;
        // The first and third labels are kept because UpdateOverlay rewrites them; "Dev Test"
        // never changes.
        if (i == 0) fpsLabel_ = text;
        if (i == 1) text->SetText("Dev Test");
        if (i == 2) {
            ageLabel_ = text;
            text->SetText("Age: " + AgeSignalsMgr::Instance().GetAgeRangeDescription());
        }
    }
}

// Averages over at least updateInterval instead of showing each frame's own rate, which would
// flicker. The frame is counted before the division, so the count is never zero. With 30 frames in
// 0.5 s, fps is 30 / 0.5 = 60 and frameMS is 500 / 30 = 16.67, shown as "FPS: 60.00 (16.67 ms)".
// Until the first interval ends, the text is empty.
void QZSDKBundleBehaviour::UpdateOverlay(float seconds) {
    ++intervalFrameCount;
    elapsedIntervalTime += seconds;
    if (elapsedIntervalTime >= updateInterval) {
        fps = std::round(static_cast<float>(intervalFrameCount) / elapsedIntervalTime * 100.0f) / 100.0f;
        frameMS =
            std::round(elapsedIntervalTime * 1000.0f / static_cast<float>(intervalFrameCount) * 100.0f) /
            100.0f;
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %.2f (%.2f ms)", static_cast<double>(fps),
                      static_cast<double>(frameMS));
        fpsText = text;
        elapsedIntervalTime = 0.0f;
        intervalFrameCount = 0;
    }
    if (eng::Text* label = fpsLabel_.Get()) label->SetText(fpsText);
    // Read again on each call, since the overlay is made while the age request may still be open
    // and the description can change later.
    if (eng::Text* label = ageLabel_.Get())
        label->SetText("Age: " + AgeSignalsMgr::Instance().GetAgeRangeDescription());
}

void QZSDKBundleBehaviour::InitializeBaseComponents() {
    try {
        // The task runner's node, "CoDelegator", lives at the root as the kit's does, across scene loads.
        eng::World& world = GetNode().GetWorld();
        // Looks through the whole world first, so that a runner already placed in a scene is used
        // and no second one is made.
        bool haveRunner = false;
        for (eng::Node* root : world.Roots())
            haveRunner = haveRunner || root->GetInChildren<QZCoDelegator>(true);
        if (!haveRunner) world.CreateNode("CoDelegator")->Add<QZCoDelegator>();
        eng::Node& runner = QZCoDelegator::Instance()->GetNode();
        // Only a runner at the root is marked to survive scene loads; one under a parent shares
        // that parent's life.
        if (!runner.Parent()) runner.DontDestroyOnLoad();
        QZLog::Initialize(logLevel);
        QZLog::Log(TAG, "基础组件初始化完成");
        StartGDPRFlow();
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("基础组件初始化失败: ") + e.what());
    }
}

void QZSDKBundleBehaviour::StartGDPRFlow() {
    QZLog::Log(TAG, "开始GDPR/UMP初始化流程");
    QZLog::Log(TAG,
               std::string("[UMP_ATT] runtime_mode=") +
                   (SDKBundle::IsIOSUmpATTConsentGateEnabled() ? "consent_gated" : "legacy_independent"));
    // Set before Init: if consent ends inside that call and the chain runs through to InitSDK, the
    // flag is cleared there, and setting it afterwards would start the wait again.
    isWaitCallBack = true;
    try {
        // Subscribed before Init, because KitEvent does not replay a notification to a handler
        // that joins late.
        consentSub_ = ConsentMgr::Instance().ConsentCallBackEvent.Subscribe([this] { OnConsentCallBack(); });
        ConsentMgr::Instance().Init();
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("GDPR流程启动失败: ") + e.what());
        // The handler is removed before going on, so that a notification arriving after the failed
        // start cannot run the same step twice.
        ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(consentSub_);
        ContinueWithoutATT("legacy_ump_start_exception");
    }
}

// Leaving the event from inside its own handler is allowed, since Raise walks a copy of the list.
// The outcome of the consent is not looked at here; InitSDK reads it from ConsentMgr when it fixes
// what the services may do.
void QZSDKBundleBehaviour::OnConsentCallBack() {
    QZLog::Log(TAG, "收到GDPR/UMP回调");
    ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(consentSub_);
    ContinueWithoutATT("legacy_non_ios");
}

// Closes the consent and tracking steps together, for a normal answer and for failures alike.
// Calling it after the services have started changes nothing about them: it logs the late
// decision, and the guards further down stop a second start.
void QZSDKBundleBehaviour::ContinueWithoutATT(const std::string& reason) {
    QZLog::Log(TAG, "[UMP_ATT] action=skip_att reason=" + reason + ", continueSdkInit=true");
    _consentCompleted = true;
    _attCompleted = true;
    if (_sdkInitStarted)
        QZLog::Log(TAG, "[UMP_ATT] late_consent_decision handled=true, sdkInitStarted=" +
                            BundleBool(_sdkInitStarted) +
                            ", sdkInitialized=" + BundleStateText(_isInitialized));
    TryStartAgeSignalsFlow();
}

void QZSDKBundleBehaviour::StartATTFlow(const std::string& reason) {
    if (_attRequestStarted && Tracking::CurrentATTState() == ATTState::Requesting) {
        QZLog::Log(TAG, "[UMP_ATT] duplicate_att_request ignored=true, reason=" + reason +
                            ", currentState=" + ATTStateName(Tracking::CurrentATTState()));
        return;
    }
    _attRequestStarted = true;
    try {
        trackingSub_ = Tracking::callBackEvent.Subscribe([this] { OnTrackCallBack(); });
        QZLog::Log(TAG, "[UMP_ATT] action=request_att reason=" + reason);
        QZLog::Log(TAG, std::string("[UMP_ATT] att_request_start currentState=") +
                            ATTStateName(Tracking::CurrentATTState()) + ", reason=" + reason);
        Tracking::TryRequestTrackingSafe();
    } catch (const std::exception& e) {
        QZLog::LogE(TAG,
                    std::string("[UMP_ATT] att_request_exception type=std::exception, message=") + e.what());
        ContinueWithoutATT("att_request_exception");
    }
}

void QZSDKBundleBehaviour::OnTrackCallBack() {
    Tracking::callBackEvent.Unsubscribe(trackingSub_);
    QZLog::Log(TAG, std::string("[UMP_ATT] att_callback state=") + ATTStateName(Tracking::CurrentATTState()) +
                        ", authorized=" + BundleBool(Tracking::IsAdvertisingTrackingAuthorized()) +
                        ", continueSdkInit=true");
    _attCompleted = true;
    TryStartAgeSignalsFlow();
}

void QZSDKBundleBehaviour::TryStartAgeSignalsFlow() {
    if (_ageSignalsCompleted) {
        QZLog::Log(TAG, "Age Signals流程已完成，跳过");
        return;
    }
    // Both flags are needed, so whichever step finishes last is the one that opens the age
    // request.
    if (!_consentCompleted || !_attCompleted) {
        QZLog::Log(TAG, "Age Signals流程启动条件未满足 - GDPR: " + BundleBool(_consentCompleted) +
                            ", ATT: " + BundleBool(_attCompleted));
        return;
    }
    try {
        QZLog::Log(TAG, "开始Age Signals流程");
        if (enableAgeSignals) {
            QZLog::Log(TAG, "初始化Age Signals管理器...");
            AgeSignalsMgr& ages = AgeSignalsMgr::Instance();
            ages.Init();
            // Drops the handler of an earlier pass, so that entering twice leaves one
            // subscription; on the first pass the id is 0, which is never handed out by KitEvent.
            ages.OnAgeSignalsComplete.Unsubscribe(ageSub_);
            // Must be in place before the task starts, or a quick result would go unheard and the
            // start would hang until the wait guard ends it.
            ageSub_ = ages.OnAgeSignalsComplete.Subscribe([this] { OnAgeSignalsComplete(); });
            QZCoDelegator::Instance()->StartTask(ages.RequestAgeSignalsWithTimeout(ageSignalsTimeout),
                                                 "AgeSignals");
        } else {
            QZLog::Log(TAG, "Age Signals已禁用，直接跳过");
            _ageSignalsCompleted = true;
            TryInitSDK();
        }
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("Age Signals初始化失败: ") + e.what());
        // A failed age check counts as finished, so it does not hold back the services.
        _ageSignalsCompleted = true;
        TryInitSDK();
    }
}

// The flag is set before the result is read for the log, so an exception while describing it still
// lets TryInitSDK pass. A missing result is logged as "null" and "N/A".
void QZSDKBundleBehaviour::OnAgeSignalsComplete() {
    try {
        AgeSignalsMgr& ages = AgeSignalsMgr::Instance();
        ages.OnAgeSignalsComplete.Unsubscribe(ageSub_);
        _ageSignalsCompleted = true;
        QZLog::Log(TAG, "Age Signals检测完成");
        const auto& result = ages.CurrentResult;
        QZLog::Log(TAG,
                   std::string("  - 验证状态: ") +
                       (result && result->userStatus ? VerificationStatusName(*result->userStatus) : "null"));
        QZLog::Log(TAG, "  - 年龄范围: " + (result ? ages.GetAgeRangeDescription() : std::string("N/A")));
        QZLog::Log(TAG, "  - 需要限制: " + BundleBool(ages.ShouldRestrictAds()));
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("Age Signals回调处理异常: ") + e.what());
    }
    TryInitSDK();
}

// The gate in front of InitSDK: it may be called at any point and returns, logging the reason,
// while a step is open.
void QZSDKBundleBehaviour::TryInitSDK() {
    // Comparing the optional with true lets both "not started" and "failed" through; a failed
    // start is then stopped by _sdkInitStarted.
    if (_isInitialized == true) {
        QZLog::Log(TAG, "SDK已经初始化过，跳过重复初始化");
        return;
    }
    if (_sdkInitStarted) {
        QZLog::Log(TAG, "SDK初始化已经开始，跳过重复调用");
        return;
    }
    if (!_consentCompleted) {
        QZLog::Log(TAG, "GDPR/UMP未完成，延迟SDK初始化");
        return;
    }
    if (!_attCompleted) {
        QZLog::Log(TAG, "ATT流程未完成，延迟SDK初始化");
        return;
    }
    if (!_ageSignalsCompleted) {
        QZLog::Log(TAG, "Age Signals流程未完成，延迟SDK初始化");
        return;
    }
    QZLog::Log(TAG, "所有前置条件满足，开始初始化SDK");
    InitSDK();
}

// Repeats the started checks of TryInitSDK because HandleTimeout comes here directly.
void QZSDKBundleBehaviour::InitSDK() {
    if (_isInitialized == true) {
        QZLog::LogW(TAG, "SDK已初始化，避免重复初始化");
        return;
    }
    // One start per process: a start that failed is not tried again.
    if (_sdkInitStarted) return;
    _sdkInitStarted = true;
    // Ends the wait guard, so a slow or failed start is not followed by a timeout.
    isWaitCallBack = false;
    QZLog::Log(TAG, "[UMP_ATT] sdk_init_start consentCompleted=" + BundleBool(_consentCompleted) +
                        ", attCompleted=" + BundleBool(_attCompleted) +
                        ", ageSignalsCompleted=" + BundleBool(_ageSignalsCompleted));
    QZLog::Log(TAG, "=== 开始SDK核心初始化 ===");
    try {
        // What the player allowed is fixed now, for the whole run: a consent that failed or never came
        // leaves personalised ads and advertiser tracking off.
        const ConsentMgr& consent = ConsentMgr::Instance();
        personalisedAds_ = consent.CanPersonaliseAds();
        // All three conditions must hold, and the value is set before analytics starts.
        // Tracking::isTrackingAllow() returns false on this platform, so even full consent gives
        // true && true && false, which is false.
        AnalyticsManager::SetAdvertiserTrackingAllowed(
            personalisedAds_ && consent.CanEnableAdvertiserTracking && Tracking::isTrackingAllow());
        QZLog::Log(TAG, "正在初始化Analytics...");
        if (startAnalytics) {
            startAnalytics();
        } else {
            AnalyticsManager::Initialize();
        }
        QZLog::Log(TAG, "Analytics初始化完成");
        QZLog::Log(TAG, "正在初始化Ads...");
        // Installed before the ads start, so the ad side can ask from its first moment. The age
        // result is fetched at the time of the call, and no result gives nullopt. Neither this
        // function nor the next captures the component, so both stay valid after it is destroyed.
        AdsHandler::AgeSignalsSource = []() -> std::optional<AdAgeSignals> {
            AgeSignalsMgr& ages = AgeSignalsMgr::Instance();
            if (!ages.CurrentResult) return std::nullopt;
            const auto& status = ages.CurrentResult->userStatus;
            return AdAgeSignals{ages.ShouldRestrictAds(), status ? VerificationStatusName(*status) : "null",
                                ages.GetAgeRangeDescription()};
        };
        AdsHandler::PersonalisedAdsAllowed = [] { return personalisedAds_; };
        if (startAds) {
            startAds();
        } else {
            AdManager::Instance().Init();
        }
        QZLog::Log(TAG, "Ads初始化完成");
        // Reached only when both starts returned without throwing; an exception from either one
        // sets false below.
        _isInitialized = true;
        QZLog::Log(TAG, "=== SDK初始化完成 ===");
        QZLog::Log(TAG, "[UMP_ATT] sdk_init_complete success=true");
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("SDK初始化失败: ") + e.what());
        _isInitialized = false;
        QZLog::Log(TAG, "[UMP_ATT] sdk_init_complete success=false, exceptionType=std::exception");
    }
}

void QZSDKBundleBehaviour::Update() {
    // Pumped before the wait is counted, so that a consent answer delivered in this frame goes
    // ahead of a timeout in the same frame.
    eng::Consent().Pump();
    // Unscaled time, so a game that slows or stops its clock does not stretch the wait.
    HandleCallbackTimeout(eng::Time().unscaledDeltaTime);
    if (fpsLabel_) UpdateOverlay(eng::Time().unscaledDeltaTime);
}

// One clock covers all the steps together, from StartGDPRFlow until InitSDK; it does not restart
// for each step.
void QZSDKBundleBehaviour::HandleCallbackTimeout(float seconds) {
    if (!isWaitCallBack) return;
    curWaitCallBackTime += seconds;
    const int whole = static_cast<int>(curWaitCallBackTime);
    // Logs once for each multiple of ten seconds past 30. At 30.02 s whole is 30 and a line is
    // written; the other frames of that second are held back by _lastLogSec, and the next line
    // comes at 40. A long frame from 39.9 to 41.1 s skips the 40 s line.
    if (curWaitCallBackTime > 30.0f && whole % 10 == 0 && whole != _lastLogSec) {
        _lastLogSec = whole;
        char waited[32];
        std::snprintf(waited, sizeof waited, "%.1f", static_cast<double>(curWaitCallBackTime));
        QZLog::Log(TAG, "等待回调中... GDPR: " + BundleBool(_consentCompleted) + ", ATT: " +
                            BundleBool(_attCompleted) + ", AgeSignals: " + BundleBool(_ageSignalsCompleted) +
                            ", ATT状态: " + ATTStateName(Tracking::CurrentATTState()) +
                            ", 已等待: " + waited + "秒");
    }
    if (curWaitCallBackTime >= waitCallBackTime) {
        QZLog::LogW(TAG, "等待回调超时(" + std::to_string(static_cast<int>(waitCallBackTime)) +
                             "秒)，执行强制初始化");
        HandleTimeout();
    }
}

// Closes whatever is still open and starts the services. A consent that had already completed is
// not abandoned, so a timeout during the age step keeps what the player allowed.
void QZSDKBundleBehaviour::HandleTimeout() {
    try {
        // Removed first, because ForceCompleteATT raises its event at once and an abandoned
        // consent notifies too; either would run the normal chain in the middle of this method.
        ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(consentSub_);
        Tracking::callBackEvent.Unsubscribe(trackingSub_);
        QZLog::LogW(TAG, "[UMP_ATT] flow_timeout consentCompleted=" + BundleBool(_consentCompleted) +
                             ", attCompleted=" + BundleBool(_attCompleted) + ", attState=" +
                             ATTStateName(Tracking::CurrentATTState()) + ", continueSdkInit=true");
        // A consent that has not come is given up: its late answer cannot turn on what starts now.
        if (!_consentCompleted) ConsentMgr::Instance().AbandonPendingConsentFlow("flow_timeout");
        if (!_attCompleted && Tracking::CurrentATTState() == ATTState::Requesting) {
            QZLog::LogW(TAG, "强制完成ATT流程");
            Tracking::ForceCompleteATT();
        }
        if (!_ageSignalsCompleted) {
            QZLog::LogW(TAG, "强制完成Age Signals流程");
            AgeSignalsMgr::Instance().ForceComplete();
        }
        isWaitCallBack = false;
        _consentCompleted = _attCompleted = _ageSignalsCompleted = true;
        QZLog::LogW(TAG, "超时强制初始化SDK");
        // If the age handler already started the services during the forced completion above,
        // InitSDK returns without starting them again.
        InitSDK();
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("超时处理异常: ") + e.what());
        _consentCompleted = true;
        ContinueWithoutATT("timeout_handler_exception");
    }
}

void QZSDKBundleBehaviour::OnApplicationPause(bool paused) {
    // A refused or duplicate component must not report the same pause or resume a second time.
    if (_instance != this) return;
    if (paused) {
        if (AdBehaviorScoreService::IsEnabled()) AdBehaviorScoreService::Instance().OnEnginePause();
        return;
    }
    QZLog::Log(TAG, "应用恢复前台，触发Analytics恢复事件");
    AnalyticsManager::OnApplicationResume();
    if (AdBehaviorScoreService::IsEnabled()) AdBehaviorScoreService::Instance().OnEngineResume();
}

// May be called at any stage: KitEvent ids begin at 1, so an id still at 0 matches no handler, and
// removing one twice does nothing.
void QZSDKBundleBehaviour::Unsubscribe() {
    ConsentMgr::Instance().ConsentCallBackEvent.Unsubscribe(consentSub_);
    Tracking::callBackEvent.Unsubscribe(trackingSub_);
    AgeSignalsMgr::Instance().OnAgeSignalsComplete.Unsubscribe(ageSub_);
}

void QZSDKBundleBehaviour::OnDestroy() {
    if (_instance != this) return;
    // Comes before ForceComplete below, so that ending the age request cannot call back into a
    // component that is being destroyed.
    Unsubscribe();
    _instance = nullptr;
    // The task runner that timed the age request goes with the scene: a request still running ends here, so
    // that a later start-up of this process asks again.
    AgeSignalsMgr::Instance().ForceComplete();
}

void QZSDKBundleBehaviour::Reset() {
    // The live component is detached but not destroyed. Once _instance is null, its later
    // OnDestroy returns at once and leaves the state of a new start alone.
    if (_instance) _instance->Unsubscribe();
    _instance = nullptr;
    personalisedAds_ = false;
    startAnalytics = {};
    startAds = {};
    logLevel = QZLogLevel::WARNING;
    ConsentMgr::Reset();
    Tracking::Reset();
    AgeSignalsMgr::Reset();
}

}  // namespace forge::kit
