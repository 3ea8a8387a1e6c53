#pragma once
// The ad mediation service: rewarded ads, interstitials and the (never shown) banner, with the notifications
// the game subscribes to. Every notification and callback is delivered from `Pump`, which the game calls once
// a frame, never inside the call that asked for it; the one exception is `ShowReward` with nothing loaded,
// which runs `fail` at once, as the networks do.
//
// SimulatedAdNetwork stands in for a real network behind the same interface: ads take time to load, a shown
// ad lasts its length, and each outcome (complete, closed early, failed to show, not ready, load failure, an
// interstitial skipped) can be scripted per kind of ad. It runs on an injected clock in milliseconds.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forge::eng {

enum class AdNotice {
    RewardShown,
    RewardClosed,
    RewardLoadFailed,
    RewardFailedToShow,
    InterstitialShown,
    InterstitialClosed,
    InterstitialLoadFailed,
    InterstitialFailedToShow,
    BannerLoaded,
    BannerLoadFailed,
};
const char* AdNoticeName(AdNotice notice);

// The mediation side of the network, as the publisher kit drives it: formats, the info of a loaded or shown
// ad, and the events of each (delivered from `Pump`, like the notices).
enum class AdFormat { Rewarded, Interstitial, Banner };
struct MediationAdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    std::string creativeId;
    double revenue = -1.0;  // negative: the network reports none
};
enum class AdEventKind {
    Initialized,
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RewardReceived,
    RevenuePaid,
    // The app is quitting and no frame follows (after the ad on screen, if any, closed).
    Quitting,
};
struct AdEvent {
    AdEventKind kind = AdEventKind::Initialized;
    AdFormat format = AdFormat::Rewarded;
    MediationAdInfo info;
    int errorCode = 0;
    // The event comes while the app quits: nothing that waits for a later frame will run.
    bool atQuit = false;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual bool IsRewardReady() = 0;
    // Shows a rewarded ad for `placement`. `success` runs once, a moment after the reward was earned; `fail`
    // (may be empty) runs when the ad cannot be shown; an ad closed early runs neither.
    virtual void ShowReward(const std::string& placement, std::function<void()> success, std::function<void()> fail) = 0;
    virtual bool IsInterstitialReady() = 0;
    // Asks for an interstitial; false when the network skipped it under its own rules (no notification
    // follows then).
    virtual bool ShowInterstitial() = 0;
    // The platform's rate-this-app dialog, and its way to the store page instead (no notification follows).
    virtual void ShowRate() {}
    virtual void ShowJumpRate() {}
    virtual bool IsBannerReady() { return false; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    // Adds a subscriber of one notification; earlier subscribers stay. Returns an id for `Unsubscribe`.
    virtual int Subscribe(AdNotice notice, std::function<void()> callback) = 0;
    virtual void Unsubscribe(int id) = 0;
    // Delivers what has come due.
    virtual void Pump() = 0;
    // The app is quitting, and no frame follows: the ad on screen closes now, its notifications delivered,
    // and the success of a rewarded ad that has earned its reward (on screen, or closed a moment ago) runs
    // at once, so that the game's last save holds it. An ad not yet earned closes as one closed early.
    virtual void CloseForQuit() {}
    // The longest an ad stays on screen, in milliseconds of real time.
    virtual int64_t LongestAdMs() const = 0;

    // The mediation side. Start with the app's key: `Initialized` follows. The consent flags go to the
    // networks' requests.
    virtual void Initialize(const std::string& sdkKey) { (void)sdkKey; }
    virtual void SetHasUserConsent(bool consent) { (void)consent; }
    virtual void SetDoNotSell(bool doNotSell) { (void)doNotSell; }
    // Adds a listener of every mediation event; returns an id for `Unlisten`.
    virtual int Listen(std::function<void(const AdEvent&)> listener) {
        (void)listener;
        return 0;
    }
    virtual void Unlisten(int id) { (void)id; }
    // Loads an ad of the format unless one is loaded or loading.
    virtual void Load(AdFormat format) { (void)format; }
    // Shows the loaded ad of the format, under no pacing of the network's own: what follows comes as
    // events. False when the network skipped it (nothing follows then).
    virtual bool ShowAd(AdFormat format, const std::string& placement) {
        (void)format;
        (void)placement;
        return false;
    }
    // The banner at the bottom centre: created once, then shown, hidden or destroyed.
    virtual void CreateBanner(const std::string& unit) { (void)unit; }
    virtual void DestroyBanner() {}
    virtual void SetBannerBackground(float r, float g, float b, float a) {
        (void)r, (void)g, (void)b, (void)a;
    }
    // The banner's layout height in density-independent units (0: none), the adaptive banner height for a
    // screen width in the same units, and the screen's pixels per unit.
    virtual float BannerLayoutHeight() { return 0.0f; }
    virtual float AdaptiveBannerHeight(float screenWidthUnits) {
        (void)screenWidthUnits;
        return 50.0f;
    }
    virtual float ScreenDensity() { return 1.0f; }
};

// What a scripted show of one kind of ad does.
enum class AdOutcome {
    Complete,    // shown for its length; a rewarded ad earns its reward
    CloseEarly,  // shown, then closed by the player after `closeAfterMs`
    FailToShow,  // loaded, but the show fails
    NotReady,    // nothing loaded: the ready checks say no
    LoadFail,    // the load fails (the notification comes, a retry follows after a wait that doubles)
    Skip,        // an interstitial skipped by the network's own rules (no notification)
    Hang,        // shown and never closed (a network that loses the close)
};

struct AdScript {
    AdOutcome outcome = AdOutcome::Complete;
    int64_t closeAfterMs = 1000;
};

struct SimulatedAdConfig {
    int64_t loadMs = 2000;
    int64_t rewardedMs = 30000;
    int64_t interstitialMs = 15000;
    // The success callback follows the reward by this much.
    int64_t rewardDelayMs = 100;
    // The next ad starts loading this long after a close.
    int64_t reloadAfterCloseMs = 300;
    // The network skips interstitials during this grace time from its first pump, and within this interval
    // of the last one shown.
    int64_t openingGraceMs = 30000;
    int64_t interstitialIntervalMs = 60000;
};

class SimulatedAdNetwork final : public IAdService {
public:
    using Clock = std::function<int64_t()>;
    // `clock` in milliseconds; the device clock when empty.
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {}, Clock clock = {});

    bool IsRewardReady() override;
    void ShowReward(const std::string& placement, std::function<void()> success, std::function<void()> fail) override;
    bool IsInterstitialReady() override;
    bool ShowInterstitial() override;
    // Records the request ("rate"): there is no store to rate the game in.
    void ShowRate() override { calls_.emplace_back("rate"); }
    void ShowJumpRate() override { calls_.emplace_back("jump rate"); }
    int Subscribe(AdNotice notice, std::function<void()> callback) override;
    void Unsubscribe(int id) override;
    void Pump() override;
    void CloseForQuit() override;
    int64_t LongestAdMs() const override;

    void Initialize(const std::string& sdkKey) override;
    void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    int Listen(std::function<void(const AdEvent&)> listener) override;
    void Unlisten(int id) override;
    void Load(AdFormat format) override;
    bool ShowAd(AdFormat format, const std::string& placement) override;
    bool Initialized() const { return initialized_; }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool DoNotSell() const { return doNotSell_; }
    // The revenue each loaded ad reports (negative: none), per format.
    void SetRevenue(AdFormat format, double revenue) {
        (format == AdFormat::Rewarded ? rewardedRevenue_ : interstitialRevenue_) = revenue;
    }

    // The next shows of each kind take these outcomes in order; once the list is used up, `Complete`.
    void ScriptRewarded(std::vector<AdScript> scripts);
    void ScriptInterstitial(std::vector<AdScript> scripts);

    // The ad on screen, if any.
    struct OnScreen {
        bool rewarded = false;
        std::string placement;
        int64_t shownAtMs = 0;
        int64_t lengthMs = 0;
        int64_t msLeft = 0;
    };
    std::optional<OnScreen> Showing() const;
    // The player closes the ad on screen now: before its end a rewarded ad earns nothing.
    void CloseNow();

    // What was asked of the network, in order ("reward KDV_Ad_Reward_15", "interstitial", "skip", "rate").
    const std::vector<std::string>& Calls() const { return calls_; }
    // Notifications delivered, in order, by name ("RewardShown").
    const std::vector<std::string>& Delivered() const { return delivered_; }
    int64_t RewardedCompleted() const { return rewardedCompleted_; }
    int64_t InterstitialsShown() const { return interstitialsShown_; }
    const SimulatedAdConfig& Config() const { return config_; }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        // Loads failed in a row: the next retry waits 2^min(6, failures) s, as the publisher kit does.
        int failures = 0;
        std::deque<AdScript> scripts;
    };
    struct Due {
        int64_t atMs;
        uint64_t order;
        std::function<void()> action;
        bool reward = false;  // the success of an earned rewarded ad
    };
    struct Show {
        bool rewarded = false;
        std::string placement;
        int64_t shownAtMs = 0;
        int64_t lengthMs = 0;
        std::function<void()> success;
        uint64_t endToken = 0;
    };

    int64_t Now() const;
    // The network starts loading on first use.
    void Begin();
    AdScript Next(Slot& slot) const;
    void Later(int64_t atMs, std::function<void()> action, bool reward = false);
    // Takes the earliest entry due at `now` or before (of the rewards only, with `rewardsOnly`) off the list.
    std::optional<Due> TakeDue(int64_t now, bool rewardsOnly);
    void Notify(AdNotice notice);
    void StartLoad(bool rewarded, int64_t atMs);
    void End(bool earned, bool atQuit = false);
    void Emit(AdEventKind kind, AdFormat format, int errorCode = 0, bool atQuit = false);
    MediationAdInfo InfoOf(AdFormat format, const std::string& placement = {}) const;
    bool ShowRewarded(const std::string& placement, std::function<void()> success, std::function<void()> fail,
                      bool viaEvents);
    bool ShowInterstitialNow(bool viaEvents);

    SimulatedAdConfig config_;
    Clock clock_;
    Slot rewarded_;
    Slot interstitial_;
    std::vector<Due> due_;
    uint64_t order_ = 0;
    std::optional<Show> show_;
    uint64_t showToken_ = 0;
    std::optional<int64_t> firstPumpMs_;
    std::optional<int64_t> lastInterstitialMs_;
    struct Subscriber {
        int id;
        AdNotice notice;
        std::function<void()> callback;
    };
    std::vector<Subscriber> subscribers_;
    std::vector<std::pair<int, std::function<void(const AdEvent&)>>> listeners_;
    int nextId_ = 1;
    bool initialized_ = false;
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    double rewardedRevenue_ = -1.0;
    double interstitialRevenue_ = -1.0;
    std::vector<std::string> calls_;
    std::vector<std::string> delivered_;
    int64_t rewardedCompleted_ = 0;
    int64_t interstitialsShown_ = 0;
};

}  // namespace forge::eng
