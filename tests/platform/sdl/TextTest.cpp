#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/Placeholder.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Utf8.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

TEST(Fonts, FallbackChainComesFromTheDebianPackages) {
    const FontSearch found = FindFontFiles();
    ASSERT_TRUE(found.error.empty()) << found.error;
    ASSERT_EQ(found.files.size(), 3u);
    EXPECT_NE(found.files[0].path.find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(found.files[1].path.find("wqy-microhei"), std::string::npos);
    EXPECT_EQ(found.files[2].script, "Thai");

    TempDir empty;
    const FontSearch none = FindFontFiles(empty.File(""));
    EXPECT_TRUE(none.files.empty());
    EXPECT_NE(none.error.find("fonts-wqy-microhei"), std::string::npos);
    EXPECT_EQ(none.missing.size(), 3u);
}

TEST_F(WindowTest, EachCharacterTakesTheFirstFontThatHasIt) {
    FontLibrary& fonts = P().Text().Fonts();
    const std::pair<char32_t, const char*> cases[] = {
        {U'A', "DejaVuSans"}, {U'é', "DejaVuSans"}, {U'中', "wqy"},
        {U'锻', "wqy"},       {U'ก', "tlwg"},       {U'ア', "wqy"},
    };
    for (const auto& [cp, file] : cases) {
        EXPECT_NE(fonts.File(static_cast<size_t>(fonts.FontFor(cp))).path.find(file), std::string::npos)
            << static_cast<uint32_t>(cp);
    }
}

std::vector<std::string> LineTexts(Painter& p, const TextDraw& t) {
    std::vector<std::string> out;
    for (const auto& line : p.Text().Lines(t, p)) out.push_back(line.text);
    return out;
}

TEST_F(WindowTest, LinesBreakAtSpacesBetweenChineseCharactersAndInsideOverlongWords) {
    TextDraw t;
    t.size = 40;
    t.box = {0, 0, 260, 400};
    t.text = "forge the blade again";
    const auto words = LineTexts(P(), t);
    ASSERT_GE(words.size(), 2u);
    std::string joined;
    for (const auto& w : words) joined += (joined.empty() ? "" : " ") + w;
    EXPECT_EQ(joined, t.text);  // broken only at spaces, each of which ends a line or stays in one

    t.text = "铁匠铺里的锻造台，打造武器";
    t.box.width = 200;
    const auto han = LineTexts(P(), t);
    ASSERT_GE(han.size(), 2u);
    std::string all;
    for (const auto& line : han) {
        EXPECT_NE(line.rfind("，", 0), 0u) << "a comma starts a line";
        all += line;
    }
    EXPECT_EQ(all, t.text);

    t.text = "Supercalifragilisticexpialidocious";
    t.box.width = 150;
    const auto pieces = P().Text().Lines(t, P());
    ASSERT_GE(pieces.size(), 2u);
    for (const auto& line : pieces) EXPECT_LE(line.width, 150.0f) << line.text;

    // A word a little too wide for its box (a translated button label) is set smaller on one line; a Thai
    // sentence, written without spaces, still breaks.
    t.text = "Forschung";
    t.box.width = 1000;
    const float full = P().Text().Lines(t, P()).front().width;
    t.box.width = full * 0.8f;
    const auto shrunk = P().Text().Lines(t, P());
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_EQ(shrunk[0].text, "Forschung");
    EXPECT_LE(shrunk[0].width, t.box.width);
    t.text = "การตีเหล็กทำให้ดาบคมขึ้นทุกครั้ง";
    t.box.width = 1000;
    const float thai = P().Text().Lines(t, P()).front().width;
    t.box.width = thai * 0.8f;
    EXPECT_GE(LineTexts(P(), t).size(), 2u);
    // Quotes and the ellipsis belong to the word they end.
    t.text = "Laden…";
    t.box.width = 1000;
    const float ellipsis = P().Text().Lines(t, P()).front().width;
    t.box.width = ellipsis * 0.8f;
    EXPECT_EQ(LineTexts(P(), t), std::vector<std::string>{"Laden…"});

    // Lines that would run out of the bottom of a short box are set smaller until they fit.
    t.text = "forge the blade again and again";
    t.box = {0, 0, 260, 1000};
    const Vec2 tall = P().Text().Run(t, P(), false);
    ASSERT_GE(LineTexts(P(), t).size(), 3u);
    t.box.height = tall.y * 0.6f;
    EXPECT_LE(P().Text().Run(t, P(), false).y, t.box.height);
    t.box = {0, 0, 260, 400};

    t.text = "one\ntwo\n";
    t.box.width = 1000;
    EXPECT_EQ(LineTexts(P(), t), (std::vector<std::string>{"one", "two", ""}));

    t.text = "forge the blade again";
    t.box.width = 100;
    t.wrap = false;
    EXPECT_EQ(LineTexts(P(), t).size(), 1u);
}

// Where a line may end in a script written without spaces: Thai lines break between words (which keeps a
// vowel written before its consonant with it, and a vowel that follows one off the start of a line), and
// Japanese and Chinese lines never begin with small kana or an ellipsis. Each of the game's sentences is laid
// out at many widths, each wider than its longest run that may not break.
TEST_F(WindowTest, LinesBreakOnlyWhereTheScriptAllows) {
    struct Case {
        const char* text;
        std::u32string mayNotEnd;
        std::u32string mayNotBegin;
        std::vector<std::string> words;  // where given, every line holds whole words
    };
    const Case cases[] = {
        {"ยินดีต้อนรับสู่โรงตีเหล็ก! ปลดล็อกสายการผลิตที่สองกันเลย",
         U"เแโใไ",
         U"ะาำๆ",
         {"ยินดี", "ต้อนรับ", "สู่", "โรง", "ตี", "เหล็ก!", "ปลด", "ล็อก", "สาย", "การ", "ผลิต", "ที่", "สอง", "กัน",
          "เลย"}},
        {"อาวุธทุกชิ้นที่ขายได้จะทำให้คุณได้เหรียญ", U"เแโใไ", U"ะาำๆ", {}},
        {"ไม่มีโฆษณา", U"", U"", {"ไม่", "มี", "โฆษณา"}},
        {"トロッコが武器を武器棚まで運ぶよ。ショップでチャレンジしよう", U"", U"ッョャー。", {}},
        {"加载中……请稍后再试", U"", U"…", {}},
    };
    auto codePoints = [](const std::string& line) {
        std::u32string cps;
        for (size_t pos = 0; pos < line.size();) cps += NextCodePoint(line, pos);
        return cps;
    };
    TextDraw t;
    t.size = 40;
    for (const Case& c : cases) {
        t.text = c.text;
        t.box = {0, 0, 2000, 2000};
        const float full = P().Text().Lines(t, P()).front().width;
        for (float width = 160.0f; width < full; width += 7.0f) {
            t.box.width = width;
            const auto lines = LineTexts(P(), t);
            std::string all;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::u32string line = codePoints(lines[i]);
                if (line.empty()) continue;
                all += lines[i];
                std::erase(all, ' ');
                if (!c.words.empty()) {
                    std::string whole;
                    bool atWordEnd = false;
                    for (const std::string& word : c.words) {
                        whole += word;
                        atWordEnd = atWordEnd || whole == all;
                    }
                    EXPECT_TRUE(atWordEnd) << c.text << " at " << width << ": " << lines[i];
                }
                if (i + 1 < lines.size()) {
                    EXPECT_EQ(c.mayNotEnd.find(line.back()), std::u32string::npos)
                        << c.text << " at " << width << ": " << lines[i];
                }
                if (i > 0) {
                    EXPECT_EQ(c.mayNotBegin.find(line.front()), std::u32string::npos)
                        << c.text << " at " << width << ": " << lines[i];
                }
            }
            std::string expected = c.text;
            std::erase(expected, ' ');
            EXPECT_EQ(all, expected) << "no character lost at " << width;
        }
    }
}

// A Chinese or Japanese label that would wrap to leave one character alone on its last line is set smaller
// to join it to the others; a text whose last line holds more keeps its size.
TEST_F(WindowTest, NoCharacterIsLeftAloneOnTheLastLine) {
    struct Case {
        const char* text;
        float width;
        size_t lines;
    };
    const Case cases[] = {
        {"広告なし", 90, 1},
        {"去广告", 60, 1},
        {"七日登录！", 90, 1},
        {"広告なしです", 90, 2},
    };
    for (const Case& c : cases) {
        TextDraw t;
        t.size = 28;
        t.text = c.text;
        t.box = {0, 0, c.width, 90};
        const auto lines = P().Text().Lines(t, P());
        EXPECT_EQ(lines.size(), c.lines) << c.text;
        for (const auto& line : lines) EXPECT_LE(line.width, c.width) << c.text;
    }
}

TEST_F(WindowTest, AlignmentPlacesTheTextInItsBox) {
    const Rect box{100, 900, 880, 120};
    struct Case {
        HAlign align;
        int minLeft, maxLeft, minRight, maxRight;
    };
    const Case cases[] = {
        {HAlign::Left, 100, 110, 100, 600},
        {HAlign::Right, 500, 980, 968, 980},
    };
    for (const Case& c : cases) {
        const Image frame = Frame([&](Painter& p) {
            TextDraw t = Words("Hammer", box, 60);
            t.halign = c.align;
            p.DrawText(t);
        });
        const auto [lo, hi] = InkSpanX(frame, box);
        EXPECT_GE(lo, c.minLeft);
        EXPECT_LE(lo, c.maxLeft);
        EXPECT_GE(hi, c.minRight);
        EXPECT_LE(hi, c.maxRight);
    }
    // Centred text has as much room on either side.
    const Image centred = Frame([&](Painter& p) { p.DrawText(Words("Hammer", box, 60)); });
    const auto [lo, hi] = InkSpanX(centred, box);
    EXPECT_NEAR((lo - 100) - (980 - hi), 0, 8);
    // Top and bottom alignment move the text to the box's edges.
    for (VAlign v : {VAlign::Top, VAlign::Bottom}) {
        const Image frame = Frame([&](Painter& p) {
            TextDraw t = Words("Hammer", {100, 500, 880, 600}, 60);
            t.valign = v;
            p.DrawText(t);
        });
        const bool top = v == VAlign::Top;
        EXPECT_GT(CountNot(frame, {100, top ? 1020.0f : 500.0f, 880, 80}, IsBackground), 200);
        EXPECT_EQ(CountNot(frame, {100, top ? 500.0f : 1020.0f, 880, 80}, IsBackground), 0);
    }
}

TEST_F(WindowTest, OutlineDrawsAroundTheLettersInItsColour) {
    auto draw = [&](bool outline) {
        return Frame([&](Painter& p) {
            TextDraw t = Words("Gold +120", {100, 900, 880, 150}, 70);
            t.outline = outline;
            t.outlineColor = {1, 0, 0, 1};
            t.outlineWidth = 4;
            p.DrawText(t);
        });
    };
    auto red = [](const Pixel& px) { return !(px.r > 200 && px.g < 60 && px.b < 60); };
    const Rect area{100, 900, 880, 150};
    EXPECT_EQ(CountNot(draw(false), area, red), 0);
    EXPECT_GT(CountNot(draw(true), area, red), 300);
}

TEST_F(WindowTest, SpriteTagsDrawInlineAndTextIsRenderedOnce) {
    const Rect box{100, 900, 880, 100};
    auto draw = [&](const std::string& text) {
        return Frame([&](Painter& p) {
            TextDraw t = Words(text, box, 60);
            t.halign = HAlign::Left;
            p.DrawText(t);
        });
    };
    const Image frame = draw("<sprite name=T_按钮_金币> 1.5K");
    const Color coin = PlaceholderColor("T_按钮_金币");
    // The sprite is one em square at the start of the line.
    EXPECT_GT(CountNot(frame, {105, 930, 40, 40}, [&](const Pixel& px) { return !Near(px, coin, 3); }), 1000);
    EXPECT_EQ(LineTexts(P(), Words("<sprite name=T_按钮_金币> 1.5K", box, 60)),
              (std::vector<std::string>{"<sprite> 1.5K"}));

    const int64_t before = P().Text().RenderCount();
    draw("<sprite name=T_按钮_金币> 1.5K");
    EXPECT_EQ(P().Text().RenderCount(), before);  // the same words come from the cache
    draw("<sprite name=T_按钮_金币> 1.6K");
    EXPECT_GT(P().Text().RenderCount(), before);
}

TEST(RichText, MarkupBecomesSpansAndStrayBracketsStayText) {
    const Color white{1, 1, 1, 0.5f};
    auto spans = ParseRichText("<color=#FFB000><size=120%>+5 x2</color> done", 40, white);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, "+5 x2");
    EXPECT_FLOAT_EQ(spans[0].size, 48);
    EXPECT_NEAR(spans[0].color.g, 176 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(spans[0].color.a, 0.5f);  // the base alpha (a fade) holds inside a colour tag
    EXPECT_EQ(spans[1].text, " done");        // the colour ends, the unclosed size goes on
    EXPECT_FLOAT_EQ(spans[1].size, 48);
    EXPECT_FLOAT_EQ(spans[1].color.r, 1);

    struct Case {
        const char* text;
        std::vector<std::string> parts;  // text spans as they are, sprites as [name] or [#index], breaks as |
    };
    const Case cases[] = {
        {"<sprite name=T_按钮_金币> {0}", {"[T_按钮_金币]", " {0}"}},
        {"<sprite name=\"T_货币钻石\">5", {"[T_货币钻石]", "5"}},
        {"<sprite=0>转盘旋转", {"[#0]", "转盘旋转"}},
        {"<sprite index=3>", {"[#3]"}},
        {"<sprite=\"icons\" name=\"ad\">", {"[ad]"}},
        {"a<br>b\nc", {"a", "|", "b", "|", "c"}},
        {"1 < 2 > 0", {"1 < 2 > 0"}},
        {"<b>bold</b>", {"<b>bold</b>"}},
        {"x</color></size>y", {"xy"}},
        {"<color=red>no", {"<color=red>no"}},
        {"<sprite>", {"<sprite>"}},
        {"tail<", {"tail<"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        for (const TextSpan& s : ParseRichText(c.text, 40, white)) {
            if (s.kind == TextSpan::Kind::Text) parts.push_back(s.text);
            if (s.kind == TextSpan::Kind::LineBreak) parts.push_back("|");
            if (s.kind == TextSpan::Kind::Sprite) {
                parts.push_back(s.text.empty() ? "[#" + std::to_string(s.spriteIndex) + "]"
                                               : "[" + s.text + "]");
            }
        }
        EXPECT_EQ(parts, c.parts) << c.text;
    }

    Color c;
    EXPECT_TRUE(ParseHexColor("#0f08", c));
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_NEAR(c.a, 136 / 255.0f, 1e-6);
    for (const char* bad : {"", "#", "#12", "#12345", "#GGGGGG", "FFFFFF"})
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

TEST(Utf8, DamagedBytesBecomeReplacementCharactersAndNeverStall) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> points;
    };
    const Case cases[] = {
        {"a中", {U'a', U'中'}},
        {"\xF0\x9F\x94\xA8", {0x1F528}},             // a hammer, four bytes
        {"\xE4\xB8", {0xFFFD, 0xFFFD}},              // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        size_t pos = 0;
        while (pos < c.bytes.size()) got.push_back(NextCodePoint(c.bytes, pos));
        EXPECT_EQ(got, c.points);
    }
}

}  // namespace
}  // namespace forge::sdl::test
