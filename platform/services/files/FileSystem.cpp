#include "platform/services/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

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

void PosixFileSystem::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw FileStoreError("cannot create folder " + dir.string() + ": " + ec.message());
}

int PosixFileSystem::OpenForWrite(const std::filesystem::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) Throw("cannot create", file, errno);
    open_[fd] = file;
    return fd;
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

void PosixFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) Throw("cannot link", to, errno);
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

bool PosixFileSystem::IsPresent(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> PosixFileSystem::ReadAll(const std::filesystem::path& file, uint64_t maxBytes) {
    try {
        return ReadRegularFile(file, maxBytes);
    } catch (const RegularFileError& e) {
        throw FileStoreError(e.what(), e.NotFound());
    }
}

}  // namespace forge::eng
