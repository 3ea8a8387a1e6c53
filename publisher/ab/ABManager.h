#pragma once
// The publisher's A/B test: a JSON description from remote configuration, a stable bucket of the device,
// the group and its parameters kept in the preferences, the build version that game analytics reports and
// the exposure event. Developer hooks (forced group, parameter overrides, a forged first version) act only
// in developer mode.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "publisher/support/Singleton.h"

namespace forge::kit {

class IRemoteConfigProvider {
public:
    virtual ~IRemoteConfigProvider() = default;
    virtual bool IsInitialized() const = 0;
    virtual void FetchConfig(const std::string& key,
                             std::function<void(std::optional<std::string>)> callback) = 0;
    virtual std::optional<std::string> GetCachedConfig(const std::string& key) = 0;
    virtual bool HasCachedConfig(const std::string& key) = 0;
    virtual void ClearAllCache() = 0;
    virtual std::string TypeName() const = 0;
};

// Over the platform's remote-configuration service. One fetch serves every key and caller for the life of
// the process; a failed one is not tried again until ClearAllCache.
class FirebaseRemoteConfigProvider final : public IRemoteConfigProvider {
public:
    static constexpr const char* TAG = "[QZRC]";
    enum class GlobalFetchState { NotFetched = 0, Fetching = 1, Fetched = 2, Failed = 3 };
    // The in-app defaults: the description that keeps every user out of the test.
    static std::string DefaultConfigJson();

    bool IsInitialized() const override { return true; }
    void FetchConfig(const std::string& key,
                     std::function<void(std::optional<std::string>)> callback) override;
    void FetchAllConfigs(std::function<void(bool)> callback);
    std::optional<std::string> GetCachedConfig(const std::string& key) override { return GetConfig(key); }
    bool HasCachedConfig(const std::string& key) override;
    std::optional<std::string> GetConfig(const std::string& key);
    std::string GetConfigSource(const std::string& key);
    void ClearAllCache() override;
    std::string TypeName() const override { return "FirebaseRemoteConfigProvider"; }
    GlobalFetchState State() const { return state_; }

private:
    void CompleteGlobalFetch(bool success);
    GlobalFetchState state_ = GlobalFetchState::NotFetched;
    std::vector<std::function<void(bool)>> globalCallbacks_;
    std::vector<std::pair<std::string, std::vector<std::function<void(std::optional<std::string>)>>>>
        pending_;
    bool defaultsSet_ = false;
};

class ABManager : public Singleton<ABManager> {
public:
    static constexpr const char* TAG = "[QZAB]";
    static constexpr const char* DEFAULT_ANDROID_REMOTE_CONFIG_KEY = "ab_config_android_v2";
    using Params = nlohmann::ordered_json;  // an object

    // The assignment. `onComplete` hears true when the group came from a fresh description, false when the
    // remote side failed and the stored group (or "default") was used instead.
    void Initialize(std::function<void(bool)> onComplete);
    void Initialize(const std::string& configKey, std::function<void(bool)> onComplete);
    void SetConfigKey(const std::string& key);
    void SetConfigProvider(std::shared_ptr<IRemoteConfigProvider> provider);

    // A parameter of the group (developer overrides first); missing, null or not convertible: `fallback`.
    // Numbers and flags convert as the standard conversions do: a text that spells one counts (the
    // developer's overrides are texts), a fraction rounds half to even for a whole-number type, and a value
    // past the type's range is not convertible.
    template <class T>
    T Get(const std::string& key, T fallback) const {
        const Params* value = Lookup(key);
        if (!value || value->is_null()) return fallback;
        try {
            if constexpr (std::is_same_v<T, std::string>) {
                return value->is_string() ? value->get<std::string>() : value->dump();
            } else if constexpr (std::is_same_v<T, bool>) {
                return FlagOf(*value).value_or(fallback);
            } else if constexpr (std::is_arithmetic_v<T>) {
                const auto number = NumberOf(*value, std::is_integral_v<T>);
                if (!number) return fallback;
                if constexpr (std::is_integral_v<T>) {
                    const long double whole = std::nearbyint(*number);
                    if (!(whole >= static_cast<long double>(std::numeric_limits<T>::min()) &&
                          whole <= static_cast<long double>(std::numeric_limits<T>::max())))
                        return fallback;
                    return static_cast<T>(whole);
                } else {
                    return static_cast<T>(*number);
                }
            } else {
                return value->get<T>();
            }
        } catch (const std::exception&) {
            return fallback;
        }
    }
    std::optional<std::string> GetRemoteConfigJson(const std::string& key);
    bool HasRemoteConfig(const std::string& key);
    const std::string& GetCurrentGroup() const { return currentGroup_; }
    bool IsInitialized() const { return isInitialized_; }
    const std::string& GetCurrentConfigKey() const { return currentConfigKey_; }
    const Params& GetParams() const { return params_; }
    std::string GetResolvedBuildVersion() const;
    void ClearLocalData(bool clearDeviceId = false);

    void SetTestOverrideGroup(const std::string& group);
    void ClearTestOverrideGroup();
    void SetTestOverrideParam(const std::string& key, const std::string& value);
    void ClearTestOverrideParams();
    void SetTestOverrideFirstVersion(const std::string& version);
    void ClearTestOverrideFirstVersion();
    std::optional<std::string> GetTestOverrideGroupOrNull() const;
    void LoadTestOverridesForLocalMode();
    std::string GetDecisionSnapshot();

    // The bucket of `seed` among `n`: the first four bytes of its MD5, little-endian, modulo n.
    static uint32_t GetStableBucket(const std::string& seed, uint32_t n);
    // -1, 0 or 1 as version a is lower, equal or higher (parts compared as numbers).
    static int CompareVersion(const std::string& a, const std::string& b);
    // The seed of the buckets: the platform's identifier, or this install's own one. Neither is logged;
    // the install's own one is stored only as a digest.
    std::string DeviceId();

    void Reset();

private:
    friend Singleton<ABManager>;
    ABManager() { Reset(); }
    const Params* Lookup(const std::string& key) const;
    // A number, a flag as 1 or 0, or a text spelling a number (a whole one when `whole`); none otherwise.
    static std::optional<long double> NumberOf(const Params& value, bool whole);
    // A flag, a number (not zero is true), or the text "true" or "false" in any case; none otherwise.
    static std::optional<bool> FlagOf(const Params& value);
    void EnsureConfigProvider();
    void LoadTestOverrideParams();
    void ProcessRemoteConfig(const std::string& text, bool hasLocalCache, const std::string& cachedGroup);
    void AllocateGroup(const nlohmann::ordered_json& config, bool hasLocalCache,
                       const std::string& cachedGroup);
    std::optional<std::string> SelectABGroup(const nlohmann::ordered_json& groups);
    bool CheckCondition(const nlohmann::ordered_json& condition);
    std::string GetEffectiveFirstAppVersion() const;
    void SaveAndFinish(const std::string& group, Params params, bool success = true);
    void FallbackToDefault(const std::string& reason);
    void LoadLocalConfig();
    void FetchForcedGroup(const std::string& group);
    void CompleteInitialization(bool success);
    std::string ResolveGABuildVersion() const;
    void ReportExposure();

    bool isInitialized_ = false;
    std::string currentGroup_ = "default";
    Params params_ = Params::object();
    std::function<void(bool)> onInitComplete_;
    std::optional<Params> testOverrideParams_;
    std::string currentConfigKey_ = DEFAULT_ANDROID_REMOTE_CONFIG_KEY;
    std::shared_ptr<IRemoteConfigProvider> configProvider_;
};

// The parameters of a description's default_config or of one of its groups.
nlohmann::ordered_json ParseParams(const nlohmann::ordered_json& record);

}  // namespace forge::kit
