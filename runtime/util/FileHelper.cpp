#include "runtime/util/FileHelper.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/core/Exception.h"

namespace fs = std::filesystem;

namespace forge {
namespace {

// Directory entries in listing order, split into files and subdirectories.
void List(const fs::path& dir, std::vector<fs::path>* files, std::vector<fs::path>* dirs) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_directory()) {
            if (dirs) dirs->push_back(entry.path());
        } else if (files) {
            files->push_back(entry.path());
        }
    }
}

void CollectFiles(const fs::path& dir, std::vector<std::string>& out) {
    std::vector<fs::path> files, dirs;
    List(dir, &files, &dirs);
    for (const fs::path& f : files) out.push_back(f.string());
    for (const fs::path& d : dirs) CollectFiles(d, out);
}

std::vector<fs::path> Components(const fs::path& p) {
    std::vector<fs::path> parts;
    for (const fs::path& part : p) {
        if (!part.empty()) parts.push_back(part);  // a trailing separator gives an empty one
    }
    return parts;
}

// Whole components, compared exactly: "a/b2" is not inside "a/b", nor is "A/B" on this case-sensitive host.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
    std::vector<fs::path> in = Components(inner), out = Components(outer);
    if (in.size() < out.size()) return false;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (in[k] != out[k]) return false;
    }
    return true;
}

void Copy(const fs::path& src, const fs::path& tgt) {
    fs::create_directories(tgt);
    std::vector<fs::path> files, dirs;
    List(src, &files, &dirs);
    for (const fs::path& f : files) fs::copy_file(f, tgt / f.filename(), fs::copy_options::overwrite_existing);
    for (const fs::path& d : dirs) Copy(d, tgt / d.filename());
}

// Renames without replacing an existing file.
void MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace flag.
        if (fs::exists(to)) throw fs::filesystem_error("rename", from, to, std::make_error_code(std::errc::file_exists));
        fs::rename(from, to);
        return;
    }
    throw fs::filesystem_error("rename", from, to, std::error_code(error, std::generic_category()));
}

void Replace(const fs::path& dir, const std::string& ext, const std::string& newExt) {
    std::vector<fs::path> files, dirs;
    List(dir, &files, &dirs);
    for (const fs::path& f : files) {
        std::string name = f.filename().string();
        if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        std::string renamed = name.substr(0, name.find(ext)) + newExt;
        MoveNoReplace(f, f.parent_path() / renamed);
    }
    for (const fs::path& d : dirs) Replace(d, ext, newExt);
}

}  // namespace

std::vector<std::string> FileHelper::GetAllFiles(const std::string& dir) {
    std::vector<std::string> out;
    CollectFiles(dir, out);
    return out;
}

void FileHelper::CleanDirectory(const std::string& dir) {
    if (!fs::exists(dir)) return;
    std::vector<fs::path> files, dirs;
    List(dir, &files, &dirs);
    for (const fs::path& d : dirs) fs::remove_all(d);
    for (const fs::path& f : files) fs::remove(f);
}

void FileHelper::CopyDirectory(const std::string& srcDir, const std::string& tgtDir) {
    if (IsSameOrInside(fs::weakly_canonical(fs::absolute(tgtDir)), fs::weakly_canonical(fs::absolute(srcDir)))) {
        throw Exception("父目录不能拷贝到子目录！");
    }
    if (!fs::exists(srcDir)) return;
    Copy(srcDir, tgtDir);
}

void FileHelper::ReplaceExtensionName(const std::string& srcDir, const std::string& extensionName,
                                      const std::string& newExtensionName) {
    if (!fs::exists(srcDir)) return;
    Replace(srcDir, extensionName, newExtensionName);
}

}  // namespace forge
