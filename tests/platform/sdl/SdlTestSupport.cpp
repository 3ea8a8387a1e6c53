/*
 * Gives tests a real window or a whole desktop driver without a display, and the means to judge
 * what was drawn. The SDL drivers are picked through the environment during static initialisation,
 * ahead of the fixtures that open a window. A test then draws or runs a frame, gets it back as an
 * image, and counts or measures its pixels in logical coordinates. Taps go the other way: a
 * logical point becomes window pixels, which are injected as mouse input.
 */
#include "tests/platform/sdl/SdlTestSupport.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"

#include <cstdlib>
#include <random>

namespace forge::sdl::test {
namespace {

// Every test here runs without a display or a sound card: on SDL's offscreen driver, or on the one
// FORGE_TEST_VIDEODRIVER names (the sanitizer run names the dummy driver, as the offscreen one loads the
// system's GL libraries, whose leaks are not ours).
const bool kEnvironment = [] {
    const char* named = std::getenv("FORGE_TEST_VIDEODRIVER");
    // An unset or empty name falls back to offscreen. The final 1 overwrites a value inherited
    // from the shell.
    setenv("SDL_VIDEODRIVER", named && *named ? named : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    path_ =
        std::filesystem::temp_directory_path() / ("forge-sdl-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WindowTest::SetUp() {
    ASSERT_TRUE(kEnvironment);
    std::string error;
    WindowDef def;
    def.windowHeight = 960;
    def.vsync = false;
    def.maxFramesPerSecond = 0;
    window_ = Window::Open(def, error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use window_
    // unchecked.
    ASSERT_TRUE(window_) << error;
}

Image WindowTest::Frame(const std::function<void(Painter&)>& draw) {
    window_->BeginFrame();
    draw(window_->painter());
    window_->Present();
    std::string error;
    Image image = window_->ReadFrame(error);
    // ASSERT needs a void function, so a failed read is recorded here and the image still goes
    // back to the caller.
    EXPECT_FALSE(image.Empty()) << error;
    return image;
}

void DesktopTest::SetUp() {
    ASSERT_TRUE(kEnvironment);
    DesktopConfig config;
    config.catalogs = catalogs;
    config.window.windowHeight = 960;
    config.window.vsync = false;
    config.window.maxFramesPerSecond = 0;
    config.fixedStepSeconds = 0.02f;
    config.sound = sound;
    std::string error;
    driver_ = DesktopDriver::Open(config, error);
    ASSERT_TRUE(driver_) << error;
}

Image DesktopTest::Frame() {
    EXPECT_TRUE(driver_->RunFrame());
    std::string error;
    Image image = driver_->GetWindow().ReadFrame(error);
    EXPECT_FALSE(image.Empty()) << error;
    return image;
}

eng::Node* DesktopTest::Canvas(const std::string& name, int sortingOrder) {
    eng::Node* n = eng::Node::Create(name);
    n->EnsureRect();
    n->Add<eng::Canvas>()->sortingOrder = sortingOrder;
    return n;
}

eng::Node* DesktopTest::Box(const std::string& name, eng::Node* parent, Vec2 centre, Vec2 size, Color color) {
    eng::Node* n = eng::Node::Create(name, parent);
    eng::RectData& r = n->EnsureRect();
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    n->Add<eng::Image>()->color = color;
    return n;
}

Vec2 DesktopTest::WindowPoint(Vec2 logical) const {
    const Window& w = driver_->GetWindow();
    const Letterbox box = w.CurrentLetterbox();
    // Logical y grows upwards and window y downwards, hence the flip. In a letterbox at y 0, 960
    // high, with a logical height of 1920, y = 1900 lands at 10.
    return {box.x + logical.x * box.w / w.LogicalWidth(),
            box.y + (w.LogicalHeight() - logical.y) * box.h / w.LogicalHeight()};
}

void DesktopTest::Tap(Vec2 logical) {
    Window& w = driver_->GetWindow();
    const Vec2 at = WindowPoint(logical);
    w.Inject({SyntheticInput::Kind::MouseDown, at.x, at.y});
    // The press gets a frame of its own before the release is queued.
    Frame();
    w.Inject({SyntheticInput::Kind::MouseUp, at.x, at.y});
    Frame();
}

std::string WritePng(const TempDir& dir, const std::string& name, int width, int height,
                     const std::function<Pixel(int x, int row)>& at) {
    Image picture;
    picture.width = width;
    picture.height = height;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(at(x, row));
    const std::string file = dir.File(name);
    std::string error;
    EXPECT_TRUE(SavePng(picture, file, error)) << error;
    return file;
}

bool Near(const Pixel& p, Color c, int tolerance) {
    auto close = [&](uint8_t v, float f) {
        // Rounds the float channel to a byte before comparing: 0.5 gives 128, so a tolerance of 2
        // accepts 126 to 130. Alpha is not compared.
        return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

bool IsBackground(const Pixel& p) {
    return Near(p, WindowDef{}.background, 2);
}

int CountNot(const Image& image, const Rect& area, const std::function<bool(const Pixel&)>& same) {
    int count = 0;
    // The far edges are excluded: x = 100 with width 880 covers columns 100 to 979.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(RectTop(area)); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(RectRight(area)); ++x) {
            if (!same(image.AtLogical(x, y))) ++count;
        }
    }
    return count;
}

std::pair<int, int> InkSpanX(const Image& image, const Rect& band) {
    int lo = -1;
    int hi = -1;
    for (int y = static_cast<int>(band.y); y < static_cast<int>(RectTop(band)); ++y) {
        for (int x = static_cast<int>(band.x); x < static_cast<int>(RectRight(band)); ++x) {
            if (IsBackground(image.AtLogical(x, y))) continue;
            // The first hit replaces the -1; after that only a smaller x does, as rows can start
            // further left. Both ends returned are inclusive.
            if (lo < 0 || x < lo) lo = x;
            if (x > hi) hi = x;
        }
    }
    return {lo, hi};
}

}  // namespace forge::sdl::test
