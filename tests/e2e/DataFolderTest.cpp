#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "app/DataFolder.h"
#include "platform/engine/log/EngineLog.h"
#include "tests/common/TempFolder.h"

namespace forge {
namespace {

namespace fs = std::filesystem;
using app::DataFolder;
using eng::testing::TempFolder;

// Sets or clears an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(entry.path().lexically_relative(dir));
    return names;
}

TEST(DataFolder, OneGameHoldsTheFolderAtATime) {
    TempFolder dir;
    const fs::path data = dir.Path() / "data";
    std::string problem;
    std::unique_ptr<DataFolder> first = DataFolder::Open(data.string(), problem);
    ASSERT_NE(first, nullptr) << problem;
    EXPECT_EQ(eng::Files().DataFolder(), data);
    const std::set<std::string> before = Listing(data);
    EXPECT_EQ(before, (std::set<std::string>{DataFolder::kLockFile}));

    // The lock belongs to the open file, so even a second open in this same process is refused.
    std::unique_ptr<DataFolder> second = DataFolder::Open(data.string(), problem);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(problem,
              "the data folder " + data.string() + " is in use by another forge; close that one first");
    EXPECT_EQ(Listing(data), before) << "the refused game writes nothing";
    EXPECT_EQ(eng::Files().DataFolder(), data) << "and installs nothing";
    // Nor does a lock file that something removed while the game runs let a second one in.
    fs::remove(data / DataFolder::kLockFile);
    EXPECT_EQ(DataFolder::Open(data.string(), problem), nullptr);
    EXPECT_EQ(problem,
              "the data folder " + data.string() + " is in use by another forge; close that one first");
    EXPECT_EQ(Listing(data), std::set<std::string>{}) << "the refused game writes nothing";

    first.reset();
    EXPECT_THROW(eng::Files(), std::logic_error) << "the services before it are back";
    std::unique_ptr<DataFolder> again = DataFolder::Open(data.string(), problem);
    EXPECT_NE(again, nullptr) << "the lock is given up with the folder: " << problem;
}

// A data folder the game makes, and the folders it makes above it, are the player's alone (XDG asks the same
// of the data home): the save and the purchases in them are nobody else's to read.
TEST(DataFolder, TheFoldersItMakesAreOpenToTheirOwnerAlone) {
    TempFolder dir;
    const mode_t before = ::umask(022);
    std::string problem;
    std::unique_ptr<DataFolder> folder = DataFolder::Open((dir.Path() / "home/forge").string(), problem);
    ::umask(before);
    ASSERT_NE(folder, nullptr) << problem;
    for (const char* made : {"home", "home/forge"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir.Path() / made).c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

TEST(DataFolder, PreferencesSetInOneRunAreReadInTheNext) {
    TempFolder dir;
    std::string problem;
    {
        std::unique_ptr<DataFolder> run = DataFolder::Open(dir.Path().string(), problem);
        ASSERT_NE(run, nullptr) << problem;
        // As the game's start-up does once it has read the save.
        eng::Prefs().ReleaseSaves();
        eng::Prefs().SetString("language", "fr");
        eng::Prefs().SetInt("music", 0);
        EXPECT_FALSE(dir.Has(DataFolder::kPreferencesFile)) << "kept in memory until the run ends";
    }
    EXPECT_TRUE(dir.Has(DataFolder::kPreferencesFile));
    EXPECT_EQ(eng::Prefs().GetString("language"), "") << "the in-memory preferences are back";

    std::unique_ptr<DataFolder> next = DataFolder::Open(dir.Path().string(), problem);
    ASSERT_NE(next, nullptr) << problem;
    EXPECT_EQ(eng::Prefs().GetString("language"), "fr");
    EXPECT_EQ(eng::Prefs().GetInt("music", 1), 0);
}

TEST(DataFolder, APreferencesSaveThatFailsAtTheEndIsLogged) {
    TempFolder dir;
    std::string problem;
    auto log = std::make_shared<eng::CapturingLogSink>();
    auto previous = eng::SetLogSink(log);
    {
        std::unique_ptr<DataFolder> run = DataFolder::Open(dir.Path().string(), problem);
        ASSERT_NE(run, nullptr) << problem;
        eng::Prefs().ReleaseSaves();
        eng::Prefs().SetInt("sound", 1);
        // A folder where the file should go: the write cannot replace it.
        fs::create_directories(dir.Path() / DataFolder::kPreferencesFile / "x");
    }
    eng::SetLogSink(previous);
    ASSERT_EQ(log->Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log->entries[0].text.rfind("the preferences could not be saved: ", 0), 0u)
        << log->entries[0].text;
}

TEST(DataFolder, RefusesToGuessAFolder) {
    TempFolder dir;
    std::string problem;
    {
        ScopedEnv home("HOME", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Open("", problem), nullptr);
        EXPECT_EQ(problem,
                  "no data folder: neither HOME nor XDG_DATA_HOME names one; give it with --data-dir DIR");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "share").c_str());
        std::unique_ptr<DataFolder> fromEnvironment = DataFolder::Open("", problem);
        ASSERT_NE(fromEnvironment, nullptr) << problem;
        EXPECT_EQ(fromEnvironment->Path(), dir.Path() / "share" / "forge");
    }
    dir.WriteText("file", "x");
    EXPECT_EQ(DataFolder::Open((dir.Path() / "file" / "data").string(), problem), nullptr);
    EXPECT_EQ(
        problem.rfind("cannot make the data folder " + (dir.Path() / "file" / "data").string() + ": ", 0), 0u)
        << problem;
}

TEST(DataFolder, AFolderOnADriveNotMountedIsNamedAsSuch) {
    // The data folder, or a folder above it, a link into a drive that is not there: the game makes no new
    // folder in its place, and its one line names the link rather than the system's "File exists".
    TempFolder dir;
    const fs::path drive = dir.Path() / "usb" / "forge";
    fs::create_symlink(drive, dir.Path() / "data");
    fs::create_symlink(dir.Path() / "usb", dir.Path() / "games");
    const struct {
        fs::path asked;
        fs::path link;
        fs::path target;
    } cases[] = {
        {dir.Path() / "data", dir.Path() / "data", drive},
        {dir.Path() / "games" / "forge", dir.Path() / "games", dir.Path() / "usb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.string());
        std::string problem;
        EXPECT_EQ(DataFolder::Open(c.asked.string(), problem), nullptr);
        EXPECT_EQ(problem, "cannot make the data folder " + c.asked.string() + ": " + c.link.string() +
                               " is a link to " + c.target.string() +
                               ", which is not there (a drive not mounted?)");
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "usb"));
}

}  // namespace
}  // namespace forge
