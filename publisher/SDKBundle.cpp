/*
 * Turns the game's calls into analytics events and decides which build version and A/B group the
 * app reports. Nearly all of it is static and stateless, resting on lazily loaded settings, two
 * cached preferences and one set of subscribers, which Reset drops together. The settings choose
 * one of three modes, automatic build number, remote or local, and the version, group and
 * readiness getters branch on that mode in the same order. Level events pass a range check and
 * then the custom event overloads before they reach AnalyticsManager. Test methods that change A/B
 * state first check dev mode, and a forced group outranks the stored suffix without replacing it.
 */
#include "publisher/SDKBundle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "platform/services/Services.h"
#include "publisher/ab/ABManager.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/support/QZLog.h"
#include "publisher/time/QZLtvTracker.h"

namespace forge::kit {
namespace {

constexpr const char* kFacadeTag = "QZSDKBundle";

// Both lists draw ids from the one counter, so an id belongs to at most one of them and
// Unsubscribe can erase it from both without asking which list it came from.
struct Subscribers {
    int next = 1;
    std::map<int, std::function<void()>> beforeGA;
    std::map<int, std::function<void()>> remoteConfig;
};

// The function-local static is built on the first call, so subscribing works even while other
// globals are still being initialised.
Subscribers& Subs() {
    static Subscribers subs;
    return subs;
}

// Raised over a copy, so a subscriber may unsubscribe itself.
void Raise(const std::map<int, std::function<void()>>& list) {
    const auto copy = list;
    // Ids grow with each subscription and the map is sorted by id, so callbacks run in order of
    // subscription. Since the copy is walked, a callback removed during the raise still runs this
    // time, and one added during it waits for the next raise.
    for (const auto& [id, callback] : copy)
        if (callback) callback();
}

// Strips ASCII whitespace at both ends and leaves inner spaces alone. Empty or blank text gives an
// empty string; past that check a last character must exist, so the second search can't fail.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Sets and saves in one step, so each setter built on it asks for a save at once rather than
// leaving that to its caller.
void StoreFacadeText(const char* key, const std::string& value) {
    eng::Prefs().SetString(key, value);
    SaveKitPrefs(kFacadeTag);
}

}  // namespace

// The pointer refers to the object inside settings_, so don't keep it across UseSettings or Reset,
// which replace or destroy that object. `why` is left untouched when settings are already present.
const SDKBundleSettings* SDKBundle::SDKSettings(std::string* why) {
    if (!settings_ && !settingsInjected_) {
        settings_ = SDKBundleSettings::Load(why);
        if (settings_) settings_->EnsureAdBehaviorScoreDefaults();
    }
    return settings_ ? &*settings_ : nullptr;
}

// Never fails: the static defaults stand in while nothing is loaded. The reason for a failed load
// is dropped here, so a caller who needs it must use SDKSettings.
const SDKBundleSettings& SDKBundle::Settings() {
    static const SDKBundleSettings defaults;
    const SDKBundleSettings* loaded = SDKSettings();
    return loaded ? *loaded : defaults;
}

void SDKBundle::UseSettings(std::optional<SDKBundleSettings> settings) {
    settingsInjected_ = settings.has_value();
    settings_ = std::move(settings);
    // SDKSettings fills these defaults only after its own load, so injected settings need the same
    // step here.
    if (settings_) settings_->EnsureAdBehaviorScoreDefaults();
}

int SDKBundle::OnBeforeGameAnalyticsInitialize(std::function<void()> callback) {
    const int id = Subs().next++;
    Subs().beforeGA[id] = std::move(callback);
    return id;
}

int SDKBundle::OnRemoteConfigUpdated(std::function<void()> callback) {
    const int id = Subs().next++;
    Subs().remoteConfig[id] = std::move(callback);
    return id;
}

void SDKBundle::Unsubscribe(int id) {
    Subs().beforeGA.erase(id);
    Subs().remoteConfig.erase(id);
}

void SDKBundle::SetGABuildNumber(const std::string& build) {
    if (!Settings().enableAutoBuildNumber) AnalyticsManager::SetGABuildNumber(build);
}

// Uses the same condition as SetGABuildNumber: with automatic build numbers on, subscribers aren't
// told and a number set by hand is ignored.
void SDKBundle::BeforeGameAnalyticsInitialize() {
    if (!Settings().enableAutoBuildNumber) Raise(Subs().beforeGA);
}

void SDKBundle::LevelTotalEvent() {
    AnalyticsManager::TrackSingularCustomEvent("level_Total_Count");
}

void SDKBundle::GameLevelEvent(int worldId, int level) {
    // The vector type is spelled out because a bare {} would fit several TrackCustomEvent
    // overloads and be ambiguous. World 3, level 12 gives the event name "level:3:12" with no
    // values.
    TrackCustomEvent("level:" + std::to_string(worldId) + ":" + std::to_string(level),
                     std::vector<std::string>{});
}

void SDKBundle::GameProductionEvent(int worldId, int index) {
    TrackCustomEvent("production:" + std::to_string(worldId) + ":" + std::to_string(index),
                     std::vector<std::string>{});
}

// The tracker hears of every start, while the analytics event stops after level 3000: level 3001
// reaches the tracker alone.
void SDKBundle::OnGameStarted(int level, const std::string& p2, const std::string& p3,
                              const std::optional<ServiceParams>& fields, bool merge) {
    MaxEventTracker::TrackLevelStart(level);
    if (level <= 3000) AnalyticsManager::TrackGameStarted(level, p2, p3, fields, merge);
}

void SDKBundle::GameSuccess(int level, const std::string& p2, const std::string& p3,
                            const std::optional<ServiceParams>& fields, bool merge) {
    MaxEventTracker::TrackLevelComplete(level);
    // Both trackers run before the level limit is applied, so milestones keep counting on levels
    // whose finish event is no longer sent.
    QZMilestoneTracker::OnLevelPass(level);
    if (level <= 3000) AnalyticsManager::TrackGameFinished(true, level, p2, p3, fields, merge);
}

void SDKBundle::GameFailed(int level, const std::string& p2, const std::string& p3,
                           const std::optional<ServiceParams>& fields, bool merge) {
    if (level <= 300) AnalyticsManager::TrackGameFinished(false, level, p2, p3, fields, merge);
}

void SDKBundle::TutorialComplete() {
    MaxEventTracker::TrackTutorialComplete();
}
void SDKBundle::EnergyDepleted() {
    MaxEventTracker::TrackEnergyDepleted();
}
void SDKBundle::UseProp() {
    MaxEventTracker::TrackUseProp();
}

// Gate shared by the level events that take a `max`. Level 0 is valid and the limit is inclusive:
// with max 200, level 200 passes and 201 is dropped without a log. A max of zero or less means no
// upper limit, but negative levels are still refused.
bool SDKBundle::IsLevelEventAllowed(int level, int max) {
    if (level < 0) {
        QZLog::LogW(kFacadeTag, "[GA][Level] 非法关卡ID " + std::to_string(level) + "，已忽略上报");
        return false;
    }
    return max <= 0 || level <= max;
}

// Unlike a bad level id, a negative life doesn't suppress the event; it is logged and sent as 0.
int SDKBundle::NormalizeLife(int life) {
    if (life < 0) {
        QZLog::LogW(kFacadeTag, "[GA][Level] 非法剩余生命值/步数 " + std::to_string(life) + "，已按0上报");
        return 0;
    }
    return life;
}

// Any started minute counts as a full one: 60 seconds give 1, 61 give 2. With maxMinutes 60, 3601
// seconds round up to 61 and are cut to 60; a maxMinutes of zero or less sets no such cap. NaN,
// infinities and times not above zero give 0.
int SDKBundle::ToCeilMinutes(double seconds, int maxMinutes) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    const double minutes = std::ceil(seconds / 60.0);
    if (maxMinutes > 0 && minutes > maxMinutes) return maxMinutes;
    // Converting a double outside the range of int is undefined behaviour, so huge values must be
    // caught before the cast.
    if (minutes >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(minutes);
}

// Shares the event name with LevelTotalTimeEvent; only the first value tells the two apart. Level
// 12 played for 95 seconds sends "success_time", "12", "2".
void SDKBundle::LevelSuccessTimeEvent(int level, float playSeconds, int max, int maxMinutes) {
    if (!IsLevelEventAllowed(level, max)) return;
    TrackCustomEvent("level_play_time",
                     std::vector<std::string>{"success_time", std::to_string(level),
                                              std::to_string(ToCeilMinutes(playSeconds, maxMinutes))});
}

void SDKBundle::LevelTotalTimeEvent(int level, float totalSeconds, int max, int maxMinutes) {
    if (!IsLevelEventAllowed(level, max)) return;
    TrackCustomEvent("level_play_time",
                     std::vector<std::string>{"total_time", std::to_string(level),
                                              std::to_string(ToCeilMinutes(totalSeconds, maxMinutes))});
}

void SDKBundle::LevelReliveEvent(int level, int max) {
    if (IsLevelEventAllowed(level, max))
        TrackCustomEvent("level_relive", std::vector<std::string>{std::to_string(level)});
}

void SDKBundle::LevelHelpEvent(int level, int max) {
    if (IsLevelEventAllowed(level, max))
        TrackCustomEvent("level_help", std::vector<std::string>{std::to_string(level)});
}

void SDKBundle::LevelLifeEvent(int level, int life, int max) {
    if (!IsLevelEventAllowed(level, max)) return;
    TrackCustomEvent("level_life",
                     std::vector<std::string>{std::to_string(level), std::to_string(NormalizeLife(life))});
}

void SDKBundle::TrackCustomEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    AnalyticsManager::TrackCustomEvent(name, map);
}

void SDKBundle::TrackCustomEvent(const std::string& name, const std::vector<std::string>& values) {
    if (static_cast<int>(values.size()) > maxEventCount)
        QZLog::LogE("Event Error", "More than  " + std::to_string(maxEventCount) +
                                       " events count, please use other methods!");
    AnalyticsManager::TrackCustomEvent(name, values);
}

// Goes through the string overload rather than straight to AnalyticsManager, so the check against
// maxEventCount covers integers too.
void SDKBundle::TrackCustomEvent(const std::string& name, const std::vector<int32_t>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int32_t value : values) texts.push_back(std::to_string(value));
    TrackCustomEvent(name, texts);
}

// Reports one purchase to four receivers. Only the first gets the amount reduced by PRICE_MUL; the
// others are handed the product itself.
void SDKBundle::TrackPurchaseEvent(const StoreProduct& product, float defaultPrice,
                                   const std::string& itemType, const std::string& cartType) {
    // Fractions are cut both before and after the multiplication: if PriceTimes100 gives 499, the
    // product is about 399.2 and 399 is sent.
    const double cents = std::trunc(PriceTimes100(product)) * static_cast<double>(PRICE_MUL);
    // The clamp must come before the cast, because a double outside the int32_t range can't be
    // converted with a defined result.
    const auto amount =
        static_cast<int32_t>(std::clamp(std::trunc(cents), double(INT32_MIN), double(INT32_MAX)));
    AnalyticsManager::TrackPurchaseEvent(product.currency, amount, itemType, product.id, cartType);
    FirebaseMgr::Instance().Log_Purchase(product, defaultPrice);
    SingularMgr::Instance().InAppPurchase(product, std::nullopt, false);
    AnalyticsManager::TrackAttributionPurchaseEvent(product, std::nullopt, true);
}

void SDKBundle::TrackFaceBookCustomEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    AnalyticsManager::TrackFaceBookCustomEvent(name, map);
}

void SDKBundle::TrackFaceBookCustomEvent(const std::string& name, const std::string& parameter,
                                         const std::optional<std::string>& value) {
    AnalyticsManager::TrackFaceBookCustomEvent(name, parameter, value);
}

void SDKBundle::TrackFaceBookFakePurchaseEvent(float amount, const std::string& currency,
                                               const std::optional<ServiceParams>& map) {
    AnalyticsManager::TrackFaceBookPurchaseEvent(amount, currency, map);
}

void SDKBundle::TrackFirebaseCustomEvent(const std::string& name, const std::string& parameter,
                                         const std::optional<std::string>& value) {
    AnalyticsManager::TrackFireBaseCustomEvent(name, parameter, value);
}

void SDKBundle::TrackSingularCustomEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    AnalyticsManager::TrackSingularCustomEvent(name, map);
}

void SDKBundle::TrackAppsFlyerCustomEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    AnalyticsManager::TrackAppsFlyerCustomEvent(name, map);
}

// At most one of this and IsLocalBuildConfigEnabled is true. Both are false with automatic build
// numbers, which is why callers test remote, then local, and otherwise fall back to the plain app
// version.
bool SDKBundle::IsRemoteBuildConfigEnabled() {
    return !Settings().enableAutoBuildNumber &&
           Settings().buildNumberConfigSource == BuildNumberConfigSource::Remote;
}

bool SDKBundle::IsLocalBuildConfigEnabled() {
    return !Settings().enableAutoBuildNumber &&
           Settings().buildNumberConfigSource == BuildNumberConfigSource::Local;
}

// The optional separates "not read yet" from "read and empty", so an empty suffix is cached as
// well and preferences are read once until Reset.
std::string SDKBundle::GetBuildSuffix() {
    if (!buildSuffix_) buildSuffix_ = eng::Prefs().GetString(QZPrefKeys::kBuildSuffix, "");
    return *buildSuffix_;
}

void SDKBundle::SetBuildSuffix(const std::string& suffix) {
    // The cache is updated along with the preference; otherwise GetBuildSuffix would go on
    // returning the old value.
    buildSuffix_ = suffix;
    StoreFacadeText(QZPrefKeys::kBuildSuffix, suffix);
}

// The suffix to use for the version and the group. GetBuildSuffix, by contrast, ignores a forced
// test group.
std::string SDKBundle::GetEffectiveBuildSuffix() {
    if (auto forced = GetTestForcedGroupOrNull()) return *forced;
    return GetBuildSuffix();
}

std::string SDKBundle::GetFirstAppVersion() {
    if (!firstVersion_) firstVersion_ = eng::Prefs().GetString(QZPrefKeys::kAppVersion, "");
    return *firstVersion_;
}

void SDKBundle::SetFirstAppVersion(const std::string& version) {
    firstVersion_ = version;
    StoreFacadeText(QZPrefKeys::kAppVersion, version);
}

// Read from preferences each time, unlike the suffix and the first version, so it has no cache to
// keep in step.
std::string SDKBundle::GetLocalABLastVersion() {
    return eng::Prefs().GetString(QZPrefKeys::kLocalABLastVersion, "");
}

void SDKBundle::SetLocalABLastVersion(const std::string& version) {
    StoreFacadeText(QZPrefKeys::kLocalABLastVersion, version);
}

// In local mode, version "1.2.0" with suffix "b" gives "1.2.0b"; a forced group takes the place of
// "b".
std::string SDKBundle::GetFullBuildVersion() {
    if (IsRemoteBuildConfigEnabled()) return ABManager::Instance().GetResolvedBuildVersion();
    if (!IsLocalBuildConfigEnabled()) return eng::App().version;
    return eng::App().version + GetEffectiveBuildSuffix();
}

void SDKBundle::RemoteConfigUpdated() {
    if (IsRemoteBuildConfigEnabled()) Raise(Subs().remoteConfig);
}

std::optional<std::string> SDKBundle::GetRemoteConfigJson(const std::string& key) {
    return ABManager::Instance().GetRemoteConfigJson(key);
}

// In local mode an empty suffix becomes "default", a word GetCurrentABGroupIndex recognises;
// change the two together.
std::string SDKBundle::GetCurrentABGroup() {
    if (IsRemoteBuildConfigEnabled()) return ABManager::Instance().GetCurrentGroup();
    if (!IsLocalBuildConfigEnabled()) return eng::App().version;
    const std::string suffix = GetEffectiveBuildSuffix();
    return suffix.empty() ? "default" : suffix;
}

// Tries the trimmed group as a whole signed number, then the digits at the end of the untrimmed
// text. "-3" gives -3, "group12" gives 12 and "B" gives the default. "1-2" passes the character
// test but fails as a whole number, so its last digits give 2.
int SDKBundle::GetCurrentABGroupIndex(int defaultValue) {
    const std::string group = GetCurrentABGroup();
    if (group.empty() || group == "default") return defaultValue;
    const auto parse = [&](const std::string& digits) -> std::optional<int> {
        try {
            size_t used = 0;
            const long value = std::stol(digits, &used);
            // stol stops at the first character it can't use, so `used` exposes a partial match.
            // The range test matters where long is wider than int; input too large for long, or
            // without digits, throws and ends in the catch below.
            if (used != digits.size() || value < INT_MIN || value > INT_MAX) return std::nullopt;
            return static_cast<int>(value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::string trimmed = Trimmed(group);
    if (!trimmed.empty() && trimmed.find_first_not_of("+-0123456789") == std::string::npos)
        if (auto whole = parse(trimmed)) return *whole;
    size_t start = group.size();
    while (start > 0 && group[start - 1] >= '0' && group[start - 1] <= '9') --start;
    // No digits at the end, so there is nothing to parse.
    if (start == group.size()) return defaultValue;
    return parse(group.substr(start)).value_or(defaultValue);
}

// In local mode with manual builds configured, the test counts as ready once a suffix is stored.
// The stored suffix is asked for, not the effective one, so forcing a group doesn't make this
// true.
bool SDKBundle::IsABInitialized() {
    if (IsRemoteBuildConfigEnabled()) return ABManager::Instance().IsInitialized();
    if (IsLocalBuildConfigEnabled() && !Settings().manualBuilds.empty()) return !GetBuildSuffix().empty();
    return true;
}

// Gate for the test calls that change state: outside dev mode they log a warning with their name
// and do nothing.
bool SDKBundle::EnsureTestAllowed(const std::string& apiName) {
    if (IsEnableDevMode()) return true;
    QZLog::LogW(kFacadeTag, "[AB][TEST] 非 DevMode，测试接口 " + apiName + " 已忽略");
    return false;
}

void SDKBundle::TestForceABGroup(const std::string& group) {
    if (EnsureTestAllowed("TestForceABGroup")) ABManager::Instance().SetTestOverrideGroup(group);
}

void SDKBundle::TestClearForceABGroup() {
    if (EnsureTestAllowed("TestClearForceABGroup")) ABManager::Instance().ClearTestOverrideGroup();
}

void SDKBundle::TestOverrideRemoteParam(const std::string& key, const std::string& value) {
    if (EnsureTestAllowed("TestOverrideRemoteParam")) ABManager::Instance().SetTestOverrideParam(key, value);
}

void SDKBundle::TestClearOverrideParams() {
    if (EnsureTestAllowed("TestClearOverrideParams")) ABManager::Instance().ClearTestOverrideParams();
}

// The override goes to ABManager; firstVersion_ and its preference aren't written here, so
// GetFirstAppVersion isn't the place to look for the faked value.
void SDKBundle::TestSetFirstAppVersion(const std::string& version) {
    if (!EnsureTestAllowed("TestSetFirstAppVersion")) return;
    ABManager::Instance().SetTestOverrideFirstVersion(version);
    QZLog::LogW(kFacadeTag, "[AB][TEST] 已伪造首装版本: " + version + "（下次启动生效）");
}

void SDKBundle::TestResetAB() {
    if (!EnsureTestAllowed("TestResetAB")) return;
    auto& ab = ABManager::Instance();
    ab.ClearLocalData();
    ab.ClearTestOverrideGroup();
    ab.ClearTestOverrideParams();
    ab.ClearTestOverrideFirstVersion();
    // Going through the setters clears cache and preference together. In local mode with manual
    // builds, IsABInitialized then returns false until a new suffix is stored.
    SetBuildSuffix("");
    SetLocalABLastVersion("");
    QZLog::LogW(kFacadeTag, "[AB][TEST] 已重置 AB 本地状态与所有 override");
}

// Checks dev mode itself instead of calling EnsureTestAllowed, so the refusal comes back as the
// text. Outside local mode ABManager writes the snapshot.
std::string SDKBundle::TestGetABSnapshot() {
    if (!IsEnableDevMode()) return "[AB][TEST] 非 DevMode，快照不可用";
    if (!IsLocalBuildConfigEnabled()) return ABManager::Instance().GetDecisionSnapshot();
    const auto forced = GetTestForcedGroupOrNull();
    std::string text = "===== AB Decision Snapshot (LocalAB) =====\n";
    text += "mode             : LocalAB\n";
    // Real and effective values are listed apart so an override shows: stored "a" with forced "b"
    // reads a, b, b over these three lines.
    text += "buildSuffix(real): " + GetBuildSuffix() + "\n";
    text += "forcedGroup      : " + (forced ? *forced : std::string("(none)")) + "\n";
    text += "effectiveGroup   : " + GetCurrentABGroup() + "\n";
    text += "localABLastVer   : " + GetLocalABLastVersion() + "\n";
    text += "fullBuildVersion : " + GetFullBuildVersion() + "\n";
    // Parentheses pick the constructor taking a count, giving 42 signs to match the heading's
    // width; braces would make a string of two characters.
    text += std::string(42, '=');
    return text;
}

std::optional<std::string> SDKBundle::GetTestForcedGroupOrNull() {
    return ABManager::Instance().GetTestOverrideGroupOrNull();
}

void SDKBundle::LoadLocalTestOverrides() {
    ABManager::Instance().LoadTestOverridesForLocalMode();
}

std::array<float, 4> SDKBundle::GetBannerBGColor() {
    const QZColor& c = Settings().bannerBGColor;
    return {c.r, c.g, c.b, c.a};
}

// The configured key is used only if the override is switched on and the key isn't blank; either
// condition failing gives the built-in default.
std::string SDKBundle::GetAppsFlyerDevKey() {
    const std::string key = Trimmed(Settings().appsFlyerDevKey);
    if (Settings().enableAppsFlyerDevKeyOverride && !key.empty()) return key;
    return Settings().DefaultAppsFlyerDevKey;
}

// Accepts the id with or without an "id" prefix in any case. The second trim handles a gap after
// the prefix: " ID 12345 " becomes "12345", and "id" alone becomes empty.
std::string SDKBundle::GetAppsFlyerIosAppId() {
    std::string id = Trimmed(Settings().appsFlyerIosAppId);
    if (id.size() >= 2 && (id[0] == 'i' || id[0] == 'I') && (id[1] == 'd' || id[1] == 'D'))
        id = Trimmed(id.substr(2));
    return id;
}

std::string SDKBundle::GetAndroidTikTokAppSecret() {
    return Trimmed(Settings().androidTikTokAppSecret);
}
std::string SDKBundle::GetAndroidTikTokAppId() {
    return Trimmed(Settings().androidTikTokAppId);
}
std::string SDKBundle::GetAndroidTikTokTTAppId() {
    return Trimmed(Settings().androidTikTokTTAppId);
}

// Clears what is held in memory only; stored preferences stay and are read again on next use.
void SDKBundle::Reset() {
    settings_.reset();
    settingsInjected_ = false;
    buildSuffix_.reset();
    firstVersion_.reset();
    // This limit is public and can be changed while running, so it is restored here to the
    // header's initial value; keep the two equal.
    maxEventCount = 4;
    // The id counter restarts at 1 as well, so ids handed out earlier must not be passed to
    // Unsubscribe afterwards: they may now belong to new subscribers.
    Subs() = {};
}

}  // namespace forge::kit
