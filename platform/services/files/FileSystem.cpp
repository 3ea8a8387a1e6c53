#include "platform/services/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/engine/core/RegularFile.h"

namespace forge::eng {
namespace {

[[noreturn]] void Throw(const char* what, const std::filesystem::path& path, int error) {
    throw FileStoreError(std::string(what) + " " + path.string() + ": " + std::strerror(error),
                         error == ENOENT);
}

}  // namespace

std::filesystem::path PosixFileSystem::PathOf(int handle) const {
    auto it = open_.find(handle);
    return it == open_.end() ? std::filesystem::path("file") : it->second;
}

std::vector<std::filesystem::path> CreatePrivateDirectories(const std::filesystem::path& dir,
                                                            std::error_code& error) {
    // Each missing folder is made with the owner's bits alone, outermost first; whatever stops that (a file
    // in the way, no permission, a folder made meanwhile) is left to create_directories, which makes what
    // is still missing or says why it cannot.
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (std::filesystem::path up = std::filesystem::absolute(dir, ec);
         !ec && up.has_relative_path() && !std::filesystem::exists(up, ec); up = up.parent_path()) {
        missing.push_back(up);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) break;
    }
    error.clear();
    std::filesystem::create_directories(dir, error);
    return missing;
}

void PosixFileSystem::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code ec;
    CreatePrivateDirectories(dir, ec);
    if (ec) throw FileStoreError("cannot create folder " + dir.string() + ": " + ec.message());
}

std::filesystem::path PosixFileSystem::RandomName(const std::filesystem::path& prefix) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kChars[names_() % (sizeof kChars - 1)];
    std::filesystem::path name = prefix;
    name += suffix;
    return name;
}

// A name taken by another file is drawn again; so many draws all taken means something else is wrong.
constexpr int kNameDraws = 100;

int PosixFileSystem::CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& file,
                                  std::optional<uint32_t> permissions) {
    // Created with no more than the bits it is to have, so it is never open to more readers than that.
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions & 0777) : 0644;
    for (int draw = 0;; ++draw) {
        const std::filesystem::path name = RandomName(prefix);
        int fd;
        // O_EXCL: whatever already holds the name (a folder, a link, a file of someone else's) is left alone.
        do {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST && draw + 1 < kNameDraws) continue;
        if (fd < 0) Throw("cannot create", name, errno);
        // The umask may have taken bits away that the replaced file had (a group's read, say).
        if (permissions && ::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            Throw("cannot set the permissions of", name, error);
        }
        open_[fd] = name;
        file = name;
        return fd;
    }
}

void PosixFileSystem::Write(int handle, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(handle, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw("cannot write", PathOf(handle), errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void PosixFileSystem::Sync(int handle) {
    if (::fsync(handle) != 0) Throw("cannot flush", PathOf(handle), errno);
}

void PosixFileSystem::Close(int handle) {
    const std::filesystem::path path = PathOf(handle);
    open_.erase(handle);
    // close is not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(handle) != 0 && errno != EINTR) Throw("cannot close", path, errno);
}

void PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) Throw("cannot rename", from, errno);
}

std::filesystem::path PosixFileSystem::LinkUnique(const std::filesystem::path& from,
                                                  const std::filesystem::path& prefix) {
    for (int draw = 0;; ++draw) {
        const std::filesystem::path name = RandomName(prefix);
        if (::link(from.c_str(), name.c_str()) == 0) return name;
        if (errno == EEXIST && draw + 1 < kNameDraws) continue;
        Throw("cannot link", name, errno);
    }
}

void PosixFileSystem::SyncDirectory(const std::filesystem::path& dir) {
    int fd;
    do {
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) Throw("cannot open folder", dir, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) Throw("cannot flush folder", dir, error);
}

void PosixFileSystem::Remove(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) Throw("cannot remove", file, errno);
}

bool PosixFileSystem::IsFile(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<uint32_t> PosixFileSystem::PermissionsOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint32_t>(st.st_mode & 0777);
}

bool PosixFileSystem::IsPresent(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return true;
    // Nothing of that name, or a folder on the way that is missing or no folder: nothing is there.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    const int error = errno;
    throw FileStoreError("cannot look for " + path.string() + ": " + std::strerror(error), false, true);
}

std::filesystem::path PosixFileSystem::FollowLinks(const std::filesystem::path& path) {
    // As many links as the kernel itself follows before it gives up with ELOOP.
    constexpr int kMaxLinks = 40;
    std::filesystem::path at = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        if (followed == kMaxLinks) Throw("cannot follow the link", path, ELOOP);
        // The kernel's own rule for links in a folder everyone may write to and only owners may delete from
        // (/tmp): a link there is followed only when it is the follower's or the folder owner's. Anyone could
        // have put it there, leading to a file of ours.
        const std::filesystem::path folder = at.has_parent_path() ? at.parent_path() : ".";
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
            st.st_uid != ::geteuid() && st.st_uid != dir.st_uid) {
            Throw("will not follow another user's link", at, EACCES);
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target);
        if (n < 0) Throw("cannot follow the link", at, errno);
        if (static_cast<size_t>(n) == sizeof target) Throw("cannot follow the link", at, ENAMETOOLONG);
        const std::filesystem::path to(std::string(target, static_cast<size_t>(n)));
        // A relative link leads from the folder that holds it.
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

std::vector<std::string> PosixFileSystem::List(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec == std::errc::no_such_file_or_directory) return names;
    if (ec) throw FileStoreError("cannot list the folder " + dir.string() + ": " + ec.message());
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) throw FileStoreError("cannot list the folder " + dir.string() + ": " + ec.message());
    return names;
}

std::vector<uint8_t> PosixFileSystem::ReadAll(const std::filesystem::path& file, uint64_t maxBytes) {
    try {
        return ReadRegularFile(file, maxBytes);
    } catch (const RegularFileError& e) {
        throw FileStoreError(e.what(), e.NotFound(), e.AccessFailed());
    }
}

}  // namespace forge::eng
