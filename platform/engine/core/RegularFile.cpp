/*
 * Opens the path first and then examines the open descriptor, so the type and size checks apply to
 * the very file that is read. Both public readers share one template and differ only in the
 * container it fills. Failures found here leave as RegularFileError, with flags set by which of
 * the two throwing helpers is used and by the error code.
 */
#include "platform/engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace forge::eng {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw RegularFileError(file.string() + ": " + why, false);
}

// ENOENT sets only NotFound and any other error only AccessFailed; Fail leaves both false.
[[noreturn]] void FailAccess(const std::filesystem::path& file, const char* doing, int error) {
    throw RegularFileError(file.string() + ": " + doing + ": " + std::strerror(error), error == ENOENT,
                           error != ENOENT);
}

// Closes the descriptor on every way out of the reader, including the throws; copying is barred
// because two owners would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Rounds down to whole units: 67108864 gives "64 MiB".
std::string Megabytes(uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

template <class Out>
Out ReadInto(const std::filesystem::path& file, uint64_t maxBytes) {
    int fd;
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, since the stat call below can overwrite errno.
        const int error = errno;
        // A socket or a device without a driver refuses to open at all: still no regular file.
        struct stat st {};
        if (error != ENOENT && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            Fail(file, "not a regular file");
        FailAccess(file, "cannot open it", error);
    }
    Descriptor guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) FailAccess(file, "cannot examine it", errno);
    if (!S_ISREG(st.st_mode)) Fail(file, "not a regular file");
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (size > maxBytes) {
        Fail(file, std::to_string(size) + " bytes, more than the " + Megabytes(maxBytes) + " such a file may hold");
    }
    Out bytes;
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    // A file that grows while it is read is read up to its size at the start.
    while (done < bytes.size()) {
        // One read may deliver less than asked, so each turn continues at the offset reached so
        // far.
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailAccess(file, "cannot read it", errno);
        }
        // The file became shorter after fstat: if it was 100 bytes and only 60 arrive, the last
        // resize cuts the buffer to 60.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::vector<uint8_t> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes) {
    return ReadInto<std::vector<uint8_t>>(file, maxBytes);
}

std::string ReadRegularFileText(const std::filesystem::path& file, uint64_t maxBytes) {
    return ReadInto<std::string>(file, maxBytes);
}

}  // namespace forge::eng
