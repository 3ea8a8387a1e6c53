#pragma once
// The platform's key-value preferences: 32-bit ints, floats and strings by key, apart from the game's save.
// A key holds one value of one type; setting another type replaces it, and reading it as another type gives
// the default. Changes live in memory until Save writes them all, atomically, to one file of the data folder.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/files/FileStore.h"

namespace forge::eng {

class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes every value to the file when something changed since the last save; FileStoreError on failure
    // (the values stay in memory and the next Save tries again).
    virtual void Save() = 0;
    // From HoldSaves to ReleaseSaves, Save writes nothing and keeps what changed for the first Save after:
    // the game holds them until its start-up has read the save, so that a start that fails leaves the data
    // folder as it found it.
    virtual void HoldSaves() = 0;
    virtual void ReleaseSaves() = 0;
};

class Preferences final : public IPreferences {
public:
    // In memory only: Save keeps nothing (tests, and runs without a data folder).
    Preferences() = default;
    // Backed by `relativePath` of the store, read at once. A missing file is an empty start, and so is
    // something there that is no file (a folder, a link that leads nowhere). A file that cannot be read is
    // logged, kept beside as "<path>.unreadable-<unix seconds>", and the start is empty; while it cannot be
    // moved there, Save throws rather than write over it, and tries again each time. A file the system
    // will not let it read or reach (no permission, an input/output error, a loop of links), which may be
    // whole, throws the store's FileStoreError (AccessFailed) and is left as it is.
    explicit Preferences(std::shared_ptr<FileStore> store, std::string relativePath = "prefs.json");

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;
    void HoldSaves() override { held_ = true; }
    void ReleaseSaves() override { held_ = false; }

    // Why the file could not be read at start (empty when it was read or did not exist).
    const std::string& LoadError() const { return loadError_; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Load();
    void Put(std::string_view key, Value value);
    // Renames the damaged file to a free "<path>.unreadable-<unix seconds>[-n]" and returns that name;
    // FileStoreError when the rename fails.
    std::string KeepDamagedAside();

    std::shared_ptr<FileStore> store_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool held_ = false;
    std::string loadError_;
    // The damaged file read at the start is still at the path: its keeping aside failed.
    bool damagedInPlace_ = false;
};

}  // namespace forge::eng
