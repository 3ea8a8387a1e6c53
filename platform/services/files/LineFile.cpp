#include "platform/services/files/LineFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace forge::eng {

std::optional<std::string> LineFile::Append(std::string_view line) {
    struct stat info {};
    // The open file must still be the one at the path: one removed since the last line would swallow the
    // lines unseen, and one moved away would grow past the bound in someone else's place. Its number cannot
    // go to another file while it is open, so the path's state alone tells, and is the open file's state
    // when they match.
    if (fd_ >= 0 && (::stat(path_.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_dev) != dev_ ||
                     static_cast<uint64_t>(info.st_ino) != ino_)) {
        Close();
    }
    if (fd_ < 0) {
        if (auto why = Open(info)) return why;
    }
    // A full file makes way for a new one. If it cannot be moved, the line goes on the end of it after all.
    if (info.st_size > 0 && info.st_size + static_cast<int64_t>(line.size()) > rotateAt_ &&
        ::rename(path_.c_str(), (path_ + ".1").c_str()) == 0) {
        Close();
        if (auto why = Open(info)) return why;
    }
    size_t done = 0;
    int error = ENOSPC;  // a write that takes nothing, and says nothing, has found the disk full
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done == line.size()) return std::nullopt;
    // A line cut short (the disk is full) is taken back: the next one would run on from it, and neither would
    // read. The folder's one game is the only writer, so the file ended where this line began.
    if (done > 0 && ::ftruncate(fd_, info.st_size) != 0) {
        // The half line stays; nothing better can be done with a disk that refuses.
    }
    return std::string(std::strerror(error));
}

std::optional<std::string> LineFile::Open(struct stat& info) {
    // Not blocking, and only into a regular file: a named pipe in the file's place, with nobody reading it,
    // would hold the game in its open for ever (a quit signal only restarts the call). A folder or a device
    // there is no file to append to either.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ < 0) return std::string(std::strerror(errno));
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        dev_ = static_cast<uint64_t>(info.st_dev);
        ino_ = static_cast<uint64_t>(info.st_ino);
        return std::nullopt;
    }
    Close();
    return std::string("it is no regular file");
}

void LineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LineFile::~LineFile() {
    Close();
}

}  // namespace forge::eng
