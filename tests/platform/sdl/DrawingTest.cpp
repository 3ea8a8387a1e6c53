/*
 * Draws through a painter into a test window, reads the frame back and checks single pixels or
 * counts of them: fills, transforms, blending, textures and broken numbers. Points belong to a
 * 1080 x 1920 frame whose y grows upwards. The last two tests need no window and check how picture
 * files are written and read, and how placeholders get their colours and short names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/Placeholder.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

// Tests a single pixel against plain red, so it suits only shapes drawn in opaque kRed, at points
// well away from their edges.
bool Filled(const Image& image, Vec2 p) {
    return Near(image.AtLogical(static_cast<int>(p.x), static_cast<int>(p.y)), kRed);
}

TEST_F(WindowTest, FillsKeepTheRightPartOfTheImage) {
    // A 400 x 400 image centred at (540, 960); points a quarter of the way in from each side.
    const Rect rect{340, 760, 400, 400};
    // The image spans x from 340 to 740 and y from 760 to 1160. Each point is 100 away from the
    // nearest edge and from the line where its fill is cut, so smoothing at a border cannot change
    // the result.
    const Vec2 left{440, 960}, right{640, 960}, top{540, 1060}, bottom{540, 860};
    const Vec2 upperLeft{440, 1060}, upperRight{640, 1060}, lowerLeft{440, 860}, lowerRight{640, 860};
    // Points in filled must show the image and points in empty the background. A point in neither
    // list is not checked, such as the lower left one in the clockwise quarter.
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        std::vector<Vec2> filled;
        std::vector<Vec2> empty;
    };
    // For the radial fills, origin 0 is the top. Clockwise from there, 0.25 covers the upper right
    // quarter, 0.5 the right half, and 0.75 all but the upper left; counter-clockwise, 0.25 covers
    // the upper left.
    const Case cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0.5f, 0, true, {left}, {right}},
        {"horizontal from right", FillMethod::Horizontal, 0.5f, 1, true, {right}, {left}},
        {"vertical from bottom", FillMethod::Vertical, 0.5f, 0, true, {bottom}, {top}},
        {"vertical from top", FillMethod::Vertical, 0.5f, 1, true, {top}, {bottom}},
        {"radial quarter clockwise",
         FillMethod::Radial360,
         0.25f,
         0,
         true,
         {upperRight},
         {upperLeft, lowerRight}},
        {"radial quarter counter-clockwise",
         FillMethod::Radial360,
         0.25f,
         0,
         false,
         {upperLeft},
         {upperRight, lowerLeft}},
        {"radial half",
         FillMethod::Radial360,
         0.5f,
         0,
         true,
         {upperRight, lowerRight},
         {upperLeft, lowerLeft}},
        {"radial three quarters",
         FillMethod::Radial360,
         0.75f,
         0,
         true,
         {upperRight, lowerRight, lowerLeft},
         {upperLeft}},
        {"radial full",
         FillMethod::Radial360,
         1.0f,
         0,
         true,
         {upperLeft, upperRight, lowerLeft, lowerRight},
         {}},
        {"nothing at zero", FillMethod::Horizontal, 0.0f, 0, true, {}, {left, right}},
        {"no fill ignores the amount", FillMethod::None, 0.0f, 0, true, {left, right}, {}},
    };
    for (const Case& c : cases) {
        const Image frame = Frame([&](Painter& p) {
            ImageDraw image = Picture("bar", rect);
            image.file = "/nonexistent/bar.png";
            image.color = kRed;
            image.fill = c.method;
            image.fillAmount = c.amount;
            image.fillOrigin = c.origin;
            image.clockwise = c.clockwise;
            // A sprite whose file is missing is filled like any other.
            p.DrawImage(image);
        });
        // With no file to load, the image is drawn in the placeholder colour of its name,
        // multiplied by the draw colour.
        const Color body = Tint(PlaceholderColor("bar"), kRed);
        for (const Vec2& v : c.filled) {
            EXPECT_TRUE(Near(frame.AtLogical(static_cast<int>(v.x), static_cast<int>(v.y)), body))
                << c.name << " at " << v.x << "," << v.y;
        }
        for (const Vec2& v : c.empty) {
            EXPECT_TRUE(IsBackground(frame.AtLogical(static_cast<int>(v.x), static_cast<int>(v.y))))
                << c.name << " at " << v.x << "," << v.y;
        }
    }
}

TEST_F(WindowTest, RotationScaleAndAlphaPlaceAndBlendTheRectangle) {
    const Rect bar{340, 910, 400, 100};  // wide bar centred at (540, 960)
    const Vec2 centre{540, 960};
    // Turned by 90 degrees about its centre, the bar covers x from 490 to 590 and y from 760 to
    // 1160. So (540, 1120) is now inside, and (700, 960), which the unturned bar covered, is
    // outside.
    const Image turned = Frame([&](Painter& p) { p.FillRect(bar, kRed, RotateScaleAbout(centre, 90.0f)); });
    EXPECT_TRUE(Filled(turned, {540, 1120}));  // now tall
    EXPECT_FALSE(Filled(turned, {700, 960}));

    // Half the width about the same centre leaves x from 440 to 640: 630 is just inside, 700
    // outside. Scaling from a corner instead would move both edges and fail here.
    const Image scaled = Frame([&](Painter& p) {
        p.FillRect(bar, kRed, RotateScaleAbout(centre, 0.0f, {0.5f, 1.0f}));
    });
    EXPECT_TRUE(Filled(scaled, {630, 960}));
    EXPECT_FALSE(Filled(scaled, {700, 960}));

    const Image half = Frame([&](Painter& p) {
        p.Clear(kBlue);
        p.FillRect(bar, WithAlpha(kRed, 0.5f));
    });
    // Half of red over blue is 0.5 * (1, 0, 0) + 0.5 * (0, 0, 1) = (0.5, 0, 0.5). The wider
    // tolerance leaves room for rounding in the blend.
    EXPECT_TRUE(Near(half.AtLogical(540, 960), {0.5f, 0.0f, 0.5f, 1.0f}, 4));
}

TEST_F(WindowTest, ImagesComeFromFilesWithTintAndAtlasRegion) {
    TempDir dir;
    // Left half red, right half blue; wide enough that filtering blends only a few pixels at the seam.
    Image picture;
    picture.width = 64;
    picture.height = 4;
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 64; ++x)
            picture.pixels.push_back(x < 32 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255});
    }
    std::string error;
    const std::string file = dir.File("pair.png");
    ASSERT_TRUE(SavePng(picture, file, error)) << error;
    const auto size = P().ImageSize(file);
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(size->x, 64);

    // The resolver refers to local variables of this test, so it must not be called once the test
    // body has returned.
    P().SetSpriteResolver([&](std::string_view name, int) { return SpriteLook{name == "pair" ? file : ""}; });
    const Image frame = Frame([&](Painter& p) {
        p.DrawImage(Picture("pair", {100, 100, 400, 200}));
        ImageDraw right = Picture("pair", {600, 100, 400, 200});
        // The region is given in fractions of the texture: start at half its width and take half
        // its width. The rectangle from x = 600 to 1000 then shows blue only.
        right.uv = {0.5f, 0.0f, 0.5f, 1.0f};
        right.color = {0.5f, 0.5f, 0.5f, 1.0f};
        p.DrawImage(right);
    });
    EXPECT_TRUE(Near(frame.AtLogical(150, 200), kRed));
    EXPECT_TRUE(Near(frame.AtLogical(450, 200), kBlue));
    // Only the blue half, at half brightness, fills the second rectangle.
    EXPECT_TRUE(Near(frame.AtLogical(620, 200), {0, 0, 0.5f, 1}, 4));
    // Together, 620 and 980 test both ends of the rectangle. If the region were ignored, the left
    // end would come out as dark red.
    EXPECT_TRUE(Near(frame.AtLogical(980, 200), {0, 0, 0.5f, 1}, 4));
}

TEST_F(WindowTest, BrokenNumbersDrawNothingInsteadOfFailing) {
    // Every ordered comparison with NaN is false, so a guard such as "width <= 0" lets it through.
    // It needs a check of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Image frame = Frame([&](Painter& p) {
        p.FillRect({nan, 100, 200, 200}, kRed);
        p.FillRect({100, 100, 200, 200}, kRed, RotateScaleAbout({0, 0}, 0, {inf, 1}));
        ImageDraw image = Picture("bar", {100, 100, 200, 200});
        image.fill = FillMethod::Radial360;
        image.fillAmount = nan;
        p.DrawImage(image);
        p.DrawText(Words("x", {100, 100, 200, 200}, nan));
    });
    // The whole frame is counted, so a single stray pixel from any of these draws fails the test.
    EXPECT_EQ(CountNot(frame, {0, 0, 1080, 1920}, IsBackground), 0);
    // An absurd size is drawn at the largest size there is, not allocated as asked.
    EXPECT_LT(P().MeasureText(Words("W", {0, 0, 1080, 1920}, 1.0e9f)).y, 1500.0f);
}

TEST(PictureFile, APictureIsWrittenWholeOrFailsWithItsReason) {
    TempDir dir;
    Image picture;
    picture.width = 8;
    picture.height = 2;
    // The pixel list holds width * height entries, here 8 * 2 = 16.
    picture.pixels.assign(16, Pixel{10, 20, 30, 255});
    std::string error;
    // Over an older file: the new picture replaces it, and reads back as it was drawn.
    const std::string file = dir.File("shot.png");
    { std::ofstream(file) << "an older picture"; }
    ASSERT_TRUE(SavePng(picture, file, error)) << error;
    const Image read = LoadImageFile(file, error);
    ASSERT_EQ(read.width, 8) << error;
    // The last pixel of the last row is read, which shows that the file was complete to its end.
    EXPECT_EQ(read.At(7, 1), (Pixel{10, 20, 30, 255}));

    // Each place the picture cannot reach, and what the failure says.
    struct Case {
        std::string path;
        const char* reason;
    };
    // The paths fail at different stages. On Linux /dev/full can be opened but refuses the data
    // written to it, so the writer must check for errors after opening too. The missing folder and
    // the directory already fail on opening.
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {dir.File("no-such-folder/shot.png"), "No such file or directory"},
        {dir.File(""), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A message left over from the previous case could otherwise satisfy the search for the
        // reason.
        error.clear();
        EXPECT_FALSE(SavePng(picture, c.path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Placeholder, ColourIsStablePerNameAndNamesAreShort) {
    const Color a = PlaceholderColor("T_按钮_金币");
    const Color b = PlaceholderColor("T_按钮_金币");
    const Color c = PlaceholderColor("T_货币钻石");
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_TRUE(a.r != c.r || a.g != c.g || a.b != c.b);
    // A colour word in the name gives the colour: the affordable green face and its grey twin differ at a
    // glance.
    const Color green = PlaceholderColor("T_按钮_绿2");
    const Color grey = PlaceholderColor("T_按钮_绿2_灰色");
    EXPECT_GT(green.g, green.r + 0.15f);
    EXPECT_GT(green.g, green.b + 0.15f);
    // This name holds both the word for green and the word for grey. Grey wins, which makes all
    // three channels equal.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    for (const char* name : {"", "a", "T_按钮_金币", "T_按钮_绿_灰色", "T_史莱姆_蓝", "icons/very/long/name.png"}) {
        // The check below weighs the channels by their Rec. 709 luminance. A grey of 0.4 passes
        // with 0.4, while pure blue would reach only 0.07, so a blue placeholder must have some
        // red or green mixed in.
        const Color k = PlaceholderColor(name);
        // Bright enough for the dark label on it.
        EXPECT_GT(0.2126f * k.r + 0.7152f * k.g + 0.0722f * k.b, 0.35f) << name;
        EXPECT_EQ(k.a, 1.0f);
    }
    // Folders go at either kind of slash, and a picture extension goes in upper or lower case. The
    // ".5" of "x1.5" is no such extension and stays, and ".png" is kept whole, since cutting it
    // would leave no name.
    const std::pair<const char*, const char*> names[] = {
        {"UI/Icons/T_货币钻石.png", "T_货币钻石"},
        {"T_按钮_金币", "T_按钮_金币"},
        {"x1.5", "x1.5"},
        {"a\\b\\c.PNG", "c"},
        {".png", ".png"},
    };
    for (const auto& [in, out] : names) EXPECT_EQ(ShortSpriteName(in), out) << in;
}

}  // namespace
}  // namespace forge::sdl::test
