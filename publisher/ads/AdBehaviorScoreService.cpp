/*
 * Keeps a stored profile of how the player reacts to ads and turns it into the interstitial
 * cool-down. Recorded actions give a score and ad plays give a completion rate; the score picks a
 * tier and a low rate stretches the wait further. An ad click is held as pending until the player
 * comes back or the next cold start decides whether it ended the game. The profile is loaded on
 * first use, and changes are written back as JSON, so a click survives the end of the process.
 */
#include "publisher/ads/AdBehaviorScoreService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/analytics/KitTypes.h"
#include "publisher/support/QZLog.h"
#include "publisher/time/QZSDKTime.h"

namespace forge::kit {
namespace {

// Times are kept in ticks of 100 nanoseconds, so 1500 ms is 15,000,000 ticks.
constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kClickJumpWindowTicks = 1500 * kTicksPerMs;
// Ten minutes is 6,000,000,000 ticks, more than 32 bits hold.
constexpr int64_t kPendingExpiryTicks = int64_t{10} * 60 * 1000 * kTicksPerMs;

int64_t NowTicks() {
    return QZSDKTime::kEpochTicks + eng::DeviceClock().UtcNowMs() * kTicksPerMs;
}

// For log text only: 12,340,000 ticks become "1.23".
std::string Seconds2(int64_t ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ticks) / (1000.0 * kTicksPerMs));
    return text;
}

// A launch's own session: the profile keeps no device identifier.
const std::string& SessionId() {
    // Fixed at the first call, so later clicks in the same process carry the same value; Reset
    // does not renew it.
    static const std::string id = std::to_string(eng::DeviceClock().UtcNowMs());
    return id;
}

const char* ConfidenceName(AdQuitConfidence c) {
    switch (c) {
        case AdQuitConfidence::None:
            return "None";
        case AdQuitConfidence::Low:
            return "Low";
        case AdQuitConfidence::Medium:
            return "Medium";
        case AdQuitConfidence::High:
            return "High";
    }
    return "?";
}

// The keys must match those FromJson reads. Enums are stored as their numbers, so renumbering an
// enumerator would change the meaning of profiles already saved.
nlohmann::json ToJson(const AdBehaviorProfileData& p) {
    nlohmann::json j;
    // Created up front so that an empty list is still written, since FromJson requires the key.
    j["livingDaysAdRecords"] = nlohmann::json::array();
    for (const auto& r : p.livingDaysAdRecords)
        j["livingDaysAdRecords"].push_back({{"timestampUtcTicks", r.timestampUtcTicks},
                                            {"livingDays", r.livingDays},
                                            {"actionType", static_cast<int>(r.actionType)}});
    j["adCompletedSamples"] = nlohmann::json::array();
    for (const auto& s : p.adCompletedSamples)
        j["adCompletedSamples"].push_back({{"timestampUtcTicks", s.timestampUtcTicks},
                                           {"completed", s.completed},
                                           {"lockedIncomplete", s.lockedIncomplete}});
    j["livingDaysAdActionScore"] = p.livingDaysAdActionScore;
    j["adCompletedRate"] = p.adCompletedRate;
    if (p.pendingAdClickJump) {
        const AdClickJumpCandidate& c = *p.pendingAdClickJump;
        j["pendingAdClickJump"] = {{"clickUtcTicks", c.clickUtcTicks},
                                   {"backgroundUtcTicks", c.backgroundUtcTicks},
                                   {"foregroundUtcTicks", c.foregroundUtcTicks},
                                   {"sessionId", c.sessionId},
                                   {"adFormat", c.adFormat},
                                   {"adUnitId", c.adUnitId},
                                   {"networkName", c.networkName},
                                   {"placement", c.placement},
                                   {"creativeId", c.creativeId},
                                   {"sawEnginePauseAfterClick", c.sawEnginePauseAfterClick},
                                   {"sawNativeBackgroundAfterClick", c.sawNativeBackgroundAfterClick},
                                   {"sawForegroundReturn", c.sawForegroundReturn},
                                   {"confidence", static_cast<int>(c.confidence)}};
    } else {
        j["pendingAdClickJump"] = nullptr;
    }
    return j;
}

// Builds a separate profile and throws on a missing key or a wrong type, so a half-read profile
// never reaches m_profile. The enum casts check no range; an unknown action later scores 0.
AdBehaviorProfileData FromJson(const nlohmann::json& j) {
    AdBehaviorProfileData p;
    for (const auto& r : j.at("livingDaysAdRecords"))
        p.livingDaysAdRecords.push_back({r.at("timestampUtcTicks").get<int64_t>(),
                                         r.at("livingDays").get<int>(),
                                         static_cast<LivingDaysAdActionType>(r.at("actionType").get<int>())});
    for (const auto& s : j.at("adCompletedSamples"))
        p.adCompletedSamples.push_back({s.at("timestampUtcTicks").get<int64_t>(),
                                        s.at("completed").get<bool>(), s.at("lockedIncomplete").get<bool>()});
    p.livingDaysAdActionScore = j.at("livingDaysAdActionScore").get<int>();
    p.adCompletedRate = j.at("adCompletedRate").get<float>();
    // The pending click is the one optional part: a missing key or a null means there is none.
    if (const auto it = j.find("pendingAdClickJump"); it != j.end() && it->is_object()) {
        const nlohmann::json& c = *it;
        AdClickJumpCandidate k;
        k.clickUtcTicks = c.at("clickUtcTicks").get<int64_t>();
        k.backgroundUtcTicks = c.at("backgroundUtcTicks").get<int64_t>();
        k.foregroundUtcTicks = c.at("foregroundUtcTicks").get<int64_t>();
        k.sessionId = c.at("sessionId").get<std::string>();
        k.adFormat = c.at("adFormat").get<std::string>();
        k.adUnitId = c.at("adUnitId").get<std::string>();
        k.networkName = c.at("networkName").get<std::string>();
        k.placement = c.at("placement").get<std::string>();
        k.creativeId = c.at("creativeId").get<std::string>();
        k.sawEnginePauseAfterClick = c.at("sawEnginePauseAfterClick").get<bool>();
        k.sawNativeBackgroundAfterClick = c.at("sawNativeBackgroundAfterClick").get<bool>();
        k.sawForegroundReturn = c.at("sawForegroundReturn").get<bool>();
        k.confidence = static_cast<AdQuitConfidence>(c.at("confidence").get<int>());
        p.pendingAdClickJump = k;
    }
    return p;
}

}  // namespace

// The methods of this class do not consult this switch themselves, so the choice to record or to
// use the cool-down lies with the caller.
bool AdBehaviorScoreService::IsEnabled() {
    return SDKBundle::Settings().enableAndroidAdBehaviorScoreTiering;
}

const AdBehaviorProfileData& AdBehaviorScoreService::Profile() {
    Load();
    return m_profile;
}

void AdBehaviorScoreService::Load() {
    if (loaded_) return;
    // Set before reading, so a failed parse is not repeated and later calls cannot overwrite
    // changes held in memory. After a failure the profile is empty, and the next Save replaces the
    // stored text.
    loaded_ = true;
    const std::string text = eng::Prefs().GetString(AD_BEHAVIOR_PROFILE_KEY, "");
    if (text.empty()) return;
    try {
        m_profile = FromJson(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        QZLog::LogW(TAG, std::string("反序列化行为档案失败: ") + e.what());
        m_profile = {};
    }
}

void AdBehaviorScoreService::Save() {
    try {
        // dump throws on text that is not valid UTF-8, which the ad network's strings could
        // contain; the catch then leaves the previously stored profile in place.
        eng::Prefs().SetString(AD_BEHAVIOR_PROFILE_KEY, ToJson(m_profile).dump());
        SaveKitPrefs(TAG);
        m_isDirty = false;
    } catch (const std::exception& e) {
        QZLog::LogW(TAG, std::string("保存行为档案失败: ") + e.what());
    }
}

// The base falls as the living day rises, and the action scales it. Day 150 has base 18: a click
// on the reward button gives 4, a gained reward 9, a closed interstitial 18, an ad click 36 and a
// quit 72.
int AdBehaviorScoreService::ActionScore(LivingDaysAdActionType action, int days) {
    static constexpr std::pair<int, int> kBase[] = {{101, 27}, {151, 18}, {201, 15}, {251, 12},
                                                    {301, 9},  {351, 8},  {401, 7},  {501, 6},
                                                    {601, 5},  {801, 4},  {1251, 3}};
    int base = 2;
    // The first bound above the day wins, so the table must stay in ascending order. Day 100 gives
    // 27, day 101 gives 18, and from 1251 on the base stays 2.
    for (const auto& [below, value] : kBase)
        if (days < below) {
            base = value;
            break;
        }
    switch (action) {
        case LivingDaysAdActionType::ClickRewardAdBtn:
            // Bases 2 and 3 would divide to 0; the floor keeps the action worth at least 1.
            return std::max(1, base / 4);
        case LivingDaysAdActionType::GainRewardAd:
            return base / 2;
        case LivingDaysAdActionType::ClosedInterAd:
            return base;
        case LivingDaysAdActionType::ClickAd:
            return base * 2;
        case LivingDaysAdActionType::AdQuitGame:
            return base * 4;
        default:
            return 0;
    }
}

void AdBehaviorScoreService::Recalculate() {
    const SDKBundleSettings& s = SDKBundle::Settings();
    const int today = QZSDKTime::Instance().CountDayKey();
    int count = 0, score = 0;
    for (const auto& r : m_profile.livingDaysAdRecords) {
        // The oldest day of the window still counts: with today 110 and a window of 7, day 103 is
        // in and day 102 is out. Old records are skipped here, not removed.
        if (r.livingDays < today - s.livingDaysAdScoreCalculateDays) continue;
        ++count;
        // Scored by the day on which the action happened, so a record keeps its worth while it
        // stays in the window.
        score += ActionScore(r.actionType, r.livingDays);
    }
    // Too few records in the window give 0 whatever they add up to: with a minimum of 3, two ad
    // clicks leave the score at 0.
    m_profile.livingDaysAdActionScore = count >= std::max(1, s.livingDaysAdActionRecordMinCount) ? score : 0;
    m_isDirty = true;
}

void AdBehaviorScoreService::AddLivingDaysAdRecord(LivingDaysAdActionType action) {
    // Both would score 0, yet they would take up room in the list and count towards the minimum
    // number of records.
    if (action == LivingDaysAdActionType::None || action == LivingDaysAdActionType::AdLeaveGame) return;
    Load();
    const int days = QZSDKTime::Instance().CountDayKey();
    auto& records = m_profile.livingDaysAdRecords;
    records.push_back({NowTicks(), days, action});
    // A negative setting is raised to 0 before the cast, as it would otherwise become a huge
    // limit. A limit of 0 empties the list.
    const size_t most =
        static_cast<size_t>(std::max(0, SDKBundle::Settings().livingDaysAdActionRecordMaxCount));
    // New records go to the end, so the oldest are dropped from the front.
    if (records.size() > most) records.erase(records.begin(), records.end() - static_cast<ptrdiff_t>(most));
    // Comes after trimming and before Save, so the stored score matches the stored records.
    Recalculate();
    Save();
    QZLog::Log(TAG, "AddRecord: " + std::to_string(static_cast<int>(action)) +
                        ", livingDays=" + std::to_string(days) +
                        ", score=" + std::to_string(m_profile.livingDaysAdActionScore));
}

void AdBehaviorScoreService::UpdateRate() {
    const auto& samples = m_profile.adCompletedSamples;
    if (samples.empty()) {
        // With no samples the player counts as completing every ad, which also avoids dividing by
        // zero.
        m_profile.adCompletedRate = 1.0f;
    } else {
        const auto done =
            std::count_if(samples.begin(), samples.end(), [](const auto& s) { return s.completed; });
        m_profile.adCompletedRate = static_cast<float>(done) / static_cast<float>(samples.size());
    }
    m_isDirty = true;
}

void AdBehaviorScoreService::RecordAdPlay() {
    Load();
    auto& samples = m_profile.adCompletedSamples;
    // A play starts as not completed and lowers the rate until RecordAdCompleted marks it: four
    // completed samples and one new play give 0.8.
    samples.push_back({NowTicks(), false, false});
    const size_t most = static_cast<size_t>(std::max(0, SDKBundle::Settings().adCompletedRecordCount));
    if (samples.size() > most) samples.erase(samples.begin(), samples.end() - static_cast<ptrdiff_t>(most));
    UpdateRate();
    Save();
}

// Marks the newest sample that is neither completed nor locked. If there is none, the samples stay
// as they are.
void AdBehaviorScoreService::RecordAdCompleted() {
    Load();
    auto& samples = m_profile.adCompletedSamples;
    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
        if (!it->completed && !it->lockedIncomplete) {
            it->completed = true;
            break;
        }
    UpdateRate();
    Save();
}

// A locked sample still counts in the rate as not completed, and a later completion passes over
// it. Nothing is saved here, so the caller must call Save afterwards.
void AdBehaviorScoreService::LockNewestIncomplete() {
    auto& samples = m_profile.adCompletedSamples;
    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
        if (!it->completed && !it->lockedIncomplete) {
            it->lockedIncomplete = true;
            break;
        }
    UpdateRate();
}

void AdBehaviorScoreService::OnAdClicked(const std::string& format, const std::string& unit,
                                         const std::string& network, const std::string& placement,
                                         const std::string& creative) {
    Load();
    AdClickJumpCandidate c;
    c.clickUtcTicks = NowTicks();
    c.sessionId = SessionId();
    c.adFormat = format;
    c.adUnitId = unit;
    c.networkName = network;
    c.placement = placement;
    c.creativeId = creative;
    // A new click replaces a pending one. It is saved at once because the process may end while
    // the ad's target is open, and OnColdStart needs it then.
    m_profile.pendingAdClickJump = c;
    Save();
}

void AdBehaviorScoreService::OnEnginePause() {
    Load();
    auto& c = m_profile.pendingAdClickJump;
    if (!c) return;
    const int64_t now = NowTicks();
    // A pause long after the click is not put down to the ad: 1400 ms is accepted, 1600 ms is not.
    // The click itself stays pending.
    if (now - c->clickUtcTicks > kClickJumpWindowTicks) return;
    c->sawEnginePauseAfterClick = true;
    c->backgroundUtcTicks = now;
    // Saved now, since the process may be ended while paused.
    Save();
    QZLog::Log(TAG, "Engine pause detected within " + Seconds2(now - c->clickUtcTicks) + "s after ad click");
}

void AdBehaviorScoreService::OnNativeBackground() {
    Load();
    auto& c = m_profile.pendingAdClickJump;
    if (!c) return;
    const int64_t now = NowTicks();
    if (now - c->clickUtcTicks > kClickJumpWindowTicks) return;
    c->sawNativeBackgroundAfterClick = true;
    // Keeps the time of an engine pause that came first; OnEnginePause, in contrast, always writes
    // its own time.
    if (c->backgroundUtcTicks == 0) c->backgroundUtcTicks = now;
    Save();
    QZLog::Log(TAG,
               "Native Background detected within " + Seconds2(now - c->clickUtcTicks) + "s after ad click");
}

void AdBehaviorScoreService::OnForeground() {
    Load();
    auto& c = m_profile.pendingAdClickJump;
    if (!c) return;
    // Only a click followed by a pause or background notice inside the window counts as a jump.
    // The play is then locked as incomplete, but no action record is added, so the score does not
    // change.
    if (c->sawEnginePauseAfterClick || c->sawNativeBackgroundAfterClick) {
        c->sawForegroundReturn = true;
        c->foregroundUtcTicks = NowTicks();
        c->confidence = AdQuitConfidence::Low;
        LockNewestIncomplete();
        QZLog::Log(TAG, "AdLeaveGame: user returned after ad click jump");
    }
    // Dropped in both cases; left pending, it could be taken for a quit at the next cold start.
    c.reset();
    Save();
}

// A click still pending here was not ended by a return to the foreground, so it may have ended the
// game. Its evidence decides how sure that is.
void AdBehaviorScoreService::OnColdStart() {
    Load();
    auto& c = m_profile.pendingAdClickJump;
    if (c) {
        // An expired click is discarded without a record and without locking a sample.
        if (NowTicks() - c->clickUtcTicks > kPendingExpiryTicks) {
            QZLog::Log(TAG, "Pending AdClickJump expired, discarding");
        } else {
            // A native background notice outweighs an engine pause when both were seen.
            c->confidence = c->sawNativeBackgroundAfterClick ? AdQuitConfidence::High
                            : c->sawEnginePauseAfterClick    ? AdQuitConfidence::Medium
                                                             : AdQuitConfidence::Low;
            QZLog::Log(TAG,
                       std::string("ResolvePendingAdClickJump: confidence=") + ConfidenceName(c->confidence));
            // Read before the reset, as c refers to the profile's own click. The reset comes
            // before the new record because AddLivingDaysAdRecord saves, and the stored profile
            // should no longer hold the click.
            const bool quit = c->confidence == AdQuitConfidence::High;
            c.reset();
            if (quit) AddLivingDaysAdRecord(LivingDaysAdActionType::AdQuitGame);
            // Runs at every confidence level, while the quit record needs High.
            LockNewestIncomplete();
        }
        c.reset();
    }
    // Needed even without a pending click: the day may have moved on since the last run, and old
    // records then leave the window.
    Recalculate();
    UpdateRate();
    Save();
}

float AdBehaviorScoreService::GetCurrentInterstitialCooldown() {
    Load();
    // A copy, so any default tiers filled in below stay local to this call. The code after it
    // relies on there being at least one tier.
    SDKBundleSettings s = SDKBundle::Settings();
    if (!s.androidAdBehaviorScoreTierConfigs || s.androidAdBehaviorScoreTierConfigs->empty())
        s.EnsureAdBehaviorScoreDefaults();
    const float base = s.interstitialIntervalTime;
    const auto& tiers = *s.androidAdBehaviorScoreTierConfigs;
    const int score = m_profile.livingDaysAdActionScore;
    const AdBehaviorScoreTierConfig* tier = &tiers.front();
    // The first tier whose range holds the score wins, both ends included; a negative maximum
    // means no upper limit. If none matches, the first tier applies.
    for (const auto& t : tiers)
        if (t.minScore <= score && (t.maxScore < 0 || score <= t.maxScore)) {
            tier = &t;
            break;
        }
    float multiplier = tier->cdMultiplier;
    if (tier->stagedMultipliers && !tier->stagedMultipliers->empty()) {
        const auto& stages = *tier->stagedMultipliers;
        const AdBehaviorCdStageConfig* stage = &stages.front();
        // Picks the first stage whose threshold is above the number already shown. With thresholds
        // 2, 5 and -1, counts 0 and 1 use the first stage, 2 to 4 the second, and 5 or more the
        // third.
        for (const auto& st : stages)
            if (st.triggerThreshold < 0 || st.triggerThreshold > m_sessionInterstitialShownCount) {
                stage = &st;
                break;
            }
        // The stage's multiplier replaces the tier's; the two are not combined.
        multiplier = stage->cdMultiplier;
    }
    // With base 60, multiplier 3 and a cap of 2.5, the wait is 150 and not 180.
    float cd = std::min(base * multiplier, base * s.adBehaviorMaxCdMultiplier);
    if (m_profile.adCompletedRate < s.highToleranceAdCompletedRate) cd *= s.lowToleranceCdMultiplier;
    // The low-rate multiplier is applied after the first cap and may exceed it, hence a second
    // one: 150 times 1.2 is 180, which a final cap of 2.8 cuts to 168.
    cd = std::min(cd, base * s.adBehaviorFinalMaxCdMultiplier);
    // In the default rounding mode halves go to the even number, so 22.5 becomes 22.
    return static_cast<float>(std::nearbyint(cd));
}

void AdBehaviorScoreService::Reset() {
    // Makes the next Load read the preferences again.
    loaded_ = false;
    m_profile = {};
    m_isDirty = false;
    m_sessionInterstitialShownCount = 0;
}

}  // namespace forge::kit
