// How fast the game runs headless with the scripted player, as `forge --headless --autoplay` runs it: the
// time of one frame (the benchmark's time per iteration, in microseconds) and the game seconds that pass
// per wall-clock second ("game_s_per_s").
//
//   build/release/bench/bench_headless_autoplay --benchmark_min_time=5s

#include <benchmark/benchmark.h>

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
    // A data folder of its own, so that a save of an earlier run does not change what is measured.
    const auto data = std::filesystem::temp_directory_path() / "forge-bench-autoplay";
    std::filesystem::remove_all(data);
    forge::eng::SetFiles(std::make_shared<forge::eng::FileStore>(data));

    forge::app::LogSinkScope quiet(std::make_shared<forge::eng::CapturingLogSink>());
    std::string problem;
    std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
    if (!session || !session->StartUp(3000, problem)) {
        state.SkipWithError(("the game did not start: " + problem).c_str());
        return;
    }
    for (auto _ : state) session->Step();
    const double step = session->StepSeconds();
    state.counters["game_s_per_s"] =
        benchmark::Counter(step, benchmark::Counter::kIsIterationInvariantRate);
    const forge::app::RunReport report = session->Report();
    state.counters["items_sold"] = static_cast<double>(report.itemsSold);
    state.counters["errors"] = static_cast<double>(report.errorsLogged);
}
BENCHMARK(HeadlessAutoplay)->Unit(benchmark::kMicrosecond)->Iterations(90000);

}  // namespace

BENCHMARK_MAIN();
