/*
 * Turns ad revenue, passed levels and played minutes into one-time analytics events, and keeps in
 * the preferences what a service has not taken yet. A paid ad raises the stored total, CheckTiers
 * queues the tiers it newly reaches, and FlushPending offers the queue to the services. Milestones
 * have no such queue: each pair of name and channel has its own sent and pending flags, from which
 * FlushChannel rebuilds its sets. Both read the living days from QZSDKTime, and a negative count
 * holds back new events.
 */
#include "publisher/time/QZLtvTracker.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/support/QZLog.h"
#include "publisher/time/QZSDKTime.h"

namespace forge::kit {

// ---- Value tiers ----

const std::vector<QZLtvTracker::PendingLtvEvent>& QZLtvTracker::Pending() {
    LoadPending();
    return s_pending;
}

void QZLtvTracker::Reset() {
    s_pending.clear();
    s_pendingLoaded = false;
    s_isFlushing = false;
    s_flushRequested = false;
}

void QZLtvTracker::LoadPending() {
    if (s_pendingLoaded) return;
    // Set before the read, so an empty or damaged text is not parsed again until Reset.
    s_pendingLoaded = true;
    const std::string text = eng::Prefs().GetString(QZPrefKeys::kLtvPendingEvents, "");
    if (text.empty()) return;
    try {
        for (const auto& item : nlohmann::json::parse(text)) {
            PendingLtvEvent event;
            // The name is the one field a record must have: at() throws without it and the whole
            // queue is dropped, while the other fields fall back to defaults. A text where a
            // number belongs throws as well.
            event.EventName = item.at("EventName").get<std::string>();
            event.TotalLtv = item.value("TotalLtv", 0.0);
            event.SchemaVersion = item.value("SchemaVersion", 1);
            event.RequiredPlatforms = item.value("RequiredPlatforms", 0);
            event.FacebookSent = item.value("FacebookSent", false);
            event.AppsFlyerSent = item.value("AppsFlyerSent", false);
            event.GameAnalyticsSent = item.value("GameAnalyticsSent", false);
            s_pending.push_back(std::move(event));
        }
    } catch (const std::exception& e) {
        // A damaged queue (an edited preferences file) is dropped: it holds nothing the player has, and an
        // error would stop the start-up, at every start.
        s_pending.clear();
        eng::Prefs().DeleteKey(QZPrefKeys::kLtvPendingEvents);
        QZLog::LogW(TAG, std::string("Load pending ltv events failed: ") + e.what());
    }
}

void QZLtvTracker::SavePending() {
    if (s_pending.empty()) {
        eng::Prefs().DeleteKey(QZPrefKeys::kLtvPendingEvents);
    } else {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& event : s_pending)
            list.push_back({{"EventName", event.EventName},
                            {"TotalLtv", event.TotalLtv},
                            {"SchemaVersion", event.SchemaVersion},
                            {"RequiredPlatforms", event.RequiredPlatforms},
                            {"FacebookSent", event.FacebookSent},
                            {"AppsFlyerSent", event.AppsFlyerSent},
                            {"GameAnalyticsSent", event.GameAnalyticsSent}});
        eng::Prefs().SetString(QZPrefKeys::kLtvPendingEvents, list.dump());
    }
    SaveKitPrefs(TAG);
}

void QZLtvTracker::OnPaidEvent(const AdInfo& info) {
    if (!HasKnownRevenue(info) || info.revenue == 0) return;  // no revenue known, or a damaged notice
    const double total =
        static_cast<double>(eng::Prefs().GetFloat(QZPrefKeys::kLtvTotalAdRevenue, 0.0f)) + info.revenue;
    // Stored as a float, but CheckTiers gets the double sum before that rounding. A stored 0.1f
    // plus 0.05 comes out a little over 0.15 and so reaches that tier.
    eng::Prefs().SetFloat(QZPrefKeys::kLtvTotalAdRevenue, static_cast<float>(total));
    SaveKitPrefs(TAG);
    CheckTiers(total);
}

void QZLtvTracker::CheckTiers(double total) {
    const int days = QZSDKTime::Instance().LivingDays();
    // Negative when the device clock stands before the first day. The revenue is already in the
    // stored total, so a later paid event can still earn the tier within its window.
    if (days < 0) return;
    LoadPending();
    bool added = false;
    for (const auto& tier : TIERS) {
        const std::string name = tier.EventName;
        // MaxLivingDays is inclusive and counts from 0. On day 2 with a total of 0.20 the 1d tiers
        // are over and qz_ltv_2d_15 alone passes; on day 0 a total of 0.12 earns both the 0.05 and
        // the 0.10 tier.
        if (tier.MaxLivingDays < days || total < tier.Threshold) continue;
        // An earned tier is either still in the queue or marked done. Both places are checked, as
        // the total stays above the threshold and would queue the tier again with the next ad.
        if (eng::Prefs().GetInt(QZPrefKeys::kLtvDonePrefix + name, 0) == 1) continue;
        if (std::any_of(s_pending.begin(), s_pending.end(),
                        [&](const auto& e) { return e.EventName == name; }))
            continue;
        PendingLtvEvent event;
        event.EventName = name;
        event.TotalLtv = total;
        // The services are fixed when the tier is earned: with a Facebook ID and no AppsFlyer key
        // the mask is 1 | 4 = 5. An ID configured later adds no service to an event already
        // queued.
        event.RequiredPlatforms = (SDKBundle::GetFacebookID().empty() ? 0 : kSocial) |
                                  (SDKBundle::GetAppsFlyerDevKey().empty() ? 0 : kAttribution) |
                                  kGameAnalytics;
        s_pending.push_back(std::move(event));
        added = true;
    }
    // Stored before any send, so the queue in the preferences already knows the tier while the
    // services are tried. The flush below runs even when nothing was added, which gives older
    // entries another try with each paid ad.
    if (added) SavePending();
    FlushPending();
}

void QZLtvTracker::FlushPending() {
    // A call made during a flush only leaves a request, and the outer call answers it with another
    // pass. Four passes at most, so sends that keep calling back cannot hold the loop; what is
    // left waits for the next call.
    if (s_isFlushing) {
        s_flushRequested = true;
        return;
    }
    LoadPending();
    s_isFlushing = true;
    for (int pass = 0; pass < 4; ++pass) {
        s_flushRequested = false;
        bool changed = false;
        for (size_t i = 0; i < s_pending.size();) {
            // Copied: a send may come back here and change the list.
            PendingLtvEvent event = s_pending[i];
            // The value sent is the total at the moment the tier was earned, not today's, however
            // late the service becomes ready.
            const ServiceParams params{{"value", InvariantText(event.TotalLtv)}, {"currency", "USD"}};
            if ((event.RequiredPlatforms & kSocial) && !event.FacebookSent && FBMgr::Instance().IsReady() &&
                FBMgr::Instance().TrackEvent(event.EventName, params))
                event.FacebookSent = changed = true;
            if ((event.RequiredPlatforms & kAttribution) && !event.AppsFlyerSent &&
                AppsFlyerMgr::Instance().IsInit() &&
                AppsFlyerMgr::Instance().LogEvent(event.EventName, params))
                event.AppsFlyerSent = changed = true;
            if ((event.RequiredPlatforms & kGameAnalytics) && !event.GameAnalyticsSent &&
                AnalyticsManager::IsGAReadyForUserValueEvent() &&
                AnalyticsManager::DispatchUserValueEventToGA(event.EventName))
                event.GameAnalyticsSent = changed = true;
            const bool complete = (!(event.RequiredPlatforms & kSocial) || event.FacebookSent) &&
                                  (!(event.RequiredPlatforms & kAttribution) || event.AppsFlyerSent) &&
                                  (!(event.RequiredPlatforms & kGameAnalytics) || event.GameAnalyticsSent);
            // A nested call can append to the list or, through Reset, empty it. The slot is
            // checked before the copy is written back or erased by index, which could otherwise
            // run past the end or hit another entry.
            if (i >= s_pending.size() || s_pending[i].EventName != event.EventName) break;
            if (complete) {
                eng::Prefs().SetInt(QZPrefKeys::kLtvDonePrefix + event.EventName, 1);
                // The next entry moves into slot i, so i stays. The done flag and the shorter
                // queue are saved together by SavePending after the pass.
                s_pending.erase(s_pending.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                s_pending[i] = std::move(event);
                ++i;
            }
        }
        if (changed) SavePending();
        if (!s_flushRequested) break;
    }
    s_isFlushing = false;
}

// ---- Milestones ----

namespace {

struct WindowConfig {
    const char* Suffix;
    int MaxLivingDays;
    std::vector<int> LevelThresholds;
    std::vector<int> TimeThresholdMinutes;
};

const std::vector<int>& D90Levels() {
    static const std::vector<int> levels = {2,  6,   10,  15,  20,  25,  30,  50,
                                            80, 120, 200, 300, 500, 600, 700, 800};
    return levels;
}

const std::vector<WindowConfig>& Windows() {
    static const std::vector<WindowConfig> windows = {
        {"d0", 0, {6, 7, 9, 12}, {5, 7, 10, 16}},
        {"d2", 1, {7, 9, 11, 14}, {5, 10, 15, 22}},
        {"d3", 2, {7, 9, 12, 15}, {6, 10, 16, 25}},
        {"d7", 6, {8, 10, 14, 19}, {6, 12, 20, 32}},
    };
    return windows;
}

// The index is the channel number: it must agree with the switches below and with the FlushPending
// variants in the header. The text is part of the stored keys, so a renamed channel would no
// longer find its flags.
constexpr const char* kChannels[] = {"AF", "FB", "FIREBASE", "GA"};

bool ChannelReady(int channel) {
    switch (channel) {
        case 0:
            return AppsFlyerMgr::Instance().IsInit();
        case 1:
            return FBMgr::Instance().IsReady();
        case 2:
            return FirebaseMgr::Instance().IsInit();
        default:
            return AnalyticsManager::IsGAInitialized();
    }
}

bool ChannelSend(int channel, const std::string& name) {
    switch (channel) {
        case 0:
            return AppsFlyerMgr::Instance().LogEvent(name);
        case 1:
            return FBMgr::Instance().LogEvent(name, std::nullopt);
        case 2:
            return FirebaseMgr::Instance().Log_Event(name);
        default:
            return AnalyticsManager::DispatchUserValueEventToGA(name);
    }
}

// The working copy of the stored flags. fullySent holds the names that all four channels have,
// which spares the lookups; rebuilt tells whether a channel's pending set has been filled from the
// preferences. Clearing it loses no delivery record, since the preferences hold that.
struct MilestoneState {
    std::set<std::string> fullySent;
    std::set<std::string> pending[4];
    bool rebuilt[4] = {false, false, false, false};
};

MilestoneState& State() {
    static MilestoneState state;
    return state;
}

std::string SentKey(const std::string& name, int channel) {
    return std::string(QZPrefKeys::kMilestoneSentPrefix) + name + "_" + kChannels[channel];
}

std::string PendingKey(const std::string& name, int channel) {
    return std::string(QZPrefKeys::kMilestonePendingPrefix) + name + "_" + kChannels[channel];
}

bool AlreadySent(const std::string& name, int channel) {
    auto& prefs = eng::Prefs();
    if (prefs.GetInt(SentKey(name, channel), 0) == 1) return true;
    // Channel 0 also accepts a flag stored without a channel suffix. Such a name counts as sent on
    // AF alone, and the other three channels still get it.
    return channel == 0 && prefs.GetInt(std::string(QZPrefKeys::kMilestoneSentPrefix) + name, 0) == 1;
}

// Tries `name` on `channel`; true when the channel has it.
bool TryChannel(const std::string& name, int channel) {
    auto& prefs = eng::Prefs();
    if (AlreadySent(name, channel)) return true;
    if (ChannelReady(channel) && ChannelSend(channel, name)) {
        prefs.SetInt(SentKey(name, channel), 1);
        prefs.DeleteKey(PendingKey(name, channel));
        State().pending[channel].erase(name);
        return true;
    }
    // Not ready or refused: the set serves the flushes of this run, the stored key the rebuild
    // after a restart.
    State().pending[channel].insert(name);
    prefs.SetInt(PendingKey(name, channel), 1);
    return false;
}

}  // namespace

// FlushChannel finds stored pending keys by asking for each of these names, so the formats must
// match those built in OnLevelPass and OnActiveMinutes. A name that differs would be left out of
// the rebuild.
const std::vector<std::string>& QZMilestoneTracker::AllEventNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (const int level : D90Levels()) made.push_back("qz_level" + std::to_string(level) + "_d90");
        for (const auto& window : Windows()) {
            for (const int level : window.LevelThresholds)
                made.push_back("qz_level" + std::to_string(level) + "_" + window.Suffix);
            for (const int minutes : window.TimeThresholdMinutes)
                made.push_back("qz_time" + std::to_string(minutes) + "_" + window.Suffix);
        }
        return made;
    }();
    return names;
}

void QZMilestoneTracker::Reset() {
    State() = {};
}

void QZMilestoneTracker::Send(const std::string& name) {
    if (State().fullySent.count(name)) return;
    bool all = true;
    // TryChannel stands left of the &&, so a channel that fails does not keep the later ones from
    // being tried.
    for (int channel = 0; channel < 4; ++channel) all = TryChannel(name, channel) && all;
    if (all) State().fullySent.insert(name);
    SaveKitPrefs(TAG);
}

// The windows all begin on day 0 and overlap. Level 9 on day 0 offers levels 6, 7 and 9 for d0, 7
// and 9 for both d2 and d3, 8 for d7, and 2 and 6 for d90. Lower thresholds are offered again at
// each pass, which also makes up for skipped levels; fullySent ends the repeats quickly.
void QZMilestoneTracker::OnLevelPass(int level) {
    const int days = QZSDKTime::Instance().LivingDays();
    if (days < 0) return;
    if (days <= D90_MAX_LIVING_DAYS)
        for (const int threshold : D90Levels())
            if (threshold <= level) Send("qz_level" + std::to_string(threshold) + "_d90");
    for (const auto& window : Windows()) {
        if (window.MaxLivingDays < days) continue;
        for (const int threshold : window.LevelThresholds)
            if (threshold <= level) Send("qz_level" + std::to_string(threshold) + "_" + window.Suffix);
    }
}

void QZMilestoneTracker::OnActiveMinutes(int minutes) {
    const int days = QZSDKTime::Instance().LivingDays();
    if (days < 0) return;
    for (const auto& window : Windows()) {
        if (window.MaxLivingDays < days) continue;
        for (const int threshold : window.TimeThresholdMinutes)
            if (threshold <= minutes) Send("qz_time" + std::to_string(threshold) + "_" + window.Suffix);
    }
}

void QZMilestoneTracker::FlushChannel(int channel) {
    auto& state = State();
    if (!state.rebuilt[channel]) {
        state.rebuilt[channel] = true;
        for (const auto& name : AllEventNames())
            if (eng::Prefs().GetInt(PendingKey(name, channel), 0) == 1) state.pending[channel].insert(name);
    }
    // A copy, because TryChannel adds to and erases from this very set while the loop runs.
    const auto names = state.pending[channel];
    for (const auto& name : names) {
        if (AlreadySent(name, channel)) {
            eng::Prefs().DeleteKey(PendingKey(name, channel));
            state.pending[channel].erase(name);
            continue;
        }
        // Tries all four channels and not just this one, so the name can enter fullySent; channels
        // with a sent flag are passed over.
        Send(name);
    }
    SaveKitPrefs(TAG);
}

}  // namespace forge::kit
