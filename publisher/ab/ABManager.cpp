/*
 * Assigns the device to an A/B test group from a JSON description fetched as remote configuration,
 * then serves that group's parameters. The provider runs one global fetch as a small state
 * machine: requests made before it ends are parked, later ones are answered from its result.
 * Initialize passes the text through ProcessRemoteConfig and AllocateGroup to SaveAndFinish, and
 * the normal, fallback, cached and forced paths all end in CompleteInitialization. The stored
 * group and parameters keep an assignment stable between runs and stand in when the fetch or the
 * parsing fails. Dev mode swaps the hash-based draws for random ones and applies the stored test
 * overrides.
 */
#include "publisher/ab/ABManager.h"

#include <cctype>
#include <charconv>
#include <random>

#include "platform/services/Services.h"
#include "platform/services/kit/RemoteConfig.h"
#include "publisher/SDKBundle.h"
#include "publisher/ab/Md5.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/KitTypes.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kABZeroGuid = "00000000-0000-0000-0000-000000000000";

// The static local is seeded once, on first use, and then shared by NewABGuid and the dev mode
// draws.
std::mt19937& ABRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// Builds a random version 4 UUID from 32 hex digits, with i counting digits and not characters, so
// the dashes fall into the 8-4-4-4-12 layout.
std::string NewABGuid() {
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        int value = nibble(ABRandom());
        // Digit 12 holds the UUID version and digit 16 the variant, whose top two bits must be 10.
        // A drawn 13 (binary 1101) becomes 8 | 1 = 9, so digit 16 is one of 8, 9, a or b.
        if (i == 12) value = 4;
        if (i == 16) value = 8 | (value & 3);
        text += kHex[value];
    }
    return text;
}

// Saves right after the write, which suits a single key. Code that changes several keys, such as
// SaveAndFinish, writes them all first and saves once.
void StoreABText(const char* key, const std::string& value) {
    eng::Prefs().SetString(key, value);
    SaveKitPrefs(ABManager::TAG);
}

void DeleteABStored(const char* key) {
    eng::Prefs().DeleteKey(key);
    SaveKitPrefs(ABManager::TAG);
}

// The merge is shallow: a key present in both takes the whole value from over. With base
// {"a":1,"b":{"x":1}} and over {"b":{"y":2}}, b ends up as {"y":2} and x is gone.
void OverlayParams(Json& base, const Json& over) {
    for (const auto& [key, value] : over.items()) base[key] = value;
}

}  // namespace

// ---- Remote configuration ----

std::string FirebaseRemoteConfigProvider::DefaultConfigJson() {
    // A ratio of 0 without any ab_groups makes AllocateGroup finish in "default". This text is not
    // empty, so it is processed like a real description and does not trigger the local cache path.
    return "{\r\n  \"default_config\": {\r\n    \"ab_user_ratio\": 0\r\n  }\r\n}";
}

// Answers at once when the global fetch has already ended, otherwise parks the callback under its
// key. A failed fetch is remembered: later calls get nullopt without a new attempt until
// ClearAllCache resets the state.
void FirebaseRemoteConfigProvider::FetchConfig(const std::string& key,
                                               std::function<void(std::optional<std::string>)> callback) {
    if (key.empty()) {
        QZLog::LogE(TAG, "[RC] 配置key不能为空");
        if (callback) callback(std::nullopt);
        return;
    }
    if (state_ == GlobalFetchState::Failed) {
        if (callback) callback(std::nullopt);
        return;
    }
    if (state_ == GlobalFetchState::Fetched) {
        if (callback) callback(GetConfig(key));
        return;
    }
    // Callbacks for the same key share one entry, so two requests for one key add two callbacks to
    // a single list.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == key; });
    if (it == pending_.end()) {
        pending_.emplace_back(key, std::vector<std::function<void(std::optional<std::string>)>>{});
        it = std::prev(pending_.end());
    }
    // The callback has to be parked before the fetch starts. FetchAllConfigs finishes the fetch
    // before it returns, and CompleteGlobalFetch serves only what is in pending_ at that moment.
    // An empty callback may be stored here, as it is tested before the call.
    it->second.push_back(std::move(callback));
    if (state_ == GlobalFetchState::NotFetched) FetchAllConfigs(nullptr);
}

void FirebaseRemoteConfigProvider::FetchAllConfigs(std::function<void(bool)> callback) {
    switch (state_) {
        case GlobalFetchState::Fetched:
            QZLog::Log(TAG, "[RC] 配置已获取，直接返回");
            if (callback) callback(true);
            return;
        case GlobalFetchState::Failed:
            QZLog::LogW(TAG, "[RC] 配置获取已失败");
            if (callback) callback(false);
            return;
        case GlobalFetchState::Fetching:
            QZLog::Log(TAG, "[RC] 配置正在获取中，加入等待队列");
            if (callback) globalCallbacks_.push_back(std::move(callback));
            return;
        case GlobalFetchState::NotFetched:
            break;
    }
    QZLog::Log(TAG, "[RC] 开始全局 Fetch Remote Config（轮询模式）");
    // Set before the service is called, so that a request arriving during the fetch joins the
    // queue and does not start a second fetch.
    state_ = GlobalFetchState::Fetching;
    if (callback) globalCallbacks_.push_back(std::move(callback));
    auto& service = eng::RemoteConfig();
    if (!defaultsSet_) {
        // The defaults cover the key the A/B manager reads as well as the older one, so a description
        // that never arrived still reads as "nobody in the test".
        service.SetDefaults({{"ab_config_android", DefaultConfigJson()},
                             {"ab_config_iOS", DefaultConfigJson()},
                             {ABManager::DEFAULT_ANDROID_REMOTE_CONFIG_KEY, DefaultConfigJson()},
                             {"ab_config_iOS_v2", DefaultConfigJson()}});
        defaultsSet_ = true;
        QZLog::Log(TAG, "[RC] 默认配置设置成功");
    }
    std::string error;
    if (!service.FetchAndActivate(&error)) {
        QZLog::LogE(TAG, "[RC] FetchAsync 失败: " + error);
        CompleteGlobalFetch(false);
        return;
    }
    QZLog::Log(TAG, "[RC] 全局 Remote Config 获取并激活成功（轮询模式）");
    CompleteGlobalFetch(true);
}

// Ends the fetch for everyone waiting: global callbacks run first, then those waiting for a key,
// each with its own value or nullopt on failure.
void FirebaseRemoteConfigProvider::CompleteGlobalFetch(bool success) {
    // The new state and the emptied queues must be in place before any callback runs. A callback
    // may ask for another key; it is then answered directly, and the lists being walked here do
    // not change under the loop.
    state_ = success ? GlobalFetchState::Fetched : GlobalFetchState::Failed;
    auto callbacks = std::move(globalCallbacks_);
    globalCallbacks_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    QZLog::Log(TAG, std::string("[RC] 全局 Fetch 完成: ") + (success ? "成功" : "失败") +
                        ", 待回调数量: " + std::to_string(callbacks.size()));
    for (auto& callback : callbacks) {
        // Each callback has its own try block, so an exception from one does not keep the
        // remaining ones from being called.
        try {
            callback(success);
        } catch (const std::exception& e) {
            QZLog::LogE(TAG, std::string("[RC] 全局回调执行异常: ") + e.what());
        }
    }
    for (auto& [key, list] : pending) {
        for (auto& callback : list) {
            try {
                if (callback) callback(success ? GetConfig(key) : std::nullopt);
            } catch (const std::exception& e) {
                QZLog::LogE(TAG, std::string("[RC] Key 回调执行异常: ") + e.what());
            }
        }
    }
}

// Reads a value only after a successful fetch. Default values count as found; a Static source,
// meaning neither a remote nor a default value, is reported as nullopt.
std::optional<std::string> FirebaseRemoteConfigProvider::GetConfig(const std::string& key) {
    if (state_ != GlobalFetchState::Fetched) {
        QZLog::LogW(TAG, "[RC] 配置尚未 Fetch，无法获取 " + key);
        return std::nullopt;
    }
    const eng::RemoteValue value = eng::RemoteConfig().Value(key);
    if (value.source == eng::RemoteValueSource::Static) return std::nullopt;
    return value.text;
}

bool FirebaseRemoteConfigProvider::HasCachedConfig(const std::string& key) {
    return state_ == GlobalFetchState::Fetched &&
           eng::RemoteConfig().Value(key).source != eng::RemoteValueSource::Static;
}

std::string FirebaseRemoteConfigProvider::GetConfigSource(const std::string& key) {
    if (state_ != GlobalFetchState::Fetched) return "NotFetched";
    switch (eng::RemoteConfig().Value(key).source) {
        case eng::RemoteValueSource::Remote:
            return "Remote";
        case eng::RemoteValueSource::Default:
            return "Default";
        case eng::RemoteValueSource::Static:
            break;
    }
    return "Static";
}

// Callbacks still waiting are dropped without being called. Clearing defaultsSet_ makes the next
// fetch register the defaults again, and the NotFetched state allows a new attempt after a
// failure.
void FirebaseRemoteConfigProvider::ClearAllCache() {
    state_ = GlobalFetchState::NotFetched;
    globalCallbacks_.clear();
    pending_.clear();
    defaultsSet_ = false;
    QZLog::Log(TAG, "[RC] 已清除所有状态");
}

// ---- A/B assignment ----

Json ParseParams(const Json& record) {
    if (!record.is_object()) return Json::object();
    if (!record.contains("params")) {
        Json params = Json::object();
        for (const auto& [key, value] : record.items())
            if (key != "ab_version" && key != "ab_user_ratio" && key != "ab_weight" &&
                key != "reassign_on_upgrade" && key != "condition")
                params[key] = value;
        return params;
    }
    const Json& params = record["params"];
    return params.is_object() ? params : Json::object();
}

// Resets the state in memory only. The stored group, parameters and test overrides stay in the
// preferences and are picked up by the next Initialize.
void ABManager::Reset() {
    isInitialized_ = false;
    currentGroup_ = "default";
    params_ = Params::object();
    onInitComplete_ = nullptr;
    testOverrideParams_.reset();
    currentConfigKey_ = DEFAULT_ANDROID_REMOTE_CONFIG_KEY;
    configProvider_.reset();
}

// Creates the Firebase provider only if none is set, so a custom provider has to be given through
// SetConfigProvider before the first call that needs one, or it replaces the default from then on.
void ABManager::EnsureConfigProvider() {
    if (configProvider_) return;
    configProvider_ = std::make_shared<FirebaseRemoteConfigProvider>();
    QZLog::Log(TAG, "[AB] 使用默认Firebase配置提供者");
}

void ABManager::SetConfigProvider(std::shared_ptr<IRemoteConfigProvider> provider) {
    if (!provider) return;
    QZLog::Log(TAG, "[AB] 已设置自定义配置提供者: " + provider->TypeName());
    configProvider_ = std::move(provider);
}

void ABManager::SetConfigKey(const std::string& key) {
    if (key.empty()) return;
    currentConfigKey_ = key;
    QZLog::Log(TAG, "[AB] 已设置配置Key: " + key);
}

void ABManager::Initialize(std::function<void(bool)> onComplete) {
    Initialize(currentConfigKey_, std::move(onComplete));
}

// The callback and key are stored first, because the fetch may complete before FetchConfig returns
// and CompleteInitialization reads onInitComplete_.
void ABManager::Initialize(const std::string& configKey, std::function<void(bool)> onComplete) {
    onInitComplete_ = std::move(onComplete);
    currentConfigKey_ = configKey;
    EnsureConfigProvider();
    auto& prefs = eng::Prefs();
    // The parameter overrides are loaded before the forced group is tested, so they apply in both
    // cases. Outside dev mode they are dropped from memory, and Lookup then sees only the assigned
    // parameters.
    if (SDKBundle::IsEnableDevMode()) {
        LoadTestOverrideParams();
        const std::string forced = prefs.GetString(QZPrefKeys::kABTestOverrideGroup, "");
        if (!forced.empty()) {
            QZLog::LogW(TAG, "[AB][TEST] 强制进组 override 生效: " + forced + "，跳过常规分组决策");
            FetchForcedGroup(forced);
            return;
        }
    } else {
        testOverrideParams_.reset();
    }
    // Both keys must exist for the cache to count, since LoadLocalConfig needs the group together
    // with its parameters. The values are captured now, so the callback decides on the state from
    // before the fetch.
    const bool hasLocalCache = prefs.HasKey(QZPrefKeys::kABGroup) && prefs.HasKey(QZPrefKeys::kABParamsJson);
    const std::string cachedGroup = hasLocalCache ? prefs.GetString(QZPrefKeys::kABGroup, "") : "";
    QZLog::Log(TAG, "[AB] 开始获取RemoteConfig: " + configKey +
                        ", 有本地缓存: " + (hasLocalCache ? "True" : "False") + ", 缓存分组: " + cachedGroup);
    configProvider_->FetchConfig(
        configKey, [this, hasLocalCache, cachedGroup](std::optional<std::string> text) {
            // A failed fetch keeps the previous assignment if there is one, but still reports
            // false. Only a device without a cache is written as "default".
            if (!text || text->empty()) {
                if (hasLocalCache) {
                    QZLog::Log(TAG, "[AB] 远程获取失败，使用本地缓存");
                    LoadLocalConfig();
                    CompleteInitialization(false);
                } else {
                    FallbackToDefault("获取配置失败");
                }
                return;
            }
            // The description's size only: it may carry the publisher's targeting and is no business of a
            // log.
            QZLog::Log(TAG, "[AB] 获取到RemoteConfig: " + std::to_string(text->size()) + " bytes");
            ProcessRemoteConfig(*text, hasLocalCache, cachedGroup);
        });
}

// Both malformed JSON and a failure inside AllocateGroup end in the same recovery. The second try
// is needed because reading a field with the wrong type throws: an ab_user_ratio given as the
// string "30" cannot be converted to int.
void ABManager::ProcessRemoteConfig(const std::string& text, bool hasLocalCache,
                                    const std::string& cachedGroup) {
    Json config;
    std::string error;
    try {
        config = Json::parse(text);
        if (!config.is_object()) error = "the description is not a JSON object";
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        try {
            AllocateGroup(config, hasLocalCache, cachedGroup);
            return;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    QZLog::LogE(TAG, "[AB] 解析RemoteConfig失败: " + error);
    if (hasLocalCache) {
        QZLog::Log(TAG, "[AB] 解析失败，使用本地缓存");
        LoadLocalConfig();
        CompleteInitialization(false);
    } else {
        FallbackToDefault("解析失败");
    }
}

// Decides in a fixed order: the default condition, then the cached group, then the ratio, then the
// weighted choice. Whatever the result, the default parameters are the base and the group's own
// values are laid over them.
void ABManager::AllocateGroup(const Json& config, bool, const std::string& cachedGroup) {
    // A shared null stands for missing sections, because operator[] on a const object must not be
    // used with an absent key. It is static so that the references stay valid.
    static const Json kNull;
    const Json& defaults = config.contains("default_config") ? config["default_config"] : kNull;
    const Json& groups = config.contains("ab_groups") ? config["ab_groups"] : kNull;
    Json base = ParseParams(defaults);
    const auto condition = [](const Json& record) -> const Json& {
        static const Json none;
        return record.is_object() && record.contains("condition") ? record["condition"] : none;
    };
    const auto finish = [&](const std::string& group, const Json* overlay) {
        Json params = base;
        if (overlay) OverlayParams(params, ParseParams(*overlay));
        SaveAndFinish(group, std::move(params));
    };
    // This condition comes first and gates everyone, so a device that already has a group also
    // goes to "default" when it fails.
    if (!CheckCondition(condition(defaults))) {
        QZLog::Log(TAG, "[AB] 不满足 default_config.condition，进 default");
        finish("default", nullptr);
        return;
    }
    // An assigned device keeps its group without looking at the ratio or weight, so lowering the
    // ratio to 0 stops new entries but does not remove members. A cached "default" is not sticky:
    // such a device goes through the ratio check again on each Initialize.
    if (!cachedGroup.empty() && cachedGroup != "default") {
        if (groups.is_object() && groups.contains(cachedGroup) &&
            CheckCondition(condition(groups[cachedGroup]))) {
            QZLog::Log(TAG, "[AB] 保持原分组: " + cachedGroup + "（condition 复校通过），更新参数");
            finish(cachedGroup, &groups[cachedGroup]);
        } else {
            QZLog::Log(TAG, "[AB] 原分组 " + cachedGroup + " 已不存在或 condition 不再满足，切回default");
            finish("default", nullptr);
        }
        return;
    }
    const int ratio = defaults.is_object() ? defaults.value("ab_user_ratio", 0) : 0;
    if (ratio == 0) {
        QZLog::Log(TAG, "[AB] 新用户不进入AB (ratio=0)");
        finish("default", nullptr);
        return;
    }
    // The bucket is 0 to 99 and fixed per device id outside dev mode. Raising the ratio from 10 to
    // 30 therefore keeps buckets 0 to 9 inside and adds 10 to 29.
    uint32_t bucket = 0;
    if (SDKBundle::IsEnableDevMode()) {
        bucket = std::uniform_int_distribution<uint32_t>(0, 99)(ABRandom());
        QZLog::Log(TAG, "[AB] 测试模式：使用真随机分桶，bucket=" + std::to_string(bucket));
    } else {
        bucket = GetStableBucket(DeviceId(), 100);
    }
    // The comparison is done in a signed type: against an unsigned bucket, a negative ratio would
    // turn into a huge number and admit everyone. With ratio 40, bucket 39 enters and bucket 40
    // does not; a ratio of 100 or more admits all.
    if (static_cast<int64_t>(bucket) < ratio) {
        const auto chosen = SelectABGroup(groups);
        if (!chosen) {
            QZLog::Log(TAG, "[AB] AB组为空，fallback到default");
            finish("default", nullptr);
            return;
        }
        QZLog::Log(TAG, "[AB] 进入AB组: " + *chosen);
        finish(*chosen, &groups[*chosen]);
        return;
    }
    QZLog::Log(TAG, "[AB] 未进入AB: bucket=" + std::to_string(bucket) + ", ratio=" + std::to_string(ratio));
    finish("default", nullptr);
}

// Picks a group in proportion to its weight among those whose condition holds. Returns nullopt if
// none qualifies or the weights add up to 0.
std::optional<std::string> ABManager::SelectABGroup(const Json& groups) {
    if (!groups.is_object() || groups.empty()) return std::nullopt;
    std::vector<std::pair<std::string, int64_t>> eligible;
    int64_t total = 0;
    for (const auto& [name, group] : groups.items()) {
        const Json none;
        if (!CheckCondition(group.is_object() && group.contains("condition") ? group["condition"] : none))
            continue;
        // Negative weights are raised to 0 so they cannot shrink the total. A group with weight 0
        // is never picked, as it does not advance the running sum.
        const int64_t weight = group.is_object() ? std::max<int64_t>(0, group.value("ab_weight", 0)) : 0;
        eligible.emplace_back(name, weight);
        total += weight;
    }
    // The upper limit keeps the cast to uint32_t for GetStableBucket from cutting off the total.
    if (eligible.empty() || total <= 0 || total > UINT32_MAX) return std::nullopt;
    int64_t value = 0;
    if (SDKBundle::IsEnableDevMode()) {
        value = std::uniform_int_distribution<int64_t>(0, total - 1)(ABRandom());
        QZLog::Log(TAG, "[AB] 测试模式：使用真随机选组，randomValue=" + std::to_string(value) +
                            ", totalWeight=" + std::to_string(total));
    } else {
        // The suffix makes this draw independent of the entry bucket. With the plain id and a
        // total of 100, the value would equal that bucket, so at ratio 10 only 0 to 9 could occur
        // and a first group of weight 50 would take every device.
        value = GetStableBucket(DeviceId() + "_group", static_cast<uint32_t>(total));
    }
    // Walks the weights as adjacent ranges in the order of the description. With A 50, B 30, C 20
    // and value 65, the sum is 50 after A and 80 after B, so B is chosen. Changing the order or
    // the weights moves devices that have no stored group yet.
    int64_t running = 0;
    for (const auto& [name, weight] : eligible) {
        running += weight;
        if (running > value) return name;
    }
    return eligible.front().first;
}

// Passes unless a version limit is clearly violated: a missing condition, a limit that is not a
// string and an unknown first version all let the device through. Both limits are inclusive. With
// max "1.4", version 1.4.0 passes and 1.4.1 fails.
bool ABManager::CheckCondition(const Json& condition) {
    if (!condition.is_object()) return true;
    if (condition.contains("first_app_version") && condition["first_app_version"].is_object()) {
        const std::string version = GetEffectiveFirstAppVersion();
        const Json& range = condition["first_app_version"];
        const std::string min =
            range.contains("min") && range["min"].is_string() ? range["min"].get<std::string>() : "";
        const std::string max =
            range.contains("max") && range["max"].is_string() ? range["max"].get<std::string>() : "";
        if (!version.empty()) {
            if (!min.empty() && CompareVersion(version, min) < 0) return false;
            if (!max.empty() && CompareVersion(version, max) > 0) return false;
        }
    }
    const auto nonEmptyArray = [&](const char* key) {
        return condition.contains(key) && condition[key].is_array() && !condition[key].empty();
    };
    if (nonEmptyArray("country") || nonEmptyArray("media_source"))
        QZLog::LogW(TAG, "[AB] condition.country / media_source 暂未接入数据源，配置被忽略（永远放行）");
    return true;
}

int ABManager::CompareVersion(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& text) {
        std::vector<long long> parts;
        size_t start = 0;
        while (true) {
            const size_t dot = text.find('.', start);
            const std::string part =
                text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            long long value = 0;
            // Only parts of 1 to 17 digits are converted, which keeps std::stoll from throwing on
            // overflow. Anything else counts as 0, so "1.2-beta" is read as 1.0.
            bool ok = !part.empty() && part.size() < 18 &&
                      part.find_first_not_of("0123456789") == std::string::npos;
            if (ok) value = std::stoll(part);
            parts.push_back(ok ? value : 0);
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    const auto pa = split(a), pb = split(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Maps a seed to 0..n-1 with the same result on every run. Changing the hash, the byte order or
// the seed would move every device that has no stored group into a new bucket.
uint32_t ABManager::GetStableBucket(const std::string& seed, uint32_t n) {
    if (n == 0) return 0;
    const auto digest = Md5(seed);
    // The first four digest bytes are joined with the lowest first, independent of the machine's
    // byte order. Bytes 10 02 00 00 in hex give 0x0210 = 528, and with n = 100 that is bucket 28.
    const uint32_t value = uint32_t(digest[0]) | uint32_t(digest[1]) << 8 | uint32_t(digest[2]) << 16 |
                           uint32_t(digest[3]) << 24;
    return value % n;
}

// Prefers the platform id, then the id stored earlier, then a new one. An id equal to kABZeroGuid
// counts as missing, just like an empty one.
std::string ABManager::DeviceId() {
    const std::string& platform = eng::App().deviceId;
    if (!platform.empty() && platform != kABZeroGuid) return platform;
    auto& prefs = eng::Prefs();
    const std::string stored = prefs.GetString(QZPrefKeys::kABCustomDeviceId, "");
    if (!stored.empty()) {
        QZLog::Log(TAG, "[AB] 使用缓存的自定义设备ID");
        return stored;
    }
    // Only a digest of a fresh random id is kept: the preferences never hold an identifier in the clear.
    const std::string made = Md5Hex(NewABGuid());
    // Must be stored at once: without it each call would make another id, and the entry and group
    // draws would no longer belong to the same device.
    StoreABText(QZPrefKeys::kABCustomDeviceId, made);
    QZLog::LogW(TAG, "[AB] 系统设备ID获取失败，已生成自定义ID");
    return made;
}

std::string ABManager::GetEffectiveFirstAppVersion() const {
    if (SDKBundle::IsEnableDevMode()) {
        const std::string forged = eng::Prefs().GetString(QZPrefKeys::kABTestOverrideFirstVersion, "");
        if (!forged.empty()) return forged;
    }
    return SDKBundle::GetFirstAppVersion();
}

// The group and parameters are set in memory and in the preferences before CompleteInitialization,
// which derives the build version and the exposure from currentGroup_. Parameters that are not an
// object become an empty one, so Lookup can rely on an object.
void ABManager::SaveAndFinish(const std::string& group, Params params, bool success) {
    currentGroup_ = group;
    params_ = params.is_object() ? std::move(params) : Params::object();
    auto& prefs = eng::Prefs();
    prefs.SetString(QZPrefKeys::kABGroup, group);
    prefs.SetString(QZPrefKeys::kABParamsJson, params_.dump());
    SaveKitPrefs(TAG);
    QZLog::Log(TAG, "[AB] 分配完成: Group=" + group + ", Params=" + params_.dump());
    CompleteInitialization(success);
}

void ABManager::FallbackToDefault(const std::string& reason) {
    QZLog::LogW(TAG, "[AB] Fallback到Default: " + reason);
    // The assignment still completes, but its caller learns that the remote side failed.
    SaveAndFinish("default", Params::object(), false);
}

// Restores the group and parameters only; the caller still has to run CompleteInitialization. If
// the stored parameters cannot be parsed, the group is kept with empty parameters.
void ABManager::LoadLocalConfig() {
    auto& prefs = eng::Prefs();
    currentGroup_ = prefs.GetString(QZPrefKeys::kABGroup, "default");
    const std::string text = prefs.GetString(QZPrefKeys::kABParamsJson, "{}");
    params_ = Params::object();
    try {
        auto parsed = Params::parse(text);
        if (parsed.is_object()) params_ = std::move(parsed);
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("[AB] 解析本地参数失败: ") + e.what());
    }
    QZLog::Log(TAG, "[AB] 加载本地配置: Group=" + currentGroup_ + ", Params=" + text);
}

// Puts the device into the given group without checking conditions, ratio or weights. A group
// absent from the description is still assigned, with the default parameters alone.
void ABManager::FetchForcedGroup(const std::string& group) {
    configProvider_->FetchConfig(currentConfigKey_, [this, group](std::optional<std::string> text) {
        Params params = Params::object();
        if (!text || text->empty()) {
            QZLog::LogW(TAG, "[AB][TEST] 强制进组拉取配置失败，用空 params");
        } else {
            try {
                const Json config = Json::parse(*text);
                if (config.is_object() && config.contains("default_config"))
                    params = ParseParams(config["default_config"]);
                if (config.is_object() && config.contains("ab_groups") && config["ab_groups"].is_object() &&
                    config["ab_groups"].contains(group))
                    OverlayParams(params, ParseParams(config["ab_groups"][group]));
                else
                    QZLog::LogW(TAG,
                                "[AB][TEST] 强制组 " + group + " 在远程配置中不存在，仅用 default params");
            } catch (const std::exception& e) {
                // Parsing may fail after the default parameters have been taken over, so they are
                // discarded again and no partly merged set remains.
                params = Params::object();
                QZLog::LogE(TAG,
                            std::string("[AB][TEST] 强制进组解析配置失败: ") + e.what() + "，用空 params");
            }
        }
        // The forced group is stored like a normal assignment, so once the override is cleared,
        // the next Initialize treats it as the cached group.
        SaveAndFinish(group, std::move(params));
    });
}

std::string ABManager::ResolveGABuildVersion() const {
    const std::string& app = eng::App().version;
    if (currentGroup_.empty() || currentGroup_ == "default") return app;
    if (currentGroup_.find('.') != std::string::npos) return currentGroup_;
    return app + currentGroup_;
}

std::string ABManager::GetResolvedBuildVersion() const {
    const std::string version = ResolveGABuildVersion();
    return version.empty() ? eng::App().version : version;
}

void ABManager::ReportExposure() {
    if (currentGroup_.empty() || currentGroup_ == "default") {
        // Clearing the property keeps a device that has left its group from still being counted
        // under it. No exposure event is sent for "default".
        FirebaseMgr::Instance().SetUserProperty("ab_group", std::nullopt);
        QZLog::Log(TAG, "[AB] 回落 default，已复位 ab_group User Property");
        return;
    }
    SDKBundle::TrackFirebaseCustomEvent("ab_exposure", "ab_group", currentGroup_);
    FirebaseMgr::Instance().SetUserProperty("ab_group", currentGroup_);
    QZLog::Log(TAG, "[AB] 曝光上报: ab_group=" + currentGroup_);
}

// Sets the build number before the exposure is reported, then announces the update, marks the
// manager initialized and calls the caller's callback last, so the callback sees the finished
// state.
void ABManager::CompleteInitialization(bool success) {
    std::string version = ResolveGABuildVersion();
    if (version.empty()) {
        QZLog::LogW(TAG, "[AB] 版本号为空，使用保底版本: " + eng::App().version);
        version = eng::App().version;
    }
    QZLog::Log(TAG, "[AB] 设置GA版本号: " + version + ", AB分组: " + currentGroup_);
    AnalyticsManager::SetGABuildNumber(version);
    QZLog::Log(TAG, "[AB] GameAnalytics版本号已设置: " + version);
    ReportExposure();
    SDKBundle::RemoteConfigUpdated();
    QZLog::Log(TAG, "[AB] AB配置更新事件已触发");
    isInitialized_ = true;
    if (onInitComplete_) {
        // Runs a copy, because the callback may call Reset or Initialize, and both replace
        // onInitComplete_ while it would still be executing.
        auto callback = onInitComplete_;
        callback(success);
    }
}

// A test override hides an assigned parameter of the same name. The pointer refers to an element
// of the manager's own objects and is valid only until the overrides or parameters are changed;
// nullptr means the key is in neither.
const ABManager::Params* ABManager::Lookup(const std::string& key) const {
    if (testOverrideParams_ && testOverrideParams_->contains(key)) return &(*testOverrideParams_)[key];
    if (params_.contains(key)) return &params_[key];
    return nullptr;
}

namespace {

std::string TrimmedText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

}  // namespace

// Turns a parameter into a number, or nullopt if it is not one. The whole flag restricts only
// text: the string "2.5" is refused with it, while a JSON number 2.5 is returned as it is. Text
// matters because SetTestOverrideParam stores each value as a string.
std::optional<long double> ABManager::NumberOf(const Params& value, bool whole) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0L : 0.0L;
    // Unsigned is tested first, since is_number_integer is also true for unsigned values and
    // reading one above the int64_t maximum as signed would change it.
    if (value.is_number_unsigned()) return static_cast<long double>(value.get<uint64_t>());
    if (value.is_number_integer()) return static_cast<long double>(value.get<int64_t>());
    if (value.is_number_float()) return static_cast<long double>(value.get<double>());
    if (!value.is_string()) return std::nullopt;
    std::string text = TrimmedText(value.get<std::string>());
    // std::from_chars does not accept a leading plus sign, so it is removed: " +42 " is trimmed to
    // "+42" and read as 42.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (whole) {
        int64_t number = 0;
        const auto [used, ec] = std::from_chars(begin, end, number);
        // The whole text must be consumed, so "12px" fails because parsing stops at the p.
        if (text.empty() || ec != std::errc() || used != end) return std::nullopt;
        return static_cast<long double>(number);
    }
    double number = 0;
    const auto [used, ec] = std::from_chars(begin, end, number);
    // std::from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || ec != std::errc() || used != end || !std::isfinite(number)) return std::nullopt;
    return static_cast<long double>(number);
}

// Numbers are true unless 0, but text must spell true or false in any letter case. The string "1"
// gives nullopt, unlike the number 1.
std::optional<bool> ABManager::FlagOf(const Params& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (!value.is_string()) return std::nullopt;
    std::string text = TrimmedText(value.get<std::string>());
    // The cast to unsigned char is required, as std::tolower has undefined behaviour for negative
    // values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Creates the provider on demand, so this can be called before Initialize. It asks for the cached
// value and starts no fetch itself.
std::optional<std::string> ABManager::GetRemoteConfigJson(const std::string& key) {
    EnsureConfigProvider();
    return configProvider_->GetCachedConfig(key);
}

bool ABManager::HasRemoteConfig(const std::string& key) {
    EnsureConfigProvider();
    return configProvider_->HasCachedConfig(key);
}

// Removes the stored assignment, while the group and parameters in memory stay in use until they
// are set again. Removing the custom id as well gives a device without a platform id a new id, and
// with it new draws.
void ABManager::ClearLocalData(bool clearDeviceId) {
    auto& prefs = eng::Prefs();
    prefs.DeleteKey(QZPrefKeys::kABGroup);
    prefs.DeleteKey(QZPrefKeys::kABParamsJson);
    if (clearDeviceId) prefs.DeleteKey(QZPrefKeys::kABCustomDeviceId);
    SaveKitPrefs(TAG);
    QZLog::Log(TAG, clearDeviceId ? "[AB] 本地数据已清除（包括自定义设备ID）"
                                  : "[AB] 本地数据已清除（保留自定义设备ID）");
}

void ABManager::SetTestOverrideGroup(const std::string& group) {
    if (group.empty()) {
        ClearTestOverrideGroup();
        return;
    }
    StoreABText(QZPrefKeys::kABTestOverrideGroup, group);
    QZLog::LogW(TAG, "[AB][TEST] 已设置强制进组: " + group + "（下次启动/Initialize 生效）");
}

void ABManager::ClearTestOverrideGroup() {
    DeleteABStored(QZPrefKeys::kABTestOverrideGroup);
    QZLog::LogW(TAG, "[AB][TEST] 已清除强制进组 override");
}

// Adds one override to the stored set and puts the result in memory, so Lookup returns it at once
// without a new Initialize. If the stored set cannot be parsed, a new one with just this key
// replaces it.
void ABManager::SetTestOverrideParam(const std::string& key, const std::string& value) {
    if (key.empty()) return;
    Params overrides = Params::object();
    const std::string text = eng::Prefs().GetString(QZPrefKeys::kABTestOverrideParams, "");
    if (!text.empty()) {
        try {
            auto parsed = Params::parse(text);
            if (parsed.is_object()) overrides = std::move(parsed);
        } catch (const std::exception& e) {
            QZLog::LogE(TAG, std::string("[AB][TEST] 读取参数覆盖失败: ") + e.what());
        }
    }
    overrides[key] = value;
    StoreABText(QZPrefKeys::kABTestOverrideParams, overrides.dump());
    testOverrideParams_ = std::move(overrides);
    QZLog::LogW(TAG, "[AB][TEST] 已设置参数覆盖: " + key + "=" + value);
}

void ABManager::ClearTestOverrideParams() {
    DeleteABStored(QZPrefKeys::kABTestOverrideParams);
    testOverrideParams_.reset();
    QZLog::LogW(TAG, "[AB][TEST] 已清除所有参数覆盖");
}

void ABManager::SetTestOverrideFirstVersion(const std::string& version) {
    if (version.empty()) {
        ClearTestOverrideFirstVersion();
        return;
    }
    StoreABText(QZPrefKeys::kABTestOverrideFirstVersion, version);
    QZLog::LogW(TAG, "[AB][TEST] 已设置首装版本覆盖: " + version + "（下次启动/Initialize 生效）");
}

void ABManager::ClearTestOverrideFirstVersion() {
    DeleteABStored(QZPrefKeys::kABTestOverrideFirstVersion);
    QZLog::LogW(TAG, "[AB][TEST] 已清除首装版本覆盖");
}

std::optional<std::string> ABManager::GetTestOverrideGroupOrNull() const {
    if (!SDKBundle::IsEnableDevMode()) return std::nullopt;
    const std::string group = eng::Prefs().GetString(QZPrefKeys::kABTestOverrideGroup, "");
    if (group.empty()) return std::nullopt;
    return group;
}

void ABManager::LoadTestOverridesForLocalMode() {
    if (SDKBundle::IsEnableDevMode()) LoadTestOverrideParams();
}

// Text that is malformed or not an object leaves the overrides in memory unchanged.
void ABManager::LoadTestOverrideParams() {
    const std::string text = eng::Prefs().GetString(QZPrefKeys::kABTestOverrideParams, "");
    if (text.empty()) return;
    try {
        auto parsed = Params::parse(text);
        if (!parsed.is_object()) return;
        testOverrideParams_ = std::move(parsed);
        if (!testOverrideParams_->empty()) QZLog::LogW(TAG, "[AB][TEST] 参数级覆盖生效: " + text);
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("[AB][TEST] 参数覆盖解析失败: ") + e.what());
    }
}

// Lists the current decision for diagnosis. The bucket is the hash-based one, which dev mode does
// not use for its draw, and the params section shows the assigned values without overrides
// applied. Calling it can create and store a custom device id through DeviceId.
std::string ABManager::GetDecisionSnapshot() {
    const auto& prefs = eng::Prefs();
    const std::string overrideGroup = prefs.GetString(QZPrefKeys::kABTestOverrideGroup, "");
    const std::string overrideParams = prefs.GetString(QZPrefKeys::kABTestOverrideParams, "");
    std::string text = "===== AB Decision Snapshot =====\n";
    text += std::string("initialized      : ") + (isInitialized_ ? "True" : "False") + "\n";
    text += "currentGroup     : " + currentGroup_ + "\n";
    text += "configKey        : " + currentConfigKey_ + "\n";
    text += "firstAppVersion  : " + GetEffectiveFirstAppVersion() +
            " (real: " + SDKBundle::GetFirstAppVersion() + ")\n";
    text += "buildVersion     : " + GetResolvedBuildVersion() + "\n";
    text += "deviceBucket(100): " + std::to_string(GetStableBucket(DeviceId(), 100)) + "\n";
    text += "overrideGroup    : " + (overrideGroup.empty() ? std::string("(none)") : overrideGroup) + "\n";
    text += "overrideParams   : " + (overrideParams.empty() ? std::string("(none)") : overrideParams) + "\n";
    text += "params:\n";
    for (const auto& [key, value] : params_.items()) text += "  " + key + " = " + value.dump() + "\n";
    text += std::string(32, '=');
    return text;
}

}  // namespace forge::kit
