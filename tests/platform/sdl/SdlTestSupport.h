#pragma once
// A window on SDL's offscreen driver (no display needed) and pixel checks for what it drew.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Node.h"
#include "platform/sdl/DesktopDriver.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Window.h"

namespace forge::sdl::test {

// Colours the drawing tests paint with and look for.
inline const Color kRed{1, 0, 0, 1};
inline const Color kGreen{0, 1, 0, 1};
inline const Color kBlue{0, 0, 1, 1};
inline const Color kYellow{1, 1, 0, 1};
inline const Color kWhite{1, 1, 1, 1};

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { window_.reset(); }

    // Draws one frame and returns it as shown.
    Image Frame(const std::function<void(Painter&)>& draw);
    Painter& P() { return window_->painter(); }

    static Color Background() { return WindowDef{}.background; }

    std::unique_ptr<Window> window_;
};

// The desktop driver on a 540 x 960 offscreen window, without sound unless asked, at a fixed 20 ms step.
// Scenes are built in code; `catalogs` (set before SetUp) are read by the engine.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { driver_.reset(); }

    // Runs one frame and returns it as shown.
    Image Frame();
    // An overlay canvas filling the screen.
    eng::Node* Canvas(const std::string& name, int sortingOrder = 0);
    // A plain rectangle of `color` centred on `centre` of its parent (parent space), of `size`.
    eng::Node* Box(const std::string& name, eng::Node* parent, Vec2 centre, Vec2 size, Color color);
    // Window pixels over a logical point.
    Vec2 WindowPoint(Vec2 logical) const;
    // A mouse press and release on a logical point, each followed by a frame.
    void Tap(Vec2 logical);

    std::vector<std::filesystem::path> catalogs;
    bool sound = false;  // set before SetUp: the driver opens the (silent) sound device
    std::unique_ptr<DesktopDriver> driver_;
};

// Writes a picture of `width` x `height` whose pixel at (x, row from the top) is `at(x, row)`.
std::string WritePng(const TempDir& dir, const std::string& name, int width, int height,
                     const std::function<Pixel(int x, int row)>& at);

// Rotation (degrees counter-clockwise) and scale about a pivot, as a node's placement would give.
inline Affine RotateScaleAbout(Vec2 pivot, float degrees, Vec2 scale = {1.0f, 1.0f}) {
    return Affine::FromTRS(eng::Vec3(pivot), eng::Quat::Euler(0, 0, degrees),
                           eng::Vec3(scale.x, scale.y, 1.0f)) *
           Affine::FromTRS(eng::Vec3(-pivot), eng::Quat::Identity(), eng::Vec3::One());
}

inline TextDraw Words(std::string text, Rect box, float size) {
    TextDraw t;
    t.text = std::move(text);
    t.box = box;
    t.size = size;
    return t;
}

inline ImageDraw Picture(std::string sprite, Rect rect) {
    ImageDraw image;
    image.sprite = std::move(sprite);
    image.rect = rect;
    return image;
}

bool Near(const Pixel& p, Color c, int tolerance = 6);
bool IsBackground(const Pixel& p);
// Pixels inside a logical rectangle that are not the background.
int CountNot(const Image& image, const Rect& area, const std::function<bool(const Pixel&)>& same);
// The logical x range of pixels in a horizontal band that are not the background; {-1, -1} for none.
std::pair<int, int> InkSpanX(const Image& image, const Rect& band);

}  // namespace forge::sdl::test
