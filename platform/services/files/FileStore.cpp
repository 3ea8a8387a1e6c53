#include "platform/services/files/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

namespace forge::eng {
namespace {

// Closes a handle that a failed write leaves open.
class HandleGuard {
public:
    HandleGuard(IFileSystem& fs, int handle) : fs_(fs), handle_(handle) {}
    ~HandleGuard() {
        if (handle_ < 0) return;
        try {
            fs_.Close(handle_);
        } catch (...) {
            // Already failing; the first error is the one reported.
        }
    }
    int Get() const { return handle_; }
    void Close() {
        const int h = handle_;
        handle_ = -1;
        fs_.Close(h);
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;

private:
    IFileSystem& fs_;
    int handle_;
};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path result = p;
    result += suffix;
    return result;
}

}  // namespace

FileStore::FileStore(std::filesystem::path dataFolder, std::shared_ptr<IFileSystem> fileSystem)
    : root_(std::move(dataFolder)),
      fs_(fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>()) {}

bool FileStore::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        if (end == path.size() && (part.empty() || part == ".")) return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path FileStore::FullPath(std::string_view relativePath) const {
    if (!IsValidPath(relativePath)) {
        throw std::invalid_argument("file store path must be relative, without '..': \"" +
                                    std::string(relativePath.substr(0, relativePath.find('\0'))) + "\"");
    }
    return root_ / std::filesystem::path(std::string(relativePath));
}

bool FileStore::Exists(std::string_view relativePath) const {
    return fs_->IsFile(FullPath(relativePath));
}

bool FileStore::Present(std::string_view relativePath) const {
    return fs_->IsPresent(FullPath(relativePath));
}

bool FileStore::IsFolder(std::string_view relativePath) const {
    // "." is found in a folder alone, and through a link to one.
    return fs_->IsPresent(FullPath(relativePath) / ".");
}

std::vector<uint8_t> FileStore::Read(std::string_view relativePath, uint64_t maxBytes) const {
    return fs_->ReadAll(FullPath(relativePath), maxBytes);
}

namespace {

// "<name>" and six letters and digits: a name CreateUnique or LinkUnique drew for `prefix`.
bool IsDrawnName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::filesystem::path FileStore::Destination(const std::filesystem::path& path) const {
    const std::filesystem::path to = fs_->FollowLinks(path);
    // Folders are never made at the far end of a link: it may lead onto a drive that is not there now.
    if (to != path && !fs_->IsPresent(to.parent_path())) {
        throw FileStoreError("cannot write " + path.string() + ": it is a link to " + to.string() +
                             ", in a folder that does not exist");
    }
    return to;
}

namespace {

// A link whose far end is something other than a regular file (a device, a pipe, a folder) is never written
// through: the rename would put a file in the place of /dev/zero, say, outside the data folder.
std::string WhyNotReplaceableAt(IFileSystem& fs, const std::filesystem::path& path,
                                const std::filesystem::path& to) {
    if (to == path || !fs.IsPresent(to) || fs.IsFile(to)) return {};
    return "cannot write " + path.string() + ": it is a link to " + to.string() +
           ", which is no regular file; the link stays as it is";
}

}  // namespace

std::string FileStore::WhyUnreachable(std::string_view relativePath) const {
    try {
        Destination(FullPath(relativePath));
        return {};
    } catch (const FileStoreError& e) {
        return e.what();
    }
}

std::string FileStore::WhyNotReplaceable(std::string_view relativePath) const {
    const std::filesystem::path named = FullPath(relativePath);
    try {
        return WhyNotReplaceableAt(*fs_, named, Destination(named));
    } catch (const FileStoreError&) {
        return {};
    }
}

void FileStore::RemoveStaleTemporaries(const std::filesystem::path& named,
                                       const std::filesystem::path& file) {
    if (!swept_.insert(named).second) return;
    // Earlier versions wrote their fixed name beside the path as it is named, never through a link; beside
    // the file a link leads to, "<file>.tmp" is someone else's.
    const std::string fixed = named.filename().string() + ".tmp";
    const std::string drawn = file.filename().string() + ".tmp-";
    const auto sweep = [this](const std::filesystem::path& folder, const auto& isOurs) {
        try {
            for (const std::string& name : fs_->List(folder)) {
                if (!isOurs(name)) continue;
                const std::filesystem::path stale = folder / name;
                // Only plain files are ours: a folder or a link of that name is someone else's, and the fresh
                // names never need its place.
                if (fs_->IsFile(stale) && fs_->FollowLinks(stale) == stale) fs_->Remove(stale);
            }
        } catch (const FileStoreError&) {
            // Only tidying: a temporary file left behind takes room, never the place of a write.
        }
    };
    sweep(named.parent_path(), [&](const std::string& name) { return name == fixed; });
    sweep(file.parent_path(), [&](const std::string& name) { return IsDrawnName(name, drawn); });
}

void FileStore::RemoveLeftovers(std::string_view relativePath) {
    const std::filesystem::path named = FullPath(relativePath);
    try {
        RemoveStaleTemporaries(named, Destination(named));
    } catch (const FileStoreError&) {
        // A link onto a drive that is gone: the file's first write says so, and sweeps once it is back.
    }
}

FileWriteResult FileStore::Write(std::string_view relativePath, std::span<const uint8_t> bytes,
                                 const FileWriteOptions& options) {
    const std::filesystem::path named = FullPath(relativePath);
    // Nothing larger than a read takes back: the next start would find the file, and its backup after the
    // next write, too large to load.
    if (bytes.size() > kMaxGameFileBytes) {
        throw FileStoreError("cannot write " + named.string() + ": " + std::to_string(bytes.size()) +
                             " bytes, more than the " + std::to_string(kMaxGameFileBytes >> 20) +
                             " MiB such a file may hold; the file is left as it was");
    }
    const std::filesystem::path target = Destination(named);
    if (std::string why = WhyNotReplaceableAt(*fs_, named, target); !why.empty()) throw FileStoreError(why);
    const std::filesystem::path folder = target.parent_path();
    FileWriteResult result;
    std::filesystem::path backup;
    if (options.keepBackup) {
        try {
            const std::filesystem::path backupNamed = WithSuffix(named, ".bak");
            backup = Destination(backupNamed);
            if (std::string why = WhyNotReplaceableAt(*fs_, backupNamed, backup); !why.empty()) {
                backup.clear();
                throw FileStoreError(why);
            }
        } catch (const FileStoreError& e) {
            // The backup is a link onto a drive that is gone, say: the player's progress matters more than
            // its second copy, so the file is written without one and the link is left for when the drive is
            // back.
            result.backupNotKept = e.what();
        }
    }
    const bool keepBackup = !backup.empty();
    std::filesystem::path temp, backupTemp;
    // A backup was renamed into place: its folder is flushed too.
    bool backupMade = false;
    // The folders this write makes: each one's entry in its parent is flushed too, or a power cut could take
    // a new folder away with the file in it.
    std::vector<std::filesystem::path> made;
    if (options.makeFolders) {
        for (std::filesystem::path up = folder; !up.empty() && up != up.parent_path() && !fs_->IsPresent(up);
             up = up.parent_path()) {
            made.push_back(up);
        }
    }
    try {
        if (options.makeFolders) fs_->CreateDirectories(folder);
        if (options.ownFolder) {
            RemoveStaleTemporaries(named, target);
            if (keepBackup) RemoveStaleTemporaries(WithSuffix(named, ".bak"), backup);
        }
        const std::optional<uint32_t> permissions = fs_->PermissionsOf(target);
        WriteFlushed(WithSuffix(target, ".tmp-"), bytes, permissions, temp);
        if (keepBackup && fs_->IsFile(target)) {
            bool backedUp = true;
            try {
                backupTemp = fs_->LinkUnique(target, WithSuffix(backup, ".tmp-"));
            } catch (const FileStoreError& linkError) {
                // Another program may remove the old file after the look above: with nothing left to keep,
                // the old backup stays and the write goes on.
                if (linkError.NotFound() && !fs_->IsFile(target)) {
                    backedUp = false;
                } else {
                    std::vector<uint8_t> old;
                    try {
                        old = fs_->ReadAll(target, kMaxGameFileBytes);
                    } catch (const FileStoreError& readError) {
                        if (!readError.NotFound()) throw;
                        backedUp = false;
                    }
                    try {
                        if (backedUp) WriteFlushed(WithSuffix(backup, ".tmp-"), old, permissions, backupTemp);
                    } catch (const FileStoreError& copyError) {
                        // The backup's folder went away since the look above (its drive, say): as when it was
                        // gone before, the file is written without a backup, and the result says so.
                        if (!copyError.NotFound()) throw;
                        backedUp = false;
                        result.backupNotKept = copyError.what();
                    }
                }
            }
            if (backedUp) {
                try {
                    fs_->Rename(backupTemp, backup);
                    backupMade = true;
                } catch (const FileStoreError& renameError) {
                    // The backup's folder went away once it was made there (its drive, say): none is kept.
                    if (!renameError.NotFound() || fs_->IsPresent(backup.parent_path())) throw;
                    result.backupNotKept = renameError.what();
                }
                // A rename between two names of one file does nothing and leaves both: so it goes when a
                // write killed before its last rename left the backup and the main file as one.
                if (backupMade && fs_->IsPresent(backupTemp)) fs_->Remove(backupTemp);
                backupTemp.clear();
            }
        }
        fs_->Rename(temp, target);
        temp.clear();
    } catch (const FileStoreError&) {
        // The old file is still in place (and maybe also as the backup): leave no temporary file behind.
        for (const std::filesystem::path& leftover : {temp, backupTemp}) {
            if (leftover.empty()) continue;
            try {
                fs_->Remove(leftover);
            } catch (const FileStoreError&) {
                // The next run's first write of the file removes it.
            }
        }
        throw;
    }
    if (options.flushFolder) fs_->SyncDirectory(folder);
    if (backupMade && backup.parent_path() != folder) {
        try {
            fs_->SyncDirectory(backup.parent_path());
        } catch (const FileStoreError& syncError) {
            // The file is written and flushed; only the backup's folder went away since (its drive, say).
            if (!syncError.NotFound()) throw;
            result.backupNotKept = syncError.what();
        }
    }
    for (const std::filesystem::path& dir : made) fs_->SyncDirectory(dir.parent_path());
    return result;
}

void FileStore::WriteFlushed(const std::filesystem::path& prefix, std::span<const uint8_t> bytes,
                             std::optional<uint32_t> permissions, std::filesystem::path& file) {
    HandleGuard handle(*fs_, fs_->CreateUnique(prefix, file, permissions));
    fs_->Write(handle.Get(), bytes.data(), bytes.size());
    fs_->Sync(handle.Get());
    handle.Close();
}

void FileStore::Rename(std::string_view from, std::string_view to) {
    const std::filesystem::path a = FullPath(from);
    const std::filesystem::path b = FullPath(to);
    fs_->CreateDirectories(b.parent_path());
    fs_->Rename(a, b);
    fs_->SyncDirectory(b.parent_path());
    if (a.parent_path() != b.parent_path()) fs_->SyncDirectory(a.parent_path());
}

std::string FileStore::KeepAside(std::string_view relativePath, int64_t unixSeconds) {
    const std::string stem = std::string(relativePath) + ".unreadable-" + std::to_string(unixSeconds);
    std::string aside = stem;
    for (int n = 2; Present(aside); ++n) aside = stem + "-" + std::to_string(n);
    Rename(relativePath, aside);
    return aside;
}

int WriteWhole(int fd, std::span<const uint8_t> bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string WriteNamedFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Opened without waiting: a pipe that nothing reads would hold the open, and the exit save behind it,
        // for ever, deaf to the quit signals (their handler restarts the call).
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return errno == ENXIO && S_ISFIFO(st.st_mode) ? "it is a pipe that nothing reads"
                                                          : std::strerror(errno);
        // The write waits again, for a reader that takes its time.
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        if (const int error = WriteWhole(fd, bytes)) {
            ::close(fd);
            return std::strerror(error);
        }
        if (::close(fd) != 0 && errno != EINTR) return std::strerror(errno);
        return {};
    }
    const std::filesystem::path name = file.filename();
    if (name.empty() || name == "." || name == "..") return "that names a folder, not a file";
    try {
        FileStore folder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        folder.Write(name.string(), bytes, {.makeFolders = false, .ownFolder = false});
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

std::optional<std::filesystem::path> DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "forge";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "forge";
    }
    return std::nullopt;
}

}  // namespace forge::eng
