#pragma once
// Reading a whole file that comes from outside the program (a save, a table, a catalogue) without trusting
// what sits at its path: only a regular file is read, so a named pipe is refused instead of waited on and a
// device such as /dev/zero is refused instead of read until memory runs out, and a file larger than the
// caller's bound is refused before any of it is read.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace forge::eng {

// Why a file could not be read; the message names the file and reads as one sentence.
class RegularFileError : public std::runtime_error {
public:
    RegularFileError(const std::string& message, bool notFound, bool accessFailed = false)
        : std::runtime_error(message), notFound_(notFound), accessFailed_(accessFailed) {}
    // Nothing exists at the path (as opposed to something that cannot or may not be read).
    bool NotFound() const { return notFound_; }
    // The system refused the read or could not carry it out (no permission, an input/output error, a loop of
    // links), as opposed to a file that is there and is no regular file or too large: what it holds was never
    // seen.
    bool AccessFailed() const { return accessFailed_; }

private:
    bool notFound_;
    bool accessFailed_;
};

// The most bytes any of the game's own files is allowed to hold: the largest table or save is a few hundred
// kilobytes.
inline constexpr uint64_t kMaxGameFileBytes = 64ull << 20;

// The whole regular file at `file` (a symbolic link is followed to one), at most `maxBytes` long. Throws
// RegularFileError when it is missing, is not a regular file, is larger, or cannot be read.
std::vector<uint8_t> ReadRegularFile(const std::filesystem::path& file, uint64_t maxBytes = kMaxGameFileBytes);
// The same as text.
std::string ReadRegularFileText(const std::filesystem::path& file, uint64_t maxBytes = kMaxGameFileBytes);

}  // namespace forge::eng
