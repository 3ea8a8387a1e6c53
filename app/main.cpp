// forge: the command line, the choice of backend and the frame loop.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/core/MyInit.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "forge: %s\n", message.c_str());
    return 2;
}

// The headless frame loop: fixed steps as fast as the machine allows. The device clock moves with the
// frames (from the real time at launch, in the machine's zone), so timers, ids and daily resets see game
// time pass at the step's pace, not the machine's.
int RunHeadless(const forge::app::Options& o) {
    namespace eng = forge::eng;
    const char* tz = std::getenv("TZ");
    auto clock = std::make_shared<eng::FakeDeviceClock>(eng::SystemDeviceClock().UtcNowMs(),
                                                        tz && *tz ? std::string(tz) : std::string(":/etc/localtime"));
    eng::SetDeviceClock(clock);
    eng::ResetTime();

    const double seconds = o.seconds.value_or(60.0);
    const float step = static_cast<float>(o.stepMs / 1000.0);
    const long frames = std::lround(seconds * 1000.0 / o.stepMs);

    forge::MyInit entry;
    try {
        entry.Start();
    } catch (const std::exception& e) {
        return Fail(std::string("start-up failed: ") + e.what());
    }
    entry.OnApplicationFocus(true);
    long long elapsedMs = 0;
    for (long i = 0; i < frames; ++i) {
        // Whole milliseconds on the device clock, without drift for steps that are not whole.
        long long target = std::llround((i + 1) * o.stepMs);
        clock->Advance(target - elapsedMs);
        elapsedMs = target;
        eng::BeginFrame(step);
        entry.Update();
        entry.LateUpdate();
    }
    entry.OnApplicationQuit();
    std::printf("forge: %lld frames, %.2f game seconds\n", static_cast<long long>(eng::Time().frameCount),
                eng::Time().time);
    eng::SetDeviceClock(nullptr);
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
    if (!o.headless) return Fail("the desktop window is not available yet; run with --headless");
    if (o.autoplay) return Fail("--autoplay is not available yet");
    if (!o.reportFile.empty()) return Fail("--report is not available yet");
    if (!o.screenshotFile.empty()) return Fail("--screenshot needs the desktop window");
    if (!o.dataDir.empty()) return Fail("--data-dir is not available yet");
    if (o.seed) return Fail("--seed is not available yet");

    return RunHeadless(o);
}
