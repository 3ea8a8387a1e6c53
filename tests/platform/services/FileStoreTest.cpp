#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/files/FileStore.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/TempFolder.h"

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
constexpr const char* kBackup = "Save/SaveFile1.data.bak";

// The temporary files in a folder of the test's: every name with ".tmp" in it.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
    EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());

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
                                               "open SaveFile1.data.tmp-*",
                                               "write",
                                               "sync",
                                               "close",
                                               "link SaveFile1.data -> SaveFile1.data.bak.tmp-*",
                                               "rename SaveFile1.data.bak.tmp-* -> SaveFile1.data.bak",
                                               "rename SaveFile1.data.tmp-* -> SaveFile1.data",
                                               "syncdir Save"};
    EXPECT_EQ(fs->steps, expected);
    EXPECT_EQ(dir.ReadText("Save/SaveFile1.data.bak"), "old");
}

TEST(FileStore, AFolderTheWriteMakesIsFlushedIntoItsParent) {
    TempFolder dir;
    auto fs = std::make_shared<FaultyFileSystem>();
    FileStore store(dir.Path() / "data", fs);
    store.Write(kSave, Bytes("first"), {.keepBackup = true});
    const std::vector<std::string> expected = {"mkdir Save",
                                               "open SaveFile1.data.tmp-*",
                                               "write",
                                               "sync",
                                               "close",
                                               "rename SaveFile1.data.tmp-* -> SaveFile1.data",
                                               "syncdir Save",
                                               "syncdir data",
                                               "syncdir " + dir.Path().filename().string()};
    EXPECT_EQ(fs->steps, expected);
    fs->steps.clear();
    store.Write(kSave, Bytes("second"), {.keepBackup = true});
    EXPECT_EQ(fs->steps.back(), "syncdir Save") << "a folder that was there is not flushed again";
}

TEST(FileStore, WhereTheFolderHoldsNoHardLinksTheBackupIsACopy) {
    TempFolder dir;
    dir.WriteText(kSave, "old");
    auto fs = std::make_shared<FaultyFileSystem>();
    fs->canLink = false;
    FileStore store(dir.Path(), fs);
    store.Write(kSave, Bytes("new"), {.keepBackup = true});
    EXPECT_EQ(dir.ReadText(kSave), "new");
    EXPECT_EQ(dir.ReadText("Save/SaveFile1.data.bak"), "old");
    EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());
    EXPECT_NE(std::find(fs->steps.begin(), fs->steps.end(), "open SaveFile1.data.bak.tmp-*"),
              fs->steps.end());
}

// The old file removed by someone else between the store's look and its backup: there is nothing to keep, so
// the earlier backup stays and the write goes through, with or without hard links.
TEST(FileStore, AnOldFileRemovedDuringTheWriteLeavesTheEarlierBackup) {
    for (const bool canLink : {true, false}) {
        SCOPED_TRACE(canLink ? "link" : "copy");
        TempFolder dir;
        dir.WriteText(kSave, "old");
        dir.WriteText(kBackup, "older");
        auto fs = std::make_shared<FaultyFileSystem>();
        fs->canLink = canLink;
        fs->beforeLink = [&] { std::filesystem::remove(dir.Path() / kSave); };
        FileStore store(dir.Path(), fs);
        store.Write(kSave, Bytes("new"), {.keepBackup = true});
        EXPECT_EQ(dir.ReadText(kSave), "new");
        EXPECT_EQ(dir.ReadText(kBackup), "older");
        EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());
    }
}

// The backup's folder (on a drive behind a link) gone at any moment of the backup's making: the file is
// written all the same, the link stays, and the result says why the backup was not kept.
TEST(FileStore, ABackupFolderThatGoesAwayDuringTheWriteIsSaidInTheResult) {
    const struct {
        const char* moment;
        const char* step;
    } moments[] = {
        {"before its link or copy", "link SaveFile1.data -> SaveFile1.data.bak.tmp-*"},
        {"before its rename", "rename SaveFile1.data.bak.tmp-* -> SaveFile1.data.bak"},
        {"before its folder's flush", "syncdir drive"},
    };
    for (const auto& moment : moments) {
        for (const bool canLink : {true, false}) {
            SCOPED_TRACE(std::string(moment.moment) + (canLink ? ", link" : ", copy"));
            TempFolder dir;
            dir.WriteText(kSave, "old");
            dir.WriteText("drive/SaveFile1.data.bak", "older");
            std::filesystem::create_symlink(dir.Path() / "drive/SaveFile1.data.bak", dir.Path() / kBackup);
            auto fs = std::make_shared<FaultyFileSystem>();
            fs->canLink = canLink;
            fs->beforeStep = [&](const std::string& step) {
                if (step == moment.step) std::filesystem::remove_all(dir.Path() / "drive");
            };
            FileStore store(dir.Path(), fs);
            FileWriteResult result;
            EXPECT_NO_THROW(result = store.Write(kSave, Bytes("new"), {.keepBackup = true}));
            EXPECT_NE(std::find(fs->steps.begin(), fs->steps.end(), moment.step), fs->steps.end());
            EXPECT_EQ(dir.ReadText(kSave), "new");
            EXPECT_NE(result.backupNotKept.find("No such file or directory"), std::string::npos)
                << "'" << result.backupNotKept << "'";
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / kBackup));
            EXPECT_FALSE(dir.Has("drive"));
            EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());
        }
    }
}

// Whatever sits at a temporary file's name (a folder where an earlier version's fixed name was, a link
// planted there) neither blocks the write nor is written through; temporary files of the store's own that a
// killed run left are removed by the next run's first write of that file, and nothing else is.
TEST(FileStore, WhatLiesAtTheTemporaryNamesNeitherBlocksTheWriteNorIsWrittenThrough) {
    enum Kind { Folder, Link, File };
    struct Entry {
        const char* name;
        Kind kind;
        bool stays;
    };
    const std::vector<Entry> drawnNames = {
        {"SaveFile1.data.tmp-Kq3ZxA", Folder, true},    {"SaveFile1.data.tmp-Ab12Cd", File, false},
        {"SaveFile1.data.bak.tmp-zz9900", File, false}, {"SaveFile1.data.tmp-Ab12C", File, true},
        {"SaveFile1.data.tmp-Ab12Cde", File, true},     {"SaveFile1.data.tmp-Ab.2Cd", File, true},
        {"other.data.tmp-Ab12Cd", File, true},
    };
    // The fixed names of earlier versions: someone else's when they are no plain file, else stale.
    const std::vector<Entry> fixedNames[] = {
        {{"SaveFile1.data.tmp", Folder, true}, {"SaveFile1.data.bak.tmp", Link, true}},
        {{"SaveFile1.data.tmp", File, false}, {"SaveFile1.data.bak.tmp", File, false}},
    };
    for (const std::vector<Entry>& fixed : fixedNames) {
        SCOPED_TRACE(fixed[0].kind == Folder ? "not files" : "plain files");
        TempFolder dir;
        dir.WriteText(kSave, "old");
        dir.WriteText("outside.txt", "not the game's");
        std::vector<Entry> entries = drawnNames;
        entries.insert(entries.end(), fixed.begin(), fixed.end());
        for (const Entry& e : entries) {
            const std::string at = std::string("Save/") + e.name;
            if (e.kind == Folder) dir.WriteText(at + "/inside", "kept");
            if (e.kind == Link) std::filesystem::create_symlink(dir.Path() / "outside.txt", dir.Path() / at);
            if (e.kind == File) dir.WriteText(at, "left");
        }
        FileStore store(dir.Path());
        ASSERT_NO_THROW(store.Write(kSave, Bytes("new"), {.keepBackup = true}));
        ASSERT_NO_THROW(store.Write(kSave, Bytes("newer"), {.keepBackup = true}));
        EXPECT_EQ(dir.ReadText(kSave), "newer");
        EXPECT_EQ(dir.ReadText(kBackup), "new");
        EXPECT_EQ(dir.ReadText("outside.txt"), "not the game's");
        for (const Entry& e : entries) {
            const std::string at = std::string("Save/") + e.name;
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir.Path() / at)), e.stays)
                << e.name;
            if (!e.stays || e.kind == Link) continue;
            EXPECT_EQ(dir.ReadText(e.kind == Folder ? at + "/inside" : at),
                      e.kind == Folder ? "kept" : "left")
                << e.name;
        }
    }
}

// A file that is a symbolic link (to a file elsewhere, through a chain of links, or relative to its folder)
// is written through it: the link stays, the file it leads to holds the new bytes, and the backup is the old
// content beside the link, whether the backup is a plain file or a link too.
TEST(FileStore, AFileThatIsALinkIsWrittenThroughAndStaysALink) {
    const struct {
        const char* name;
        const char* mainLink;  // relative to Save/
        const char* backupLink;
        bool canLink;
    } cases[] = {
        {"absolute", "/elsewhere/real.data", nullptr, true},
        {"relative chain", "../chain", nullptr, true},
        {"backup a link too", "../elsewhere/real.data", "../elsewhere/real.bak", true},
        {"no hard links", "../elsewhere/real.data", "../elsewhere/real.bak", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.WriteText("elsewhere/real.data", "old");
        std::filesystem::create_directories(dir.Path() / "Save");
        std::filesystem::create_symlink("elsewhere/real.data", dir.Path() / "chain");
        const std::string mainLink = c.mainLink[0] == '/' ? (dir.Path().string() + c.mainLink) : c.mainLink;
        std::filesystem::create_symlink(mainLink, dir.Path() / kSave);
        if (c.backupLink) {
            dir.WriteText("elsewhere/real.bak", "older");
            std::filesystem::create_symlink(c.backupLink, dir.Path() / kBackup);
        }
        auto fs = std::make_shared<FaultyFileSystem>();
        fs->canLink = c.canLink;
        FileStore store(dir.Path(), fs);
        store.Write(kSave, Bytes("new"), {.keepBackup = true});

        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / kSave));
        EXPECT_EQ(std::filesystem::read_symlink(dir.Path() / kSave), mainLink);
        EXPECT_EQ(dir.ReadText("elsewhere/real.data"), "new");
        EXPECT_EQ(Text(store.Read(kSave)), "new");
        EXPECT_EQ(std::filesystem::is_symlink(dir.Path() / kBackup), c.backupLink != nullptr);
        EXPECT_EQ(dir.ReadText(kBackup), "old");
        if (c.backupLink) {
            EXPECT_EQ(dir.ReadText("elsewhere/real.bak"), "old");
        }
        EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());
        EXPECT_TRUE(Temporaries(dir.Path() / "elsewhere").empty());
        EXPECT_EQ(fs->steps.back(), c.backupLink ? "syncdir elsewhere" : "syncdir Save")
            << "each folder that took a rename is flushed";
    }
}

// In a folder everyone may write to and only owners may delete from (/tmp), anyone may have put a link at a
// file's name, leading to a file of ours: only the writer's own links, or the folder owner's, are followed
// there, as the kernel follows them. It takes another user's link, so root alone can set it up.
TEST(FileStore, AnotherUsersLinkInAFolderOpenToAllIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user's needs root";
    TempFolder dir;
    dir.WriteText("mine/.profile", "keep");
    const std::filesystem::path open = dir.Path() / "open";
    std::filesystem::create_directories(open);
    ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
    std::filesystem::create_symlink(dir.Path() / "mine/.profile", open / "theirs.json");
    ASSERT_EQ(::lchown((open / "theirs.json").c_str(), 65534, 65534), 0);
    std::filesystem::create_symlink(dir.Path() / "mine/own.json", open / "own.json");

    FileStore store(open);
    EXPECT_THROW(store.Write("theirs.json", Bytes("report"), {.makeFolders = false, .ownFolder = false}),
                 FileStoreError);
    EXPECT_EQ(dir.ReadText("mine/.profile"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(open / "theirs.json"));
    EXPECT_TRUE(Temporaries(open).empty());
    // The writer's own link there is followed as anywhere else.
    store.Write("own.json", Bytes("report"), {.makeFolders = false, .ownFolder = false});
    EXPECT_EQ(dir.ReadText("mine/own.json"), "report");
}

// The folders the store makes for its files are the player's alone, whatever the umask lets others have.
TEST(FileStore, TheFoldersItMakesAreOpenToTheirOwnerAlone) {
    TempFolder dir;
    const mode_t before = ::umask(022);
    FileStore store(dir.Path());
    store.Write("Store/Deep/account.txt", Bytes("paid"));
    ::umask(before);
    for (const char* folder : {"Store", "Store/Deep"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir.Path() / folder).c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

// Only what the game's own earlier runs left is swept away: beside a file that a link leads to, a name the
// store draws is its own, but "<file>.tmp" is someone else's (earlier versions wrote their fixed name beside
// the link); in a folder of the player's (a report's), nothing is taken at all.
TEST(FileStore, TheTemporaryFilesSweptAwayAreOnlyTheGamesOwn) {
    const struct {
        const char* name;
        bool ownFolder;
        std::vector<std::string> stay, go;
    } cases[] = {
        {"through a link",
         true,
         {"elsewhere/real.data.tmp", "elsewhere/real.bak.tmp"},
         {"elsewhere/real.data.tmp-Ab12Cd", "elsewhere/real.bak.tmp-Ab12Cd", "Save/SaveFile1.data.tmp",
          "Save/SaveFile1.data.bak.tmp"}},
        {"a folder of the player's",
         false,
         {"elsewhere/real.data.tmp", "elsewhere/real.data.tmp-Ab12Cd", "Save/SaveFile1.data.tmp",
          "Save/SaveFile1.data.bak.tmp"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.WriteText("elsewhere/real.data", "old");
        dir.WriteText("elsewhere/real.bak", "older");
        std::filesystem::create_directories(dir.Path() / "Save");
        std::filesystem::create_symlink("../elsewhere/real.data", dir.Path() / kSave);
        std::filesystem::create_symlink("../elsewhere/real.bak", dir.Path() / kBackup);
        for (const std::string& name : c.stay) dir.WriteText(name, "left");
        for (const std::string& name : c.go) dir.WriteText(name, "left");
        FileStore store(dir.Path());
        store.Write(kSave, Bytes("new"), {.keepBackup = true, .ownFolder = c.ownFolder});
        EXPECT_EQ(dir.ReadText("elsewhere/real.data"), "new");
        EXPECT_EQ(dir.ReadText("elsewhere/real.bak"), "old");
        for (const std::string& name : c.stay) EXPECT_EQ(dir.ReadText(name), "left") << name;
        for (const std::string& name : c.go) EXPECT_FALSE(dir.Has(name)) << name;
    }
}

// A link that leads nowhere: into an existing folder, the write makes the file it names, as a shell's
// redirection would; into a folder that is missing (a drive not mounted), the write fails, makes no folder
// there, and leaves the link as it is for when the drive is back.
TEST(FileStore, ALinkThatLeadsNowhereIsWrittenThroughOnlyIntoAFolderThatExists) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "Save");
    std::filesystem::create_directories(dir.Path() / "drive");
    std::filesystem::create_symlink(dir.Path() / "drive/save.data", dir.Path() / kSave);
    std::filesystem::create_symlink(dir.Path() / "unmounted/prefs.json", dir.Path() / "prefs.json");
    FileStore store(dir.Path());

    store.Write(kSave, Bytes("first"), {.keepBackup = true});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / kSave));
    EXPECT_EQ(dir.ReadText("drive/save.data"), "first");
    EXPECT_FALSE(dir.Has(kBackup)) << "there was no old file to keep";

    try {
        store.Write("prefs.json", Bytes("{}"));
        ADD_FAILURE() << "written";
    } catch (const FileStoreError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("prefs.json: it is a link to " + (dir.Path() / "unmounted/prefs.json").string()),
                  std::string::npos)
            << what;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "prefs.json"));
    EXPECT_FALSE(dir.Has("unmounted"));
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

// A link to something that is no regular file (a pipe, a device, a folder) is never replaced by the file:
// that would put a file where /dev/zero stood. A file of that kind fails its write; a backup of that kind
// leaves the write without its backup. The link and what it leads to stay as they were.
TEST(FileStore, ALinkToWhatIsNoRegularFileIsNotWrittenThrough) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        TempFolder dir;
        std::filesystem::create_directories(dir.Path() / "Save");
        const std::filesystem::path end = dir.Path() / "elsewhere";
        if (pipe)
            ASSERT_EQ(::mkfifo(end.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(end);
        const auto stays = [&] {
            EXPECT_EQ(std::filesystem::is_fifo(end), pipe);
            EXPECT_EQ(std::filesystem::is_directory(end), !pipe);
        };
        FileStore store(dir.Path());

        std::filesystem::create_symlink(end, dir.Path() / "prefs.json");
        EXPECT_THROW(store.Write("prefs.json", Bytes("{}")), FileStoreError);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "prefs.json"));
        stays();

        store.Write(kSave, Bytes("first"));
        std::filesystem::create_symlink(end, dir.Path() / kBackup);
        const FileWriteResult written = store.Write(kSave, Bytes("second"), {.keepBackup = true});
        EXPECT_NE(written.backupNotKept.find("no regular file"), std::string::npos) << written.backupNotKept;
        EXPECT_EQ(dir.ReadText(kSave), "second");
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / kBackup));
        stays();
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
        EXPECT_TRUE(Temporaries(dir.Path() / "Save").empty());
    }
}

// A file replaced whole keeps the permission bits it had, whatever the umask, and so does its backup when it
// is a copy; a file that was not there gets the usual ones.
TEST(FileStore, AReplacedFileKeepsItsPermissions) {
    const mode_t umask = ::umask(022);
    ::umask(umask);
    const struct {
        const char* name;
        int mode;  // of the old file; -1: none
        bool link;
        bool canLink;
    } cases[] = {
        {"private", 0600, false, true},
        {"readable by the group", 0640, false, true},
        {"writable by all, past the umask", 0666, false, true},
        {"behind a link", 0600, true, true},
        {"a copy for the backup", 0600, false, false},
        {"no old file", -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::filesystem::path real = dir.Path() / (c.link ? "elsewhere/real.data" : kSave);
        std::filesystem::create_directories(dir.Path() / "Save");
        if (c.mode >= 0) {
            dir.WriteText(c.link ? "elsewhere/real.data" : kSave, "old");
            ASSERT_EQ(::chmod(real.c_str(), static_cast<mode_t>(c.mode)), 0);
        }
        if (c.link) std::filesystem::create_symlink(real, dir.Path() / kSave);
        auto fs = std::make_shared<FaultyFileSystem>();
        fs->canLink = c.canLink;
        FileStore store(dir.Path(), fs);
        store.Write(kSave, Bytes("new"), {.keepBackup = true});

        const auto modeOf = [](const std::filesystem::path& file) {
            struct stat st {};
            EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
            return static_cast<int>(st.st_mode & 0777);
        };
        ASSERT_EQ(Text(store.Read(kSave)), "new");
        EXPECT_EQ(modeOf(real), c.mode >= 0 ? c.mode : static_cast<int>(0644 & ~umask));
        if (c.mode >= 0) {
            EXPECT_EQ(modeOf(dir.Path() / kBackup), c.mode);
        }
    }
}

// Runs a write that fails at step 0, then 1, 2, ... until one gets through untouched, each on a fresh copy of
// the folder holding the old file and the backup of the one before, and hands the folder after each failure
// (and whether the write threw) to `check`.
template <class Check>
void AtEveryStep(Fault fault, bool keepBackup, Check check) {
    for (int step = 0;; ++step) {
        TempFolder dir;
        dir.WriteText(kSave, "old content");
        dir.WriteText(kBackup, "older content");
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
            ASSERT_GT(step, keepBackup ? 8 : 5);
            return;
        }
        check(dir, fs->failedStep, threw);
        // After a restart the store writes normally again, whatever the failure left behind, and takes away
        // the temporary files a kill left.
        FileStore again(dir.Path());
        again.Write(kSave, Bytes("later"), {.keepBackup = keepBackup});
        EXPECT_EQ(Text(again.Read(kSave)), "later");
        EXPECT_EQ(Temporaries(dir.Path() / "Save"), std::vector<std::string>{}) << fs->failedStep;
    }
}

TEST(FileStore, AKillAtAnyStepLeavesTheOldFileOrTheNewAndTheMainFileNeverMissing) {
    for (const bool keepBackup : {false, true}) {
        AtEveryStep(Fault::Kill, keepBackup, [&](const TempFolder& dir, const std::string& step, bool threw) {
            EXPECT_TRUE(threw) << step;
            const bool replaced = step == "syncdir Save";
            ASSERT_TRUE(dir.Has(kSave)) << step;
            EXPECT_EQ(dir.ReadText(kSave), replaced ? "new content" : "old content") << step;
            // The backup is the generation before the main file's, whole: the older one until the old file
            // took its name.
            const std::string backup = dir.ReadText(kBackup);
            EXPECT_TRUE(backup == "older content" || (keepBackup && backup == "old content")) << step << ": " << backup;
        });
    }
}

TEST(FileStore, AFailedStepReportsTheErrorAndKeepsTheOldFile) {
    for (const bool keepBackup : {false, true}) {
        AtEveryStep(Fault::Error, keepBackup, [&](const TempFolder& dir, const std::string& step, bool threw) {
            // A refused link is made good by a copy: the write goes through.
            const bool link = step.rfind("link ", 0) == 0;
            EXPECT_EQ(threw, !link) << step;
            const bool replaced = link || step == "syncdir Save";
            EXPECT_EQ(dir.ReadText(kSave), replaced ? "new content" : "old content") << step;
            EXPECT_EQ(Temporaries(dir.Path() / "Save"), std::vector<std::string>{}) << step;
        });
    }
}

// A file larger than a read takes back is refused before anything is written: the old file and its backup
// stay loadable.
TEST(FileStore, AWriteLargerThanAReadTakesKeepsTheOldFile) {
    TempFolder dir;
    FileStore store(dir.Path());
    const std::string old = "old content";
    store.Write(kSave, Bytes(old), {.keepBackup = true});
    const std::vector<uint8_t> large(kMaxGameFileBytes + 1, 'x');
    EXPECT_THROW(store.Write(kSave, large, {.keepBackup = true}), FileStoreError);
    EXPECT_EQ(dir.ReadText(kSave), old);
    EXPECT_EQ(Temporaries(dir.Path() / "Save"), std::vector<std::string>{});
    const std::vector<uint8_t> largest(kMaxGameFileBytes, 'x');
    store.Write(kSave, largest, {.keepBackup = true});
    EXPECT_EQ(store.Read(kSave).size(), kMaxGameFileBytes);
    EXPECT_EQ(dir.ReadText(kBackup), old);
}

// Something other than a regular file at a path, or a file too large, is refused at once and never read. A
// read that the system refuses (a loop of links, no permission) says so: it is no judgement of the file.
TEST(FileStore, ReadsOnlyRegularFilesWithinTheirBound) {
    TempFolder dir;
    dir.WriteText("Save/small", "12345678");
    dir.WriteText("Save/private", "12345678");
    std::filesystem::create_directories(dir.Path() / "Save/folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "Save/pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "Save/zero");
    std::filesystem::create_symlink("small", dir.Path() / "Save/link");
    std::filesystem::create_symlink("gone", dir.Path() / "Save/dangling");
    std::filesystem::create_symlink("loop", dir.Path() / "Save/loop");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir.Path() / "Save/socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socketFd);
    // The superuser reads whatever the permissions say.
    std::filesystem::permissions(dir.Path() / "Save/private", std::filesystem::perms::none);
    const bool permissionsHold = ::geteuid() != 0;
    FileStore store(dir.Path());

    EXPECT_EQ(Text(store.Read("Save/link")), "12345678");
    EXPECT_EQ(Text(store.Read("Save/small", 8)), "12345678");
    const struct {
        const char* path;
        uint64_t bound;
        const char* why;
        bool present;
        bool accessFailed;
    } refused[] = {
        {"Save/small", 7, "8 bytes, more than", true, false},
        {"Save/pipe", kMaxGameFileBytes, "not a regular file", true, false},
        {"Save/zero", kMaxGameFileBytes, "not a regular file", true, false},
        {"Save/folder", kMaxGameFileBytes, "not a regular file", true, false},
        {"Save/socket", kMaxGameFileBytes, "not a regular file", true, false},
        {"Save/dangling", kMaxGameFileBytes, "No such file", true, false},
        {"Save/none", kMaxGameFileBytes, "No such file", false, false},
        {"Save/loop", kMaxGameFileBytes, "Too many levels of symbolic links", true, true},
        {"Save/private", kMaxGameFileBytes, "Permission denied", true, true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        if (std::string(c.path) == "Save/private" && !permissionsHold) continue;
        EXPECT_EQ(store.Present(c.path), c.present);
        try {
            store.Read(c.path, c.bound);
            ADD_FAILURE() << "read";
        } catch (const FileStoreError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            EXPECT_EQ(e.AccessFailed(), c.accessFailed) << what;
            EXPECT_EQ(e.NotFound(), std::string(c.why) == "No such file") << what;
        }
    }
}

// Whether anything is at a path is answered only when the system can tell: below a folder that may not be
// searched, or behind a loop of links, something may well be there, and that is said, not taken for nothing.
TEST(FileStore, APathThatCannotBeLookedIntoIsNeitherPresentNorAbsent) {
    TempFolder dir;
    dir.WriteText("file", "x");
    dir.WriteText("closed/SaveFile1.data", "x");
    std::filesystem::create_symlink("loop", dir.Path() / "loop");
    std::filesystem::permissions(dir.Path() / "closed", std::filesystem::perms::owner_read);
    FileStore store(dir.Path());
    EXPECT_FALSE(store.Present("missing/SaveFile1.data"));
    EXPECT_FALSE(store.Present("file/SaveFile1.data"));
    // The superuser searches whatever the permissions say.
    for (const char* path : {"loop/SaveFile1.data", "closed/SaveFile1.data"}) {
        SCOPED_TRACE(path);
        if (std::string(path).starts_with("closed") && ::geteuid() == 0) continue;
        try {
            store.Present(path);
            ADD_FAILURE() << "answered";
        } catch (const FileStoreError& e) {
            EXPECT_TRUE(e.AccessFailed()) << e.what();
            EXPECT_FALSE(e.NotFound()) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::filesystem::permissions(dir.Path() / "closed", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace forge::eng
