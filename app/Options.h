#pragma once
// The forge command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forge::app {

struct Options {
    bool headless = false;
    std::string dataDir;              // empty: the default data folder
    std::optional<double> seconds;    // game seconds to run; headless default 60
    double stepMs = 20.0;             // fixed frame step
    std::optional<uint64_t> seed;
    bool autoplay = false;
    std::string reportFile;
    std::string screenshotFile;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// The text `forge --help` prints.
std::string UsageText();

}  // namespace forge::app
