#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/services/files/FileSystem.h"

namespace forge::app {
namespace {

// A folder on the way that is a link to nothing (a drive that is not mounted): the system only says that
// something exists there, which tells the player nothing. Empty when there is none.
std::string LinkToNothing(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) return {};
    for (std::filesystem::path up = whole; up.has_relative_path(); up = up.parent_path()) {
        std::error_code ignored;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(up, ignored))) continue;
        std::error_code missing;
        if (std::filesystem::status(up, missing).type() != std::filesystem::file_type::not_found) continue;
        const std::filesystem::path target = std::filesystem::read_symlink(up, error);
        if (error) return {};
        return up.string() + " is a link to " + target.string() +
               ", which is not there (a drive not mounted?)";
    }
    return {};
}

// The path made absolute, with its links and "." and ".." resolved as far as it exists, and a link at its end
// followed even to where nothing is yet, as a write of it goes; empty when the system cannot tell.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) return {};
    try {
        whole = eng::PosixFileSystem().FollowLinks(whole);
    } catch (const eng::FileStoreError&) {
        return {};  // a loop of links, say: nothing can be written there
    }
    std::filesystem::path resolved = std::filesystem::weakly_canonical(whole, error);
    return error ? std::filesystem::path() : resolved;
}

// The file in the data folder where the kit's stand-in of `service` keeps its calls.
std::string KitServiceFile(eng::KitService service) {
    return std::string("kit_") + eng::KitServiceName(service) + ".jsonl";
}

bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace

std::string DataFolder::WhyNotAnOutput(const std::string& dataDir, const std::string& option,
                                       const std::string& file) {
    if (file.empty()) return {};
    std::filesystem::path folder = dataDir;
    if (folder.empty()) {
        const std::optional<std::filesystem::path> fallback = eng::DefaultDataFolder();
        if (!fallback) return {};  // Open says that there is none
        folder = *fallback;
    }
    const std::filesystem::path report = Resolved(file);
    const std::filesystem::path root = Resolved(folder);
    if (report.empty() || root.empty()) return {};
    bool over = false;
    // The save's folder and the store's hold the game's files alone; beside them lie the others: the
    // preferences, the lock, the logs, and the kit's consent, configuration and service logs.
    for (const char* own : {"Save", "Store"}) {
        const std::filesystem::path inside = Resolved(root / own);
        over = over || (!inside.empty() && Within(report, inside));
    }
    std::vector<std::string> names = {kPreferencesFile,
                                      kLockFile,
                                      kAnalyticsFile,
                                      std::string(kAnalyticsFile) + ".1",
                                      eng::SimulatedConsentService::kStateFile,
                                      eng::FileRemoteConfig::kFile};
    // Each log's older half, moved aside when it grew too large, is the log's too.
    for (int i = 0; i < eng::kKitServiceCount; ++i) {
        names.push_back(KitServiceFile(static_cast<eng::KitService>(i)));
        names.push_back(names.back() + ".1");
    }
    // So is a damaged file kept aside beside them ("prefs.json.unreadable-<seconds>"): it may be the only
    // copy of what the player had.
    const bool besideThem = report.parent_path() == root;
    const std::string leaf = report.filename().string();
    for (const std::string& name : names) {
        over = over || report == Resolved(root / name) ||
               (besideThem && leaf.starts_with(name + ".unreadable-"));
    }
    if (!over) return {};
    return option + " " + file + " would be written over the game's own files in " + folder.string() +
           "; give it another file";
}

std::unique_ptr<DataFolder> DataFolder::Open(const std::string& dataDir, std::string& problem) {
    std::filesystem::path path;
    if (!dataDir.empty()) {
        path = dataDir;
    } else if (std::optional<std::filesystem::path> fallback = eng::DefaultDataFolder()) {
        path = *fallback;
    } else {
        problem = "no data folder: neither HOME nor XDG_DATA_HOME names one; give it with --data-dir DIR";
        return nullptr;
    }

    // The folders made here: each one's entry in its parent is flushed too, as a save's own folder is, or a
    // power cut soon after the first save could take the whole data folder away.
    std::error_code error;
    const std::vector<std::filesystem::path> made = eng::CreatePrivateDirectories(path, error);
    if (error) {
        const std::string nothing = LinkToNothing(path);
        problem = "cannot make the data folder " + path.string() + ": " +
                  (nothing.empty() ? error.message() : nothing);
        return nullptr;
    }
    eng::PosixFileSystem disk;
    for (const std::filesystem::path& dir : made) {
        try {
            disk.SyncDirectory(dir.parent_path());
        } catch (const eng::FileStoreError& e) {
            eng::EngineLogWarning(std::string("the new data folder may not outlast a power cut: ") +
                                  e.what());
            break;
        }
    }
    std::unique_ptr<DataFolder> folder(new DataFolder());
    folder->path_ = path;
    const std::string inUse =
        "the data folder " + path.string() + " is in use by another forge; close that one first";
    // The folder itself is locked first: a lock file that something removed while a game ran would let a
    // second game make a new one and take the folder, sweeping the first one's writes away as leftovers. (A
    // folder the game may not open for reading, or a file system without such locks, keeps the file's lock
    // alone.)
    folder->folderFd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder->folderFd_ >= 0 && ::flock(folder->folderFd_, LOCK_EX | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
        problem = inUse;
        return nullptr;
    }
    const std::filesystem::path lockPath = path / kLockFile;
    folder->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (folder->lockFd_ < 0) {
        problem = "cannot open " + lockPath.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // flock, not fcntl: its lock belongs to this open file, so a second open in the same process is refused
    // as well, and the kernel lets go of it when the process ends, however it ends.
    if (::flock(folder->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        problem = errno == EWOULDBLOCK
                      ? inUse
                      : "cannot lock the data folder " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }

    auto store = std::make_shared<eng::FileStore>(path);
    std::shared_ptr<eng::Preferences> prefs;
    try {
        prefs = std::make_shared<eng::Preferences>(store, kPreferencesFile);
    } catch (const eng::FileStoreError& e) {
        // The player's settings may be whole behind a permission: the game does not start with defaults that
        // its exit would write over them.
        problem = std::string("the preferences file ") + kPreferencesFile + " cannot be read (" + e.what() +
                  "), though it may be whole; the game does not start, and leaves it as it is";
        return nullptr;
    }
    // Written once the game's start-up has read the save (see ReleaseSaves): a start that fails, on a save
    // that cannot be read, say, writes nothing, not even what the publisher's kit set on its way up.
    prefs->HoldSaves();
    folder->previousFiles_ = eng::SetFiles(store);
    folder->previousPrefs_ = eng::SetPrefs(std::move(prefs));
    // Analytics of this folder's runs, one JSON line per event.
    folder->previousAnalytics_ = eng::SetAnalytics(std::make_shared<eng::JsonLinesAnalytics>((path / kAnalyticsFile).string()));
    // The publisher kit's services, one JSON-lines file each, opened at their first call; its remote
    // configuration from a file of the folder. A folder that cannot hold their files says so once.
    const auto said = std::make_shared<bool>(false);
    for (int i = 0; i < eng::kKitServiceCount; ++i) {
        const auto service = static_cast<eng::KitService>(i);
        folder->previousKitPorts_[i] = eng::SetKitServicePort(
            service, std::make_shared<eng::JsonLinesKitService>((path / KitServiceFile(service)).string(),
                                                                eng::JsonLinesKitService::kRotateAt, said));
    }
    folder->previousRemoteConfig_ = eng::SetRemoteConfig(std::make_shared<eng::FileRemoteConfig>(store));
    folder->installed_ = true;
    return folder;
}

DataFolder::~DataFolder() {
    if (installed_) {
        try {
            eng::Prefs().Save();
        } catch (const std::exception& e) {
            eng::EngineLogError(std::string("the preferences could not be saved: ") + e.what());
        }
        eng::SetAnalytics(std::move(previousAnalytics_));
        for (int i = 0; i < eng::kKitServiceCount; ++i)
            eng::SetKitServicePort(static_cast<eng::KitService>(i), std::move(previousKitPorts_[i]));
        eng::SetRemoteConfig(std::move(previousRemoteConfig_));
        eng::SetPrefs(std::move(previousPrefs_));
        eng::SetFiles(std::move(previousFiles_));
    }
    // Closing the file and the folder gives up their locks.
    if (lockFd_ >= 0) ::close(lockFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

}  // namespace forge::app
