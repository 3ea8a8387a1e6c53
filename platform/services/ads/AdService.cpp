#include "platform/services/ads/AdService.h"

#include <algorithm>
#include <limits>

#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {
namespace {

// A failed load is retried after 2, 4, ... and at most 64 seconds.
constexpr int kMaxRetryShift = 6;

}  // namespace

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

void SimulatedAdNetwork::ScriptRewarded(std::vector<AdScript> scripts) {
    rewarded_.scripts.assign(scripts.begin(), scripts.end());
}

void SimulatedAdNetwork::ScriptInterstitial(std::vector<AdScript> scripts) {
    interstitial_.scripts.assign(scripts.begin(), scripts.end());
}

AdScript SimulatedAdNetwork::Next(Slot& slot) const {
    if (slot.scripts.empty()) return {};
    AdScript s = slot.scripts.front();
    slot.scripts.pop_front();
    return s;
}

void SimulatedAdNetwork::Later(int64_t atMs, std::function<void()> action, bool reward) {
    due_.push_back({atMs, order_++, std::move(action), reward});
}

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

void SimulatedAdNetwork::StartLoad(bool rewarded, int64_t atMs) {
    Slot& slot = rewarded ? rewarded_ : interstitial_;
    if (slot.loaded || slot.loading) return;
    slot.loading = true;
    Later(atMs + config_.loadMs, [this, rewarded] {
        Slot& s = rewarded ? rewarded_ : interstitial_;
        s.loading = false;
        if (!s.scripts.empty() && s.scripts.front().outcome == AdOutcome::LoadFail) {
            s.scripts.pop_front();
            s.failures = std::min(s.failures + 1, kMaxRetryShift);
            Notify(rewarded ? AdNotice::RewardLoadFailed : AdNotice::InterstitialLoadFailed);
            StartLoad(rewarded, Now() + (int64_t{1000} << s.failures));
            return;
        }
        s.failures = 0;
        s.loaded = true;
    });
}

bool SimulatedAdNetwork::IsRewardReady() {
    Begin();
    if (!rewarded_.scripts.empty() && rewarded_.scripts.front().outcome == AdOutcome::NotReady) {
        rewarded_.scripts.pop_front();
        return false;
    }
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
    Begin();
    calls_.push_back("reward " + placement);
    if (!rewarded_.loaded || show_) {
        if (fail) fail();
        return;
    }
    const AdScript script = Next(rewarded_);
    const int64_t now = Now();
    if (script.outcome == AdOutcome::FailToShow || script.outcome == AdOutcome::Skip) {
        Later(now, [this, fail] {
            Notify(AdNotice::RewardFailedToShow);
            if (fail) fail();
        });
        return;
    }
    rewarded_.loaded = false;
    const bool early = script.outcome == AdOutcome::CloseEarly;
    const int64_t length = early ? std::min(script.closeAfterMs, config_.rewardedMs) : config_.rewardedMs;
    show_ = Show{true, placement, now, config_.rewardedMs, std::move(success), ++showToken_};
    const uint64_t token = show_->endToken;
    Later(now, [this] { Notify(AdNotice::RewardShown); });
    const bool hang = script.outcome == AdOutcome::Hang;
    Later(now + length, [this, token, early, hang] {
        if (!show_ || show_->endToken != token) return;
        if (hang) {
            show_.reset();
            StartLoad(true, Now());
            return;
        }
        End(!early);
    });
}

bool SimulatedAdNetwork::ShowInterstitial() {
    Begin();
    const int64_t now = Now();
    const bool inGrace = now - *firstPumpMs_ < config_.openingGraceMs;
    const bool tooSoon = lastInterstitialMs_ && now - *lastInterstitialMs_ < config_.interstitialIntervalMs;
    if (inGrace || tooSoon || !interstitial_.loaded || show_) {
        calls_.emplace_back("skip");
        return false;
    }
    const AdScript script = Next(interstitial_);
    if (script.outcome == AdOutcome::Skip) {
        calls_.emplace_back("skip");
        return false;
    }
    calls_.emplace_back("interstitial");
    if (script.outcome == AdOutcome::FailToShow) {
        Later(now, [this] { Notify(AdNotice::InterstitialFailedToShow); });
        return true;
    }
    interstitial_.loaded = false;
    lastInterstitialMs_ = now;
    const bool early = script.outcome == AdOutcome::CloseEarly;
    const int64_t length = early ? std::min(script.closeAfterMs, config_.interstitialMs) : config_.interstitialMs;
    show_ = Show{false, {}, now, config_.interstitialMs, {}, ++showToken_};
    const uint64_t token = show_->endToken;
    Later(now, [this] { Notify(AdNotice::InterstitialShown); });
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

void SimulatedAdNetwork::End(bool earned) {
    const bool rewarded = show_->rewarded;
    std::function<void()> success = std::move(show_->success);
    show_.reset();
    const int64_t now = Now();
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
    const int64_t left = std::max<int64_t>(0, show_->shownAtMs + show_->lengthMs - Now());
    return OnScreen{show_->rewarded, show_->placement, show_->shownAtMs, show_->lengthMs, left};
}

void SimulatedAdNetwork::CloseNow() {
    if (!show_) return;
    const uint64_t token = show_->endToken;
    Later(Now(), [this, token] {
        if (!show_ || show_->endToken != token) return;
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
    const int64_t now = Now();
    while (std::optional<Due> due = TakeDue(now, false)) due->action();
}

void SimulatedAdNetwork::CloseForQuit() {
    // A network never used has nothing to close (and starts no loads now).
    if (!firstPumpMs_) return;
    // First what a frame would deliver now: an ad that has run its length closes there, with its reward.
    Pump();
    if (show_) End(show_->rewarded && Now() >= show_->shownAtMs + show_->lengthMs);
    // The rewards on their way come now, in their order: no frame follows to deliver them.
    while (std::optional<Due> due = TakeDue(std::numeric_limits<int64_t>::max(), true)) due->action();
}

}  // namespace forge::eng
