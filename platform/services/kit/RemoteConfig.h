#pragma once
// The remote-configuration service: values by key, fetched and activated in one step. A value reads as its
// text and where it came from: the fetched configuration, the defaults the kit registered, or neither
// (static, which counts as absent). On the desktop the configuration is "remote_config.json" of the data
// folder (an object: a text member is the value itself, any other member its JSON text); tests script it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/files/FileStore.h"

namespace forge::eng {

enum class RemoteValueSource { Static, Default, Remote };

struct RemoteValue {
    std::string text;
    RemoteValueSource source = RemoteValueSource::Static;
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Fetches and activates; false with the reason in `error` when it failed.
    virtual bool FetchAndActivate(std::string* error) = 0;
    virtual RemoteValue Value(std::string_view key) const = 0;
};

// Values set by the test; `failWith` non-empty makes the fetch fail with that reason.
class ScriptedRemoteConfig final : public IRemoteConfigService {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) override {
        defaults_ = std::move(defaults);
    }
    bool FetchAndActivate(std::string* error) override;
    RemoteValue Value(std::string_view key) const override;

    std::map<std::string, std::string, std::less<>> remote;
    std::string failWith;
    int fetches = 0;
    const std::map<std::string, std::string>& Defaults() const { return defaults_; }

private:
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string, std::less<>> active_;
    bool fetched_ = false;
};

// Reads `relativePath` of the store at each fetch. No store, no file, or a file that is no JSON object fails
// the fetch (the reason names the file, never its contents).
class FileRemoteConfig final : public IRemoteConfigService {
public:
    static constexpr const char* kFile = "remote_config.json";
    explicit FileRemoteConfig(std::shared_ptr<FileStore> store, std::string relativePath = kFile)
        : store_(std::move(store)), path_(std::move(relativePath)) {}
    void SetDefaults(std::map<std::string, std::string> defaults) override {
        defaults_ = std::move(defaults);
    }
    bool FetchAndActivate(std::string* error) override;
    RemoteValue Value(std::string_view key) const override;

private:
    std::shared_ptr<FileStore> store_;
    std::string path_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string, std::less<>> active_;
};

// The installed service; a ScriptedRemoteConfig holding nothing until another is installed.
IRemoteConfigService& RemoteConfig();
std::shared_ptr<IRemoteConfigService> SetRemoteConfig(std::shared_ptr<IRemoteConfigService> service);

}  // namespace forge::eng
