#pragma once
// The drawing toolkit that the scene renderer calls: solid rectangles, sprites (with tint, alpha, fills and
// any affine placement), programmer-art placeholders for sprites without a file, and text. All coordinates
// are logical pixels with the origin bottom-left and y up; the painter flips them for SDL.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/DrawTypes.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace forge::sdl {

class TextureCache;
class TextRenderer;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ImageDraw {
    std::string sprite;  // the sprite's name: asked of the sprite resolver, and the placeholder's label
    std::string file;    // the image file; empty: the resolver's file for `sprite`
    bool plain = false;  // no sprite at all: a rectangle of `color`, never a placeholder
    bool labelled = true;  // a placeholder writes its sprite's name (not when the image has a text of its own)
    Rect rect;           // where the image goes before `transform`
    Affine transform;    // applied to the rectangle's corners (rotation, scale, a node's world placement)
    Color color;         // tint and alpha
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the texture, in 0..1 with the origin bottom-left (atlases)
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;       // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    bool clockwise = true;    // radial fills sweep from the top, clockwise or counter-clockwise
    // When set, only this part of the rectangle is drawn (instead of `fill`): a polygon in 0..1 across it
    // from the bottom-left, drawn as a fan from its first point.
    std::vector<Vec2> polygon;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextDraw {
    std::string text;  // UTF-8 with the markup of RichText.h
    Rect box;          // laid out in this box, then placed through `transform`
    Affine transform;
    float size = 36.0f;  // font size in logical pixels
    Color color;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 2.0f;  // logical pixels
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;          // break lines to the box's width
    float lineSpacing = 1.0f;  // times the natural line height
    bool markup = true;        // read the tags of RichText.h; off, every character is shown as it is
};

// Where a sprite's picture is: its image file (empty: none, a placeholder) and the part of it the sprite
// covers (atlases), in 0..1 with the origin bottom-left.
struct SpriteLook {
    std::string file;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};

// The picture of a sprite name (`index` >= 0 for `<sprite=N>` tags).
using SpriteFileResolver = std::function<SpriteLook(std::string_view name, int index)>;

class Painter {
public:
    // Draws through `renderer` onto a logical frame of `width` x `height`. Null with `error` set when no text
    // font can be found or opened.
    static std::unique_ptr<Painter> Create(SDL_Renderer* renderer, int width, int height, std::string& error);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Decides which sprites have files; without a resolver every sprite without an explicit file is a
    // placeholder.
    void SetSpriteResolver(SpriteFileResolver resolver) { resolver_ = std::move(resolver); }

    void Clear(Color color);
    // Limits drawing to a rectangle of the frame until the next call; nullopt draws on the whole frame again.
    void SetClip(const std::optional<Rect>& clip);
    void FillRect(const Rect& rect, Color color, const Affine& transform = {});
    // A sprite from its file, or its placeholder when it has none or the file cannot be read.
    void DrawImage(const ImageDraw& image);
    // Draws the text and returns the size of the laid-out block (before `transform`).
    Vec2 DrawText(const TextDraw& text);
    Vec2 MeasureText(const TextDraw& text);
    // The pixel size of an image file; nothing when it cannot be read.
    std::optional<Vec2> ImageSize(const std::string& file);

    // Drops cached text and images that have not been used for a while; the window calls it once a frame.
    void EndFrame();

    // Low-level pieces shared with the text renderer.
    void DrawTexture(SDL_Texture* texture, const Rect& rect, const Rect& uv, const Affine& transform,
                     Color color);
    // A sprite drawn inline in text: its file when the resolver has one, else its placeholder.
    void DrawInlineSprite(std::string_view name, int index, const Rect& rect, const Affine& transform,
                          Color color);
    // Width over height of an inline sprite (its file's part; 1 for placeholders).
    float InlineSpriteAspect(std::string_view name, int index);
    TextRenderer& Text() { return *text_; }

private:
    Painter(SDL_Renderer* renderer, int width, int height);
    void DrawPlaceholder(const ImageDraw& image);
    void DrawFilled(SDL_Texture* texture, const ImageDraw& image, Color color);
    void Polygon(SDL_Texture* texture, const Vec2* local, const Vec2* uv, int count, const Affine& transform,
                 Color color);

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    SpriteFileResolver resolver_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
};

}  // namespace forge::sdl
