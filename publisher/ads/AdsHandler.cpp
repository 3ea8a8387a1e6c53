/*
 * Runs the ad network: starts it, keeps an interstitial and a rewarded ad loading, and turns the
 * network's events into the kit's own events and analytics. Init leads to StartNetwork, which
 * listens and initializes; the network's Initialized event then triggers the first loads, and
 * OnEvent sorts later events by format. Failed loads and closed ads queue a new load in delayed_,
 * which Update carries out. An interstitial can stand in for a rewarded ad: while
 * currentRewardShowType_ is set, its events are passed on as rewarded ones.
 */
#include "publisher/ads/AdsHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Screen.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "platform/services/kit/KitServices.h"
#include "publisher/SDKBundle.h"
#include "publisher/ads/AdBehaviorScoreService.h"
#include "publisher/analytics/AnalyticsManager.h"

#include "publisher/analytics/ServiceManagers.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

using eng::AdEventKind;
using eng::AdFormat;

// Caps the retry wait. The attempt count is raised before it is used, so the waits run 2, 4, 8,
// 16, 32 and then 64 seconds for the sixth failure and those after it.
constexpr int kAdLoadRetryShiftMax = 6;

int64_t HandlerNowMs() {
    return eng::DeviceClock().UtcNowMs();
}

const char* ShowTypeName(AdsHandler::RewardShowType type) {
    switch (type) {
        case AdsHandler::RewardShowType::None:
            return "None";
        case AdsHandler::RewardShowType::Reward:
            return "Reward";
        case AdsHandler::RewardShowType::NotReady:
            return "NotReady";
        case AdsHandler::RewardShowType::HighEcpm:
            return "HighEcpm";
    }
    return "?";
}

// The game-analytics service's ad event.
void GameAnalyticsAdEvent(const std::string& adType, const std::string& placement) {
    if (!AnalyticsManager::IsGAInitialized()) return;
    eng::KitServicePort(eng::KitService::GameAnalytics)
        .Event("ad", {{"action", "show"},
                      {"adType", adType},
                      {"network", AdsHandler::SDK_NAME},
                      {"placement", placement}});
}

// The format label is the caller's, since it names the ad in the terms the revenue tracker is
// given: "INTER", "REWARDED" or "BANNER".
AdInfo KitAdInfo(const eng::MediationAdInfo& info, const char* format) {
    AdInfo out;
    out.adUnitId = info.adUnitId;
    out.adFormat = format;
    out.networkName = info.networkName;
    out.placement = info.placement;
    out.revenue = info.revenue;
    return out;
}

}  // namespace

eng::IAdService& AdsHandler::Network() {
    // Asked at every frame: while the started network lives, its address tells whether it is still the one
    // installed, without taking a count of either.
    if (started_ && (network_.expired() || networkAt_ != &eng::Ads())) StartNetwork();
    return eng::Ads();
}

void AdsHandler::Init() {
    std::optional<AdAgeSignals> signals;
    if (AgeSignalsSource) signals = AgeSignalsSource();
    // With no source or no answer from it, the player counts as not restricted.
    isAgeRestricted_ = signals && signals->restricted;
    if (signals) {
        QZLog::Log(TAG, "Age Signals applied: status=" + signals->status + ", restricted=" +
                            (isAgeRestricted_ ? "True" : "False") + ", age=" + signals->age);
    } else {
        QZLog::Log(TAG, "No Age Signals data, using default ad settings");
    }
    TikTokIaaSdkMgr::Instance().Init();
    // Set before the start, so that calls to Network made while the network initializes already
    // watch for a replacement.
    started_ = true;
    StartNetwork();
    // Means that the start has been issued. The network's own readiness comes later, with its
    // Initialized event.
    IsInitSuccess = true;
    QZLog::Log(TAG, "Ads Initialized");
}

// Used for the first start and again by Network when another service has been installed. Holding
// the shared pointer for the whole call keeps the network alive while it is being set up.
void AdsHandler::StartNetwork() {
    const std::shared_ptr<eng::IAdService> installed = eng::InstalledAdService();
    eng::IAdService& network = *installed;
    // A network of its own for each start: the last one's loads and banner are gone.
    lastRewardAdInfo_.reset();
    // The remembered revenues belong to ads the former network had loaded; kept, they would sway
    // ShouldUseInterForHighEcpm.
    lastInterstitialAdInfo_.reset();
    retryAttempt_ = retryRVAttempt_ = 0;
    delayed_.clear();
    IsBannerLoad = BannerInitialize = false;
    ClearSubstitute();
    // Recorded before listening and initializing. The listener compares against network_, and an
    // event raised during Initialize may call Network, which would otherwise start the network a
    // second time.
    network_ = installed;
    networkAt_ = installed.get();
    // An unset hook counts as a no.
    const bool personalised = PersonalisedAdsAllowed && PersonalisedAdsAllowed();
    // Consent and do-not-sell are exact opposites: an unrestricted player with personalised ads
    // allowed gives true and false, and any other mix gives false and true. Both are set before
    // Initialize so they hold from the network's start.
    network.SetHasUserConsent(!isAgeRestricted_ && personalised);
    network.SetDoNotSell(isAgeRestricted_ || !personalised);
    // A weak pointer, so the listener stored inside the network does not keep that network alive.
    const std::weak_ptr<eng::IAdService> self = installed;
    listenId_ = network.Listen([this, self](const eng::AdEvent& event) {
        // Neither pointer ordering before the other means both share one owner, a test that works
        // even after the network has expired. Events from a replaced network, or after Reset, are
        // dropped here.
        if (!self.owner_before(network_) && !network_.owner_before(self)) OnEvent(event);
    });
    network.Initialize(SDKBundle::Settings().maxSDKKey);
}

void AdsHandler::Update() {
    if (!started_) return;
    // Called for its side effect: it starts a newly installed network even in frames where nothing
    // is due to load.
    Network();
    if (delayed_.empty()) return;
    const int64_t now = HandlerNowMs();
    // Due loads are collected first, because a load that fails at once comes back through
    // LoadLater and adds to delayed_.
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        if (d.atMs > now) return false;
        due.push_back(d);
        return true;
    });
    // LoadLater is called for interstitials and rewarded ads alone, so two branches are enough.
    for (const Delayed& d : due) d.format == AdFormat::Rewarded ? LoadRewardedAd() : LoadInterstitial();
}

// Nothing blocks: the load runs in the first Update at or after the given time.
void AdsHandler::LoadLater(AdFormat format, int64_t delayMs) {
    delayed_.push_back({HandlerNowMs() + delayMs, format});
}

void AdsHandler::OnEvent(const eng::AdEvent& event) {
    // These two kinds concern the whole network, so they are handled before the format is looked
    // at.
    if (event.kind == AdEventKind::Initialized) return OnInitialized();
    if (event.kind == AdEventKind::Quitting) return OnQuitEvent.Raise();
    switch (event.format) {
        case AdFormat::Interstitial:
            return OnInterstitialEvent(event);
        case AdFormat::Rewarded:
            return OnRewardedEvent(event);
        case AdFormat::Banner:
            return OnBannerEvent(event);
    }
}

void AdsHandler::OnInitialized() {
    const SDKBundleSettings& settings = SDKBundle::Settings();
    LoadInterstitial();
    LoadRewardedAd();
    if (settings.enableBanner && !settings.androidBannerAdUnitID.empty()) {
        eng::Ads().CreateBanner(settings.androidBannerAdUnitID);
        // Lets AdManager's waiting banner through at its next check.
        BannerInitialize = true;
    }
    if (settings.enableDevMode) QZLog::Log(TAG, "Mediation debugger and verbose logging on");
    MaxEventTracker::OnMaxSdkInitialized();
}

void AdsHandler::LoadInterstitial() {
    OnInterLoadEvent.Raise();
    QZLog::Log(TAG, "OnInterLoadEvent");
    Network().Load(AdFormat::Interstitial);
}

void AdsHandler::LoadRewardedAd() {
    QZLog::Log(TAG, "LoadRewardedAd");
    Network().Load(AdFormat::Rewarded);
}

bool AdsHandler::IsRewardReady() {
    // The flag is tested first, so nothing is asked of the network before Init.
    return IsInitSuccess && Network().IsRewardReady();
}
bool AdsHandler::IsInterstitialReady() {
    return IsInitSuccess && Network().IsInterstitialReady();
}

bool AdsHandler::ShowRewardAD(const std::string& placement) {
    if (!IsInitSuccess) {
        QZLog::LogW(TAG, "Max not Initialize");
        return false;
    }
    // Stamped when the show is asked for, so the play duration reported at the close also includes
    // the time the ad took to appear.
    rewardedDisplayStartMs_ = HandlerNowMs();
    // Kept for the fallback: if this ad fails to display, the interstitial that replaces it is
    // shown under the same placement.
    rewardPlacement_ = placement;
    QZLog::Log(TAG, "ShowRewardAD");
    return Network().ShowAd(AdFormat::Rewarded, placement);
}

bool AdsHandler::ShowInterstitialAD(const std::string& placement) {
    if (!IsInitSuccess) {
        QZLog::LogW(TAG, "Max not Initialize");
        return false;
    }
    // Marks this as a plain interstitial, so its events are not passed on as rewarded ones.
    ClearSubstitute();
    interstitialDisplayStartMs_ = HandlerNowMs();
    QZLog::Log(TAG, "ShowInterAD");
    return Network().ShowAd(AdFormat::Interstitial, placement);
}

// Shows an interstitial on behalf of a rewarded request. The caller passes the reason, and any
// type but None makes OnInterstitialEvent treat the ad as rewarded.
bool AdsHandler::ShowInterstitialAsReward(RewardShowType type, const std::string& placement) {
    if (!IsInitSuccess) {
        QZLog::LogW(TAG, "Max not Initialize");
        return false;
    }
    // Set before the network is asked, so events raised during the call are already read as the
    // substitute's.
    currentRewardShowType_ = type;
    interAsRewardDisplayed_ = false;
    interstitialDisplayStartMs_ = HandlerNowMs();
    rewardPlacement_ = placement;
    const bool asked = Network().ShowAd(AdFormat::Interstitial, placement);
    QZLog::Log(TAG, std::string("ShowInterstitialAsReward, type=") + ShowTypeName(type));
    // A refused show leaves no ad behind, and a type left set would make later interstitial events
    // pass as rewarded ones.
    if (!asked) ClearSubstitute();
    return asked;
}

// Compares the revenues of the last loaded ads. Interstitial 0.02 against rewarded 0.01 gives
// true, while equal values give false and keep the rewarded ad.
bool AdsHandler::ShouldUseInterForHighEcpm() const {
    if (!lastRewardAdInfo_ || !lastInterstitialAdInfo_) return false;
    // Written as a negated comparison so that NaN is turned away along with negative values.
    if (!(lastRewardAdInfo_->revenue >= 0) || !(lastInterstitialAdInfo_->revenue >= 0)) return false;
    return lastInterstitialAdInfo_->revenue > lastRewardAdInfo_->revenue;
}

void AdsHandler::ClearSubstitute() {
    currentRewardShowType_ = RewardShowType::None;
    interAsRewardDisplayed_ = false;
}

void AdsHandler::OnInterstitialEvent(const eng::AdEvent& event) {
    // Read once at the top, because several branches clear the substitute state before they are
    // finished.
    const bool substitute = currentRewardShowType_ != RewardShowType::None;
    switch (event.kind) {
        case AdEventKind::Loaded:
            lastInterstitialAdInfo_ = event.info;
            OnInterLoadSucceedEvent.Raise();
            QZLog::Log(TAG, "OnInterLoadSucceedEvent");
            retryAttempt_ = 0;
            break;
        case AdEventKind::LoadFailed:
            OnInterLoadFailEvent.Raise();
            QZLog::Log(TAG, "OnInterstitiaLoadlFailedEvent:" + event.info.adUnitId + "_" +
                                std::to_string(event.errorCode));
            ++retryAttempt_;
            // The count was just raised, so the first failure waits 1000 << 1 = 2000 ms; a
            // successful load sets it back to 0.
            LoadLater(AdFormat::Interstitial, int64_t{1000} << std::min(kAdLoadRetryShiftMax, retryAttempt_));
            break;
        case AdEventKind::Displayed:
            if (AdBehaviorScoreService::IsEnabled()) AdBehaviorScoreService::Instance().RecordAdPlay();
            if (substitute) {
                // Copied before the events are raised, so the reports below name this ad's type
                // even if a subscriber changes the state.
                const RewardShowType type = currentRewardShowType_;
                if (!interAsRewardDisplayed_) {
                    interAsRewardDisplayed_ = true;
                    OnRVRewardUserEvent.Raise();
                }
                OnRVShownEvent.Raise();
                ReportShown("ad_Total_Reward_Showed", true);
                SDKBundle::TrackCustomEvent(
                    AD_TOTAL_EVENT,
                    std::vector<std::string>{"ad_Total_Replace_Rewarded_Showed",
                                             type == RewardShowType::HighEcpm ? "HighEcpm" : "NotReady"});
                MaxEventTracker::TrackAdView();
                QZLog::Log(TAG, std::string("InterAsReward DisplayedEvent, type=") + ShowTypeName(type));
            } else {
                OnInterShownEvent.Raise();
                ReportShown("ad_Total_Interstitial_Showed", false);
                MaxEventTracker::TrackAdView();
                if (AdBehaviorScoreService::IsEnabled())
                    AdBehaviorScoreService::Instance().OnInterstitialShown();
                QZLog::Log(TAG, "OnInterSucceedShownEvent");
            }
            break;
        case AdEventKind::DisplayFailed:
            if (substitute) {
                // Saved before ClearSubstitute wipes it, as the fallback below depends on it.
                const RewardShowType type = currentRewardShowType_;
                QZLog::Log(TAG, std::string("InterAsReward FailedToDisplay, type=") + ShowTypeName(type));
                ClearSubstitute();
                // HighEcpm was chosen with a rewarded ad also ready, so that ad is tried next.
                // Should it fail too, OnRewardedEvent may try an interstitial as NotReady, and a
                // failure of that one ends the chain here with the failed event.
                if (type == RewardShowType::HighEcpm && IsRewardReady()) {
                    QZLog::Log(TAG, "InterAsReward HighEcpm failed, fallback to Reward");
                    // The failure is raised when the rewarded show is refused. Otherwise the
                    // caller's request stays open and the rewarded ad's own events end it.
                    if (!ShowRewardAD(rewardPlacement_)) OnRVFailedToShowEvent.Raise();
                } else {
                    OnRVFailedToShowEvent.Raise();
                }
            } else {
                OnInterFailedToShowEvent.Raise();
            }
            // Comes after the fallback and without the delay a normal close has, since the failed
            // ad needs replacing.
            LoadInterstitial();
            break;
        case AdEventKind::Clicked:
            if (substitute) {
                OnRVClickEevent.Raise();
                QZLog::Log(TAG, "InterAsReward ClickedEvent -> RVClick");
            } else {
                OnInterClickEventEvent.Raise();
                QZLog::Log(TAG, "OnInterClickEventEvent");
            }
            OnClicked(event);
            break;
        case AdEventKind::Hidden:
            TrackAdPlayDuration("Interstitial", interstitialDisplayStartMs_, event.info);
            if (substitute) {
                QZLog::Log(TAG, std::string("InterAsReward HideEvent, displayed=") +
                                    (interAsRewardDisplayed_ ? "True" : "False") +
                                    ", type=" + ShowTypeName(currentRewardShowType_));
                // Cleared before the close is raised, so a subscriber that starts another
                // substitute from that event does not have its new type wiped.
                ClearSubstitute();
                OnRVCloseEvent.Raise();
            } else {
                OnInterCloseEvent.Raise();
            }
            QZLog::Log(TAG, "OnInterstitialHideEvent");
            // The reload waits out the delay constant, given in seconds and turned into
            // milliseconds here.
            LoadLater(AdFormat::Interstitial, static_cast<int64_t>(AD_RELOAD_DELAY_AFTER_CLOSE * 1000));
            break;
        case AdEventKind::RevenuePaid:
            // Revenue is booked under the real format, even when the ad stood in for a rewarded
            // one.
            TikTokIaaSdkMgr::Instance().TrackMaxAdRevenue(KitAdInfo(event.info, "INTER"));
            break;
        default:
            break;
    }
}

void AdsHandler::OnRewardedEvent(const eng::AdEvent& event) {
    switch (event.kind) {
        case AdEventKind::Loaded:
            lastRewardAdInfo_ = event.info;
            OnRVLoadSucceedEvent.Raise();
            QZLog::Log(TAG, "OnRewardedAdLoadedEvent");
            retryRVAttempt_ = 0;
            break;
        case AdEventKind::LoadFailed:
            ++retryRVAttempt_;
            OnRVLoadFailedEvent.Raise();
            QZLog::Log(TAG, "OnRewardedAdFailedEvent:" + event.info.adUnitId + "_" +
                                std::to_string(event.errorCode));
            LoadLater(AdFormat::Rewarded, int64_t{1000} << std::min(kAdLoadRetryShiftMax, retryRVAttempt_));
            break;
        case AdEventKind::Displayed:
            if (AdBehaviorScoreService::IsEnabled()) AdBehaviorScoreService::Instance().RecordAdPlay();
            OnRVShownEvent.Raise();
            ReportShown("ad_Total_Reward_Showed", true);
            QZLog::Log(TAG, "OnRewardedAdDisplayedEvent");
            break;
        case AdEventKind::DisplayFailed:
            QZLog::Log(TAG, "OnRewardedAdFailedToDisplayEvent:" + event.info.adUnitId + "_" +
                                std::to_string(event.errorCode));
            // If the settings allow it and an interstitial is ready, it takes over the same
            // request. Its type is NotReady, so a second failure goes straight to the failed event
            // and does not return to the rewarded ad.
            if (SDKBundle::Settings().enableAndroidInterstitialAsReward && IsInterstitialReady()) {
                QZLog::Log(TAG, "Reward FailedToDisplay, fallback to InterAsReward(NotReady)");
                if (!ShowInterstitialAsReward(RewardShowType::NotReady, rewardPlacement_))
                    OnRVFailedToShowEvent.Raise();
            } else {
                OnRVFailedToShowEvent.Raise();
            }
            LoadRewardedAd();
            break;
        case AdEventKind::Clicked:
            OnRVClickEevent.Raise();
            OnClicked(event);
            QZLog::Log(TAG, "OnRewardedAdClickedEvent");
            break;
        case AdEventKind::Hidden:
            TrackAdPlayDuration("Rewarded", rewardedDisplayStartMs_, event.info);
            // Raised whether or not the reward came; AdManager tells the two apart by whether its
            // request is still held.
            OnRVCloseEvent.Raise();
            QZLog::Log(TAG, "OnRewardedAdHideEvent");
            LoadLater(AdFormat::Rewarded, static_cast<int64_t>(AD_RELOAD_DELAY_AFTER_CLOSE * 1000));
            break;
        case AdEventKind::RewardReceived:
            // Passed on each time it arrives. AdManager gives up its request at the first one, so
            // a repeat pays nothing.
            OnRVRewardUserEvent.Raise();
            QZLog::Log(TAG, "OnRewardedAdReceivedRewardEvent");
            break;
        case AdEventKind::RevenuePaid:
            TikTokIaaSdkMgr::Instance().TrackMaxAdRevenue(KitAdInfo(event.info, "REWARDED"));
            break;
        default:
            break;
    }
}

void AdsHandler::OnBannerEvent(const eng::AdEvent& event) {
    switch (event.kind) {
        case AdEventKind::Loaded:
            IsBannerLoad = true;
            OnBannerLoadEvent.Raise();
            QZLog::Log(TAG, "OnBannerAdLoadedEvent");
            // The background is sent with the first loaded banner and not again until Reset clears
            // the flag.
            if (!IsSetBannerBG) {
                IsSetBannerBG = true;
                const QZColor& c = SDKBundle::Settings().bannerBGColor;
                Network().SetBannerBackground(c.r, c.g, c.b, c.a);
            }
            break;
        case AdEventKind::LoadFailed:
            // No retry is queued here, unlike for the other two formats.
            IsBannerLoad = false;
            OnBannerLoadFailEvent.Raise();
            QZLog::Log(TAG, "OnBannerAdLoadFailedEvent:" + event.info.adUnitId + "_" +
                                std::to_string(event.errorCode));
            break;
        case AdEventKind::Clicked:
            OnBannerClickEvent.Raise();
            QZLog::Log(TAG, "OnBannerAdClickedEvent");
            break;
        case AdEventKind::RevenuePaid:
            // The banner's show event rides on the revenue event, and counts while the banner is
            // wanted on screen.
            if (TryShowBanner) GameAnalyticsAdEvent("banner", "ad_Total_Banner_Showed");
            TikTokIaaSdkMgr::Instance().TrackMaxAdRevenue(KitAdInfo(event.info, "BANNER"));
            break;
        default:
            break;
    }
}

// Called for interstitial and rewarded clicks. Banner clicks do not come here, which is why two
// format labels suffice.
void AdsHandler::OnClicked(const eng::AdEvent& event) {
    MaxEventTracker::TrackAdClicked();
    if (!AdBehaviorScoreService::IsEnabled()) return;
    AdBehaviorScoreService& score = AdBehaviorScoreService::Instance();
    score.AddLivingDaysAdRecord(LivingDaysAdActionType::ClickAd);
    score.OnAdClicked(event.format == AdFormat::Rewarded ? "REWARDED" : "INTER", event.info.adUnitId,
                      event.info.networkName, event.info.placement, event.info.creativeId);
}

void AdsHandler::ReportShown(const std::string& name, bool rewarded) {
    SDKBundle::TrackCustomEvent(AD_TOTAL_EVENT, std::vector<std::string>{name});
    GameAnalyticsAdEvent(rewarded ? "rewarded_video" : "interstitial", name);
    FirebaseMgr::Instance().Log_Event(name);
    SingularMgr::Instance().LogEvent(name);
    AttributionDispatcher::LogEvent(name);
}

void AdsHandler::TrackAdPlayDuration(const std::string& format, int64_t startMs,
                                     const eng::MediationAdInfo& info) {
    const double seconds =
        std::nearbyint(static_cast<double>(HandlerNowMs() - startMs) / 1000.0);  // half to even
    // A rounded time equal to the cap is still written as a plain number; anything above it
    // becomes the cap followed by "+".
    const std::string duration = seconds > AD_PLAY_DURATION_CAP_SECONDS
                                     ? std::to_string(AD_PLAY_DURATION_CAP_SECONDS) + "+"
                                     : std::to_string(static_cast<int64_t>(seconds));
    SDKBundle::TrackCustomEvent("ad_play_duration",
                                std::vector<std::string>{format, info.networkName, duration});
}

void AdsHandler::ShowBanner() {
    const std::string& unit = SDKBundle::Settings().androidBannerAdUnitID;
    // The banner calls do nothing before Init or without a banner unit.
    if (!IsInitSuccess || unit.empty()) return;
    TryShowBanner = true;
    Network().ShowBanner();
}

void AdsHandler::HideBanner() {
    const std::string& unit = SDKBundle::Settings().androidBannerAdUnitID;
    if (!IsInitSuccess || unit.empty()) return;
    TryShowBanner = false;
    Network().HideBanner();
}

void AdsHandler::DestroyBanner() {
    const std::string& unit = SDKBundle::Settings().androidBannerAdUnitID;
    if (!IsInitSuccess || unit.empty()) return;
    TryShowBanner = false;
    // From here AdManager::ShowBannerAD waits instead of showing, until OnInitialized creates a
    // banner and sets this flag again.
    BannerInitialize = false;
    IsBannerLoad = false;
    Network().DestroyBanner();
}

// Gives the banner's height in canvas units: the height from the network times the density gives
// pixels, which are divided by the canvas scale before the padding is added. At density 3, a
// height of 50 is 150 pixels, and at scale 1.25 that makes 120 plus the padding.
float AdsHandler::GetBannerHeight() {
    const SDKBundleSettings& s = SDKBundle::Settings();
    const SDKBundleSettings defaults;
    // A design size of zero or less falls back to the settings' defaults, as the ratio below
    // divides by it.
    const float designW = s.canvasDesignWidth > 0 ? s.canvasDesignWidth : defaults.canvasDesignWidth;
    const float designH = s.canvasDesignHeight > 0 ? s.canvasDesignHeight : defaults.canvasDesignHeight;
    const float match = std::clamp(s.canvasMatchWidthOrHeight, 0.0f, 1.0f);
    const eng::ScreenInfo& screen = eng::Screen();
    const double logW = std::log2(screen.width / static_cast<double>(designW));
    const double logH = std::log2(screen.height / static_cast<double>(designH));
    // Blends the width and height ratios in log space, so match 0 follows the width and match 1
    // the height. A 1080 x 2400 screen with a 1080 x 1920 design has ratios 1 and 1.25; match 0.5
    // gives the square root of 1.25, about 1.118.
    const double scale = std::exp2(logW + match * (logH - logW));
    eng::IAdService& network = Network();
    const float density = network.ScreenDensity();
    float layout = network.BannerLayoutHeight();
    // With no laid-out height yet, the adaptive height is asked for the screen width divided by
    // the density: 1080 pixels at density 3 asks for 360.
    if (!(layout > 0)) layout = network.AdaptiveBannerHeight(static_cast<float>(screen.width) / density);
    const double result = density * layout / scale + BANNER_SAFE_PADDING_CANVAS;
    // A screen width of 0, for one, makes the scale NaN. The last good height is then returned, or
    // 0 if there has been none, so the caller's layout gets a finite number.
    if (!std::isfinite(result) || result <= 0) return hasValidBannerHeight_ ? lastValidBannerHeight_ : 0.0f;
    lastValidBannerHeight_ = static_cast<float>(result);
    hasValidBannerHeight_ = true;
    return lastValidBannerHeight_;
}

// Returns the handler to its state before Init and drops every subscriber, not just AdManager's.
// AgeSignalsSource and PersonalisedAdsAllowed are left in place for the next Init to ask.
void AdsHandler::Reset() {
    for (KitEvent<>* e : {&OnInterLoadEvent,
                          &OnInterLoadFailEvent,
                          &OnInterLoadSucceedEvent,
                          &OnInterShownEvent,
                          &OnInterFailedToShowEvent,
                          &OnInterCloseEvent,
                          &OnInterClickEventEvent,
                          &OnInterRewardUserEvent,
                          &OnRVLoadSucceedEvent,
                          &OnRVLoadFailedEvent,
                          &OnRVShownEvent,
                          &OnRVCloseEvent,
                          &OnRVStartEvent,
                          &OnRVEndEvent,
                          &OnRVRewardUserEvent,
                          &OnRVFailedToShowEvent,
                          &OnRVClickEevent,
                          &OnBannerLoadEvent,
                          &OnBannerLoadFailEvent,
                          &OnBannerClickEvent,
                          &OnQuitEvent})
        e->Clear();
    // The network may already be gone, so it is locked first. This has to come before network_ and
    // listenId_ are cleared, as both are needed to stop listening.
    if (const auto network = network_.lock()) network->Unlisten(listenId_);
    IsBannerLoad = IsSetBannerBG = IsInitSuccess = TryShowBanner = BannerInitialize = false;
    isAgeRestricted_ = started_ = false;
    network_.reset();
    networkAt_ = nullptr;
    listenId_ = 0;
    ClearSubstitute();
    lastRewardAdInfo_.reset();
    lastInterstitialAdInfo_.reset();
    interstitialDisplayStartMs_ = rewardedDisplayStartMs_ = 0;
    retryAttempt_ = retryRVAttempt_ = 0;
    lastValidBannerHeight_ = 0.0f;
    hasValidBannerHeight_ = false;
    delayed_.clear();
}

}  // namespace forge::kit
