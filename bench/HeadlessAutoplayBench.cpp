// How fast the game runs headless, as `forge --headless` runs it, each run in a data folder of its own:
//
// - Autoplay1800: the scripted player's 1800 s run from a new game (seed 1), as `forge --headless --autoplay
//   --seconds 1800 --seed 1` plays it (timed from the end of the start-up, and so its few frames longer):
//   game seconds per second of run time ("game_s_per_s"), the mean frame
//   ("frame_us"), the mean frame of its first and of its last tenth, and the resident memory at its end
//   ("rss_mib", of this process: run it first or alone for a clean figure); the mean frame of every tenth
//   goes to stderr. A grown forge does more in a frame: the run time of each tenth shared out over the items
//   forged in it ("first_us_per_item", "last_us_per_item" and their ratio, every tenth to stderr) is the
//   cost by the work done, which does not grow while what lies idle costs no frame. Run under callgrind,
//   each tenth is a part of the profile of its own, the start-up left out: valgrind --tool=callgrind
//   bench_headless_autoplay --benchmark_filter=Autoplay1800 writes callgrind.out.<pid>.1 to .10
//   (callgrind_annotate reads each).
// - Frame/<game>/<player>: the cost of one frame of a new game, of the 30-minute and of the 3-hour game saved
//   in bench/fixtures (bench/make-fixtures.sh renews them), left alone or with the scripted player, with
//   this process's resident memory after them ("rss_mib", what earlier benchmarks left included).
//
// Every figure counts the frames the engine really ran: a step of the session may run more than one frame
// when the player taps (two) or pans (about forty).
//
//   build/release/bench/bench_headless_autoplay
//   build/release/bench/bench_headless_autoplay --benchmark_filter=Autoplay1800

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "app/DataFolder.h"
#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "app/play/RunReport.h"

namespace {

namespace fs = std::filesystem;
using forge::app::HeadlessSession;
using Clock = std::chrono::steady_clock;

constexpr double kStepMs = 20.0;

// Every game starts at one moment of the calendar and in one zone, as the games of bench/fixtures did
// (make-fixtures.sh): the game follows the local calendar (login days, daily events, time away), so that a
// figure taken on another day or in another zone, or of a run that crossed midnight, would be of another
// game.
constexpr int64_t kClockStartUtc = 1798632000;  // 2026-12-30 12:00 UTC
// A saved game is loaded this long after its run ended. Time away earns by whole minutes, and the start-up
// takes some game seconds of its own: half a minute from a step, a run cannot fall on either side of one.
constexpr int64_t kLoadedAfterSeconds = 90;

// The saved games of bench/fixtures, by the index a benchmark's first argument gives; 0 is a new game.
const char* const kGames[] = {"new", "game-30m", "game-3h"};

// When a saved game's run ended on the game's clock, in seconds: it started at kClockStartUtc and played
// the game seconds its report beside the fixture gives. 0 when the report cannot tell.
int64_t SavedGameEnded(const fs::path& fixture) {
    std::ifstream in(fixture.string() + ".report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.contains("gameSeconds") || !report["gameSeconds"].is_number())
        return 0;
    return kClockStartUtc + std::llround(report["gameSeconds"].get<double>());
}

// The resident memory of this process, in MiB (0 when /proc cannot tell).
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// One game in a new data folder, holding a copy of a saved game when one is named; the folder is removed at
// the end.
class Game {
public:
    // Empty when the game started; otherwise why not.
    std::string Start(const std::string& saved, bool autoplay) {
        folder_ = (fs::temp_directory_path() / "forge-bench-XXXXXX").string();
        if (!::mkdtemp(folder_.data())) return "cannot make a data folder";
        int64_t startUtc = kClockStartUtc;
        if (!saved.empty()) {
            const fs::path from = fs::path(FORGE_BENCH_FIXTURES) / saved;
            if (!fs::is_directory(from)) return "no fixture " + from.string() + "; run bench/make-fixtures.sh";
            const int64_t ended = SavedGameEnded(from);
            if (ended == 0)
                return "no game seconds in " + from.string() + ".report.json; run bench/make-fixtures.sh";
            startUtc = ended + kLoadedAfterSeconds;
            std::error_code ec;
            fs::copy(from, folder_, fs::copy_options::recursive, ec);
            if (ec) return "cannot copy " + from.string() + ": " + ec.message();
        }
        std::string problem;
        data_ = forge::app::DataFolder::Open(folder_, problem);
        if (!data_) return problem;
        forge::app::Options options;
        options.headless = true;
        options.autoplay = autoplay;
        options.seed = 1;
        options.stepMs = kStepMs;
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        options.clockOffsetSeconds = startUtc - now.count();
        ::setenv("TZ", "UTC0", 1);  // the zone a headless game's calendar follows
        session_ = HeadlessSession::Open(options, problem);
        if (!session_ || !session_->StartUp(3000, problem)) return "the game did not start: " + problem;
        return {};
    }
    ~Game() {
        session_.reset();
        data_.reset();
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }

    HeadlessSession& Session() { return *session_; }
    int64_t Frames() { return session_->Driver().FramesRun(); }

private:
    forge::app::LogSinkScope quiet_{std::make_shared<forge::eng::CapturingLogSink>()};
    std::string folder_;
    std::unique_ptr<forge::app::DataFolder> data_;
    std::unique_ptr<HeadlessSession> session_;
};

void Autoplay1800(benchmark::State& state) {
    constexpr int64_t kFrames = 90000;  // 1800 s at 20 ms
    for (auto _ : state) {
        Game game;
        if (std::string problem = game.Start("", true); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        HeadlessSession& session = game.Session();
        const int64_t start = game.Frames();
        const int64_t end = start + kFrames;
        double tenthUs[10] = {};
        double tenthUsPerItem[10] = {};
        int64_t forged = session.Report().itemsForged;
        CALLGRIND_ZERO_STATS;
        const Clock::time_point began = Clock::now();
        for (int tenth = 0; tenth < 10; ++tenth) {
            const int64_t from = game.Frames();
            const int64_t until = start + kFrames * (tenth + 1) / 10;
            const Clock::time_point t0 = Clock::now();
            while (game.Frames() < until) session.Step(end);
            const std::chrono::duration<double, std::micro> spent = Clock::now() - t0;
            tenthUs[tenth] = spent.count() / static_cast<double>(game.Frames() - from);
            const int64_t forgedBefore = forged;
            forged = session.Report().itemsForged;
            if (forged > forgedBefore)
                tenthUsPerItem[tenth] = spent.count() / static_cast<double>(forged - forgedBefore);
            const std::string part = "Autoplay1800 tenth " + std::to_string(tenth + 1);
            CALLGRIND_DUMP_STATS_AT(part.c_str());
        }
        const std::chrono::duration<double> wall = Clock::now() - began;
        const auto frames = static_cast<double>(game.Frames() - start);
        const forge::app::RunReport report = session.Report();
        state.SetIterationTime(wall.count());
        state.counters["game_s_per_s"] = frames * session.StepSeconds() / wall.count();
        state.counters["frame_us"] = wall.count() * 1e6 / frames;
        state.counters["first_tenth_us"] = tenthUs[0];
        state.counters["last_tenth_us"] = tenthUs[9];
        state.counters["last_to_first"] = tenthUs[9] / tenthUs[0];
        state.counters["first_us_per_item"] = tenthUsPerItem[0];
        state.counters["last_us_per_item"] = tenthUsPerItem[9];
        if (tenthUsPerItem[0] > 0)
            state.counters["last_to_first_per_item"] = tenthUsPerItem[9] / tenthUsPerItem[0];
        std::fprintf(stderr, "Autoplay1800 mean frame by tenth (us):");
        for (double us : tenthUs) std::fprintf(stderr, " %.1f", us);
        std::fprintf(stderr, "\nAutoplay1800 run time by item forged, by tenth (us):");
        for (double us : tenthUsPerItem) std::fprintf(stderr, " %.0f", us);
        std::fprintf(stderr, "\n");
        state.counters["rss_mib"] = ResidentMiB();
        state.counters["forged"] = static_cast<double>(report.itemsForged);
        state.counters["sold"] = static_cast<double>(report.itemsSold);
        state.counters["errors"] = static_cast<double>(report.errorsLogged);
    }
}
BENCHMARK(Autoplay1800)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// Frames of a game after it has settled: ten game seconds run before the timing starts.
void Frame(benchmark::State& state) {
    const auto index = static_cast<size_t>(state.range(0));
    const bool autoplay = state.range(1) != 0;
    state.SetLabel(std::string(kGames[index]) + (autoplay ? ", scripted player" : ", left alone"));
    Game game;
    if (std::string problem = game.Start(index == 0 ? "" : kGames[index], autoplay); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (int i = 0; i < 500; ++i) game.Session().Step();
    const int64_t first = game.Frames();
    const Clock::time_point began = Clock::now();
    for (auto _ : state) game.Session().Step();
    const std::chrono::duration<double, std::micro> wall = Clock::now() - began;
    const auto frames = static_cast<double>(game.Frames() - first);
    state.counters["frame_us"] = wall.count() / frames;
    state.counters["frames"] = frames;
    state.counters["rss_mib"] = ResidentMiB();
}
BENCHMARK(Frame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"game", "player"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
