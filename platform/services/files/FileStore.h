#pragma once
// The raw file store: whole byte files by relative path under the application's data folder ("Save/
// SaveFile1.data"). Writes are atomic: the bytes go to a temporary file of a fresh name beside the file,
// "<path>.tmp-" and six random letters and digits, are flushed to the disk, and the temporary file is renamed
// over the old one, then the folder is flushed (and the parent of each folder the write had to make); a write
// may leave the folder's own flush to its next one (FileWriteOptions). A kill or a failure at any moment
// leaves either the old file or the new one, never a mix, and never no file at the path. The new file has the
// permission bits of the one it replaces (a file the player made private stays so); a file that was not there
// gets the usual ones. A failed write removes its temporary files; the ones a killed write left are removed
// by the first write of the same file in the next run (the game owns its data folder alone), and so are those
// of the fixed names earlier versions used ("<path>.tmp", "<path>.bak.tmp"), when they are plain files.
//
// A file that is a symbolic link is written through it: the temporary file goes beside the file the link
// leads to and is renamed over that one, so the link stays. A link that leads into a folder that does not
// exist (a drive that is not mounted, say) fails the write, and the link stays as it is; such a link at the
// backup's name only leaves the write without its backup.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/RegularFile.h"
#include "platform/services/files/FileSystem.h"

namespace forge::eng {

struct FileWriteOptions {
    // Keep the file being replaced as "<path>.bak". The old file gets the backup's name as a second name (a
    // hard link made under a fresh "<path>.bak.tmp-" name and renamed over the backup) before the new file is
    // renamed over it, so the path is never empty, not even for an instant. Where the folder cannot hold hard
    // links (or the old file lies on another drive, behind a link) the old file is copied instead.
    bool keepBackup = false;
    // Make the folders of the path that are missing; when false, a missing folder fails the write.
    bool makeFolders = true;
    // The folder is the game's alone: the temporary files an earlier run left for this file are removed
    // before the write. A folder of the player's (a report's) keeps whatever it holds.
    bool ownFolder = true;
    // Flush the folder once the new file has its name, so the new file outlives a power cut. A write whose
    // loss would be harmless (the old file owes what the new one settles, and will settle it again) may leave
    // that to the folder's next flush: a cut then brings back the old file, whole, and never a mix.
    bool flushFolder = true;
};

// What a write that succeeded could not do.
struct FileWriteResult {
    // Why the backup asked for was not kept: its place cannot be reached (it is a link into a folder that
    // went away with its drive, say). The file itself was written all the same, and whatever the backup's
    // name held stays as it was. Empty when the backup was kept, or there was no old file to keep.
    std::string backupNotKept;
};

class FileStore {
public:
    // `dataFolder` is created on the first write. A null file system means the machine's.
    explicit FileStore(std::filesystem::path dataFolder, std::shared_ptr<IFileSystem> fileSystem = nullptr);

    const std::filesystem::path& DataFolder() const { return root_; }

    // Every path is relative: no leading "/", no ".." component, no empty name, no NUL byte. Another path is
    // a program error and throws std::invalid_argument.
    static bool IsValidPath(std::string_view relativePath);

    // A regular file exists at the path.
    bool Exists(std::string_view relativePath) const;
    // Anything exists at the path, a regular file or not (a pipe, a folder, a link that leads nowhere).
    bool Present(std::string_view relativePath) const;
    // A folder is at the path, or a link that leads to one.
    bool IsFolder(std::string_view relativePath) const;
    // The whole file; FileStoreError when it is missing (NotFound), is not a regular file, holds more than
    // `maxBytes` or cannot be read.
    std::vector<uint8_t> Read(std::string_view relativePath, uint64_t maxBytes = kMaxGameFileBytes) const;
    // Replaces the file atomically, creating its folders; FileStoreError on failure, after which the old file
    // is still in place (or, when only the final folder flush failed, the new one). A backup whose place
    // cannot be reached does not fail the write: the result says why it was not kept. More bytes than Read
    // takes by default (kMaxGameFileBytes) are refused at once.
    FileWriteResult Write(std::string_view relativePath, std::span<const uint8_t> bytes,
                          const FileWriteOptions& options = {});
    // Why a write could not reach the place of the path: the reason Write would give, e.g. a link into a
    // folder that does not exist (a drive that is not mounted), a loop of links, a folder on the way that may
    // not be searched, or another user's link in a folder open to all. Empty when a write can reach it (the
    // path may hold nothing yet). A backup's name in such a state only leaves the writes without their
    // backup.
    std::string WhyUnreachable(std::string_view relativePath) const;
    // Why a write that can reach the place of the path would still not replace what is there: a link to
    // something that is no regular file (a device, a pipe, a folder), which is never written through. Empty
    // otherwise, and when the place cannot be reached (WhyUnreachable says why).
    std::string WhyNotReplaceable(std::string_view relativePath) const;
    // Removes the temporary files that a killed run left for the file, as its first write in this run does:
    // for a file that a run reads and may never write (the store's account, the preferences). A place that
    // writes cannot reach is left as it is.
    void RemoveLeftovers(std::string_view relativePath);
    // Renames a file within the data folder (replacing `to`), for keeping a damaged file aside.
    void Rename(std::string_view from, std::string_view to);
    // Keeps a damaged file aside as "<path>.unreadable-<unixSeconds>", or with "-2", "-3" ... when an earlier
    // file of the same second holds that name (never over a kept file), and returns the name it took;
    // FileStoreError when the rename fails.
    std::string KeepAside(std::string_view relativePath, int64_t unixSeconds);

    // The absolute path of a relative one (checked).
    std::filesystem::path FullPath(std::string_view relativePath) const;

private:
    // Creates a fresh file "<prefix>XXXXXX" (its name in `file`, set before anything can fail after the
    // creation) with the permission bits given (else the usual ones), writes the bytes and flushes them to
    // the disk.
    void WriteFlushed(const std::filesystem::path& prefix, std::span<const uint8_t> bytes,
                      std::optional<uint32_t> permissions, std::filesystem::path& file);
    // Where a write of `path` goes: the path itself, or the file a symbolic link there leads to.
    std::filesystem::path Destination(const std::filesystem::path& path) const;
    // Removes the temporary files that an earlier run left for the file `named` (written to `file`, where a
    // link there leads): "<file>.tmp-XXXXXX", and an earlier version's "<named>.tmp"; once per file and run.
    void RemoveStaleTemporaries(const std::filesystem::path& named, const std::filesystem::path& file);

    std::filesystem::path root_;
    std::shared_ptr<IFileSystem> fs_;
    std::set<std::filesystem::path> swept_;
};

// Writes a file named from outside the data folder (a report, a picture) whole or not at all: a regular
// file, or a name with nothing there yet, is replaced through a temporary file beside it, so a failed write
// leaves the file before or none, never part of one. A pipe, a terminal or a device takes the bytes as they
// come: it holds nothing to keep, and nothing can be renamed over it; a named pipe that nothing reads yet is
// a failure, not a wait. Returns why the write failed, or empty.
std::string WriteNamedFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
// Writes all the bytes to an open descriptor, through short writes and interruptions; returns the error
// number of a failure, or 0.
int WriteWhole(int fd, std::span<const uint8_t> bytes);

// The default data folder: $XDG_DATA_HOME/forge, else $HOME/.local/share/forge; none when neither names an
// absolute folder (a save relative to whatever the working folder is would be lost from sight).
std::optional<std::filesystem::path> DefaultDataFolder();

}  // namespace forge::eng
