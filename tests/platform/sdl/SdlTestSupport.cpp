#include "tests/platform/sdl/SdlTestSupport.h"

#include <cstdlib>
#include <random>

namespace forge::sdl::test {
namespace {

// Every test here runs without a display or a sound card.
const bool kEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WindowTest::SetUp() {
    ASSERT_TRUE(kEnvironment);
    std::string error;
    WindowDef def;
    def.windowHeight = 960;
    def.vsync = false;
    window_ = Window::Open(def, error);
    ASSERT_TRUE(window_) << error;
}

Image WindowTest::Frame(const std::function<void(Painter&)>& draw) {
    window_->BeginFrame();
    draw(window_->painter());
    window_->Present();
    std::string error;
    Image image = window_->ReadFrame(error);
    EXPECT_FALSE(image.Empty()) << error;
    return image;
}

bool Near(const Pixel& p, Color c, int tolerance) {
    auto close = [&](uint8_t v, float f) {
        return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

bool IsBackground(const Pixel& p) {
    return Near(p, WindowDef{}.background, 2);
}

int CountNot(const Image& image, const Rect& area, const std::function<bool(const Pixel&)>& same) {
    int count = 0;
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
            if (lo < 0 || x < lo) lo = x;
            if (x > hi) hi = x;
        }
    }
    return {lo, hi};
}

}  // namespace forge::sdl::test
