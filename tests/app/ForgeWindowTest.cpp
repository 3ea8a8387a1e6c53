// Runs the forge program itself in a window on SDL's offscreen driver, as CI does, and reads the screenshot
// it leaves.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/Image.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Placeholder.h"
#include "platform/sdl/Window.h"
#include "tests/app/TestXServer.h"

extern char** environ;

namespace forge::sdl {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ForgeRun : public ::testing::Test {
protected:
    ForgeRun() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("forge-app-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~ForgeRun() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string Fixture(const std::string& name) {
        const char* src = std::getenv("FORGE_SOURCE_DIR");
        return (fs::path(src ? src : ".") / "tests/app/fixtures" / name).string();
    }

    // Runs forge (or the program `exe`) with `args` and a data folder of this test; `env` sets (a value) or
    // removes (none) variables of this process's environment.
    Outcome Run(const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& env = kHiddenWindow,
                const std::string& exe = FORGE_EXE) {
        Outcome o;
        const pid_t pid = Start(args, env, exe, o);
        return pid > 0 ? Finish(pid) : o;
    }

    // Starts forge in a window on the X server `x`, as Start does.
    pid_t StartOn(const test::TestXServer& x, Outcome& failed, const std::vector<std::string>& args = {}) {
        return Start(args, {{"DISPLAY", x.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
                     FORGE_EXE, failed);
    }

    // The window of `game` on `x` once the start-up has written its first save (`save`); 0 when no save
    // comes within a minute. Not earlier: SDL's first window lives a few milliseconds before its renderer
    // makes it anew, and it gives the window the focus after showing it, which fails on one hidden meanwhile.
    static unsigned long WindowAfterTheFirstSave(const test::TestXServer& x, pid_t game,
                                                 const fs::path& save) {
        for (int i = 0; i < 600 && !fs::exists(save); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return fs::exists(save) ? x.WindowOf(game) : 0;
    }

    // Starts forge as Run does and returns its process id; 0 with `failed.err` set when it cannot start.
    pid_t Start(const std::vector<std::string>& args,
                const std::map<std::string, std::optional<std::string>>& env, const std::string& exe,
                Outcome& failed) {
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string var(*e);
            if (!env.contains(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : env)
            if (value) vars.push_back(name + "=" + *value);
        std::vector<std::string> argv{exe};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--data-dir", (dir_ / "data").string()});
        auto pointers = [](std::vector<std::string>& from) {
            std::vector<char*> p;
            for (std::string& s : from) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        std::vector<char*> argp = pointers(argv);
        std::vector<char*> envp = pointers(vars);
        const fs::path out = dir_ / "stdout.txt";
        const fs::path err = dir_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            failed.err = "cannot start " + argv[0];
            return 0;
        }
        return pid;
    }

    // Waits for the forge started by Start to end; one still running after `seconds` is killed and reported
    // as such.
    Outcome Finish(pid_t pid, std::optional<int> seconds = std::nullopt) {
        Outcome o;
        int status = 0;
        if (!seconds) {
            waitpid(pid, &status, 0);
        } else {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(*seconds);
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > until) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    o.err = "still running after " + std::to_string(*seconds) + " s; ";
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = Slurp(dir_ / "stdout.txt");
        o.err += Slurp(dir_ / "stderr.txt");
        return o;
    }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // A window without a display: SDL's offscreen driver, or the one FORGE_TEST_VIDEODRIVER names (the
    // sanitizer run names the dummy driver, as the offscreen one loads the system's GL libraries, whose leaks
    // are not ours).
    static std::string HiddenWindowDriver() {
        return DriverNamed() ? std::getenv("FORGE_TEST_VIDEODRIVER") : "offscreen";
    }
    static bool DriverNamed() {
        const char* named = std::getenv("FORGE_TEST_VIDEODRIVER");
        return named && *named;
    }
    static inline const std::map<std::string, std::optional<std::string>> kHiddenWindow{
        {"SDL_VIDEODRIVER", HiddenWindowDriver()}, {"SDL_AUDIODRIVER", "dummy"}};

private:
    fs::path dir_;
};

bool Near(const Pixel& p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

bool IsBackground(const Pixel& p) {
    const Color c = WindowDef{}.background;
    return Near(p, static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f), 2);
}

// Pixels of a logical rectangle (origin bottom-left) for which `test` holds.
template <class F>
int Count(const Image& image, Rect area, F test) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
            n += test(image.AtLogical(x, y)) ? 1 : 0;
    return n;
}

TEST_F(ForgeRun, FixtureSceneIsDrawnInTheWindowAndScreenshotAtExit) {
    const std::string shot = File("shot.png");
    const Outcome o = Run({"--seconds", "3", "--catalog", Fixture("catalog.json"), "--scene", "SmokeScene",
                           "--screenshot", shot});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::string error;
    const Image image = LoadImageFile(shot, error);
    ASSERT_FALSE(image.Empty()) << error;
    EXPECT_EQ(image.width, 1080);
    EXPECT_EQ(image.height, 1920);

    // The button (400 x 140 about (540, 460)) shows its picture file, with the label written over its middle.
    auto buttonFace = [](const Pixel& p) { return Near(p, 40, 150, 70); };
    EXPECT_GT(Count(image, {360, 400, 60, 120}, buttonFace), 60 * 120 * 9 / 10);
    EXPECT_GT(Count(image, {440, 420, 200, 80}, [&](const Pixel& p) { return !buttonFace(p); }), 800);
    // Both lines of the greeting (900 x 300 about (540, 1360)) are inked: English above, Chinese below.
    auto ink = [](const Pixel& p) { return !IsBackground(p); };
    EXPECT_GT(Count(image, {90, 1365, 900, 145}, ink), 3000);
    EXPECT_GT(Count(image, {90, 1210, 900, 150}, ink), 3000);
    // The coin has no picture file: a placeholder in its own colour (300 x 300 about (540, 960)).
    const Color coin = PlaceholderColor("T_金币");
    EXPECT_TRUE(Near(image.AtLogical(420, 1080), static_cast<int>(coin.r * 255 + 0.5f),
                     static_cast<int>(coin.g * 255 + 0.5f), static_cast<int>(coin.b * 255 + 0.5f), 3));
    // Away from all of them the frame is the background.
    EXPECT_EQ(Count(image, {0, 0, 1080, 250}, [&](const Pixel& p) { return !IsBackground(p); }), 0);
}

// A scene shown in place of the game has no start-up to wait for: each quit signal ends it at once, as its
// window's close does.
TEST_F(ForgeRun, AQuitSignalEndsAShownScene) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Outcome started;
        const pid_t shown = Start({"--catalog", Fixture("catalog.json"), "--scene", "SmokeScene"},
                                  kHiddenWindow, FORGE_EXE, started);
        ASSERT_GT(shown, 0) << started.err;
        // Once forge catches the signal (its handler is set before the window opens), not before.
        const uint64_t bit = uint64_t{1} << (signal - 1);
        bool caught = false;
        for (int i = 0; i < 600 && !caught; ++i) {
            std::ifstream status("/proc/" + std::to_string(shown) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0)
                    caught = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
            if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(shown, signal);
        const Outcome o = Finish(shown, 20);
        ASSERT_TRUE(caught) << o.err;
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find(" frames, "), std::string::npos) << o.out;
    }
}

// A game played until its weapon shop is bought, started again in the window and taken to the village: the
// village fills the screen with the shop built, its plot gone.
TEST_F(ForgeRun, TheWindowShowsTheVillageWithItsShopAtWork) {
    // Both games at noon UTC today, so that no daily reset falls within the played 20 minutes.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string toNoon = std::to_string(12 * 3600 - now % 86400);
    auto atNoon = kHiddenWindow;
    atNoon["TZ"] = "UTC";
    const Outcome played = Run({"--headless", "--autoplay", "--seconds", "1200", "--seed", "2", "--report",
                                File("played.json"), "--clock-offset", toNoon},
                               atNoon);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::ifstream report(File("played.json"));
    std::stringstream text;
    text << report.rdbuf();
    ASSERT_EQ(text.str().find("\"weaponShopCollections\": 0,"), std::string::npos) << "the shop was bought: " << text.str();

    const std::string shot = File("village.png");
    const Outcome o = Run({"--seconds", "12", "--step-ms", "50", "--village", "--screenshot", shot, "--clock-offset", toNoon},
                          atNoon);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::string error;
    const Image image = LoadImageFile(shot, error);
    ASSERT_FALSE(image.Empty()) << error;
    const auto colour = [](const char* sprite) {
        const Color c = PlaceholderColor(sprite);
        return [c](const Pixel& p) {
            return Near(p, static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                        static_cast<int>(c.b * 255 + 0.5f), 3);
        };
    };
    // The building (600 x 420 about the middle, a little below it) stands; the empty plot does not show.
    EXPECT_GT(Count(image, {300, 760, 480, 200}, colour("T_武器店")), 480 * 200 / 2);
    EXPECT_EQ(Count(image, {0, 250, 1080, 1400}, colour("T_武器店地皮")), 0);
    // Above it the repair shop (left) and the tavern (right), each built or still a plot. Customers and the
    // weapons they carry walk over them, more or fewer with the moment the run starts: a quarter is enough
    // to tell a building from none.
    const auto either = [&](const char* built, const char* plot) {
        const auto a = colour(built), b = colour(plot);
        return [a, b](const Pixel& p) { return a(p) || b(p); };
    };
    EXPECT_GT(Count(image, {160, 1490, 170, 100}, either("T_修理铺", "T_修理铺地皮")), 170 * 100 / 4);
    EXPECT_GT(Count(image, {750, 1490, 170, 100}, either("T_酒馆", "T_酒馆地皮")), 170 * 100 / 4);
    // The village's ground reaches the frame's bottom and top edges (its rows below the Forge button and above
    // the counters): the camera's clear colour shows nowhere.
    const Color ground = PlaceholderColor("T_村庄背景");
    const auto tinted = [&](const Pixel& p) {
        return Near(p, static_cast<int>(ground.r * 0.45f * 255), static_cast<int>(ground.g * 0.6f * 255),
                    static_cast<int>(ground.b * 0.4f * 255), 3);
    };
    EXPECT_EQ(Count(image, {0, 0, 1080, 40}, tinted), 1080 * 40);
    EXPECT_EQ(Count(image, {0, 1880, 1080, 40}, tinted), 1080 * 40);
}

// The store opened in the window: its panel with a row per offer over the game, the currency bar on top.
TEST_F(ForgeRun, TheWindowShowsTheStoreWithItsRows) {
    const std::string shot = File("store.png");
    const Outcome o = Run({"--seconds", "6", "--step-ms", "50", "--store", "--screenshot", shot});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::string error;
    const Image image = LoadImageFile(shot, error);
    ASSERT_FALSE(image.Empty()) << error;
    // The rows' background (F3E6D0) fills most of the panel's width for several rows.
    EXPECT_GT(Count(image, {160, 300, 760, 1200}, [](const Pixel& p) { return Near(p, 243, 230, 208, 4); }), 760 * 150 * 2);
}

TEST_F(ForgeRun, RefusalsAreOneClearLineAndAFailure) {
    const std::map<std::string, std::optional<std::string>> noDisplay{
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> env;
        std::string says;
    };
    std::vector<Case> cases = {
        {{"--seconds", "1"}, noDisplay, "--headless"},
        {{"--headless", "--screenshot", File("x.png")},
         kHiddenWindow,
         "--screenshot needs the desktop window"},
        {{"--headless", "--village"}, kHiddenWindow, "--village and --store need the desktop window"},
        {{"--headless", "--store"}, kHiddenWindow, "--village and --store need the desktop window"},
        {{"--catalog", Fixture("catalog.json"), "--scene", "NoSuchScene"}, kHiddenWindow, "NoSuchScene"},
        {{"--catalog", Fixture("catalog.json"), "--scene", "T_金币"},
         kHiddenWindow,
         "not a scene or a template"},
        // Wayland named alone where its library can find no socket: it would add a line of its own.
        {{"--seconds", "1"},
         {{"SDL_VIDEODRIVER", "wayland"},
          {"XDG_RUNTIME_DIR", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"WAYLAND_SOCKET", std::nullopt}},
         "names Wayland only"},
    };
    // A display whose server is gone: SDL would fall back to a window that nobody sees. Not in the run that
    // names its driver (the sanitizer run), whose leak check reports what SDL's search for a display leaves
    // in the system's libraries. With a runtime folder and without (a session that has none, where Wayland's
    // library would say so too).
    if (!DriverNamed()) {
        for (const std::optional<std::string>& runtime :
             {std::optional<std::string>(File("")), std::optional<std::string>()}) {
            const std::map<std::string, std::optional<std::string>> unreachable{
                {"DISPLAY", ":65000"},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"XDG_RUNTIME_DIR", runtime}};
            cases.push_back(
                {{"--seconds", "1"}, unreachable, "no display can be opened (DISPLAY=\":65000\")"});
        }
    }
    for (const Case& c : cases) {
        const Outcome o = Run(c.args, c.env);
        EXPECT_NE(o.exitCode, 0) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    EXPECT_FALSE(fs::exists(File("x.png")));
}

// The window is a module beside the program: a headless run loads none of the desktop libraries, and a forge
// without its module says so in one line when a window is asked for and still plays headless.
TEST_F(ForgeRun, TheWindowIsAModuleThatAHeadlessRunNeverLoads) {
    const Outcome headless = Run({"--headless", "--seconds", "0.1"}, {{"LD_DEBUG", "libs"}});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_NE(headless.err.find("libc.so"), std::string::npos) << "the loader reported nothing: " << headless.err;
    EXPECT_EQ(headless.err.find("libSDL2"), std::string::npos);
    EXPECT_EQ(headless.err.find("forge-desktop"), std::string::npos);

    const std::string alone = File("forge");
    fs::copy_file(FORGE_EXE, alone);
    const Outcome window = Run({"--seconds", "1"}, kHiddenWindow, alone);
    EXPECT_NE(window.exitCode, 0);
    EXPECT_NE(window.err.find("forge-desktop.so"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("--headless"), std::string::npos) << window.err;
    EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;
    EXPECT_EQ(Run({"--headless", "--seconds", "0.1"}, kHiddenWindow, alone).exitCode, 0);
}

// What a desktop does to a window from outside: another program destroys it, the desktop's kill closes its
// connection, the X server ends. Each is a close of the window: the game is saved and says in one line what
// happened, exits 0 and leaves its data folder to the next game, which loads the save. A server that ends
// just after a quit signal (a session's end) may go while the window is being closed, after the save: the
// close asks nothing of the server, and one that stops answering then (its screenshot, the last thing the
// game does before the close, is written) holds nothing up.
TEST_F(ForgeRun, AWindowEndedFromOutsideSavesTheGame) {
    // The sanitizer run names its driver: the system's GL libraries, which X loads, leak on their own.
    if (DriverNamed()) GTEST_SKIP() << "a window on X in a run that names its video driver";
    enum class End { Destroyed, Killed, ServerGone, ServerGoneAfterASignal, ServerStoppedAtTheClose };
    const struct {
        End end;
        std::string says;
    } cases[] = {{End::Destroyed, "another program destroyed the window"},
                 {End::Killed, "connection to the display was lost"},
                 {End::ServerGone, "connection to the display was lost"},
                 {End::ServerGoneAfterASignal, ""},
                 {End::ServerStoppedAtTheClose, ""}};
    const fs::path save = File("data/Save/SaveFile1.data");
    const fs::path shot = File("close.png");
    for (const auto& c : cases) {
        SCOPED_TRACE("ending " + std::to_string(static_cast<int>(c.end)));
        test::TestXServer x;
        if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        fs::remove_all(File("data"));
        Outcome started;
        std::vector<std::string> args;
        if (c.end == End::ServerStoppedAtTheClose) args = {"--screenshot", shot.string()};
        const pid_t game = StartOn(x, started, args);
        ASSERT_GT(game, 0) << started.err;
        const unsigned long window = WindowAfterTheFirstSave(x, game, save);
        // The first save comes early in the start-up, and only a game that has started is saved at its end.
        // The focus save tells that it has: from then on a focus lost writes the file.
        auto removeSave = [&] {
            fs::remove(save);
            fs::remove(File("data/Save/SaveFile1.data.bak"));
        };
        removeSave();
        for (int i = 0; i < 300 && window && !fs::exists(save); ++i) {
            x.Focus(i % 2 ? 0 : window);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!window || !fs::exists(save)) {
            const Outcome o = Finish(game, 0);
            FAIL() << "no window, or the game did not start: " << o.err;
        }
        // Whatever is on the disk now goes (once the focus has settled): only a save at the end can bring the
        // file back.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        removeSave();
        switch (c.end) {
            case End::Destroyed:
                ASSERT_TRUE(x.DestroyWindow(window));
                break;
            case End::Killed:
                ASSERT_TRUE(x.KillClient(window));
                break;
            case End::ServerGone:
                x.Kill();
                break;
            case End::ServerGoneAfterASignal:
                kill(game, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                x.Kill();
                break;
            case End::ServerStoppedAtTheClose:
                kill(game, SIGTERM);
                for (int i = 0; i < 60000 && !fs::exists(shot); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                x.Stop();
                break;
        }
        const Outcome o = Finish(game, 60);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        // Whether the game saw the loss before the close, and said so, depends on the moment.
        if (c.end == End::ServerGoneAfterASignal) {
            EXPECT_LE(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        } else if (c.says.empty()) {
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        }
        EXPECT_TRUE(fs::exists(save));
        const Outcome next = Run({"--headless", "--seconds", "10"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_NE(next.out.find("start-up finished"), std::string::npos) << next.out << next.err;
        EXPECT_EQ(next.err, "");
    }
}

// A quit signal waits for the end of the start-up, which a minimised window never reaches (it runs no
// frames): a signal then ends the game at once, as the window's close does, instead of leaving it hidden and
// holding its data folder.
TEST_F(ForgeRun, AQuitSignalEndsAGameMinimisedDuringItsStartUp) {
    if (DriverNamed()) GTEST_SKIP() << "a window on X in a run that names its video driver";
    test::TestXServer x;
    if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    Outcome started;
    const pid_t game = StartOn(x, started);
    ASSERT_GT(game, 0) << started.err;
    // Hidden without a window manager: to the game, a minimise. Once the window is final (a window hidden
    // before SDL gave it the focus would make Xlib end the game); the start-up still has more than a second
    // of play to go.
    const unsigned long window = WindowAfterTheFirstSave(x, game, File("data/Save/SaveFile1.data"));
    const bool hidden = window && x.Unmap(window);
    kill(game, SIGTERM);
    const Outcome o = Finish(game, 30);
    ASSERT_TRUE(hidden) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
}

// F11 toggles from what the window manager shows, which it may have changed by its own key: one press is
// always enough.
TEST_F(ForgeRun, F11TogglesFromWhatTheWindowManagerShows) {
    if (DriverNamed()) GTEST_SKIP() << "a window on X in a run that names its video driver";
    test::TestXServer x;
    if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    test::TestWindowManager manager(x);
    ASSERT_TRUE(manager.Ready());
    Outcome started;
    const pid_t game = StartOn(x, started);
    ASSERT_GT(game, 0) << started.err;
    const unsigned long window = WindowAfterTheFirstSave(x, game, File("data/Save/SaveFile1.data"));
    const struct {
        const char* before;
        std::optional<bool> managerShows;  // what the window manager did on its own before the press
        bool asked;                        // what the press asks of it: fullscreen (true) or not
    } steps[] = {
        {"the window manager went fullscreen", true, false},
        {"the game went back", std::nullopt, true},
        {"the game went fullscreen, the window manager back", false, true},
        {"the game went fullscreen", std::nullopt, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.before);
        if (!window) break;
        if (step.managerShows) {
            ASSERT_TRUE(manager.SetFullscreen(window, *step.managerShows));
        }
        ASSERT_TRUE(manager.PressKey(window, "F11"));
        const std::vector<bool> asked = manager.FullscreenRequests(window);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), step.asked);
        // Done as asked.
        ASSERT_TRUE(manager.SetFullscreen(window, asked.back()));
    }
    kill(game, SIGTERM);
    const Outcome o = Finish(game, 30);
    ASSERT_NE(window, 0u) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
}

// A player's SDL_VIDEODRIVER that tries Wayland first, in a session without its runtime folder (over ssh, or
// under sudo): the window opens on X, and nothing is said of the Wayland that could not be reached.
TEST_F(ForgeRun, AnUnreachableWaylandNamedBeforeX11StaysQuiet) {
    if (DriverNamed()) GTEST_SKIP() << "a window on X in a run that names its video driver";
    test::TestXServer x;
    if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    const Outcome o = Run({"--seconds", "1"}, {{"DISPLAY", x.Name()},
                                               {"SDL_VIDEODRIVER", "wayland,x11"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"XDG_RUNTIME_DIR", std::nullopt},
                                               {"WAYLAND_DISPLAY", std::nullopt},
                                               {"WAYLAND_SOCKET", std::nullopt}});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("frames"), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "");
}

// Where no window manager keeps fullscreen states, nothing can show the window fullscreen: F11 leaves it as
// it is, still drawn and in its place, and says so once, however often it is pressed.
TEST_F(ForgeRun, F11WithoutAWindowManagerLeavesTheWindowAsItIs) {
    if (DriverNamed()) GTEST_SKIP() << "a window on X in a run that names its video driver";
    test::TestXServer x;
    if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    Outcome started;
    const pid_t game = StartOn(x, started);
    ASSERT_GT(game, 0) << started.err;
    const unsigned long window = WindowAfterTheFirstSave(x, game, File("data/Save/SaveFile1.data"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = window ? x.LitPixels(window) : -1;
    std::vector<long> after;
    for (int press = 0; press < 2 && window; ++press) {
        ASSERT_TRUE(x.PressKey(window, "F11"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        after.push_back(x.LitPixels(window));
    }
    kill(game, SIGTERM);
    const Outcome o = Finish(game, 30);
    ASSERT_NE(window, 0u) << o.err;
    ASSERT_GT(before, 0) << o.err;
    for (const long lit : after) EXPECT_GE(lit, before * 9 / 10) << "lit before the presses: " << before;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_NE(o.err.find("no window manager"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace forge::sdl
