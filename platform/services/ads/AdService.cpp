/*
 * Simulates an ad network as a small event queue driven by a millisecond clock. Loading, showing
 * and closing an ad put timed actions in due_, and Pump runs those that have come due, which is
 * where notices, mediation events and reward callbacks normally reach the game. Each kind of ad
 * has a slot with its load state and its script, while show_ holds the single ad on screen,
 * whichever kind it is. An ad goes from StartLoad to loaded, then to a show, then through End,
 * which queues the next load. The first use through Begin starts both loads and the opening grace
 * time.
 */
#include "platform/services/ads/AdService.h"

#include <algorithm>
#include <limits>

#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {
namespace {

// A failed load is retried after 2, 4, ... and at most 64 seconds.
constexpr int kMaxRetryShift = 6;

}  // namespace

// The switch has no default, so compilers that check enum switches can warn when a new notice
// lacks a name. The text goes into delivered_ as well.
const char* AdNoticeName(AdNotice notice) {
    switch (notice) {
        case AdNotice::RewardShown: return "RewardShown";
        case AdNotice::RewardClosed: return "RewardClosed";
        case AdNotice::RewardLoadFailed: return "RewardLoadFailed";
        case AdNotice::RewardFailedToShow: return "RewardFailedToShow";
        case AdNotice::InterstitialShown: return "InterstitialShown";
        case AdNotice::InterstitialClosed: return "InterstitialClosed";
        case AdNotice::InterstitialLoadFailed: return "InterstitialLoadFailed";
        case AdNotice::InterstitialFailedToShow: return "InterstitialFailedToShow";
        case AdNotice::BannerLoaded: return "BannerLoaded";
        case AdNotice::BannerLoadFailed: return "BannerLoadFailed";
    }
    return "?";
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config, Clock clock)
    : config_(config), clock_(std::move(clock)) {}

int64_t SimulatedAdNetwork::Now() const { return clock_ ? clock_() : DeviceClock().UtcNowMs(); }

int64_t SimulatedAdNetwork::LongestAdMs() const { return std::max(config_.rewardedMs, config_.interstitialMs); }

// Replaces what is left of the earlier script instead of adding to it.
void SimulatedAdNetwork::ScriptRewarded(std::vector<AdScript> scripts) {
    rewarded_.scripts.assign(scripts.begin(), scripts.end());
}

void SimulatedAdNetwork::ScriptInterstitial(std::vector<AdScript> scripts) {
    interstitial_.scripts.assign(scripts.begin(), scripts.end());
}

// Uses up one script entry per show; an empty list gives a default AdScript, which is Complete.
// LoadFail and NotReady entries are normally taken earlier, by the load and the ready check.
AdScript SimulatedAdNetwork::Next(Slot& slot) const {
    if (slot.scripts.empty()) return {};
    AdScript s = slot.scripts.front();
    slot.scripts.pop_front();
    return s;
}

void SimulatedAdNetwork::Later(int64_t atMs, std::function<void()> action, bool reward) {
    due_.push_back({atMs, order_++, std::move(action), reward});
}

// Picks the smallest time, and among equal times the entry queued first: with entries at 500
// (order 7), 500 (order 4) and 900, a call at 600 returns order 4. The entry leaves the list
// before its action runs, because the action may queue more and reallocate due_.
std::optional<SimulatedAdNetwork::Due> SimulatedAdNetwork::TakeDue(int64_t now, bool rewardsOnly) {
    auto best = due_.end();
    for (auto it = due_.begin(); it != due_.end(); ++it) {
        if (it->atMs > now || (rewardsOnly && !it->reward)) continue;
        if (best == due_.end() || it->atMs < best->atMs ||
            (it->atMs == best->atMs && it->order < best->order))
            best = it;
    }
    if (best == due_.end()) return std::nullopt;
    Due due = std::move(*best);
    due_.erase(best);
    return due;
}

void SimulatedAdNetwork::Notify(AdNotice notice) {
    delivered_.emplace_back(AdNoticeName(notice));
    // A copy: a subscriber may subscribe or leave.
    const auto subscribers = subscribers_;
    for (const Subscriber& s : subscribers)
        if (s.notice == notice && s.callback) s.callback();
}

// Marks the slot as loading at once, although the result comes loadMs after atMs, so repeated
// requests never queue a second load. This covers the wait before a retry too: a Load call during
// it changes nothing.
void SimulatedAdNetwork::StartLoad(bool rewarded, int64_t atMs) {
    Slot& slot = rewarded ? rewarded_ : interstitial_;
    if (slot.loaded || slot.loading) return;
    slot.loading = true;
    Later(atMs + config_.loadMs, [this, rewarded] {
        Slot& s = rewarded ? rewarded_ : interstitial_;
        s.loading = false;
        // The script is looked at when the load ends, so one installed while the ad was loading
        // still applies.
        if (!s.scripts.empty() && s.scripts.front().outcome == AdOutcome::LoadFail) {
            s.scripts.pop_front();
            // The count stops at 6, which caps the wait: the first failure gives 1000 << 1 = 2000
            // ms, the sixth and later ones 64000 ms. The new attempt then takes loadMs on top.
            s.failures = std::min(s.failures + 1, kMaxRetryShift);
            Notify(rewarded ? AdNotice::RewardLoadFailed : AdNotice::InterstitialLoadFailed);
            Emit(AdEventKind::LoadFailed, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, -1);
            StartLoad(rewarded, Now() + (int64_t{1000} << s.failures));
            return;
        }
        s.failures = 0;
        s.loaded = true;
        Emit(AdEventKind::Loaded, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
    });
}

bool SimulatedAdNetwork::IsRewardReady() {
    Begin();
    // Each NotReady entry answers one check with no and is then gone, so asking changes state: two
    // entries make two checks fail.
    if (!rewarded_.scripts.empty() && rewarded_.scripts.front().outcome == AdOutcome::NotReady) {
        rewarded_.scripts.pop_front();
        return false;
    }
    // show_ is shared by both kinds, so an interstitial on screen also makes the rewarded ad not
    // ready.
    return rewarded_.loaded && !show_;
}

bool SimulatedAdNetwork::IsInterstitialReady() {
    Begin();
    if (!interstitial_.scripts.empty() && interstitial_.scripts.front().outcome == AdOutcome::NotReady) {
        interstitial_.scripts.pop_front();
        return false;
    }
    return interstitial_.loaded && !show_;
}

void SimulatedAdNetwork::ShowReward(const std::string& placement, std::function<void()> success,
                                    std::function<void()> fail) {
    ShowRewarded(placement, std::move(success), std::move(fail), false);
}

// Serves both interfaces: with viaEvents a show that is impossible is reported by a queued
// DisplayFailed event, without it by calling fail inside this call. It returns true on every path,
// as a rewarded request is always answered one way or the other.
bool SimulatedAdNetwork::ShowRewarded(const std::string& placement, std::function<void()> success,
                                      std::function<void()> fail, bool viaEvents) {
    Begin();
    calls_.push_back("reward " + placement);
    if (!rewarded_.loaded || show_) {
        if (viaEvents) {
            Later(Now(), [this] { Emit(AdEventKind::DisplayFailed, AdFormat::Rewarded, -2); });
        } else if (fail) {
            fail();
        }
        return true;
    }
    const AdScript script = Next(rewarded_);
    const int64_t now = Now();
    // The script entry is used up but the ad stays loaded, so the next request can show it without
    // a new load.
    if (script.outcome == AdOutcome::FailToShow || script.outcome == AdOutcome::Skip) {
        Later(now, [this, fail] {
            Notify(AdNotice::RewardFailedToShow);
            Emit(AdEventKind::DisplayFailed, AdFormat::Rewarded, -1);
            if (fail) fail();
        });
        return true;
    }
    rewarded_.loaded = false;
    const bool early = script.outcome == AdOutcome::CloseEarly;
    // closeAfterMs is limited to the full length: 1000 closes after 1 s, 50000 after the
    // configured 30 s. Either way an early close earns nothing.
    const int64_t length = early ? std::min(script.closeAfterMs, config_.rewardedMs) : config_.rewardedMs;
    // The token identifies this show. If CloseNow ends show 5 and show 6 begins, the end still
    // queued for 5 finds a different token and leaves 6 alone.
    show_ = Show{true, placement, now, config_.rewardedMs, std::move(success), ++showToken_};
    const uint64_t token = show_->endToken;
    Later(now, [this] {
        Notify(AdNotice::RewardShown);
        Emit(AdEventKind::Displayed, AdFormat::Rewarded);
        Emit(AdEventKind::RevenuePaid, AdFormat::Rewarded);
    });
    const bool hang = script.outcome == AdOutcome::Hang;
    Later(now + length, [this, token, early, hang] {
        if (!show_ || show_->endToken != token) return;
        // A lost close clears the screen state without Hidden, RewardClosed or a reward; the
        // reload starts at once so that later shows remain possible.
        if (hang) {
            show_.reset();
            StartLoad(true, Now());
            return;
        }
        End(!early);
    });
    return true;
}

bool SimulatedAdNetwork::ShowInterstitial() {
    Begin();
    const int64_t now = Now();
    // Begin has set firstPumpMs_, so it holds a value here. With a grace of 30000 ms, a request
    // 29999 ms after first use is skipped and one at 30000 ms passes this test.
    const bool inGrace = now - *firstPumpMs_ < config_.openingGraceMs;
    const bool tooSoon = lastInterstitialMs_ && now - *lastInterstitialMs_ < config_.interstitialIntervalMs;
    if (inGrace || tooSoon || !interstitial_.loaded || show_) {
        calls_.emplace_back("skip");
        return false;
    }
    return ShowInterstitialNow(false);
}

bool SimulatedAdNetwork::ShowInterstitialNow(bool viaEvents) {
    const int64_t now = Now();
    if (!interstitial_.loaded || show_) {
        calls_.emplace_back("skip");
        if (viaEvents) Later(now, [this] { Emit(AdEventKind::DisplayFailed, AdFormat::Interstitial, -2); });
        // True tells the ShowAd caller that an event will follow, here the DisplayFailed just
        // queued.
        return viaEvents;
    }
    const AdScript script = Next(interstitial_);
    if (script.outcome == AdOutcome::Skip) {
        calls_.emplace_back("skip");
        return false;
    }
    calls_.emplace_back("interstitial");
    if (script.outcome == AdOutcome::FailToShow) {
        Later(now, [this] {
            Notify(AdNotice::InterstitialFailedToShow);
            Emit(AdEventKind::DisplayFailed, AdFormat::Interstitial, -1);
        });
        return true;
    }
    interstitial_.loaded = false;
    // The interval runs from the start of the ad, not its close. Shows made through ShowAd ignore
    // the pacing but still move this time, and so hold back ShowInterstitial.
    lastInterstitialMs_ = now;
    const bool early = script.outcome == AdOutcome::CloseEarly;
    const int64_t length = early ? std::min(script.closeAfterMs, config_.interstitialMs) : config_.interstitialMs;
    show_ = Show{false, {}, now, config_.interstitialMs, {}, ++showToken_};
    const uint64_t token = show_->endToken;
    Later(now, [this] {
        Notify(AdNotice::InterstitialShown);
        Emit(AdEventKind::Displayed, AdFormat::Interstitial);
        Emit(AdEventKind::RevenuePaid, AdFormat::Interstitial);
    });
    const bool hang = script.outcome == AdOutcome::Hang;
    Later(now + length, [this, token, hang] {
        if (!show_ || show_->endToken != token) return;
        if (hang) {
            show_.reset();
            StartLoad(false, Now());
            return;
        }
        End(false);
    });
    return true;
}

void SimulatedAdNetwork::Initialize(const std::string& sdkKey) {
    (void)sdkKey;  // the stand-in takes any key, and keeps none
    initialized_ = true;
    Later(Now(), [this] { Emit(AdEventKind::Initialized, AdFormat::Rewarded); });
}

int SimulatedAdNetwork::Listen(std::function<void(const AdEvent&)> listener) {
    // Listeners and subscribers draw from one counter that starts at 1, so 0 is never a valid id.
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SimulatedAdNetwork::Unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SimulatedAdNetwork::Load(AdFormat format) {
    if (format == AdFormat::Banner) return;
    Begin();
    StartLoad(format == AdFormat::Rewarded, Now());
}

bool SimulatedAdNetwork::ShowAd(AdFormat format, const std::string& placement) {
    if (format == AdFormat::Banner) return false;
    if (format == AdFormat::Rewarded) return ShowRewarded(placement, {}, {}, true);
    Begin();
    return ShowInterstitialNow(true);
}

MediationAdInfo SimulatedAdNetwork::InfoOf(AdFormat format, const std::string& placement) const {
    MediationAdInfo info;
    info.adUnitId = format == AdFormat::Rewarded ? "sim-rewarded" : "sim-interstitial";
    info.networkName = "Simulated";
    info.placement = placement;
    info.creativeId = "sim-creative";
    info.revenue = format == AdFormat::Rewarded ? rewardedRevenue_ : interstitialRevenue_;
    return info;
}

// The placement is read from show_, so events that should carry it must be emitted before show_ is
// cleared.
void SimulatedAdNetwork::Emit(AdEventKind kind, AdFormat format, int errorCode, bool atQuit) {
    if (listeners_.empty()) return;
    AdEvent event{kind, format, InfoOf(format, show_ ? show_->placement : std::string()), errorCode, atQuit};
    const auto listeners = listeners_;  // a listener may leave
    for (const auto& l : listeners)
        if (l.second) l.second(event);
}

// Needs an ad on screen, as show_ is dereferenced unchecked. For a rewarded ad closing at 30000 ms
// with the default times, RewardReceived, Hidden and RewardClosed come at once, success is due at
// 30100, and the reload starts at 30300 and ends at 32300.
void SimulatedAdNetwork::End(bool earned, bool atQuit) {
    const bool rewarded = show_->rewarded;
    std::function<void()> success = std::move(show_->success);
    if (rewarded && earned) Emit(AdEventKind::RewardReceived, AdFormat::Rewarded, 0, atQuit);
    // Cleared before Hidden goes out, so a listener may already start another ad. The success
    // callback was moved out above because this destroys the rest of the show.
    show_.reset();
    const int64_t now = Now();
    Emit(AdEventKind::Hidden, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, 0, atQuit);
    if (rewarded) {
        Notify(AdNotice::RewardClosed);
        if (earned) {
            ++rewardedCompleted_;
            // Once, a moment later and outside the notification.
            if (success) Later(now + config_.rewardDelayMs, std::move(success), true);
        }
    } else {
        ++interstitialsShown_;
        Notify(AdNotice::InterstitialClosed);
    }
    StartLoad(rewarded, now + config_.reloadAfterCloseMs);
}

std::optional<SimulatedAdNetwork::OnScreen> SimulatedAdNetwork::Showing() const {
    if (!show_) return std::nullopt;
    // An ad past its length stays in show_ until a Pump ends it, hence the floor at 0.
    const int64_t left = std::max<int64_t>(0, show_->shownAtMs + show_->lengthMs - Now());
    return OnScreen{show_->rewarded, show_->placement, show_->shownAtMs, show_->lengthMs, left};
}

void SimulatedAdNetwork::CloseNow() {
    if (!show_) return;
    const uint64_t token = show_->endToken;
    Later(Now(), [this, token] {
        if (!show_ || show_->endToken != token) return;
        // Whether the reward is earned is judged when the close is delivered, not when it was
        // asked for.
        End(show_->rewarded && Now() >= show_->shownAtMs + show_->lengthMs);
    });
}

int SimulatedAdNetwork::Subscribe(AdNotice notice, std::function<void()> callback) {
    const int id = nextId_++;
    subscribers_.push_back({id, notice, std::move(callback)});
    return id;
}

void SimulatedAdNetwork::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void SimulatedAdNetwork::Begin() {
    if (firstPumpMs_) return;
    const int64_t now = Now();
    firstPumpMs_ = now;
    StartLoad(true, now);
    StartLoad(false, now);
}

void SimulatedAdNetwork::Pump() {
    Begin();
    // Most frames have nothing on its way: no need to read the clock then.
    if (due_.empty()) return;
    // Read once for the whole loop: actions queued for a later time wait for another Pump, while
    // those due by this time still run in this one.
    const int64_t now = Now();
    while (std::optional<Due> due = TakeDue(now, false)) due->action();
}

void SimulatedAdNetwork::CloseForQuit() {
    // A network never used has nothing to close (and starts no loads now).
    if (!firstPumpMs_) return;
    // First what a frame would deliver now: an ad that has run its length closes there, with its reward.
    Pump();
    // Pump has already ended an ad whose time was up, so this mostly closes one still running,
    // without a reward. The atQuit flag goes out with its events.
    if (show_) End(show_->rewarded && Now() >= show_->shownAtMs + show_->lengthMs, true);
    // The rewards on their way come now, in their order: no frame follows to deliver them.
    while (std::optional<Due> due = TakeDue(std::numeric_limits<int64_t>::max(), true)) due->action();
    Emit(AdEventKind::Quitting, AdFormat::Rewarded, 0, true);
}

}  // namespace forge::eng
