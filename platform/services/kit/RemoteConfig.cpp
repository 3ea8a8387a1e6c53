/*
 * Resolves configuration values by key from a fetched set, falling back to registered defaults,
 * and holds the one installed service. A fetch replaces the active set only when it succeeds, so a
 * failed one leaves the earlier values readable. Both services share the same lookup and differ
 * only in where a fetch gets its values.
 */
#include "platform/services/kit/RemoteConfig.h"

#include <nlohmann/json.hpp>

namespace forge::eng {
namespace {

// A fetched value wins even when its text is empty. With neither entry the result is empty text
// marked Static.
RemoteValue Lookup(std::string_view key, const std::map<std::string, std::string, std::less<>>& active,
                   const std::map<std::string, std::string>& defaults) {
    if (const auto it = active.find(key); it != active.end()) return {it->second, RemoteValueSource::Remote};
    // This map has no transparent comparison, so the key must be copied into a string first.
    if (const auto it = defaults.find(std::string(key)); it != defaults.end())
        return {it->second, RemoteValueSource::Default};
    return {};
}

}  // namespace

bool ScriptedRemoteConfig::FetchAndActivate(std::string* error) {
    ++fetches;
    if (!failWith.empty()) {
        if (error) *error = failWith;
        return false;
    }
    // Copied, so later edits to `remote` stay unseen until the next successful fetch.
    active_ = remote;
    fetched_ = true;
    return true;
}

RemoteValue ScriptedRemoteConfig::Value(std::string_view key) const {
    return Lookup(key, active_, defaults_);
}

bool FileRemoteConfig::FetchAndActivate(std::string* error) {
    try {
        if (!store_ || !store_->Exists(path_)) {
            if (error) *error = "no remote configuration at " + path_;
            return false;
        }
        const auto bytes = store_->Read(path_);
        const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!json.is_object()) {
            if (error) *error = "remote configuration " + path_ + " is not a JSON object";
            return false;
        }
        // Cleared only once the new document has parsed; a key it no longer holds falls back to
        // its default.
        active_.clear();
        // {"a": "x", "b": 5, "c": true} reads as "x", "5" and "true".
        for (const auto& [key, value] : json.items())
            active_[key] = value.is_string() ? value.get<std::string>() : value.dump();
        return true;
    } catch (const std::exception&) {
        if (error) *error = "remote configuration " + path_ + " cannot be read";
        return false;
    }
}

RemoteValue FileRemoteConfig::Value(std::string_view key) const {
    return Lookup(key, active_, defaults_);
}

namespace {

// Built on first use, so it can be called during static initialisation.
std::shared_ptr<IRemoteConfigService>& Installed() {
    static std::shared_ptr<IRemoteConfigService> service = std::make_shared<ScriptedRemoteConfig>();
    return service;
}

}  // namespace

IRemoteConfigService& RemoteConfig() {
    // The reference lasts only while the service stays installed or someone else owns it.
    return *Installed();
}

std::shared_ptr<IRemoteConfigService> SetRemoteConfig(std::shared_ptr<IRemoteConfigService> service) {
    auto previous = std::move(Installed());
    // Null installs a fresh empty service, so RemoteConfig always has one to return. The previous
    // one goes back to the caller, who can reinstall it.
    Installed() = service ? std::move(service) : std::make_shared<ScriptedRemoteConfig>();
    return previous;
}

}  // namespace forge::eng
