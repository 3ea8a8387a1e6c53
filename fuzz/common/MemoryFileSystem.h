/*
 * Keeps each file as a byte vector under its path, and an open handle as no more than that path,
 * so a write finds its file by name and appends to it. A handle must therefore be closed before
 * its file is renamed. The map of files is public: a target puts its input there first and
 * compares the bytes afterwards. Paths are matched as given, without resolving dots or links.
 */
#pragma once
// A file system in memory for the fuzz targets: the file store's own reading and writing code runs on it,
// without touching the disk or waiting for a flush on every input.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/files/FileSystem.h"

namespace forge::fuzz {

class MemoryFileSystem final : public eng::IFileSystem {
public:
    std::map<std::filesystem::path, std::vector<uint8_t>> files;

    void CreateDirectories(const std::filesystem::path& dir) override {
        // Stops at the root, which is its own parent, or when a relative path runs empty:
        // /fuzz/Store adds /fuzz/Store and /fuzz, but not the root.
        for (std::filesystem::path up = dir; !up.empty() && up != up.parent_path(); up = up.parent_path())
            dirs_.insert(up);
    }
    int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& file,
                     std::optional<uint32_t>) override {
        file = Fresh(prefix);
        files[file].clear();
        open_[next_] = file;
        return next_++;
    }
    void Write(int handle, const uint8_t* data, size_t size) override {
        // at throws std::out_of_range for a handle that is closed or was never given out.
        std::vector<uint8_t>& bytes = files[open_.at(handle)];
        bytes.insert(bytes.end(), data, data + size);
    }
    void Sync(int) override {}
    void Close(int handle) override { open_.erase(handle); }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        const auto it = files.find(from);
        if (it == files.end()) throw eng::FileStoreError(from.string() + ": no such file", true);
        // The bytes are moved out before the erase frees them and stored after it, so a rename
        // onto itself loses nothing; a file already under the new name is replaced.
        std::vector<uint8_t> bytes = std::move(it->second);
        files.erase(it);
        files[to] = std::move(bytes);
    }
    std::filesystem::path LinkUnique(const std::filesystem::path& from,
                                     const std::filesystem::path& prefix) override {
        const auto it = files.find(from);
        if (it == files.end()) throw eng::FileStoreError(from.string() + ": no such file", true);
        const std::filesystem::path to = Fresh(prefix);
        // A copy, not a shared link: later writes to one name do not show under the other.
        files[to] = it->second;
        return to;
    }
    void SyncDirectory(const std::filesystem::path&) override {}
    void Remove(const std::filesystem::path& file) override { files.erase(file); }
    bool IsFile(const std::filesystem::path& file) override { return files.contains(file); }
    // Files in memory have no permission bits.
    std::optional<uint32_t> PermissionsOf(const std::filesystem::path&) override { return std::nullopt; }
    std::filesystem::path FollowLinks(const std::filesystem::path& path) override { return path; }
    std::vector<std::string> List(const std::filesystem::path& dir) override {
        std::vector<std::string> names;
        // Gives direct children only, files but not folders, in name order because the map is
        // sorted.
        for (const auto& [file, bytes] : files)
            if (file.parent_path() == dir) names.push_back(file.filename().string());
        return names;
    }
    bool IsPresent(const std::filesystem::path& path) override {
        return files.contains(path) || dirs_.contains(path);
    }
    std::vector<uint8_t> ReadAll(const std::filesystem::path& file, uint64_t maxBytes) override {
        const auto it = files.find(file);
        if (it == files.end()) throw eng::FileStoreError(file.string() + ": no such file", true);
        // A file of exactly maxBytes is still read.
        if (it->second.size() > maxBytes) throw eng::FileStoreError(file.string() + ": too large");
        return it->second;
    }

    // A file system that holds the one file `file`, of the fuzzer's input, and its folder.
    static std::shared_ptr<MemoryFileSystem> Holding(const std::filesystem::path& file, const uint8_t* data,
                                                     size_t size) {
        auto fs = std::make_shared<MemoryFileSystem>();
        fs->CreateDirectories(file.parent_path());
        fs->files[file].assign(data, data + size);
        return fs;
    }

private:
    // The prefix and a six-digit count: a name nothing holds, as the disk's random ones are.
    std::filesystem::path Fresh(const std::filesystem::path& prefix) {
        // The count moves on only past a taken name, so equal runs draw equal names: a new object
        // gives 000000 first, then 000001 while that name is held. The remainder keeps the number
        // within six digits, so the padding length cannot go below zero.
        for (;; ++drawn_) {
            std::string digits = std::to_string(drawn_ % 1000000);
            std::filesystem::path name = prefix;
            name += std::string(6 - digits.size(), '0') + digits;
            if (!IsPresent(name)) return name;
        }
    }

    std::set<std::filesystem::path> dirs_;
    int drawn_ = 0;
    std::map<int, std::filesystem::path> open_;
    int next_ = 3;
};

}  // namespace forge::fuzz
