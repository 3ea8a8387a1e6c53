#pragma once
// The player's data folder for the length of a run: the one game that owns it, the file store over it and
// the preferences kept in it.

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/Services.h"

namespace forge::app {

class DataFolder {
public:
    // The preferences file inside the data folder.
    static constexpr const char* kPreferencesFile = "prefs.json";
    // The file whose lock marks the folder as taken; it stays in the folder, empty.
    static constexpr const char* kLockFile = "forge.lock";
    // The analytics events of the runs, one JSON line each.
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";

    // Takes `dataDir` (empty: the default folder under XDG_DATA_HOME or HOME), creating it when missing,
    // locks it against a second game, and installs its file store and its preferences, read at once.
    // Returns null with one line in `problem` when there is no folder to use, another game holds it or its
    // preferences file may not be read (its permissions, say); then nothing has been written.
    static std::unique_ptr<DataFolder> Open(const std::string& dataDir, std::string& problem);
    // Why a file that the run writes at its exit (the `option` --report or --screenshot) may not be `file`
    // with the data folder `dataDir` (empty: the default one): it would be written over one of the game's
    // own files there (the save, the store's account, which has no backup, the preferences, the logs, the
    // kit's files, a damaged file kept aside), links followed. Empty when it may.
    static std::string WhyNotAnOutput(const std::string& dataDir, const std::string& option,
                                      const std::string& file);
    // Saves the preferences (a failure is logged; nothing when the game's start-up never finished, which
    // holds their saves), puts the services that were installed before back and gives up the lock.
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    DataFolder() = default;

    std::filesystem::path path_;
    int lockFd_ = -1;
    int folderFd_ = -1;  // the folder, locked as well
    std::shared_ptr<eng::FileStore> previousFiles_;
    std::shared_ptr<eng::IPreferences> previousPrefs_;
    std::shared_ptr<eng::IAnalytics> previousAnalytics_;
    std::array<std::shared_ptr<eng::IKitServicePort>, eng::kKitServiceCount> previousKitPorts_;
    std::shared_ptr<eng::IRemoteConfigService> previousRemoteConfig_;
    bool installed_ = false;
};

}  // namespace forge::app
