#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/services/files/FileStore.h"

namespace forge::eng {
namespace {

// The data folder comes from the environment only when it names an absolute folder: a save relative to
// whatever the working folder happens to be would be lost from sight.
TEST(DefaultDataFolder, ComesFromAnAbsoluteFolderOfTheEnvironmentOrNowhere) {
    struct Case {
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/x/share", "/home/p", "/x/share/forge"},
        {nullptr, "/home/p", "/home/p/.local/share/forge"},
        {"", "/home/p", "/home/p/.local/share/forge"},
        {"share", "/home/p", "/home/p/.local/share/forge"},
        {"/x/share", nullptr, "/x/share/forge"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"share", "home", std::nullopt},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> xdgBefore =
        savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const std::optional<std::string> homeBefore =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        const std::optional<std::filesystem::path> got = DefaultDataFolder();
        EXPECT_EQ(got ? std::optional<std::string>(got->string()) : std::nullopt, c.folder)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    set("XDG_DATA_HOME", xdgBefore ? xdgBefore->c_str() : nullptr);
    set("HOME", homeBefore ? homeBefore->c_str() : nullptr);
}

}  // namespace
}  // namespace forge::eng
