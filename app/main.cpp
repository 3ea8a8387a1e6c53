// forge: the command line, the choice of backend and the frame loop.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DesktopRun.h"
#include "app/Options.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/MyInit.h"

namespace {

using forge::app::Fail;

// The headless run: the engine's frame loop on fixed steps as fast as the machine allows, driving the
// entry object. The headless driver's device clock starts at the real time and zone of the launch and moves
// with the frames, so timers, ids and daily resets see game time pass at the step's pace; the log still
// reaches standard error.
int RunHeadless(const forge::app::Options& o) {
    namespace eng = forge::eng;
    eng::HeadlessConfig config;
    const double stepMs = o.stepMs.value_or(20.0);
    config.stepSeconds = static_cast<float>(stepMs / 1000.0);
    config.echoLog = true;
    config.clockStartUtcMs = eng::SystemDeviceClock().UtcNowMs();
    const char* tz = std::getenv("TZ");
    config.clockZone = tz && *tz ? tz : ":/etc/localtime";
    eng::HeadlessDriver driver(config);
    forge::MyInit entry;
    entry.Attach(driver.GetEngine());
    try {
        entry.Start();
    } catch (const std::exception& e) {
        return Fail(std::string("start-up failed: ") + e.what());
    }
    driver.Loop().Focus(true);
    const double seconds = o.seconds.value_or(60.0);
    driver.Step(static_cast<int>(std::lround(seconds * 1000.0 / stepMs)));
    driver.Loop().Quit();
    std::printf("forge: %lld frames, %.2f game seconds\n", static_cast<long long>(driver.FramesRun()),
                eng::Time().time);
    return 0;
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
    if (o.autoplay) return Fail("--autoplay is not available yet");
    if (!o.reportFile.empty()) return Fail("--report is not available yet");
    if (!o.dataDir.empty()) return Fail("--data-dir is not available yet");
    if (o.seed) return Fail("--seed is not available yet");
    if (!o.headless) return forge::app::RunDesktop(o);

    if (!o.screenshotFile.empty())
        return Fail("--screenshot needs the desktop window; run without --headless");
    if (!o.scene.empty() || !o.catalogs.empty()) return Fail("--scene and --catalog need the desktop window");
    return RunHeadless(o);
}
