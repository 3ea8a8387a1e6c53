// How fast the game runs headless with the scripted player, as `forge --headless --autoplay` runs it: the
// game seconds that pass per second of run time ("game_s_per_s") and the time of one frame ("frame").
// An iteration is one step of the session, which may run more frames than one when the player taps or pans
// (a tap takes two frames, a pan about forty), so both figures count the frames the engine really ran.
//
//   build/release/bench/bench_headless_autoplay --benchmark_min_time=5s

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "platform/services/Services.h"

namespace {

using forge::app::HeadlessSession;

void HeadlessAutoplay(benchmark::State& state) {
    forge::app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.stepMs = 20.0;
    // A new data folder of this run, so that neither the player's save nor that of an earlier or a parallel
    // run changes what is measured; removed at the end.
    std::string data = (std::filesystem::temp_directory_path() / "forge-bench-autoplay-XXXXXX").string();
    if (!::mkdtemp(data.data())) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    struct RemoveAtEnd {
        std::string path;
        ~RemoveAtEnd() {
            forge::eng::SetFiles(nullptr);
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } removeAtEnd{data};
    forge::eng::SetFiles(std::make_shared<forge::eng::FileStore>(data));

    forge::app::LogSinkScope quiet(std::make_shared<forge::eng::CapturingLogSink>());
    std::string problem;
    std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
    if (!session || !session->StartUp(3000, problem)) {
        state.SkipWithError(("the game did not start: " + problem).c_str());
        return;
    }
    const int64_t first = session->Driver().FramesRun();
    for (auto _ : state) session->Step();
    const auto frames = static_cast<double>(session->Driver().FramesRun() - first);
    state.counters["game_s_per_s"] = benchmark::Counter(frames * session->StepSeconds(), benchmark::Counter::kIsRate);
    state.counters["frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames"] = frames;
    const forge::app::RunReport report = session->Report();
    state.counters["items_sold"] = static_cast<double>(report.itemsSold);
    state.counters["errors"] = static_cast<double>(report.errorsLogged);
}
BENCHMARK(HeadlessAutoplay)->Unit(benchmark::kMicrosecond)->Iterations(90000);

}  // namespace

BENCHMARK_MAIN();
