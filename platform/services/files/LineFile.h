#pragma once
// A file that a service appends whole lines to: the analytics events, the kit's calls. It is opened at the
// first line and stays open from one line to the next (a busy game sends a few lines a second, and opening
// the file by name for each cost more than writing it). A file removed or moved away meanwhile (by the
// player, or a tool that gathers logs) is left, and a new one made at the path with the next line. A line
// that would take the file past `rotateAt` bytes first moves it to "<path>.1", replacing the one before,
// so at most the last two files' worth of lines stay on the disk.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace forge::eng {

class LineFile {
public:
    static constexpr int64_t kRotateAt = 4 << 20;

    explicit LineFile(std::string path, int64_t rotateAt = kRotateAt)
        : path_(std::move(path)), rotateAt_(rotateAt) {}
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Appends `line`, which ends with its line break. Nothing when the whole line went on the file; else why
    // it did not (the file could not be opened, is no regular file, or the disk took only part of the line,
    // which is then taken back so that the file stays whole lines).
    std::optional<std::string> Append(std::string_view line);
    const std::string& Path() const { return path_; }

private:
    // Opens the file at the path for appending and tells its state, when it is a regular file; else why
    // not, and nothing is left open.
    std::optional<std::string> Open(struct stat& info);
    void Close();

    std::string path_;
    int64_t rotateAt_;
    int fd_ = -1;
    // The open file's device and number, to tell whether the path still names it.
    uint64_t dev_ = 0;
    uint64_t ino_ = 0;
};

}  // namespace forge::eng
