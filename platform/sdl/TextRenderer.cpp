#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/sdl/Painter.h"
#include "platform/sdl/RichText.h"
#include "platform/sdl/Utf8.h"

namespace forge::sdl {
namespace {

// Unused word textures live this many frames (about five seconds at 60 frames a second).
constexpr int64_t kKeepFrames = 300;
// Above this many cached words, anything not drawn in the last two frames goes at once.
constexpr size_t kMaxPieces = 8192;

// Inline sprites are one em high and sit slightly below the baseline, like a capital with a descender.
constexpr float kSpriteRise = 0.8f;
constexpr float kSpriteDrop = 0.2f;

bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Closing punctuation, the ellipsis, the iteration mark and the small kana, which must not begin a line, and
// opening punctuation, which must not end one.
constexpr std::u32string_view kNoBreakBefore =
    U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300D\u300F"
    U"\u3011\u300B\u3009\uFF3D\uFF5D\u30FC\u2026\u3005"
    U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"              // small hiragana
    U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"  // small katakana
    U",.!?:;)";
constexpr std::u32string_view kNoBreakAfter = U"\uFF08\u300C\u300E\u3010\u300A\u3008\uFF3B\uFF5B(";

bool NoBreakBefore(char32_t cp) {
    return kNoBreakBefore.find(cp) != std::u32string_view::npos;
}

// Thai is written without spaces between words, so its lines break between letters; never between a vowel
// written before its consonant and that consonant, nor in front of a vowel or mark that follows one.
bool ThaiLeadingVowel(char32_t cp) {
    return cp >= 0x0E40 && cp <= 0x0E44;
}
bool ThaiFollowing(char32_t cp) {
    return cp == 0x0E2F || cp == 0x0E30 || cp == 0x0E32 || cp == 0x0E33 || cp == 0x0E45 || cp == 0x0E46;
}
bool MayBreakBetween(char32_t before, char32_t after) {
    return !ThaiLeadingVowel(before) && !ThaiFollowing(after);
}
bool NoBreakAfter(char32_t cp) {
    return kNoBreakAfter.find(cp) != std::u32string_view::npos;
}

// Font sizes past this come only from a broken layout; rendering them would take huge glyph bitmaps.
constexpr float kMaxPixelSize = 1000.0f;

int PixelSize(float size) {
    return size >= 0.5f ? static_cast<int>(std::lround(std::min(size, kMaxPixelSize))) : 0;
}

void AppendCodePoint(std::string& out, std::string_view text, size_t from, size_t to) {
    out.append(text.substr(from, to - from));
}

}  // namespace

// A unit of layout: a word of one font, size and colour, a run of blanks, an inline sprite or a line break.
struct TextRenderer::Token {
    enum class Kind { Word, Space, Sprite, Break };
    Kind kind = Kind::Word;
    int font = 0;
    int px = 0;
    Color color;
    std::string text;  // Word: characters; Sprite: name
    int spriteIndex = -1;
    bool breakBefore = false;  // a line may end in front of this token
    bool wideEnd = false;      // ends with a character after which a line may break
    bool glueEnd = false;      // ends with opening punctuation: no break after it
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

struct TextRenderer::Line {
    std::vector<Token> tokens;
    std::vector<float> x;  // each token's left edge from the line's start
    float width = 0.0f;    // without trailing blanks
    float ascent = 0.0f;
    float descent = 0.0f;
};

struct TextRenderer::Layout {
    std::vector<Line> lines;
    Vec2 size;
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<FontFile> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextRenderer::~TextRenderer() {
    for (auto& [key, piece] : pieces_) {
        if (piece.texture) SDL_DestroyTexture(piece.texture);
    }
}

float TextRenderer::Measure(int font, int px, const std::string& text) {
    TTF_Font* f = fonts_.Get(font, px, 0);
    int w = 0;
    int h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float TextRenderer::SpaceWidth(int font, int px) {
    return GetPiece(font, px, 0, " ").width;
}

TextRenderer::Piece& TextRenderer::GetPiece(int font, int px, int outline, const std::string& text) {
    std::string key =
        std::to_string(font) + ':' + std::to_string(px) + ':' + std::to_string(outline) + ':' + text;
    auto found = pieces_.find(key);
    if (found == pieces_.end()) {
        Piece piece;
        piece.width = Measure(font, px, text);
        found = pieces_.emplace(std::move(key), piece).first;
    }
    found->second.lastUsed = frame_;
    return found->second;
}

SDL_Texture* TextRenderer::Render(int font, int px, int outline, const std::string& text, Piece& piece) {
    if (piece.texture) return piece.texture;
    TTF_Font* f = fonts_.Get(font, px, outline);
    if (!f) return nullptr;
    // Rendered white: the colour is applied when drawing, so one texture serves every colour and fade.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    ++renders_;
    piece.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    piece.texW = surface->w;
    piece.texH = surface->h;
    SDL_FreeSurface(surface);
    if (piece.texture) {
        SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(piece.texture, SDL_ScaleModeLinear);
    }
    return piece.texture;
}

namespace {

// A word of these scripts ends at a space, so breaking it between letters reads wrong (Latin, Greek,
// Cyrillic and the Vietnamese letters, with the general punctuation: quotes, dashes, the ellipsis), and
// so does a Thai word where the dictionary tells Thai words apart; Chinese lines may break between
// characters.
bool SpacedScript(std::string_view text, bool thaiWords) {
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = NextCodePoint(text, pos);
        if (!(cp < 0x0530 || (cp >= 0x1E00 && cp < 0x2070) || (thaiWords && IsThai(cp)))) return false;
    }
    return true;
}

std::string FitKey(const TextDraw& draw) {
    std::string key = draw.text;
    key += '\x1f';
    key += std::to_string(draw.size);
    key += ':';
    key += std::to_string(draw.box.width);
    key += 'x';
    key += std::to_string(draw.box.height);
    key += ':';
    key += std::to_string(draw.lineSpacing);  // the lines' height, which the fit to the box's height reads
    key += draw.markup ? 'm' : 'p';
    return key;
}

// How far a text may shrink so that its widest word fits its box on one line.
constexpr float kMinFitScale = 0.5f;

}  // namespace

TextRenderer::Layout TextRenderer::MakeLayout(const TextDraw& draw, Painter& painter) {
    float widest = 0.0f;
    if (!draw.wrap) return MakeLayoutAt(draw, painter, 1.0f, widest);
    // A text is drawn every frame: the scale is worked out once for the text in its box.
    std::string key = FitKey(draw);
    if (auto known = fits_.find(key); known != fits_.end()) {
        known->second.lastUsed = frame_;
        return MakeLayoutAt(draw, painter, known->second.scale, widest);
    }
    Layout layout = MakeLayoutAt(draw, painter, 1.0f, widest);
    float chosen = 1.0f;
    if (widest > 0.0f && widest * kMinFitScale <= draw.box.width) {
        // Fonts come in whole pixels, so a size worked out from the widths may still be a hair too wide.
        float scale = draw.box.width / widest;
        for (int tries = 0; tries < 4 && scale >= kMinFitScale; ++tries) {
            float still = 0.0f;
            Layout fitted = MakeLayoutAt(draw, painter, scale, still);
            if (still <= 0.0f) {
                layout = std::move(fitted);
                chosen = scale;
                break;
            }
            scale *= 0.95f;
        }
    }
    // Lines that run out of the bottom of their box (a translated title or description) are set smaller
    // until they fit, down to the same limit.
    if (layout.lines.size() > 1 && draw.box.height > 0.0f && layout.size.y > draw.box.height) {
        for (float scale = chosen * 0.92f; scale >= kMinFitScale; scale *= 0.92f) {
            float still = 0.0f;
            Layout fitted = MakeLayoutAt(draw, painter, scale, still);
            const bool fits = fitted.size.y <= draw.box.height && still <= 0.0f;
            if (fits || scale * 0.92f < kMinFitScale) {
                layout = std::move(fitted);
                chosen = scale;
            }
            if (fits) break;
        }
    }
    // Chinese or Japanese wrapped to leave one character alone on its last line reads as a word torn apart
    // ("広告な" over "し"): the text is set smaller, down to the same limit, until that line joins the
    // others.
    if (layout.lines.size() > 1 && LoneWideCharacter(layout.lines.back())) {
        for (float scale = chosen * 0.95f; scale >= kMinFitScale; scale *= 0.95f) {
            float still = 0.0f;
            Layout fitted = MakeLayoutAt(draw, painter, scale, still);
            if (fitted.lines.size() < layout.lines.size() && still <= 0.0f) {
                layout = std::move(fitted);
                chosen = scale;
                break;
            }
        }
    }
    fits_.emplace(std::move(key), Fit{chosen, frame_});
    return layout;
}

bool TextRenderer::LoneWideCharacter(const Line& line) {
    std::string text;
    for (const Token& t : line.tokens) {
        if (t.kind == Token::Kind::Sprite) return false;
        if (t.kind == Token::Kind::Word) text += t.text;
    }
    size_t pos = 0;
    if (text.empty() || !IsWideBreakable(NextCodePoint(text, pos))) return false;
    while (pos < text.size()) {
        const char32_t cp = NextCodePoint(text, pos);
        if (!NoBreakBefore(cp) && !IsAttachingMark(cp)) return false;
    }
    return true;
}

TextRenderer::Layout TextRenderer::MakeLayoutAt(const TextDraw& draw, Painter& painter, float scale,
                                                float& widestWord) {
    widestWord = 0.0f;
    const std::vector<TextSpan> spans = ParseRichText(draw.text, draw.size * scale, draw.color, draw.markup);

    // 1. Tokens.
    std::vector<Token> tokens;
    auto metrics = [&](Token& t) {
        if (TTF_Font* f = fonts_.Get(t.font, t.px, 0)) {
            t.ascent = static_cast<float>(TTF_FontAscent(f));
            t.descent = static_cast<float>(-TTF_FontDescent(f));
        }
    };
    auto breakAfterLast = [&]() {
        if (tokens.empty()) return true;
        const Token& last = tokens.back();
        if (last.kind == Token::Kind::Space || last.kind == Token::Kind::Break) return true;
        return last.wideEnd && !last.glueEnd;
    };
    for (const TextSpan& span : spans) {
        const int px = PixelSize(span.size);
        if (span.kind == TextSpan::Kind::LineBreak) {
            Token t;
            t.kind = Token::Kind::Break;
            t.font = fonts_.FontFor(' ');
            t.px = px;
            metrics(t);
            tokens.push_back(std::move(t));
            continue;
        }
        if (px <= 0) continue;
        if (span.kind == TextSpan::Kind::Sprite) {
            Token t;
            t.kind = Token::Kind::Sprite;
            t.px = px;
            t.color = span.color;
            t.text = span.text;
            t.spriteIndex = span.spriteIndex;
            t.breakBefore = breakAfterLast();
            t.ascent = kSpriteRise * static_cast<float>(px);
            t.descent = kSpriteDrop * static_cast<float>(px);
            tokens.push_back(std::move(t));
            continue;
        }
        const std::string_view text = span.text;
        const std::vector<size_t>& thaiStarts = ThaiWordStarts(span.text);
        auto nextThai = thaiStarts.begin();
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t start = pos;
            const char32_t cp = NextCodePoint(text, pos);
            const bool thaiWord = nextThai != thaiStarts.end() && *nextThai == start;
            if (thaiWord) ++nextThai;
            Token* last = tokens.empty() ? nullptr : &tokens.back();
            const bool lastIsWord = last && last->kind == Token::Kind::Word && last->px == px &&
                                    last->color.r == span.color.r && last->color.g == span.color.g &&
                                    last->color.b == span.color.b && last->color.a == span.color.a;
            if (IsBlank(cp)) {
                if (last && last->kind == Token::Kind::Space && last->px == px) {
                    last->text += ' ';
                } else {
                    Token t;
                    t.kind = Token::Kind::Space;
                    t.font = last && last->kind == Token::Kind::Word ? last->font : fonts_.FontFor(' ');
                    t.px = px;
                    t.color = span.color;
                    t.text = " ";
                    metrics(t);
                    tokens.push_back(std::move(t));
                }
                continue;
            }
            // A mark stays with the character it belongs to, whatever font would draw it alone.
            if (IsAttachingMark(cp) && last && last->kind == Token::Kind::Word) {
                AppendCodePoint(last->text, text, start, pos);
                continue;
            }
            const int font = fonts_.FontFor(cp);
            const bool wide = IsWideBreakable(cp);
            if (lastIsWord && last->font == font && !wide && !last->wideEnd && !thaiWord) {
                AppendCodePoint(last->text, text, start, pos);
                last->glueEnd = NoBreakAfter(cp);
                continue;
            }
            Token t;
            t.kind = Token::Kind::Word;
            t.font = font;
            t.px = px;
            t.color = span.color;
            AppendCodePoint(t.text, text, start, pos);
            t.breakBefore =
                !NoBreakBefore(cp) && !(last && last->glueEnd) && (breakAfterLast() || wide || thaiWord);
            t.wideEnd = wide;
            t.glueEnd = NoBreakAfter(cp);
            metrics(t);
            tokens.push_back(std::move(t));
        }
    }
    for (Token& t : tokens) {
        if (t.kind == Token::Kind::Word) {
            t.width = GetPiece(t.font, t.px, 0, t.text).width;
        } else if (t.kind == Token::Kind::Space) {
            t.width = SpaceWidth(t.font, t.px) * static_cast<float>(t.text.size());
        } else if (t.kind == Token::Kind::Sprite) {
            t.width = static_cast<float>(t.px) * painter.InlineSpriteAspect(t.text, t.spriteIndex);
        }
    }

    // 2. Lines.
    Layout layout;
    const float limit = draw.box.width;
    Line line;
    bool wrappedStart = false;  // the line began at a wrap: its leading blanks are dropped
    auto finish = [&](bool wrapped) {
        // Trailing blanks do not count for alignment.
        float width = 0.0f;
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            if (line.tokens[i].kind != Token::Kind::Space) width = line.x[i] + line.tokens[i].width;
        }
        line.width = width;
        if (line.ascent == 0.0f && line.descent == 0.0f) {
            if (TTF_Font* f = fonts_.Get(fonts_.FontFor(' '), std::max(1, PixelSize(draw.size)), 0)) {
                line.ascent = static_cast<float>(TTF_FontAscent(f));
                line.descent = static_cast<float>(-TTF_FontDescent(f));
            }
        }
        layout.lines.push_back(std::move(line));
        line = Line{};
        wrappedStart = wrapped;
    };
    auto place = [&](Token t) {
        float x = 0.0f;
        if (!line.tokens.empty()) x = line.x.back() + line.tokens.back().width;
        line.ascent = std::max(line.ascent, t.ascent);
        line.descent = std::max(line.descent, t.descent);
        line.x.push_back(x);
        line.tokens.push_back(std::move(t));
    };
    auto lineEnd = [&]() { return line.tokens.empty() ? 0.0f : line.x.back() + line.tokens.back().width; };
    auto hasContent = [&]() {
        return std::any_of(line.tokens.begin(), line.tokens.end(),
                           [](const Token& t) { return t.kind != Token::Kind::Space; });
    };

    size_t i = 0;
    while (i < tokens.size()) {
        Token& tok = tokens[i];
        if (tok.kind == Token::Kind::Break) {
            line.ascent = std::max(line.ascent, line.tokens.empty() ? tok.ascent : 0.0f);
            line.descent = std::max(line.descent, line.tokens.empty() ? tok.descent : 0.0f);
            finish(false);
            ++i;
            continue;
        }
        if (tok.kind == Token::Kind::Space) {
            if (!(wrappedStart && line.tokens.empty())) place(tok);
            ++i;
            continue;
        }
        // A segment: tokens that no line break may separate.
        size_t j = i + 1;
        float segWidth = tok.width;
        while (j < tokens.size() && tokens[j].kind != Token::Kind::Space &&
               tokens[j].kind != Token::Kind::Break && !tokens[j].breakBefore) {
            segWidth += tokens[j].width;
            ++j;
        }
        if (draw.wrap && hasContent() && lineEnd() + segWidth > limit) {
            // Blanks before the wrap stay on the old line, where they do not count.
            finish(true);
        }
        if (!draw.wrap || lineEnd() + segWidth <= limit) {
            for (size_t k = i; k < j; ++k) place(tokens[k]);
            i = j;
            continue;
        }
        // The segment alone is wider than the box: break it between characters.
        bool spaced = true;
        for (size_t k = i; k < j && spaced; ++k)
            spaced = tokens[k].kind == Token::Kind::Word && SpacedScript(tokens[k].text, thai_.Available());
        if (spaced && segWidth > limit) widestWord = std::max(widestWord, segWidth);
        for (size_t k = i; k < j; ++k) {
            Token piece = tokens[k];
            while (true) {
                if (lineEnd() + piece.width <= limit || piece.kind == Token::Kind::Sprite) {
                    if (hasContent() && lineEnd() + piece.width > limit) finish(true);
                    place(piece);
                    break;
                }
                // The longest prefix that fits and may end a line, at least one character with its marks.
                const std::string_view text = piece.text;
                size_t cut = 0;
                size_t pos = 0;
                while (pos < text.size()) {
                    size_t next = pos;
                    const char32_t cp = NextCodePoint(text, next);
                    size_t after = next;
                    while (after < text.size()) {
                        size_t peek = after;
                        if (!IsAttachingMark(NextCodePoint(text, peek))) break;
                        after = peek;
                    }
                    pos = after;
                    if (after < text.size()) {
                        size_t peek = after;
                        if (!MayBreakBetween(cp, NextCodePoint(text, peek))) continue;
                    }
                    const float w = Measure(piece.font, piece.px, std::string(text.substr(0, after)));
                    const bool over = lineEnd() + w > limit;
                    if (over && (cut > 0 || hasContent())) break;
                    cut = after;
                    if (over) break;
                }
                if (cut == 0) {  // not even one character fits after what the line holds
                    finish(true);
                    continue;
                }
                if (cut >= text.size()) {
                    place(piece);
                    break;
                }
                Token head = piece;
                head.text = std::string(text.substr(0, cut));
                head.width = GetPiece(head.font, head.px, 0, head.text).width;
                piece.text = std::string(text.substr(cut));
                piece.width = GetPiece(piece.font, piece.px, 0, piece.text).width;
                place(std::move(head));
                finish(true);
            }
        }
        i = j;
    }
    // After a line break an empty last line still takes its height, as it does in a text editor.
    if (!tokens.empty()) finish(false);

    float height = 0.0f;
    float width = 0.0f;
    for (const Line& l : layout.lines) {
        height += (l.ascent + l.descent) * draw.lineSpacing;
        width = std::max(width, l.width);
    }
    layout.size = {width, height};
    return layout;
}

const std::vector<size_t>& TextRenderer::ThaiWordStarts(const std::string& text) {
    static const std::vector<size_t> none;
    // Thai letters are U+0E00..U+0E7F, whose UTF-8 forms begin E0 B8 or E0 B9.
    if (text.find("\xE0\xB8") == std::string::npos && text.find("\xE0\xB9") == std::string::npos) return none;
    auto found = thaiStarts_.find(text);
    if (found == thaiStarts_.end())
        found = thaiStarts_.emplace(text, ThaiStarts{thai_.Starts(text), 0}).first;
    found->second.lastUsed = frame_;
    return found->second.starts;
}

Vec2 TextRenderer::Run(const TextDraw& draw, Painter& painter, bool drawIt) {
    if (draw.text.empty()) return {};
    Layout layout = MakeLayout(draw, painter);
    if (drawIt) Draw(layout, draw, painter);
    return layout.size;
}

std::vector<TextRenderer::LineInfo> TextRenderer::Lines(const TextDraw& draw, Painter& painter) {
    std::vector<LineInfo> out;
    if (draw.text.empty()) return out;
    for (const Line& line : MakeLayout(draw, painter).lines) {
        LineInfo info;
        info.width = line.width;
        size_t last = 0;
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            if (line.tokens[i].kind != Token::Kind::Space) last = i + 1;
        }
        for (size_t i = 0; i < last; ++i) {
            const Token& t = line.tokens[i];
            info.text += t.kind == Token::Kind::Sprite ? "<sprite>" : t.text;
        }
        out.push_back(std::move(info));
    }
    return out;
}

void TextRenderer::Draw(const Layout& layout, const TextDraw& draw, Painter& painter) {
    const int outline = draw.outline ? std::max(1, static_cast<int>(std::lround(draw.outlineWidth))) : 0;
    float top = RectTop(draw.box);
    if (draw.valign == VAlign::Middle) top -= (draw.box.height - layout.size.y) / 2.0f;
    if (draw.valign == VAlign::Bottom) top = draw.box.y + layout.size.y;

    struct Glyphs {
        const Token* token;
        float x;
        float baseline;
    };
    std::vector<Glyphs> words;
    for (const Line& line : layout.lines) {
        const float height = (line.ascent + line.descent) * draw.lineSpacing;
        // The spacing is spread evenly above and below the line's glyphs.
        const float baseline = top - (height - line.ascent - line.descent) / 2.0f - line.ascent;
        float left = draw.box.x;
        if (draw.halign == HAlign::Center) left += (draw.box.width - line.width) / 2.0f;
        if (draw.halign == HAlign::Right) left += draw.box.width - line.width;
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            const Token& t = line.tokens[i];
            if (t.kind == Token::Kind::Word) {
                words.push_back({&t, left + line.x[i], baseline});
            } else if (t.kind == Token::Kind::Sprite) {
                const float px = static_cast<float>(t.px);
                const Rect rect{left + line.x[i], baseline - kSpriteDrop * px, t.width, px};
                // An icon keeps its own colours whatever the text's; it fades with the text.
                painter.DrawInlineSprite(t.text, t.spriteIndex, rect, draw.transform,
                                         WithAlpha(Color{}, t.color.a));
            }
        }
        top -= height;
    }

    // Every outline first, so that no outline covers a neighbouring word's face.
    auto faceRect = [&](const Glyphs& g, const Piece& face) {
        const Token& t = *g.token;
        const float glyphTop = g.baseline + t.ascent;
        return Rect{g.x, glyphTop - static_cast<float>(face.texH), static_cast<float>(face.texW),
                    static_cast<float>(face.texH)};
    };
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    if (outline > 0) {
        for (const Glyphs& g : words) {
            const Token& t = *g.token;
            Piece& face = GetPiece(t.font, t.px, 0, t.text);
            Piece& edge = GetPiece(t.font, t.px, outline, t.text);
            if (!Render(t.font, t.px, 0, t.text, face) || !Render(t.font, t.px, outline, t.text, edge))
                continue;
            // The outlined rendering is larger on every side; centred on the face it lines up.
            const Rect f = faceRect(g, face);
            const Rect r{f.x - (static_cast<float>(edge.texW) - f.width) / 2.0f,
                         f.y - (static_cast<float>(edge.texH) - f.height) / 2.0f,
                         static_cast<float>(edge.texW), static_cast<float>(edge.texH)};
            painter.DrawTexture(edge.texture, r, whole, draw.transform,
                                WithAlpha(draw.outlineColor, t.color.a));
        }
    }
    for (const Glyphs& g : words) {
        const Token& t = *g.token;
        Piece& face = GetPiece(t.font, t.px, 0, t.text);
        if (!Render(t.font, t.px, 0, t.text, face)) continue;
        painter.DrawTexture(face.texture, faceRect(g, face), whole, draw.transform, t.color);
    }
}

void TextRenderer::EndFrame() {
    ++frame_;
    const bool full = pieces_.size() > kMaxPieces;
    if (!full && frame_ % 60 != 0) return;
    const int64_t oldest = frame_ - (full ? 2 : kKeepFrames);
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (it->second.lastUsed < oldest) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(fits_, [oldest](const auto& entry) { return entry.second.lastUsed < oldest; });
    std::erase_if(thaiStarts_, [oldest](const auto& entry) { return entry.second.lastUsed < oldest; });
}

}  // namespace forge::sdl
