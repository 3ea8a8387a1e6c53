// forge: the command line, the choice of backend and the frame loop.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/engine/time/FrameTime.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "forge: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    forge::app::ParseResult parsed = forge::app::ParseOptions(args);
    if (!parsed.error.empty()) return Fail(parsed.error);
    const forge::app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(forge::app::UsageText().c_str(), stdout);
        return 0;
    }
    // Options whose feature is not in the game yet are refused rather than silently ignored.
    if (!o.headless) return Fail("the desktop window is not available yet; run with --headless");
    if (o.autoplay) return Fail("--autoplay is not available yet");
    if (!o.reportFile.empty()) return Fail("--report is not available yet");
    if (!o.screenshotFile.empty()) return Fail("--screenshot needs the desktop window");
    if (!o.dataDir.empty()) return Fail("--data-dir is not available yet");
    if (o.seed) return Fail("--seed is not available yet");

    const double seconds = o.seconds.value_or(60.0);
    const float step = static_cast<float>(o.stepMs / 1000.0);
    const long frames = std::lround(seconds * 1000.0 / o.stepMs);
    forge::eng::ResetTime();
    for (long i = 0; i < frames; ++i) forge::eng::BeginFrame(step);
    std::printf("forge: %lld frames, %.2f game seconds\n", static_cast<long long>(forge::eng::Time().frameCount),
                forge::eng::Time().time);
    return 0;
}
