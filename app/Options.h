#pragma once
// The forge command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forge::app {

struct Options {
    bool headless = false;
    std::string dataDir;            // empty: the default data folder
    std::optional<double> seconds;  // game seconds to run; headless default 60, desktop until closed
    std::optional<double> stepMs;   // fixed frame step; headless default 20, desktop the measured time
    std::optional<uint64_t> seed;
    bool autoplay = false;
    std::string reportFile;
    std::string screenshotFile;
    std::string tablesCatalog;  // empty: the table catalogue this build made
    bool help = false;
    // Developer options, tools for tests: extra asset catalogues, and a scene or template shown instead of
    // the game.
    std::vector<std::string> catalogs;
    std::string scene;
    // Goes to the village once the game has started (when its gate is open), as its button would.
    bool village = false;
    // Moves the device clock this many seconds ahead (behind when negative) for the whole run, as if the
    // player had been away: offline earnings, daily resets and timed offers meet the moved clock.
    int64_t clockOffsetSeconds = 0;
    // Opens the store once the game has started, as its button would.
    bool store = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// The text `forge --help` prints.
std::string UsageText();

// Prints "forge: <message>" on standard error and returns the exit code of a run that could not start.
int Fail(const std::string& message);

// The exit code of a run that played but could not write the game at its end (the log has said why).
inline constexpr int kExitSaveFailed = 3;
// The exit code of a headless run that played and saved but could not write its --report file (standard error
// has said why).
inline constexpr int kExitReportFailed = 4;

}  // namespace forge::app
