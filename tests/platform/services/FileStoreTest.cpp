#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/files/FileStore.h"
#include "tests/platform/services/FaultyFileSystem.h"
#include "tests/platform/services/TempFolder.h"

namespace forge::eng {
namespace {

using testing::FaultyFileSystem;
using testing::Killed;
using testing::TempFolder;
using Fault = FaultyFileSystem::Fault;

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

constexpr const char* kSave = "Save/SaveFile1.data";

TEST(FileStore, OnlyRelativePathsInsideTheDataFolder) {
    TempFolder dir;
    FileStore store(dir.Path() / "data");
    const char* valid[] = {"a", "Save/SaveFile1.data", "./prefs.json", "a/./b", "..a", "a..", "数据/存档"};
    for (const char* p : valid) EXPECT_TRUE(FileStore::IsValidPath(p)) << p;
    const std::string invalid[] = {"",   "/etc/passwd", "../x", "a/../../x", "a/..",
                                   "..", "Save/",       ".",    "a/.",       std::string("a\0b", 3)};
    for (const auto& p : invalid) {
        EXPECT_FALSE(FileStore::IsValidPath(p)) << p;
        EXPECT_THROW(store.Write(p, Bytes("x")), std::invalid_argument) << p;
        EXPECT_THROW(store.Read(p), std::invalid_argument) << p;
        EXPECT_THROW(store.Exists(p), std::invalid_argument) << p;
    }
    EXPECT_FALSE(dir.Has("x"));
    EXPECT_FALSE(dir.Has("data"));
}

TEST(FileStore, WritesReadsAndReplacesWholeFiles) {
    TempFolder dir;
    FileStore store(dir.Path());
    EXPECT_FALSE(store.Exists(kSave));
    try {
        store.Read(kSave);
        FAIL() << "a missing file must not read";
    } catch (const FileStoreError& e) {
        EXPECT_TRUE(e.NotFound());
    }
    store.Write(kSave, Bytes("first, longer content"));
    EXPECT_TRUE(store.Exists(kSave));
    store.Write(kSave, Bytes("second"));
    EXPECT_EQ(Text(store.Read(kSave)), "second");
    store.Write("empty", {});
    EXPECT_TRUE(store.Read("empty").empty());
    EXPECT_FALSE(store.Exists("Save"));  // a folder is not a file
    EXPECT_FALSE(dir.Has("Save/SaveFile1.data.tmp"));

    store.Write(kSave, Bytes("third"), {.keepBackup = true});
    EXPECT_EQ(Text(store.Read(kSave)), "third");
    EXPECT_EQ(dir.ReadText("Save/SaveFile1.data.bak"), "second");

    store.Rename(kSave, "Save/SaveFile1.data.unreadable-1");
    EXPECT_FALSE(store.Exists(kSave));
    EXPECT_EQ(dir.ReadText("Save/SaveFile1.data.unreadable-1"), "third");
}

TEST(FileStore, FlushesTheDataBeforeTheRenameAndTheFolderAfter) {
    TempFolder dir;
    dir.WriteText(kSave, "old");
    auto fs = std::make_shared<FaultyFileSystem>();
    FileStore store(dir.Path(), fs);
    store.Write(kSave, Bytes("new"), {.keepBackup = true});
    const std::vector<std::string> expected = {"mkdir Save",
                                               "open SaveFile1.data.tmp",
                                               "write",
                                               "sync",
                                               "close",
                                               "rename SaveFile1.data -> SaveFile1.data.bak",
                                               "rename SaveFile1.data.tmp -> SaveFile1.data",
                                               "syncdir Save"};
    EXPECT_EQ(fs->steps, expected);
}

// Runs a write that fails at step 0, then 1, 2, ... until one gets through untouched, each on a fresh copy of
// the folder holding the old file, and hands the folder after each failure to `check`.
template <class Check>
void AtEveryStep(Fault fault, bool keepBackup, Check check) {
    for (int step = 0;; ++step) {
        TempFolder dir;
        dir.WriteText(kSave, "old content");
        auto fs = std::make_shared<FaultyFileSystem>(fault, step);
        FileStore store(dir.Path(), fs);
        bool threw = false;
        try {
            store.Write(kSave, Bytes("new content"), {.keepBackup = keepBackup});
        } catch (const Killed&) {
            threw = fault == Fault::Kill;
        } catch (const FileStoreError&) {
            threw = fault == Fault::Error;
        }
        if (!fs->Failed()) {
            EXPECT_FALSE(threw);
            ASSERT_GT(step, 5);
            return;
        }
        EXPECT_TRUE(threw) << "step " << step << " " << fs->failedStep;
        check(dir, fs->failedStep);
        // After a restart the store writes normally again, whatever the failure left behind.
        FileStore again(dir.Path());
        again.Write(kSave, Bytes("later"), {.keepBackup = keepBackup});
        EXPECT_EQ(Text(again.Read(kSave)), "later");
    }
}

TEST(FileStore, AKillAtAnyStepLeavesTheOldFileOrTheNew) {
    for (const bool keepBackup : {false, true}) {
        AtEveryStep(Fault::Kill, keepBackup, [&](const TempFolder& dir, const std::string& step) {
            const bool replaced = step == "syncdir Save";
            if (dir.Has(kSave)) {
                EXPECT_EQ(dir.ReadText(kSave), replaced ? "new content" : "old content") << step;
            } else {
                // Only between the two renames of a backup write: the old file is the backup.
                EXPECT_TRUE(keepBackup) << step;
                EXPECT_EQ(step, "rename SaveFile1.data.tmp -> SaveFile1.data");
                EXPECT_EQ(dir.ReadText("Save/SaveFile1.data.bak"), "old content");
            }
        });
    }
}

TEST(FileStore, AFailedStepReportsTheErrorAndKeepsTheOldFile) {
    for (const bool keepBackup : {false, true}) {
        AtEveryStep(Fault::Error, keepBackup, [&](const TempFolder& dir, const std::string& step) {
            const bool replaced = step == "syncdir Save";
            EXPECT_EQ(dir.ReadText(kSave), replaced ? "new content" : "old content") << step;
            EXPECT_FALSE(dir.Has("Save/SaveFile1.data.tmp")) << step;
        });
    }
}

}  // namespace
}  // namespace forge::eng
