/*
 * Tests a settings store that keeps typed values by key in memory and writes them to prefs.json
 * through a FileStore, and the process-wide accessors that hand out both. Loading happens in the
 * Preferences constructor and writing in Save, so a second instance on the same folder plays the
 * next run of the game and shows what really reached the disk. Disk faults come from a
 * FaultyFileSystem under the store. The clock, the log sink and the installed stores are shared by
 * the whole process: tests that swap them do so before the load they watch and put the previous
 * ones back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "platform/services/prefs/Preferences.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/TempFolder.h"

namespace forge::eng {
namespace {

using testing::FaultyFileSystem;
using testing::Killed;
using testing::TempFolder;

// The file system is shared with the caller, who can still read its steps and its failed step
// after the store has used it. Left null, the store works on the real folder.
std::shared_ptr<FileStore> StoreAt(const TempFolder& dir, std::shared_ptr<IFileSystem> fs = nullptr) {
    return std::make_shared<FileStore>(dir.Path(), std::move(fs));
}

TEST(Preferences, TypedValuesPersistOnSave) {
    TempFolder dir;
    {
        Preferences prefs(StoreAt(dir));
        // The lowest int32, -2147483648, has no positive counterpart, so a reader that parsed the
        // digits first and negated them after would overflow.
        prefs.SetInt("PLAYER_AD_COUNT", std::numeric_limits<int32_t>::min());
        prefs.SetInt("AD_IS_FIRST_OPEN", -1);
        // 0.1f has no exact binary form and is compared with == below, so the file must hold
        // enough digits to round back to the same float.
        prefs.SetFloat("AD_REVENUE_001", 0.1f);
        // JSON has no number for infinity or NaN, so these two need a form of their own in the
        // file.
        prefs.SetFloat("huge", std::numeric_limits<float>::infinity());
        prefs.SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("QZSDK_FIRST_TIME_KEY", "1/2/2026 12:00:00 AM");
        // The value holds quotes, non-ASCII text and a backslash followed by the letter n, all of
        // which must come through the file's own JSON escaping unchanged.
        prefs.SetString("AB_PARAMS_JSON", "{\"a\": \"中文\\n\"}");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        EXPECT_FALSE(dir.Has("prefs.json"));  // nothing on disk before Save
        prefs.Save();
    }
    Preferences prefs(StoreAt(dir));
    EXPECT_EQ(prefs.LoadError(), "");
    EXPECT_EQ(prefs.GetInt("PLAYER_AD_COUNT"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetInt("AD_IS_FIRST_OPEN", 1), -1);
    EXPECT_EQ(prefs.GetFloat("AD_REVENUE_001"), 0.1f);
    EXPECT_TRUE(std::isinf(prefs.GetFloat("huge")));
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("odd")));
    EXPECT_EQ(prefs.GetString("QZSDK_FIRST_TIME_KEY"), "1/2/2026 12:00:00 AM");
    EXPECT_EQ(prefs.GetString("AB_PARAMS_JSON"), "{\"a\": \"中文\\n\"}");
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);

    // A key holds one type: read as another it gives the default; set as another it changes type.
    EXPECT_EQ(prefs.GetInt("AD_REVENUE_001", 5), 5);
    EXPECT_EQ(prefs.GetString("PLAYER_AD_COUNT", "none"), "none");
    prefs.SetString("PLAYER_AD_COUNT", "3");
    // The text "3" is not converted, and the integer stored earlier does not show through: the
    // answer is the default, 9.
    EXPECT_EQ(prefs.GetInt("PLAYER_AD_COUNT", 9), 9);

    prefs.DeleteAll();
    prefs.Save();
    EXPECT_FALSE(Preferences(StoreAt(dir)).HasKey("AD_REVENUE_001"));
}

TEST(Preferences, AKillDuringSaveLeavesTheOldValuesWhole) {
    // The number of disk steps in a save is not fixed here. With n steps, runs 0 to n-1 are each
    // killed at a different one, and run n meets no fault and ends the loop.
    for (int step = 0;; ++step) {
        TempFolder dir;
        {
            Preferences before(StoreAt(dir));
            before.SetInt("count", 1);
            before.SetString("name", "old");
            before.Save();
        }
        auto fs = std::make_shared<FaultyFileSystem>(FaultyFileSystem::Fault::Kill, step);
        Preferences prefs(StoreAt(dir, fs));
        prefs.SetInt("count", 2);
        prefs.SetString("name", "new");
        try {
            prefs.Save();
        } catch (const Killed&) {
        }
        if (!fs->Failed()) break;
        Preferences after(StoreAt(dir));
        EXPECT_EQ(after.LoadError(), "") << fs->failedStep;
        // The folder's sync comes after the rename that puts the new file in place, so a kill
        // there already shows the new values. At any earlier step the old file still stands. Both
        // keys must agree: 2 with "new" or 1 with "old", not a mix.
        const bool replaced = fs->failedStep == "syncdir " + dir.Path().filename().string();
        EXPECT_EQ(after.GetInt("count"), replaced ? 2 : 1) << fs->failedStep;
        EXPECT_EQ(after.GetString("name"), replaced ? "new" : "old") << fs->failedStep;
    }
}

TEST(Preferences, AFailedSaveIsReportedAndRetried) {
    TempFolder dir;
    // The fault strikes once, so the second Save on the same store meets a working disk.
    auto fs = std::make_shared<FaultyFileSystem>(FaultyFileSystem::Fault::Error, 2);  // the write step
    Preferences prefs(StoreAt(dir, fs));
    prefs.SetInt("count", 4);
    EXPECT_THROW(prefs.Save(), FileStoreError);
    prefs.Save();  // still has unsaved changes
    EXPECT_EQ(Preferences(StoreAt(dir)).GetInt("count"), 4);
}

TEST(Preferences, AnUnreadableFileIsKeptAsideAndTheStartIsEmpty) {
    // The first text is no JSON at all; the others parse but break the expected shape: a list at
    // the top, a value without its type, 3000000000 above the int32 limit of 2147483647, a number
    // too large even for a signed 64-bit integer, text that is no float, and two types for one
    // key.
    const char* broken[] = {"{not json",
                            "[1, 2]",
                            "{\"k\": 5}",
                            "{\"k\": {\"int\": 3000000000}}",
                            "{\"k\": {\"int\": 18446744073709551615}}",
                            "{\"k\": {\"float\": \"many\"}}",
                            "{\"k\": {\"int\": 1, \"string\": \"x\"}}"};
    // The name of the file kept aside ends in the clock's seconds, 1767225600000 / 1000 =
    // 1767225600, so a fixed clock makes it predictable.
    auto clock = std::make_shared<FakeDeviceClock>(1767225600000, "UTC0");
    auto previousClock = SetDeviceClock(clock);
    auto sink = std::make_shared<CapturingLogSink>();
    auto previousSink = SetLogSink(sink);
    for (const char* text : broken) {
        // A new folder for each text: in a shared one the name for this second would already be
        // taken.
        TempFolder dir;
        dir.WriteText("prefs.json", text);
        Preferences prefs(StoreAt(dir));
        EXPECT_NE(prefs.LoadError(), "") << text;
        // The last text holds a readable integer for this key, yet nothing is taken from a file
        // that is refused.
        EXPECT_FALSE(prefs.HasKey("k")) << text;
        EXPECT_FALSE(dir.Has("prefs.json")) << text;
        EXPECT_EQ(dir.ReadText("prefs.json.unreadable-1767225600"), text);
        prefs.SetInt("k", 1);
        prefs.Save();
        EXPECT_EQ(Preferences(StoreAt(dir)).GetInt("k"), 1);
        EXPECT_EQ(dir.ReadText("prefs.json.unreadable-1767225600"), text);
    }
    SetLogSink(previousSink);
    SetDeviceClock(previousClock);
    // One warning for each broken text, 7 in all; reading back the newly saved files adds none.
    EXPECT_EQ(sink->Count(LogLevel::Warning), static_cast<int>(std::size(broken)));
    EXPECT_EQ(sink->Count(LogLevel::Error), 0);
}

// A damaged file that the system will not let the game move aside at the start is said once, as it is, and
// never written over: each save tries to keep it aside again and writes only once that has worked.
TEST(Preferences, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    auto clock = std::make_shared<FakeDeviceClock>(1767225600000, "UTC0");
    auto previousClock = SetDeviceClock(clock);
    auto sink = std::make_shared<CapturingLogSink>();
    auto previousSink = SetLogSink(sink);
    TempFolder dir;
    dir.WriteText("prefs.json", "{not json");
    auto fs = std::make_shared<FaultyFileSystem>();
    bool refused = true;
    fs->beforeStep = [&](const std::string& step) {
        // A prefix test: it stops the move of prefs.json to another name, but not a save's rename
        // of a new file onto prefs.json. The flag is captured by reference, so clearing it later
        // lets the move through.
        if (refused && step.rfind("rename prefs.json -> ", 0) == 0)
            throw FileStoreError("cannot rename prefs.json: Operation not permitted");
    };
    Preferences prefs(StoreAt(dir, fs));
    // Put back right after the load, so the entries checked below come from the constructor and
    // not from the saves.
    SetLogSink(previousSink);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].level, LogLevel::Warning);
    EXPECT_NE(sink->entries[0].text.find("keeping it aside failed"), std::string::npos)
        << sink->entries[0].text;
    // The warning must not claim a copy that was never made.
    EXPECT_EQ(sink->entries[0].text.find("kept it as"), std::string::npos) << sink->entries[0].text;

    prefs.SetInt("k", 1);
    EXPECT_THROW(prefs.Save(), FileStoreError);
    EXPECT_EQ(dir.ReadText("prefs.json"), "{not json");
    refused = false;
    prefs.Save();
    // The fake clock stays until here because the name of the kept file is made during this last
    // save, not at the load.
    SetDeviceClock(previousClock);
    EXPECT_EQ(dir.ReadText("prefs.json.unreadable-1767225600"), "{not json");
    EXPECT_EQ(Preferences(StoreAt(dir)).GetInt("k"), 1);
}

// A file the system will not let the game read (no permission) or reach (a loop of links, which no check of
// "is there a file" sees through) may be whole: it is neither kept aside as damaged nor replaced by defaults;
// the store's error is thrown, and nothing is logged or written.
TEST(Preferences, AFileTheSystemWillNotReadIsLeftAsItIs) {
    const struct {
        const char* name;
        const char* why;
    } ways[] = {
        {"no permission", "Permission denied"},
        {"a loop of links", "Too many levels of symbolic links"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto sink = std::make_shared<CapturingLogSink>();
        auto previousSink = SetLogSink(sink);
        TempFolder dir;
        const std::string text = "{\"music\": {\"int\": 0}}";
        auto fs = std::make_shared<FaultyFileSystem>();
        // This compares pointers, not text. It holds because way refers to an element of ways
        // itself, so the two are equal on the first pass alone.
        if (way.why == ways[0].why) {
            dir.WriteText("prefs.json", text);
            fs->unreadable.insert("prefs.json");
        } else {
            // The link's target is its own name, so following it never ends and the system reports
            // too many levels.
            std::filesystem::create_symlink("prefs.json", dir.Path() / "prefs.json");
        }
        try {
            Preferences prefs(StoreAt(dir, fs));
            // ADD_FAILURE lets the test go on; FAIL would return at once and leave the capturing
            // sink installed.
            ADD_FAILURE() << "started with defaults";
        } catch (const FileStoreError& e) {
            EXPECT_TRUE(e.AccessFailed()) << e.what();
            EXPECT_NE(std::string(e.what()).find(way.why), std::string::npos) << e.what();
        }
        SetLogSink(previousSink);
        // The message is evaluated only when the check fails, and then steps has a front to read.
        EXPECT_TRUE(fs->steps.empty()) << fs->steps.front();
        if (way.why == ways[0].why) {
            EXPECT_EQ(dir.ReadText("prefs.json"), text);
        } else {
            EXPECT_EQ(std::filesystem::read_symlink(dir.Path() / "prefs.json"), "prefs.json");
        }
        // A single entry means no copy set aside and no temporary file left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
        EXPECT_EQ(sink->Count(LogLevel::Warning) + sink->Count(LogLevel::Error), 0);
    }
}

// A link to a file that is not there (on a drive not mounted) holds no settings and is no damaged file: the
// start is empty, quietly, and nothing is moved.
TEST(Preferences, ALinkToNothingIsAnEmptyStart) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previousSink = SetLogSink(sink);
    TempFolder dir;
    std::filesystem::create_symlink("gone.json", dir.Path() / "prefs.json");
    auto fs = std::make_shared<FaultyFileSystem>();
    Preferences prefs(StoreAt(dir, fs));
    EXPECT_FALSE(prefs.HasKey("music"));
    EXPECT_EQ(prefs.LoadError(), "");
    EXPECT_TRUE(fs->steps.empty()) << fs->steps.front();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    SetLogSink(previousSink);
    EXPECT_EQ(sink->Count(LogLevel::Warning) + sink->Count(LogLevel::Error), 0);
}

// A folder, or a link to a folder or a pipe, stands where no save of the settings could replace it: left
// there, every save would fail at every run. It is kept aside with one warning, what it leads to stays, and
// the settings are saved again.
TEST(Preferences, WhatNoSaveCouldReplaceIsKeptAside) {
    auto clock = std::make_shared<FakeDeviceClock>(1767225600000, "UTC0");
    auto previousClock = SetDeviceClock(clock);
    enum Kind { Folder, LinkToFolder, LinkToPipe };
    for (const Kind kind : {Folder, LinkToFolder, LinkToPipe}) {
        SCOPED_TRACE(kind);
        auto sink = std::make_shared<CapturingLogSink>();
        auto previousSink = SetLogSink(sink);
        TempFolder dir;
        const std::filesystem::path prefsPath = dir.Path() / "prefs.json";
        // Created for the two link kinds only. In the Folder case it stays absent, so both checks
        // on it below expect false.
        const std::filesystem::path end = dir.Path() / "elsewhere";
        if (kind == Folder) std::filesystem::create_directory(prefsPath);
        if (kind == LinkToFolder) std::filesystem::create_directory(end);
        if (kind == LinkToPipe) {
            // Nobody writes to this pipe, so a load that opened it for a blocking read would hang
            // here.
            ASSERT_EQ(::mkfifo(end.c_str(), 0600), 0);
        }
        if (kind != Folder) std::filesystem::create_symlink(end, prefsPath);
        {
            Preferences prefs(StoreAt(dir));
            EXPECT_NE(prefs.LoadError(), "");
            prefs.SetInt("music", 0);
            prefs.Save();
        }
        SetLogSink(previousSink);
        // The default, 1, differs from the saved 0, so a lost value would show.
        EXPECT_EQ(Preferences(StoreAt(dir)).GetInt("music", 1), 0);
        const std::filesystem::path aside = dir.Path() / "prefs.json.unreadable-1767225600";
        // symlink_status looks at the entry itself. Following the link would make a moved link to
        // a folder look like a folder.
        EXPECT_EQ(std::filesystem::is_directory(std::filesystem::symlink_status(aside)), kind == Folder);
        EXPECT_EQ(std::filesystem::is_symlink(aside), kind != Folder);
        EXPECT_EQ(std::filesystem::is_directory(end), kind == LinkToFolder);
        EXPECT_EQ(std::filesystem::is_fifo(end), kind == LinkToPipe);
        EXPECT_EQ(sink->Count(LogLevel::Warning), 1);
        EXPECT_EQ(sink->Count(LogLevel::Error), 0);
    }
    SetDeviceClock(previousClock);
}

// Two unreadable files in one second: the second is kept beside the first, never over it.
TEST(Preferences, ASecondUnreadableFileInTheSameSecondKeepsTheFirst) {
    auto clock = std::make_shared<FakeDeviceClock>(1767225600000, "UTC0");
    auto previousClock = SetDeviceClock(clock);
    auto sink = std::make_shared<CapturingLogSink>();
    auto previousSink = SetLogSink(sink);
    TempFolder dir;
    dir.WriteText("prefs.json", "{first");
    { Preferences prefs(StoreAt(dir)); }
    // The first load moved its file away, so this creates prefs.json anew. The clock has not
    // advanced, so the second file would get the same name and takes the suffix -2 instead.
    dir.WriteText("prefs.json", "{second");
    { Preferences prefs(StoreAt(dir)); }
    SetLogSink(previousSink);
    SetDeviceClock(previousClock);
    EXPECT_EQ(dir.ReadText("prefs.json.unreadable-1767225600"), "{first");
    EXPECT_EQ(dir.ReadText("prefs.json.unreadable-1767225600-2"), "{second");
}

TEST(Services, InstalledStoresAreWhatEveryoneReads) {
    // Needs a process in which no file store is installed, which is why the test puts the previous
    // one back at its end.
    EXPECT_THROW(Files(), std::logic_error);
    TempFolder dir;
    auto store = StoreAt(dir);
    auto previousFiles = SetFiles(store);
    EXPECT_EQ(&Files(), store.get());

    Prefs().SetInt("k", 1);  // the default is in memory only
    auto prefs = std::make_shared<Preferences>(store);
    auto previousPrefs = SetPrefs(prefs);
    // The key set on the default instance does not carry over: the installed one loaded from a
    // folder that is still empty.
    EXPECT_FALSE(Prefs().HasKey("k"));
    Prefs().SetInt("k", 2);
    Prefs().Save();
    EXPECT_TRUE(dir.Has("prefs.json"));

    SetPrefs(previousPrefs);
    SetFiles(previousFiles);
}

}  // namespace
}  // namespace forge::eng
