#pragma once
// Lays out and draws text: markup, per-character font fallback, wrapping in a box, alignment, outline and
// inline sprites. Words are rendered once into textures and kept while they are drawn, so a text that does
// not change costs no font rendering after its first frame.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/ThaiWords.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace forge::sdl {

class Painter;
struct TextDraw;

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, std::vector<FontFile> fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Lays `text` out (inline sprites take their width from `painter`) and, when `draw` is set, draws it.
    // Returns the block's size.
    Vec2 Run(const TextDraw& text, Painter& painter, bool draw);

    // One line of the laid-out text, for callers that need the lines themselves.
    struct LineInfo {
        std::string text;  // the line's characters, without markup, without the trailing blanks
        float width = 0.0f;
    };
    std::vector<LineInfo> Lines(const TextDraw& text, Painter& painter);

    FontLibrary& Fonts() { return fonts_; }
    // Word textures rendered so far: stays the same while only already-seen text is drawn.
    int64_t RenderCount() const { return renders_; }
    // Ages the word cache; textures unused for a few seconds are freed.
    void EndFrame();

private:
    struct Piece {
        float width = 0.0f;              // advance of the word, from the font's metrics
        SDL_Texture* texture = nullptr;  // rendered on first draw
        int texW = 0;
        int texH = 0;
        int64_t lastUsed = 0;
    };
    struct Token;
    struct Line;
    struct Layout;
    // The scale MakeLayout chose for a text in a box, kept while the text is drawn.
    struct Fit {
        float scale = 1.0f;
        int64_t lastUsed = 0;
    };
    // Where the Thai words of a run of text begin, kept while the text is drawn.
    struct ThaiStarts {
        std::vector<size_t> starts;
        int64_t lastUsed = 0;
    };

    // The layout at the text's own size or, when a word of a script written with spaces is wider than the
    // box, at the size that fits the widest such word (down to kMinFitScale; below that the word breaks);
    // lines taller together than the box are set smaller too, down to the same limit, and so is a text whose
    // last line would hold a single Chinese or Japanese character.
    Layout MakeLayout(const TextDraw& text, Painter& painter);
    // At `scale` times the sizes of the text; `widestWord` gets the width of the widest word of such a script
    // that the box could not hold (0 when none).
    Layout MakeLayoutAt(const TextDraw& text, Painter& painter, float scale, float& widestWord);
    // The line holds a single Chinese or Japanese character, with the punctuation that closes it.
    static bool LoneWideCharacter(const Line& line);
    Piece& GetPiece(int font, int px, int outline, const std::string& text);
    SDL_Texture* Render(int font, int px, int outline, const std::string& text, Piece& piece);
    float SpaceWidth(int font, int px);
    float Measure(int font, int px, const std::string& text);
    void Draw(const Layout& layout, const TextDraw& text, Painter& painter);
    const std::vector<size_t>& ThaiWordStarts(const std::string& text);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    std::unordered_map<std::string, Piece> pieces_;
    std::unordered_map<std::string, Fit> fits_;
    ThaiWords thai_;
    std::unordered_map<std::string, ThaiStarts> thaiStarts_;
    int64_t frame_ = 0;
    int64_t renders_ = 0;
};

}  // namespace forge::sdl
