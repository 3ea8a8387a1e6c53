#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/loop/FrameLoop.h"

namespace forge::app {
namespace {

constexpr double kMostSeconds = 1000.0 * 365 * 24 * 3600;

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull skips leading blanks and then takes a minus sign as wrapping: " -5" would be 2^64 - 5.
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) == 0) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

bool ParseSigned(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A value forgotten before the next option ("--data-dir --headless") would take that option for a
        // name: a folder or file of that name made in the working folder, and the option itself lost. A name
        // that does start so is given with its folder ("./--name").
        auto notAnOption = [&](const std::string& out, const char* what) -> bool {
            if (out.rfind("--", 0) != 0) return true;
            r.error = a + " needs " + what + ", not the option " + out + " (a name starting with -- is given as ./" +
                      out + ")";
            return false;
        };
        // A file or scene option given an empty value (a script's unset variable) would be read as not given
        // at all: no report written, the build's own tables read, the game played instead of the scene.
        auto named = [&](std::string& out, const char* what) -> bool {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = a + " needs " + what + ", not an empty one";
                return false;
            }
            return notAnOption(out, what);
        };
        auto file = [&](std::string& out) { return named(out, "a file name"); };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // An empty value (a script's unset variable) would fall back to the player's own data folder.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder, not an empty name";
                return r;
            }
            if (!notAnOption(o.dataDir, "a folder")) return r;
        } else if (a == "--report") {
            if (!file(o.reportFile)) return r;
        } else if (a == "--screenshot") {
            if (!file(o.screenshotFile)) return r;
        } else if (a == "--tables") {
            if (!file(o.tablesCatalog)) return r;
        } else if (a == "--catalog") {
            if (!file(v)) return r;
            o.catalogs.push_back(v);
        } else if (a == "--scene") {
            if (!named(o.scene, "an address")) return r;
        } else if (a == "--village") {
            o.village = true;
        } else if (a == "--clock-offset") {
            int64_t s = 0;
            if (!value(v)) return r;
            // A hundred years either way is more than any test needs and keeps milliseconds far from overflow.
            if (!ParseSigned(v, s) || s > 3155760000LL || s < -3155760000LL) {
                r.error = "--clock-offset needs a whole number of seconds, not '" + v + "'";
                return r;
            }
            o.clockOffsetSeconds = s;
        } else if (a == "--store") {
            o.store = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return r;
            // At most a thousand years: the frames of any step stay countable.
            if (!ParseDouble(v, s) || s < 0 || s > kMostSeconds) {
                r.error = "--seconds needs a number of seconds from 0 to 31536000000, not '" + v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--step-ms") {
            double s = 0;
            if (!value(v)) return r;
            // A step below a tenth of a millisecond would take the start-up's few seconds millions of frames;
            // no frame moves the game more than a third of a second, so a longer step would not be kept.
            if (!ParseDouble(v, s) || s < 0.1 || s > 1000.0 * eng::FrameLoop::kMaxDeltaSeconds) {
                r.error =
                    "--step-ms needs a step in milliseconds from 0.1 to 333.3 (no frame moves the game more "
                    "than a third of a second), not '" +
                    v + "'";
                return r;
            }
            o.stepMs = s;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, s)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = s;
        } else {
            r.error = "unknown option '" + a + "' (see forge --help)";
            return r;
        }
    }
    return r;
}

std::string UsageText() {
    return "usage: forge [--headless] [options]\n"
           "  --headless         run without a window, as fast as the machine allows\n"
           "  --data-dir DIR     where the save folder and the preferences live\n"
           "  --seconds N        stop after N seconds of game time (headless default 60;\n"
           "                     in the window: until it is closed)\n"
           "  --step-ms MS       fixed frame step in milliseconds (headless default 20;\n"
           "                     in the window: the measured frame time)\n"
           "  --seed N           seed of the random numbers\n"
           "  --autoplay         let a scripted player play\n"
           "  --report FILE      write a JSON summary of the run at exit\n"
           "  --screenshot FILE  write the last frame as PNG at exit (window only)\n"
           "  --tables FILE      the catalogue of the table files (default: this build's own)\n"
           "In the window the mouse is the finger and its wheel scrolls; F11 toggles fullscreen.\n"
           "Developer options, tools for tests:\n"
           "  --clock-offset S   move the device clock S seconds ahead (behind when negative)\n"
           "Developer options, tools for tests (window only):\n"
           "  --catalog FILE     also read this asset catalogue (may be given more than once)\n"
           "  --scene ADDRESS    show this scene or template of the --catalog files instead of the game\n"
           "  --village          go to the village once the game has started, when it is open\n"
           "  --store            open the store once the game has started\n";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "forge: %s\n", message.c_str());
    return 2;
}

}  // namespace forge::app
