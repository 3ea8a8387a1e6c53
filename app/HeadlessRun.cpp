#include "app/HeadlessRun.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ProcessLimits.h"
#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/save/SaveComponentSystem.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/core/Entry.h"

namespace forge::app {
namespace {

// FORGE_START_CLOCK=1 has the run say on standard error when its start-up ended, on the machine's
// monotonic clock, so that bench/start-time.py can time a start from the launch.
bool WantsStartClock() {
    const char* asked = std::getenv("FORGE_START_CLOCK");
    return asked && *asked && *asked != '0';
}

}  // namespace

int RunHeadless(const Options& o) {
    auto console = std::make_shared<ConsoleLogSink>();
    LogSinkScope consoleScope(console);
    std::string problem;
    std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(o, problem);
    if (!session) return Fail(problem);

    const double stepMs = o.stepMs.value_or(20.0);
    const int64_t frames = std::llround(o.seconds.value_or(60.0) * 1000.0 / stepMs);
    console->HoldBack();
    const bool started = session->StartUp(frames, problem);
    timespec startedAt{};
    ::clock_gettime(CLOCK_MONOTONIC, &startedAt);
    console->EndHoldBack(!started && problem.empty());
    if (WantsStartClock())
        std::fprintf(stderr, "forge: start-up ended at %lld.%09ld monotonic\n", static_cast<long long>(startedAt.tv_sec),
                     startedAt.tv_nsec);
    if (!started) return problem.empty() ? 2 : Fail(problem);
    // A quit signal ends the run here, as its last frame would: the session then quits the game, which saves.
    // So does memory that ran out.
    while (session->Driver().FramesRun() < frames && !QuitSignals::Received() && !OutOfMemory::Short())
        session->Step(frames);

    // A report that cannot be written is said at once; the game is still closed, and so saved, as usual.
    bool reportFailed = false;
    if (!o.reportFile.empty()) {
        if (std::string failed = session->Report().Write(o.reportFile); !failed.empty()) {
            Fail(failed);
            reportFailed = true;
        }
    }
    std::printf("forge: %lld frames, %.2f game seconds, start-up %s\n",
                static_cast<long long>(session->Driver().FramesRun()), eng::Time().time,
                Entry::State() == EntryState::Finished ? "finished" : "not finished");
    // The close writes the game; a failed write has logged its one line.
    session.reset();
    if (OutOfMemory::Short()) return SayOutOfMemory();
    if (SaveFileIOComponentSytsem::ExitSaveFailed()) return kExitSaveFailed;
    return reportFailed ? kExitReportFailed : 0;
}

}  // namespace forge::app
