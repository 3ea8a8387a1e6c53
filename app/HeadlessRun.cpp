#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/Entry.h"
#include "runtime/core/MyInit.h"

namespace forge::app {

int RunHeadless(const Options& o) {
    LogSinkScope console(std::make_shared<ConsoleLogSink>());
    eng::HeadlessConfig config;
    config.catalogs = GameCatalogs(o);
    const double stepMs = o.stepMs.value_or(20.0);
    config.stepSeconds = static_cast<float>(stepMs / 1000.0);
    config.echoLog = true;
    // The device clock starts at the real time and zone of the launch and moves with the frames, so timers,
    // ids and daily resets see game time pass at the step's pace.
    config.clockStartUtcMs = eng::SystemDeviceClock().UtcNowMs();
    const char* tz = std::getenv("TZ");
    config.clockZone = tz && *tz ? tz : ":/etc/localtime";

    std::unique_ptr<eng::HeadlessDriver> driver;
    try {
        driver = std::make_unique<eng::HeadlessDriver>(config);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (std::string problem = LoadBootScene(driver->Assets()); !problem.empty()) return Fail(problem);

    MyInit entry;
    entry.Attach(driver->GetEngine());
    StartUpWatch startUp;
    try {
        entry.Start();
    } catch (const std::exception& e) {
        driver->Loop().Quit();
        return Fail(std::string("start-up failed: ") + e.what());
    }
    driver->Loop().Focus(true);

    const int64_t frames = std::llround(o.seconds.value_or(60.0) * 1000.0 / stepMs);
    int64_t run = 0;
    for (; run < frames && !startUp.Ended(); ++run) driver->Step();
    const bool failed = startUp.Failed();
    for (; !failed && run < frames; ++run) driver->Step();
    driver->Loop().Quit();
    if (failed) return 2;
    std::printf("forge: %lld frames, %.2f game seconds, start-up %s\n",
                static_cast<long long>(driver->FramesRun()), eng::Time().time,
                Entry::State() == EntryState::Finished ? "finished" : "not finished");
    return 0;
}

}  // namespace forge::app
