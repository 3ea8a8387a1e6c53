/*
 * Paces interstitials, carries one rewarded request at a time from the ask to its end, and keeps
 * the stored ad counters and flags. Calls go down to AdsHandler, and its outcomes come back
 * through the events subscribed in Init. Each Update first lets the handler work, then hands out
 * due rewards, times out a stuck request and moves the pacing on in Tick. The request in request_
 * is what the reward, failure and close events act on, and whichever comes first takes it away, so
 * a later one finds nothing to do.
 */
#include "publisher/ads/AdManager.h"

#include <algorithm>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/ads/AdBehaviorScoreService.h"
#include "publisher/ads/AdsHandler.h"

#include "publisher/analytics/KitTypes.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

int64_t ManagerNowMs() {
    return eng::DeviceClock().UtcNowMs();
}

}  // namespace

void AdManager::Init() {
    if (inited_) return;
    inited_ = true;
    auto& prefs = eng::Prefs();
    m_rewardAdCount = prefs.GetInt(REWARD_AD_COUNT, 0);
    m_intertitialAdCount = prefs.GetInt(INTERSTITIAL_AD_COUNT, 0);
    // Flags are stored as 1 or -1. A missing key reads as -1 here, so ads stay on, while the next
    // line defaults to 1, so a missing key means a first open.
    m_isRemoveAD = prefs.GetInt(REMOVE_AD_KEY, -1) == 1;
    m_isFirstOpen = prefs.GetInt(AD_IS_FIRST_OPEN, 1) == 1;
    const SDKBundleSettings& settings = SDKBundle::Settings();
    if (AdBehaviorScoreService::IsEnabled()) AdBehaviorScoreService::Instance().OnColdStart();
    if (settings.enableOpenIntervalTime) {
        const float open = m_isFirstOpen ? settings.firstOpenInterstitialIntervalTime
                                         : settings.OpenInterstitialIntervalTime;
        interIntervalTime = cutdownOpenTime = open;
        // Cleared after the interval above was chosen from it. With the open interval switched off
        // this branch is skipped and the stored flag stays as it was.
        SetIsFirstOpen(false);
        SaveKitPrefs(TAG);
    } else {
        interIntervalTime = GetCurrentInterstitialInterval();
    }
    // Starting full makes the first interstitial due early. With no open cool-down the first Tick
    // that passes the handler check marks it ready. With an open time of 30 s and a normal
    // interval of 60 s, the count stands at 30 when the cool-down ends, so about 30 s more are
    // needed.
    curInterTime = interIntervalTime;
    AdsHandler& handler = AdsHandler::Instance();
    const auto on = [this](KitEvent<>& event, std::function<void()> action) {
        // The event and its id are kept together so that Reset can undo each subscription.
        subscriptions_.emplace_back(&event, event.Subscribe(std::move(action)));
    };
    on(handler.OnInterCloseEvent, [this] { OnInterClose(); });
    on(handler.OnRVCloseEvent, [this] { OnRVClose(); });
    on(handler.OnRVRewardUserEvent, [this] { OnRVRewardUser(); });
    on(handler.OnRVFailedToShowEvent, [this] { OnRVFailedToShow(); });
    on(handler.OnInterFailedToShowEvent, [this] { OnInterFailedToShow(); });
    // On quitting, rewards still inside their short delay are handed out at once, as no later
    // Update may come to do it.
    on(handler.OnQuitEvent, [this] { RunPendingRewards(true); });
    lastUpdateMs_ = ManagerNowMs();
    // Comes last, so the subscriptions are in place for whatever the network raises while it
    // starts.
    handler.Init();
}

void AdManager::Update() {
    if (!inited_) return;
    AdsHandler::Instance().Update();
    const int64_t now = ManagerNowMs();
    // The clock is wall time and can be set back; the clamp turns a negative step into 0 so the
    // pacing does not run backwards.
    const float seconds = static_cast<float>(std::max<int64_t>(0, now - lastUpdateMs_)) / 1000.0f;
    lastUpdateMs_ = now;
    RunPendingRewards(false);
    // With a longest ad of 60000 ms, the request fails once more than 65000 ms have passed since
    // it was asked.
    if (request_ && now - request_->askedAtMs > eng::Ads().LongestAdMs() + kRequestMarginMs) {
        IsPlayingAD = false;
        Fail("ShowRewardAD -> Failed, the network never ended the ad");
    }
    Tick(seconds);
}

void AdManager::Tick(float seconds) {
    AdsHandler& handler = AdsHandler::Instance();
    if (!handler.IsInitSuccess) return;
    if (waitToShowBanner) {
        // A banner asked for too early is tried again once a second until the handler has created
        // it.
        curWaitBannerTime += seconds;
        if (curWaitBannerTime >= 1.0f) {
            curWaitBannerTime = 0.0f;
            if (handler.BannerInitialize) {
                waitToShowBanner = false;
                handler.ShowBanner();
            }
        }
    }
    // Readiness holds until ResetInterTime clears it, so no time is counted meanwhile.
    if (m_isRemoveAD || isReadyInterTime) return;
    if (cutdownOpenTime > 0) {
        cutdownOpenTime -= seconds;
        if (cutdownOpenTime > 0) return;
        cutdownOpenTime = 0;
        // Init had put the open time in interIntervalTime; from here on the normal interval
        // applies.
        interIntervalTime = GetCurrentInterstitialInterval();
    }
    curInterTime += seconds;
    if (curInterTime >= interIntervalTime) {
        curInterTime = 0;
        isReadyInterTime = true;
    }
}

bool AdManager::IsRewardADReady() const {
    AdsHandler& handler = AdsHandler::Instance();
    if (handler.IsRewardReady()) return true;
    return SDKBundle::Settings().enableAndroidInterstitialAsReward && handler.IsInterstitialReady();
}

// Reads the placement from request_, so it has to run while the request is still held. Kind
// "Reward" with placement "shop" gives "ad_aa_Reward_Showed:ad_shop_Reward_Showed".
void AdManager::TrackShowed(const std::string& kind) {
    const std::string placement = request_ ? request_->placement : std::string();
    SDKBundle::TrackCustomEvent(
        AdsHandler::AD_TOTAL_EVENT,
        std::vector<std::string>{"ad_aa_" + kind + "_Showed:ad_" + placement + "_" + kind + "_Showed"});
}

void AdManager::ShowRewardAD(const std::string& placement, std::function<void()> done,
                             std::function<void()> failed) {
    if (request_) {
        // The request under way keeps its actions; this one could not be shown.
        QZLog::LogW(TAG, "ShowRewardAD -> Failed, another rewarded ad is under way");
        if (failed) failed();
        return;
    }
    AdsHandler& handler = AdsHandler::Instance();
    const bool rvReady = handler.IsRewardReady();
    const bool interReady =
        SDKBundle::Settings().enableAndroidInterstitialAsReward && handler.IsInterstitialReady();
    // Stored before the handler is asked, so an event raised during that call already finds the
    // request.
    request_ = Request{placement, std::move(done), std::move(failed), ManagerNowMs()};
    if ((rvReady || interReady) && AdBehaviorScoreService::IsEnabled())
        AdBehaviorScoreService::Instance().AddLivingDaysAdRecord(LivingDaysAdActionType::ClickRewardAdBtn);
    bool asked = false;
    // With both ads ready, the interstitial takes the rewarded ad's place when its last loaded
    // revenue was higher.
    if (rvReady && interReady && handler.ShouldUseInterForHighEcpm()) {
        TrackShowed("Reward");
        asked = handler.ShowInterstitialAsReward(AdsHandler::RewardShowType::HighEcpm, placement);
        QZLog::Log(TAG, "ShowRewardAD -> InterAsReward(HighEcpm)");
    } else if (rvReady) {
        TrackShowed("Reward");
        asked = handler.ShowRewardAD(placement);
        QZLog::Log(TAG, "ShowRewardAD -> Reward");
    } else if (interReady) {
        TrackShowed("Reward");
        asked = handler.ShowInterstitialAsReward(AdsHandler::RewardShowType::NotReady, placement);
        QZLog::Log(TAG, "ShowRewardAD -> InterAsReward(NotReady)");
    } else {
        Fail("ShowRewardAD -> Failed, nothing ready");
        return;
    }
    if (asked) {
        IsPlayingAD = true;
    } else if (request_) {
        Fail("ShowRewardAD -> Failed, the network showed nothing");
    }
}

void AdManager::Fail(const char* why) {
    // The request is taken out before its action runs, so that action may ask for a new ad. Moving
    // from an optional leaves it engaged, hence the reset that follows.
    std::optional<Request> request = std::move(request_);
    request_.reset();
    QZLog::Log(TAG, why);
    if (request && request->failed) request->failed();
}

bool AdManager::IsInterstitialADReady() const {
    return AdsHandler::Instance().IsInterstitialReady();
}

// Mirrors the conditions ShowInterstitialAD checks, so a change to one belongs in the other too.
bool AdManager::IsInterstitialCanShow() const {
    return cutdownOpenTime <= 0 && !m_isRemoveAD && isReadyInterTime &&
           AdsHandler::Instance().IsInterstitialReady();
}

bool AdManager::ShowInterstitialAD(const std::string& placement) {
    if (cutdownOpenTime > 0) {
        QZLog::Log(TAG, "Skip Inter, CutDown Open Time");
        return false;
    }
    if (m_isRemoveAD || !isReadyInterTime) {
        QZLog::Log(TAG, std::string("Skip Inter, IsRemoveAD_") + (m_isRemoveAD ? "True" : "False") +
                            ":InterTime_" + (isReadyInterTime ? "True" : "False"));
        return false;
    }
    AdsHandler& handler = AdsHandler::Instance();
    if (!handler.IsInterstitialReady()) return false;
    if (!placement.empty())
        SDKBundle::TrackCustomEvent(
            AdsHandler::AD_TOTAL_EVENT,
            std::vector<std::string>{"ad_aa_Interstitial_Showed:ad_" + placement + "_Interstitial_Showed"});
    const bool asked = handler.ShowInterstitialAD(placement);
    if (!asked) return false;
    // Counted once the network has accepted the ad. The interval restarts here and again at the
    // close, so the time the ad was on screen does not count towards the next one.
    SetInterstitialAdCount(m_intertitialAdCount + 1);
    ResetInterTime();
    IsPlayingAD = true;
    return true;
}

void AdManager::OnRVRewardUser() {
    std::optional<Request> request = std::move(request_);
    request_.reset();
    if (!request) return;  // a reward nobody asked for (a second notice of the same ad)
    // The success action waits 100 ms and is run by a later Update. The request is already gone,
    // so the close that follows leaves this reward alone and a new request can start.
    pendingRewards_.push_back(
        {ManagerNowMs() + static_cast<int64_t>(delayRewardTime * 1000), std::move(request->done)});
    SetRewardAdCount(m_rewardAdCount + 1);
    if (AdBehaviorScoreService::IsEnabled()) {
        AdBehaviorScoreService::Instance().AddLivingDaysAdRecord(LivingDaysAdActionType::GainRewardAd);
        AdBehaviorScoreService::Instance().RecordAdCompleted();
    }
    ResetInterTime();
}

void AdManager::RunPendingRewards(bool all) {
    const int64_t now = ManagerNowMs();
    // Due entries are moved out before any action runs, since an action may call back into the
    // manager and change pendingRewards_.
    std::vector<PendingReward> due;
    std::erase_if(pendingRewards_, [&](PendingReward& p) {
        if (!all && p.atMs > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (PendingReward& p : due) {
        if (!p.done) continue;
        // Each action is guarded on its own, so one that throws does not cost the others their
        // reward.
        try {
            p.done();
        } catch (const std::exception& e) {
            QZLog::LogE(TAG, std::string("Reward callback exception: ") + e.what());
        } catch (...) {
            QZLog::LogE(TAG, "Reward callback exception: unknown");
        }
    }
}

void AdManager::OnRVFailedToShow() {
    IsPlayingAD = false;
    Fail("OnRVFailedToShow");
}

void AdManager::OnRVClose() {
    IsPlayingAD = false;
    // Closed without the reward: the request ends with neither of its caller's actions (the ad was shown,
    // so it did not fail to show).
    if (!request_) return;
    request_.reset();
    QZLog::Log(TAG, "OnRVClose -> closed without the reward");
}

void AdManager::OnInterFailedToShow() {
    IsPlayingAD = false;
    ResetInterTime();
}

// Reached for plain interstitials; one shown in place of a rewarded ad is announced by the handler
// as a rewarded close.
void AdManager::OnInterClose() {
    IsPlayingAD = false;
    if (AdBehaviorScoreService::IsEnabled()) {
        AdBehaviorScoreService::Instance().AddLivingDaysAdRecord(LivingDaysAdActionType::ClosedInterAd);
        AdBehaviorScoreService::Instance().RecordAdCompleted();
    }
    ResetInterTime();
}

void AdManager::ResetInterTime() {
    curInterTime = 0;
    isReadyInterTime = false;
    // Read afresh on each restart, because the score service may answer with a different cool-down
    // than last time.
    interIntervalTime = GetCurrentInterstitialInterval();
}

float AdManager::GetCurrentInterstitialInterval() const {
    if (AdBehaviorScoreService::IsEnabled())
        return AdBehaviorScoreService::Instance().GetCurrentInterstitialCooldown();
    return SDKBundle::Settings().interstitialIntervalTime;
}

bool AdManager::IsBannerADReady() const {
    return AdsHandler::Instance().IsBannerLoad;
}

void AdManager::ShowBannerAD() {
    AdsHandler& handler = AdsHandler::Instance();
    if (handler.BannerInitialize) {
        handler.ShowBanner();
    } else {
        waitToShowBanner = true;
    }
}

void AdManager::HideBannerAD() {
    // Cancels a waiting show too, or a later Tick would bring the banner up after it was hidden.
    waitToShowBanner = false;
    curWaitBannerTime = 0;
    AdsHandler::Instance().HideBanner();
}

void AdManager::DestoryannerAD() {
    waitToShowBanner = false;
    curWaitBannerTime = 0;
    AdsHandler::Instance().DestroyBanner();
}

float AdManager::GetBannerHeigh() const {
    return AdsHandler::Instance().GetBannerHeight();
}

// Stops interstitials and their pacing; rewarded ads and the banner do not look at this flag.
void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
    QZLog::Log(TAG, "Remove Inter AD Success!");
}

void AdManager::LogAdCount(const char* kind, int count) {
    // Logs on exact matches with the list: a count of 5 gives "ad_Reward_Count_5", a count of 6
    // gives nothing.
    if (std::find(adCountList.begin(), adCountList.end(), count) == adCountList.end()) return;
    const std::string name = std::string("ad_") + kind + "_Count_" + std::to_string(count);
    FirebaseMgr::Instance().Log_Event(name);
    SingularMgr::Instance().LogEvent(name);
}

void AdManager::SetRewardAdCount(int value) {
    m_rewardAdCount = value;
    eng::Prefs().SetInt(REWARD_AD_COUNT, value);
    LogAdCount("Reward", value);
}

void AdManager::SetInterstitialAdCount(int value) {
    m_intertitialAdCount = value;
    eng::Prefs().SetInt(INTERSTITIAL_AD_COUNT, value);
    LogAdCount("Interstitial", value);
}

void AdManager::SetIsFirstOpen(bool value) {
    m_isFirstOpen = value;
    eng::Prefs().SetInt(AD_IS_FIRST_OPEN, value ? 1 : -1);
}

void AdManager::SetIsRemoveAD(bool value) {
    m_isRemoveAD = value;
    eng::Prefs().SetInt(REMOVE_AD_KEY, value ? 1 : -1);
}

// Clears memory and leaves the stored preferences alone, so the next Init reads counters and flags
// back. Rewards still waiting are dropped without being run.
void AdManager::Reset() {
    for (auto& [event, id] : subscriptions_) event->Unsubscribe(id);
    subscriptions_.clear();
    IsPlayingAD = isReadyInterTime = false;
    curInterTime = interIntervalTime = cutdownOpenTime = 0.0f;
    inited_ = false;
    lastUpdateMs_ = 0;
    m_rewardAdCount = m_intertitialAdCount = 0;
    m_isFirstOpen = true;
    m_isRemoveAD = waitToShowBanner = false;
    curWaitBannerTime = 0.0f;
    request_.reset();
    pendingRewards_.clear();
}

void ResetKitAds() {
    // The manager goes first, while its subscription ids still match what the handler's events
    // hold.
    AdManager::Instance().Reset();
    AdsHandler::Instance().Reset();
    AdBehaviorScoreService::Instance().Reset();
}

}  // namespace forge::kit
