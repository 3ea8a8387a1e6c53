#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Placeholder.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

const Color kButton = Rgba8(40, 150, 70);

// A screen with a button and its label, a text in English and Chinese, and a sprite that has no file.
void DrawSmokeScreen(Painter& p) {
    const Rect button{340, 300, 400, 140};
    p.FillRect(button, kButton);
    TextDraw label = Words("Play", button, 64);
    label.color = kWhite;
    p.DrawText(label);
    TextDraw greeting = Words("Welcome to the forge 欢迎来到铁匠铺", {90, 1300, 900, 300}, 72);
    greeting.color = kWhite;
    p.DrawText(greeting);
    p.DrawImage(Picture("Sprites/T_按钮_金币.png", {340, 700, 400, 300}));
}

TEST_F(WindowTest, ScreenshotIsTheLogicalFrameWithEveryElementDrawn) {
    TempDir dir;
    Frame(DrawSmokeScreen);
    const std::string path = dir.File("shot.png");
    std::string error;
    ASSERT_TRUE(window_->SaveScreenshot(path, error)) << error;
    Image shot = LoadImageFile(path, error);
    ASSERT_FALSE(shot.Empty()) << error;
    // The window is 540 x 960; the picture is the 1080 x 1920 frame all the same.
    EXPECT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.height, 1920);

    auto background = [](const Pixel& px) { return IsBackground(px); };
    auto buttonColour = [](const Pixel& px) { return Near(px, kButton); };
    // The button's corner is the button colour; its label writes light pixels over the middle.
    EXPECT_TRUE(Near(shot.AtLogical(350, 310), kButton));
    EXPECT_GT(CountNot(shot, {440, 330, 200, 80}, buttonColour), 500);
    // Both halves of the greeting are drawn (the Chinese one by the fallback font).
    const Rect lines{90, 1300, 900, 300};
    EXPECT_GT(CountNot(shot, lines, background), 5000);
    const Color placeholder = PlaceholderColor("Sprites/T_按钮_金币.png");
    EXPECT_TRUE(Near(shot.AtLogical(360, 980), placeholder, 3));
    // The placeholder's name is written on it in dark letters.
    int dark = 0;
    for (int y = 800; y < 900; ++y) {
        for (int x = 360; x < 720; ++x) {
            const Pixel& px = shot.AtLogical(x, y);
            dark += px.r < 60 && px.g < 60 && px.b < 60;
        }
    }
    EXPECT_GT(dark, 300);
    // Far from everything, the frame is the background.
    EXPECT_EQ(CountNot(shot, {0, 0, 1080, 200}, background), 0);
}

TEST_F(WindowTest, FrameCanOnlyBeReadOnceShown) {
    std::string error;
    EXPECT_TRUE(window_->ReadFrame(error).Empty());
    EXPECT_FALSE(error.empty());
    window_->BeginFrame();
    error.clear();
    EXPECT_TRUE(window_->ReadFrame(error).Empty());
    EXPECT_FALSE(error.empty());
    window_->Present();
    EXPECT_FALSE(window_->ReadFrame(error).Empty());
}

struct Recorded {
    std::vector<std::string> calls;
    std::vector<PointerEvent> pointers;
};

WindowCallbacks Recorder(Recorded& r) {
    WindowCallbacks cb;
    cb.focus = [&r](bool on) { r.calls.push_back(on ? "focus" : "blur"); };
    cb.pause = [&r](bool on) { r.calls.push_back(on ? "pause" : "resume"); };
    cb.quit = [&r] { r.calls.push_back("quit"); };
    cb.pointer = [&r](const PointerEvent& e) {
        r.pointers.push_back(e);
        r.calls.push_back(e.phase == PointerEvent::Phase::Down   ? "down"
                          : e.phase == PointerEvent::Phase::Move ? "move"
                                                                 : "up");
    };
    return cb;
}

TEST_F(WindowTest, WindowEventsReachTheCallbacksOnce) {
    Recorded r;
    window_->SetCallbacks(Recorder(r));
    using K = SyntheticInput::Kind;
    for (K kind : {K::FocusLost, K::FocusGained, K::Minimised, K::Minimised, K::Restored, K::Restored,
                   K::Close, K::Close}) {
        window_->Inject({kind});
    }
    window_->PollEvents();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"blur", "focus", "pause", "resume", "quit"}));
    EXPECT_TRUE(window_->QuitRequested());
    EXPECT_FALSE(window_->Paused());
}

TEST_F(WindowTest, MouseIsFingerZeroInLogicalPixelsFromTheBottomLeft) {
    Recorded r;
    window_->SetCallbacks(Recorder(r));
    using K = SyntheticInput::Kind;
    // The 540 x 960 window shows the frame at half size without bars.
    window_->Inject({K::MouseMove, 100, 100});  // not pressed: no finger
    window_->Inject({K::MouseDown, 0, 0});
    window_->Inject({K::MouseMove, 270, 480});
    window_->Inject({K::MouseUp, 539, 959});
    window_->PollEvents();
    ASSERT_EQ(r.calls, (std::vector<std::string>{"down", "move", "up"}));
    const Vec2 expected[] = {{1, 1919}, {541, 959}, {1079, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.pointers[i].finger, 0);
        EXPECT_NEAR(r.pointers[i].position.x, expected[i].x, 0.01) << i;
        EXPECT_NEAR(r.pointers[i].position.y, expected[i].y, 0.01) << i;
    }
}

TEST_F(WindowTest, LosingFocusLiftsAHeldFinger) {
    Recorded r;
    window_->SetCallbacks(Recorder(r));
    using K = SyntheticInput::Kind;
    window_->Inject({K::MouseDown, 200, 200});
    window_->Inject({K::FocusLost});
    window_->Inject({K::MouseUp, 210, 210});  // the release arrives after focus came back: nothing more
    window_->PollEvents();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"down", "up", "blur"}));
    ASSERT_EQ(r.pointers.size(), 2u);
    EXPECT_FLOAT_EQ(r.pointers[1].position.x, r.pointers[0].position.x);
}

TEST_F(WindowTest, APressAfterALostReleaseIsATapOfItsOwn) {
    Recorded r;
    window_->SetCallbacks(Recorder(r));
    using K = SyntheticInput::Kind;
    window_->Inject({K::MouseDown, 100, 100});
    window_->Inject({K::MouseMove, 120, 130});  // a pan whose release never comes
    window_->Inject({K::MouseDown, 400, 500});
    window_->Inject({K::MouseUp, 400, 500});
    window_->PollEvents();
    ASSERT_EQ(r.calls, (std::vector<std::string>{"down", "move", "up", "down", "up"}));
    // The lost release lifts the finger where the pan left it; the new press starts where it is.
    EXPECT_FLOAT_EQ(r.pointers[2].position.x, r.pointers[1].position.x);
    EXPECT_FLOAT_EQ(r.pointers[2].position.y, r.pointers[1].position.y);
    EXPECT_FLOAT_EQ(r.pointers[3].position.x, r.pointers[4].position.x);
    EXPECT_FLOAT_EQ(r.pointers[3].position.y, r.pointers[4].position.y);
}

// F11 toggles from the state the window is in, also when something else than F11 set it (on X the window
// manager, by its own key or a tool): a single press is always enough.
TEST_F(WindowTest, F11TogglesFromTheStateTheWindowIsIn) {
    auto pressF11 = [&] {
        window_->Inject({SyntheticInput::Kind::ToggleFullscreen});
        window_->PollEvents();
    };
    auto setFromOutside = [&](bool on) {
        ASSERT_EQ(SDL_SetWindowFullscreen(window_->SdlWindow(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0), 0);
    };
    pressF11();
    EXPECT_TRUE(window_->Fullscreen());
    setFromOutside(false);
    EXPECT_FALSE(window_->Fullscreen());
    pressF11();
    EXPECT_TRUE(window_->Fullscreen());
    pressF11();
    EXPECT_FALSE(window_->Fullscreen());
    setFromOutside(true);
    pressF11();
    EXPECT_FALSE(window_->Fullscreen());
}

TEST(FrameDelta, CappedAtAThirdOfASecondAndNeverNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, float> cases[] = {
        {0.016, 0.016f},    {1.0 / 3.0, 1.0f / 3.0f},
        {0.5, 1.0f / 3.0f}, {30.0, 1.0f / 3.0f},
        {0.0, 0.0f},        {-0.2, 0.0f},
        {nan, 0.0f},
    };
    for (const auto& [in, out] : cases) EXPECT_FLOAT_EQ(CapFrameDelta(in), out) << in;
}

TEST(Letterbox, FrameKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        Letterbox box;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exact fit
        {1000, 960, {230, 0, 540, 960}},  // wide: bars left and right
        {540, 1500, {0, 270, 540, 960}},  // tall: bars above and below
        {1920, 1080, {656, 0, 608, 1080}},
    };
    for (const Case& c : cases) {
        const Letterbox b = FitLetterbox(c.w, c.h, 1080, 1920);
        EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
    }
    // Window points map to logical ones with y flipped; a point on a bar lies outside the frame.
    const Letterbox wide = FitLetterbox(1000, 960, 1080, 1920);
    const Vec2 topLeft = WindowToLogical(wide, 1080, 1920, 230, 0);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1920);
    const Vec2 bottomRight = WindowToLogical(wide, 1080, 1920, 770, 960);
    EXPECT_FLOAT_EQ(bottomRight.x, 1080);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    EXPECT_LT(WindowToLogical(wide, 1080, 1920, 100, 480).x, 0);
    EXPECT_EQ(FitLetterbox(0, 960, 1080, 1920).w, 0);
}

// An environment that holds the variables given (null: unset) and no others.
EnvLookup EnvOf(std::map<std::string, const char*> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second;
    };
}

TEST(DisplayCheck, NoDisplayAsksForHeadless) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool windowPossible;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},    {"", "", "", false},
        {":0", nullptr, nullptr, true},        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "offscreen", true},
    };
    for (const Case& c : cases) {
        const auto message = NoDisplayMessage(
            EnvOf({{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"SDL_VIDEODRIVER", c.driver}}));
        EXPECT_EQ(!message.has_value(), c.windowPossible);
        if (message) {
            EXPECT_NE(message->find("--headless"), std::string::npos);
            EXPECT_EQ(message->find('\n'), std::string::npos);  // one line
        }
    }
}

// Wayland's library finds its socket in the runtime folder, or by an absolute name or a socket handed down.
TEST(DisplayCheck, WaylandIsUnreachableWithoutARuntimeFolderOrASocketOfItsOwn) {
    const struct {
        const char* runtime;
        const char* display;
        const char* socket;
        bool unreachable;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", "wayland-0", "", true},
        {"/run/user/1000", nullptr, nullptr, false},
        {nullptr, "/run/user/1000/wayland-0", nullptr, false},
        {nullptr, nullptr, "7", false},
    };
    for (const auto& c : cases) {
        const EnvLookup env = EnvOf(
            {{"XDG_RUNTIME_DIR", c.runtime}, {"WAYLAND_DISPLAY", c.display}, {"WAYLAND_SOCKET", c.socket}});
        EXPECT_EQ(WaylandUnreachable(env), c.unreachable)
            << (c.runtime ? c.runtime : "-") << " / " << (c.display ? c.display : "-");
    }
}

TEST(DisplayCheck, WithoutDriverKeepsTheOthersInTheirOrder) {
    const struct {
        const char* asked;
        const char* kept;
    } cases[] = {
        {"wayland", ""}, {"wayland,x11", "x11"},           {"x11,Wayland,offscreen", "x11,offscreen"},
        {"x11", "x11"},  {"waylandx,x11", "waylandx,x11"}, {",wayland,,x11,", "x11"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutDriver(c.asked, "wayland"), c.kept) << c.asked;
}

// SDL's fallback when it reaches no display is a driver that shows nothing: refused unless SDL_VIDEODRIVER
// names it.
TEST(DisplayCheck, AnUnseenDriverIsRefusedUnlessNamed) {
    const struct {
        const char* driver;
        const char* asked;
        bool refused;
    } cases[] = {
        {"offscreen", nullptr, true},  {"dummy", "x11", true},  {"offscreen", "offscreen", false},
        {"dummy", "x11,Dummy", false}, {"x11", nullptr, false}, {"wayland", "x11", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnaskedUnseenDriver(c.driver, c.asked), c.refused)
            << c.driver << " / " << (c.asked ? c.asked : "-");
}

}  // namespace
}  // namespace forge::sdl::test
