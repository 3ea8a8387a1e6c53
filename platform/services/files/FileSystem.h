#pragma once
// The file-system calls the file store is made of, behind an interface so that tests can fail or cut off
// any single step (a full disk, a kill between write and rename) and show that no data is lost.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace forge::eng {

// An input/output failure of the file store or of the file system beneath it.
class FileStoreError : public std::runtime_error {
public:
    explicit FileStoreError(const std::string& message, bool notFound = false, bool accessFailed = false)
        : std::runtime_error(message), notFound_(notFound), accessFailed_(accessFailed) {}
    // The file does not exist (as opposed to a failure to read or write it).
    bool NotFound() const { return notFound_; }
    // A read the system refused or could not carry out (no permission, an input/output error, a loop of
    // links): what the file holds was never seen, so nothing says it is damaged.
    bool AccessFailed() const { return accessFailed_; }

private:
    bool notFound_;
    bool accessFailed_;
};

// Every call throws FileStoreError on failure. Paths are absolute; the store has checked them.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual void CreateDirectories(const std::filesystem::path& dir) = 0;
    // Creates a new file named `prefix` followed by six random letters and digits, a name nothing holds yet
    // (it never opens what is already there, nor follows a link), and opens it for writing; sets `file` to
    // its path and returns a handle for the calls below. The file gets exactly the permission bits given
    // (those of a file it is to replace), else the usual ones (0644 less the umask).
    virtual int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& file,
                             std::optional<uint32_t> permissions) = 0;
    virtual void Write(int handle, const uint8_t* data, size_t size) = 0;
    // Flushes the file's data to the disk (fsync).
    virtual void Sync(int handle) = 0;
    virtual void Close(int handle) = 0;
    // Replaces `to` in one step.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Gives the file `from` a second name (a hard link), `prefix` followed by six random letters and digits
    // that nothing holds yet; returns that name.
    virtual std::filesystem::path LinkUnique(const std::filesystem::path& from,
                                             const std::filesystem::path& prefix) = 0;
    // Flushes the folder's entries to the disk, so a rename survives a power cut.
    virtual void SyncDirectory(const std::filesystem::path& dir) = 0;
    // Removes the file; a missing file is not an error.
    virtual void Remove(const std::filesystem::path& file) = 0;
    // A regular file exists at the path.
    virtual bool IsFile(const std::filesystem::path& file) = 0;
    // The permission bits (0777) of the regular file at the path; none when there is no such file.
    virtual std::optional<uint32_t> PermissionsOf(const std::filesystem::path& file) = 0;
    // Anything exists at the path: a file of any kind, a folder, a link (even one that leads nowhere). When
    // the system cannot tell (a folder of the path that may not be searched, a loop of links on the way),
    // throws FileStoreError with AccessFailed: something may well be there.
    virtual bool IsPresent(const std::filesystem::path& path) = 0;
    // Where a symbolic link at the path leads, followed on through links to links; the path itself when it is
    // no link (or nothing is there).
    virtual std::filesystem::path FollowLinks(const std::filesystem::path& path) = 0;
    // The names of the folder's entries; none when the folder is missing.
    virtual std::vector<std::string> List(const std::filesystem::path& dir) = 0;
    // The whole regular file, at most `maxBytes` long; a special file (a pipe, a device) or a larger file is
    // refused without being read.
    virtual std::vector<uint8_t> ReadAll(const std::filesystem::path& file, uint64_t maxBytes) = 0;
};

// Makes the folder and those above it that are missing, each open to its owner alone (the player's data
// is nobody else's to read), and returns those that were missing, the innermost first; the errors are
// std::filesystem::create_directories's.
std::vector<std::filesystem::path> CreatePrivateDirectories(const std::filesystem::path& dir,
                                                            std::error_code& error);

// The machine's file system through POSIX calls.
class PosixFileSystem final : public IFileSystem {
public:
    void CreateDirectories(const std::filesystem::path& dir) override;
    int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& file,
                     std::optional<uint32_t> permissions) override;
    void Write(int handle, const uint8_t* data, size_t size) override;
    void Sync(int handle) override;
    void Close(int handle) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::filesystem::path LinkUnique(const std::filesystem::path& from,
                                     const std::filesystem::path& prefix) override;
    void SyncDirectory(const std::filesystem::path& dir) override;
    void Remove(const std::filesystem::path& file) override;
    bool IsFile(const std::filesystem::path& file) override;
    std::optional<uint32_t> PermissionsOf(const std::filesystem::path& file) override;
    bool IsPresent(const std::filesystem::path& path) override;
    std::filesystem::path FollowLinks(const std::filesystem::path& path) override;
    std::vector<std::string> List(const std::filesystem::path& dir) override;
    std::vector<uint8_t> ReadAll(const std::filesystem::path& file, uint64_t maxBytes) override;

private:
    // The file of an open handle, for the messages of the calls that take only the handle.
    std::filesystem::path PathOf(int handle) const;
    // `prefix` with six random letters and digits after it.
    std::filesystem::path RandomName(const std::filesystem::path& prefix);
    std::map<int, std::filesystem::path> open_;
    std::mt19937_64 names_{std::random_device{}()};
};

}  // namespace forge::eng
