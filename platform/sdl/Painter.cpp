/*
 * Turns drawing requests in logical pixels with y up into SDL geometry. Rectangles, images and
 * placeholders end in Polygon, which applies the transform, flips y and passes the colour on per
 * vertex. DrawImage settles which texture stands for a sprite, if any, and DrawFilled then cuts
 * the shape that a polygon or partial fill leaves of it. Text goes to the text renderer, which is
 * handed this painter to draw through, so the two call each other. Create has to succeed first,
 * because the constructor alone leaves the text renderer unset.
 */
#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Placeholder.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace forge::sdl {
namespace {

// Logical pixels beyond which nothing can be on screen.
constexpr float kFarAway = 1.0e7f;

// Maps 0..1 to a byte with rounding, clamping what lies outside: 0.5 gives 127.5 and so 128, and
// 1.7 gives 255. Clamping first keeps the cast from wrapping.
Uint8 Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The rectangle's point at (nx, ny) in -1..1 across it.
Vec2 Across(const Rect& r, float nx, float ny) {
    // Shifts the centre-based range to the 0..1 that RectPoint takes: (0, 0) becomes (0.5, 0.5),
    // the middle, and (1, -1) becomes (1, 0), the bottom right corner.
    return RectPoint(r, (nx + 1.0f) / 2.0f, (ny + 1.0f) / 2.0f);
}

}  // namespace

// Leaves text_ null; Create fills it in before anyone outside gets the painter, which is why this
// constructor is private.
Painter::Painter(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer),
      width_(width),
      height_(height),
      textures_(std::make_unique<TextureCache>(renderer)) {}

// Defined here because the header only forward-declares TextureCache and TextRenderer, and their
// unique_ptrs need the complete types to delete them.
Painter::~Painter() = default;

std::unique_ptr<Painter> Painter::Create(SDL_Renderer* renderer, int width, int height, std::string& error) {
    FontSearch fonts = FindFontFiles();
    if (!fonts.error.empty()) {
        error = fonts.error;
        return nullptr;
    }
    // A package whose font is missing costs only its own characters, so it is logged and the
    // painter is still made.
    for (const std::string& package : fonts.missing) {
        eng::EngineLogWarning("text font of " + package + " not found; its characters draw as boxes");
    }
    // Plain new, since make_unique cannot reach the private constructor. The painter owns itself
    // from here on, so the early return below frees it.
    std::unique_ptr<Painter> painter(new Painter(renderer, width, height));
    painter->text_ = std::make_unique<TextRenderer>(renderer, std::move(fonts.files));
    // Finding font files does not mean that they open, hence this second check after the search
    // has succeeded.
    if (!painter->text_->Fonts().AnyUsable()) {
        error =
            "cannot open the text fonts (" + painter->text_->Fonts().File(0).path + "): " + SDL_GetError();
        return nullptr;
    }
    // SDL takes the renderer's blend mode for geometry without a texture. Without this, the alpha
    // of solid rectangles and placeholders would have no effect.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return painter;
}

// SDL_RenderClear ignores the clip rectangle, so this fills the whole target even while SetClip
// limits other drawing.
void Painter::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Painter::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the rectangle covers at least half of; logical y up becomes SDL's y down.
    const float x0 = std::clamp(clip->x, -1.0f, static_cast<float>(width_) + 1.0f);
    // The lower bound is x0, so a rectangle of negative width collapses to an empty one instead of
    // turning inside out. Clamping to one pixel around the frame also keeps the later rounding
    // within int.
    const float x1 = std::clamp(RectRight(*clip), x0, static_cast<float>(width_) + 1.0f);
    const float y0 = std::clamp(clip->y, -1.0f, static_cast<float>(height_) + 1.0f);
    const float y1 = std::clamp(RectTop(*clip), y0, static_cast<float>(height_) + 1.0f);
    if (!(x1 >= x0 && y1 >= y0)) return;  // NaN
    const int left = static_cast<int>(std::lround(x0));
    const int right = static_cast<int>(std::lround(x1));
    // The larger logical y becomes SDL's top. On a frame 1000 high, a clip from y 100 to 150 gets
    // top 850 and bottom 900.
    const int top = height_ - static_cast<int>(std::lround(y1));
    const int bottom = height_ - static_cast<int>(std::lround(y0));
    // SDL reads an empty clip rectangle as no clip at all: a mask of no size gets a pixel off the frame.
    const SDL_Rect r = right > left && bottom > top ? SDL_Rect{left, top, right - left, bottom - top}
                                                    : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Draws the points as a triangle fan in one colour, so the outline must be convex or at least
// wholly visible from its first point. `uv` may be null for a solid shape; otherwise it holds one
// entry for each point. Fewer than three points, or an alpha that is zero, negative or NaN, draw
// nothing.
void Painter::Polygon(SDL_Texture* texture, const Vec2* local, const Vec2* uv, int count,
                      const Affine& transform, Color color) {
    if (count < 3 || !(color.a > 0.0f)) return;
    const SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vec2 p = Apply(transform, local[i]);
        // A placement gone wrong (a zero scale inverted, a NaN from a tween) draws nothing rather than
        // handing the rasteriser numbers it cannot clip.
        if (!(std::fabs(p.x) < kFarAway && std::fabs(p.y) < kFarAway)) return;
        // Logical y points up; SDL's points down from the top edge.
        vertices[i].position = {p.x, static_cast<float>(height_) - p.y};
        vertices[i].color = c;
        // Texture coordinates arrive with v up from the bottom, while SDL counts from the image's
        // top row: v = 0 becomes 1.
        vertices[i].tex_coord = uv ? SDL_FPoint{uv[i].x, 1.0f - uv[i].y} : SDL_FPoint{0.0f, 0.0f};
    }
    std::vector<int> indices;
    // A fan of n points has n - 2 triangles: five points give 0 1 2, 0 2 3 and 0 3 4, which is
    // nine indices.
    indices.reserve(static_cast<size_t>(count - 2) * 3);
    for (int i = 1; i + 1 < count; ++i) {  // a fan around the first point
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), count, indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::FillRect(const Rect& rect, Color color, const Affine& transform) {
    // The corners go round the outline from the bottom left. In any crossing order the fan's two
    // triangles would no longer make up the rectangle.
    const Vec2 corners[4] = {RectPoint(rect, 0, 0), RectPoint(rect, 1, 0), RectPoint(rect, 1, 1),
                             RectPoint(rect, 0, 1)};
    Polygon(nullptr, corners, nullptr, 4, transform, color);
}

void Painter::DrawTexture(SDL_Texture* texture, const Rect& rect, const Rect& uv, const Affine& transform,
                          Color color) {
    const Vec2 corners[4] = {RectPoint(rect, 0, 0), RectPoint(rect, 1, 0), RectPoint(rect, 1, 1),
                             RectPoint(rect, 0, 1)};
    const Vec2 coords[4] = {RectPoint(uv, 0, 0), RectPoint(uv, 1, 0), RectPoint(uv, 1, 1),
                            RectPoint(uv, 0, 1)};
    Polygon(texture, corners, coords, 4, transform, color);
}

// Draws the part of the image that shows, with a null texture for a solid shape. A polygon takes
// precedence over the fill settings. Positions and texture coordinates are taken at the same
// relative points, so a partial image is cut off rather than squeezed.
void Painter::DrawFilled(SDL_Texture* texture, const ImageDraw& image, Color color) {
    if (!image.polygon.empty()) {
        std::vector<Vec2> local;
        std::vector<Vec2> coords;
        for (const Vec2& p : image.polygon) {
            local.push_back(RectPoint(image.rect, p.x, p.y));
            coords.push_back(RectPoint(image.uv, p.x, p.y));
        }
        Polygon(texture, local.data(), coords.data(), static_cast<int>(local.size()), image.transform, color);
        return;
    }
    // Without a fill method the amount is ignored, so an image with fillAmount 0 and
    // FillMethod::None is drawn whole.
    const float amount = image.fill == FillMethod::None ? 1.0f : std::min(image.fillAmount, 1.0f);
    if (!(amount > 0.0f)) return;  // also NaN
    const Rect& r = image.rect;
    const Rect& uv = image.uv;
    if (amount >= 1.0f) {
        DrawTexture(texture, r, uv, image.transform, color);
        return;
    }
    if (image.fill == FillMethod::Horizontal || image.fill == FillMethod::Vertical) {
        // The kept part of the unit square, in u, v from bottom-left.
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        const bool far = image.fillOrigin == 1;
        // The references pick the axis once, so the code below serves both directions. A
        // horizontal fill of 0.25 from origin 1 sets u0 to 0.75 and keeps the right quarter.
        float& lo = image.fill == FillMethod::Horizontal ? u0 : v0;
        float& hi = image.fill == FillMethod::Horizontal ? u1 : v1;
        if (far) {
            lo = 1.0f - amount;
        } else {
            hi = amount;
        }
        const Vec2 corners[4] = {RectPoint(r, u0, v0), RectPoint(r, u1, v0), RectPoint(r, u1, v1),
                                 RectPoint(r, u0, v1)};
        const Vec2 coords[4] = {RectPoint(uv, u0, v0), RectPoint(uv, u1, v0), RectPoint(uv, u1, v1),
                                RectPoint(uv, u0, v1)};
        Polygon(texture, corners, coords, 4, image.transform, color);
        return;
    }
    // Radial: a fan from the centre, starting at the top edge's middle and sweeping the rectangle's outline.
    // Angles are taken across the rectangle as if it were square, so a quarter fill always ends at a corner.
    const float mirror = image.clockwise ? 1.0f : -1.0f;
    // Points are in -1..1 across the rectangle here. The centre comes first because Polygon fans
    // from the first point; that keeps fills beyond a half correct although their outline is not
    // convex.
    std::vector<Vec2> points{{0.0f, 0.0f}, {0.0f, 1.0f}};
    const float sweep = amount * 360.0f;
    const Vec2 corners[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};  // at 45, 135, 225 and 315 degrees
    for (int k = 0; k < 4; ++k) {
        // Only corners strictly inside the sweep are added; the end point follows separately. An
        // amount of 0.25 sweeps 90 degrees: the corner at 45 is in, and the fan ends at (1, 0). A
        // sweep of exactly 45 ends on the corner itself, without a duplicate.
        if (45.0f + 90.0f * static_cast<float>(k) < sweep)
            points.push_back({corners[k].x * mirror, corners[k].y});
    }
    const double rad = static_cast<double>(sweep) * 3.14159265358979323846 / 180.0;
    const float dx = static_cast<float>(std::sin(rad));
    const float dy = static_cast<float>(std::cos(rad));
    // Stretches the direction until its larger coordinate is 1, which puts it on the outline. At
    // 60 degrees (0.866, 0.5) becomes (1, 0.577). Sine and cosine are not both near zero, so the
    // division is sound.
    const float reach = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    points.push_back({dx * reach * mirror, dy * reach});
    std::vector<Vec2> local;
    std::vector<Vec2> coords;
    for (const Vec2& p : points) {
        local.push_back(Across(r, p.x, p.y));
        coords.push_back(Across(uv, p.x, p.y));
    }
    Polygon(texture, local.data(), coords.data(), static_cast<int>(local.size()), image.transform, color);
}

// Tries the plain rectangle, then the image's own file, then the resolver, and falls back to the
// placeholder. An explicit file that gives no texture goes straight to the placeholder; the
// resolver is not asked in its place.
void Painter::DrawImage(const ImageDraw& image) {
    if (image.plain) {
        DrawFilled(nullptr, image, image.color);
        return;
    }
    if (!image.file.empty()) {
        const TextureCache::Entry& entry = textures_->Get(image.file);
        if (entry.texture) {
            DrawFilled(entry.texture, image, image.color);
            return;
        }
    } else if (resolver_) {
        const SpriteLook look = resolver_(image.sprite, -1);
        // The conditional yields a temporary Entry, which the const reference keeps alive to the
        // end of this block.
        const TextureCache::Entry& entry =
            look.file.empty() ? TextureCache::Entry{} : textures_->Get(look.file);
        if (entry.texture) {
            // The image's own part is taken from within the sprite's part of its file.
            ImageDraw within = image;
            // Nests one part in the other: with both starting at x 0.5 and 0.5 wide, the result
            // starts at 0.75 and is 0.25 wide, the right half of the right half.
            within.uv = {look.uv.x + image.uv.x * look.uv.width, look.uv.y + image.uv.y * look.uv.height,
                         image.uv.width * look.uv.width, image.uv.height * look.uv.height};
            DrawFilled(entry.texture, within, image.color);
            return;
        }
    }
    DrawPlaceholder(image);
}

// Stands in for a sprite without a picture: a body coloured by name and tinted like the image,
// then a darker border and a label. The body goes through DrawFilled, so fills and polygons shape
// it as they would the sprite.
void Painter::DrawPlaceholder(const ImageDraw& image) {
    const Color body = Tint(PlaceholderColor(image.sprite), image.color);
    DrawFilled(nullptr, image, body);
    // A partly filled image shows only its fill: a label over the empty part would read as drawn.
    if (!image.polygon.empty() || (image.fill != FillMethod::None && !(image.fillAmount >= 1.0f))) return;
    const Rect& r = image.rect;
    const float w = std::fabs(r.width);
    const float h = std::fabs(r.height);
    // The border is 4% of the shorter side, from 1 to 6 pixels: 100 x 50 gets 2, and 400 x 300
    // would get 12 but stops at 6.
    const float edge = std::clamp(std::min(w, h) * 0.04f, 1.0f, 6.0f);
    const Color border{body.r * 0.5f, body.g * 0.5f, body.b * 0.5f, body.a};
    FillRect({r.x, r.y, r.width, edge}, border, image.transform);
    FillRect({r.x, RectTop(r) - edge, r.width, edge}, border, image.transform);
    FillRect({r.x, r.y, edge, r.height}, border, image.transform);
    FillRect({RectRight(r) - edge, r.y, edge, r.height}, border, image.transform);

    if (!image.labelled) return;
    TextDraw label;
    label.text = ShortSpriteName(image.sprite);
    if (label.text.empty()) return;
    label.box = {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge};
    label.transform = image.transform;
    label.wrap = false;
    // The label takes the image's alpha, so it fades together with the body.
    label.color = Color{0.08f, 0.08f, 0.08f, image.color.a};
    // The label starts at 30% of the height, at most 44, so a placeholder less than 20 high gets
    // none.
    label.size = std::min(h * 0.3f, 44.0f);
    if (label.size < 6.0f) return;
    const float natural = MeasureText(label).x;
    const float room = label.box.width * 0.92f;
    // Shrinks in one step, taking width as proportional to size: 44 with a natural width of 500
    // and room for 250 becomes 22.
    if (natural > room && natural > 0.0f) label.size *= room / natural;
    // Below this a name is no longer readable; the colour alone tells sprites apart.
    if (label.size < 6.0f) return;
    DrawText(label);
}

// Drawing and measuring share one Run call and differ in its last argument. DrawPlaceholder relies
// on that when it measures a label before drawing it.
Vec2 Painter::DrawText(const TextDraw& text) {
    return text_->Run(text, *this, true);
}

Vec2 Painter::MeasureText(const TextDraw& text) {
    return text_->Run(text, *this, false);
}

std::optional<Vec2> Painter::ImageSize(const std::string& file) {
    const TextureCache::Entry& entry = textures_->Get(file);
    if (!entry.texture) return std::nullopt;
    return Vec2{static_cast<float>(entry.width), static_cast<float>(entry.height)};
}

// Asks the resolver itself, because DrawImage would ask with index -1 and lose the number of a
// `<sprite=N>` tag.
void Painter::DrawInlineSprite(std::string_view name, int index, const Rect& rect, const Affine& transform,
                               Color color) {
    ImageDraw image;
    // A sprite known only by number takes the number as its name, so its placeholder is coloured
    // and labelled by it.
    image.sprite = index >= 0 && name.empty() ? std::to_string(index) : std::string(name);
    if (resolver_) {
        SpriteLook look = resolver_(name, index);
        image.file = std::move(look.file);
        image.uv = look.uv;
    }
    image.rect = rect;
    image.transform = transform;
    image.color = color;
    // Goes straight to the placeholder, as DrawImage would ask the resolver a second time, without
    // the index.
    if (image.file.empty()) {
        DrawPlaceholder(image);
    } else {
        DrawImage(image);
    }
}

float Painter::InlineSpriteAspect(std::string_view name, int index) {
    if (!resolver_) return 1.0f;
    const SpriteLook look = resolver_(name, index);
    if (look.file.empty()) return 1.0f;
    const TextureCache::Entry& entry = textures_->Get(look.file);
    // The aspect is that of the sprite's part, not of its file: half the width of a 400 x 100 file
    // gives 200 / 100 = 2. An unreadable file or an empty part gives 1, which keeps the division
    // valid.
    const float w = static_cast<float>(entry.width) * look.uv.width;
    const float h = static_cast<float>(entry.height) * look.uv.height;
    if (!entry.texture || !(w > 0.0f && h > 0.0f)) return 1.0f;
    return w / h;
}

void Painter::EndFrame() {
    text_->EndFrame();
}

}  // namespace forge::sdl
