#pragma once
// The machine's file system with one step made to fail: either an input/output error, or a kill (the process
// stops right there; nothing after it runs, not even the store's own clean-up).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/files/FileSystem.h"

namespace forge::eng::testing {

// Thrown to cut a write off the way a kill would; the store does not catch it.
struct Killed {};

class FaultyFileSystem final : public IFileSystem {
public:
    enum class Fault { None, Error, Kill };

    // Fails the step numbered `failAt` (0-based, counting every call that changes the disk).
    FaultyFileSystem(Fault fault = Fault::None, int failAt = -1) : fault_(fault), failAt_(failAt) {}

    // The steps taken (and the failed one), as "open SaveFile1.data.tmp-*", "rename a -> b", ... A file of a
    // drawn name shows as what it was drawn for, its random part as "*".
    std::vector<std::string> steps;
    // False: the folder holds no hard links (as on a FAT drive); every link fails after its step.
    bool canLink = true;
    // Run just before each link, as another program acting between the store's look and its link.
    std::function<void()> beforeLink;
    // Run just before each step, with its name as in `steps`: another program acting at that moment.
    std::function<void(const std::string& step)> beforeStep;
    // Files (by name) whose reading fails as the system fails it for a file the game may not read.
    std::set<std::string> unreadable;
    bool Failed() const { return !failedStep.empty(); }
    std::string failedStep;

    void CreateDirectories(const std::filesystem::path& dir) override {
        Step("mkdir " + dir.filename().string());
        real_.CreateDirectories(dir);
    }
    int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& file,
                     std::optional<uint32_t> permissions) override {
        Step("open " + prefix.filename().string() + "*");
        const int handle = real_.CreateUnique(prefix, file, permissions);
        drawn_[file] = prefix.filename().string() + "*";
        return handle;
    }
    void Write(int handle, const uint8_t* data, size_t size) override {
        Step("write");
        // A kill in the middle of writing leaves part of the bytes behind.
        real_.Write(handle, data, size / 2);
        if (killNow_) throw Killed{};
        real_.Write(handle, data + size / 2, size - size / 2);
    }
    void Sync(int handle) override {
        Step("sync");
        real_.Sync(handle);
    }
    void Close(int handle) override {
        // Closing after a kill is what the system does for a dead process.
        if (dead_) return real_.Close(handle);
        Step("close");
        real_.Close(handle);
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Step("rename " + Shown(from) + " -> " + Shown(to));
        real_.Rename(from, to);
    }
    std::filesystem::path LinkUnique(const std::filesystem::path& from,
                                     const std::filesystem::path& prefix) override {
        Step("link " + Shown(from) + " -> " + prefix.filename().string() + "*");
        if (beforeLink) beforeLink();
        if (!canLink) throw FileStoreError("cannot link " + prefix.string() + ": Operation not permitted");
        const std::filesystem::path made = real_.LinkUnique(from, prefix);
        drawn_[made] = prefix.filename().string() + "*";
        return made;
    }
    void SyncDirectory(const std::filesystem::path& dir) override {
        Step("syncdir " + dir.filename().string());
        real_.SyncDirectory(dir);
    }
    void Remove(const std::filesystem::path& file) override {
        Step("remove " + Shown(file));
        real_.Remove(file);
    }
    bool IsFile(const std::filesystem::path& file) override { return real_.IsFile(file); }
    std::optional<uint32_t> PermissionsOf(const std::filesystem::path& file) override {
        return real_.PermissionsOf(file);
    }
    bool IsPresent(const std::filesystem::path& path) override { return real_.IsPresent(path); }
    std::filesystem::path FollowLinks(const std::filesystem::path& path) override {
        return real_.FollowLinks(path);
    }
    std::vector<std::string> List(const std::filesystem::path& dir) override { return real_.List(dir); }
    std::vector<uint8_t> ReadAll(const std::filesystem::path& file, uint64_t maxBytes) override {
        if (unreadable.contains(file.filename().string()))
            throw FileStoreError(file.string() + ": cannot open it: Permission denied", false, true);
        return real_.ReadAll(file, maxBytes);
    }

private:
    std::string Shown(const std::filesystem::path& file) const {
        const auto it = drawn_.find(file);
        return it == drawn_.end() ? file.filename().string() : it->second;
    }
    void Step(const std::string& name) {
        if (dead_) throw Killed{};
        if (beforeStep) beforeStep(name);
        const int index = count_++;
        steps.push_back(name);
        if (index != failAt_ || fault_ == Fault::None) return;
        failedStep = name;
        if (fault_ == Fault::Error) throw FileStoreError("injected failure at " + name);
        dead_ = true;
        if (name == "write") {
            killNow_ = true;  // the write itself dies halfway
            return;
        }
        throw Killed{};
    }

    PosixFileSystem real_;
    std::map<std::filesystem::path, std::string> drawn_;
    Fault fault_;
    int failAt_;
    int count_ = 0;
    bool dead_ = false;
    bool killNow_ = false;
};

}  // namespace forge::eng::testing
