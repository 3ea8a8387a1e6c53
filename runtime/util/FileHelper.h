#pragma once
// Directory-tree helpers on host paths. File-system errors reach the caller as std::filesystem errors.

#include <string>
#include <vector>

namespace forge {

class FileHelper {
public:
    // Every file below `dir`: a directory's own files first, in listing order, then each subdirectory in
    // turn. A missing `dir` is an error.
    static std::vector<std::string> GetAllFiles(const std::string& dir);
    // Deletes every subdirectory (with its content), then every file of `dir`; `dir` remains. Nothing when
    // it does not exist.
    static void CleanDirectory(const std::string& dir);
    // Copies the tree of `srcDir` into `tgtDir` (created if missing, files overwritten). Refused with
    // "父目录不能拷贝到子目录！" when `tgtDir` is `srcDir` or lies inside it (whole path components,
    // case-sensitive, after resolving "..", "." and symbolic links); nothing when `srcDir` does not exist.
    static void CopyDirectory(const std::string& srcDir, const std::string& tgtDir);
    // In `srcDir` and all its subdirectories, renames each file whose name ends with `extensionName` to its
    // name cut before the first occurrence of `extensionName`, followed by `newExtensionName`. Only the file
    // name changes, never a folder of its path; a file already bearing the new name makes the rename fail.
    static void ReplaceExtensionName(const std::string& srcDir, const std::string& extensionName,
                                     const std::string& newExtensionName);
};

}  // namespace forge
