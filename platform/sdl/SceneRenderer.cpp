#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge::sdl {
namespace {

struct WorldSprite {
    const eng::SpriteRenderer* renderer;
    float depth;  // along the camera's view
};

void CollectSprites(const eng::Node& node, const eng::Camera& camera, std::vector<WorldSprite>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (const eng::SpriteRenderer* r : node.GetAll<eng::SpriteRenderer>()) {
        if (r->IsActiveAndEnabled() && r->sprite)
            out.push_back({r, camera.WorldToViewportPoint(node.Position()).z});
    }
    for (const eng::Node* c : node.Children()) CollectSprites(*c, camera, out);
}

// Shrinks `rect` to the sprite's proportions, keeping the pivot's point where it was.
Rect PreserveAspect(Rect rect, Vec2 spriteSize, Vec2 pivot) {
    if (!(spriteSize.x > 0.0f && spriteSize.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f)) return rect;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    if (rect.width / rect.height > spriteRatio) {
        const float w = rect.height * spriteRatio;
        rect.x += (rect.width - w) * pivot.x;
        rect.width = w;
    } else {
        const float h = rect.width / spriteRatio;
        rect.y += (rect.height - h) * pivot.y;
        rect.height = h;
    }
    return rect;
}

HAlign HorizontalOf(eng::Alignment a) {
    constexpr HAlign kAlign[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    return kAlign[static_cast<int>(a) % 3];
}

VAlign VerticalOf(eng::Alignment a) {
    constexpr VAlign kAlign[] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
    return kAlign[static_cast<int>(a) / 3];
}

}  // namespace

SpriteLook LookOf(const eng::Sprite& sprite) {
    SpriteLook look;
    look.file = sprite.File();
    const Vec2 texture = sprite.TextureSize();
    const Rect& r = sprite.TextureRect();
    if (texture.x > 0.0f && texture.y > 0.0f)
        look.uv = {r.x / texture.x, r.y / texture.y, r.width / texture.x, r.height / texture.y};
    return look;
}

Affine ScreenFromWorld(const eng::Camera* camera) {
    Affine a;
    if (!camera) return a;
    // An orthographic view is affine: its images of the origin and of the three unit vectors give it exactly.
    const eng::Vec3 origin = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    const eng::Vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int j = 0; j < 3; ++j) {
        const eng::Vec3 c = camera->WorldToScreenPoint(axes[j]) - origin;
        a.m[0][j] = c.x;
        a.m[1][j] = c.y;
        a.m[2][j] = c.z;
    }
    a.t = origin;
    return a;
}

SceneRenderer::SceneRenderer(Painter& painter) : painter_(painter) {
    painter_.SetSpriteResolver([this](std::string_view name, int) { return InlineSprite(name); });
}

SpriteLook SceneRenderer::InlineSprite(std::string_view name) {
    // `<sprite=N>` without a name has no sheet to pick from here: it stays a placeholder showing N.
    if (name.empty()) return {};
    const std::string key(name);
    if (auto it = inline_.find(key); it != inline_.end()) return it->second;
    SpriteLook look;
    eng::AssetSystem* assets = eng::AssetSystem::TryCurrent();
    const eng::CatalogEntry* entry = assets ? assets->GetCatalog().Find(name) : nullptr;
    if (entry && entry->kind == eng::AssetKind::Sprite) {
        try {
            if (auto sprite = std::dynamic_pointer_cast<eng::Sprite>(assets->LoadDependency(name)))
                look = LookOf(*sprite);
        } catch (const std::exception& e) {
            eng::EngineLogWarning("inline sprite \"" + key + "\": " + e.what());
        }
    }
    inline_.emplace(key, look);
    return look;
}

void SceneRenderer::Draw() {
    stats_ = {};
    eng::Camera* main = eng::Camera::Main();
    const std::vector<eng::GraphicEntry> graphics = eng::CollectGraphicsInDrawOrder();
    if (main) {
        painter_.Clear(main->backgroundColor);
        DrawWorldSprites(*main, graphics);
    }
    for (const eng::GraphicEntry& entry : graphics) DrawGraphic(entry);
    painter_.SetClip(std::nullopt);
}

void SceneRenderer::DrawWorldSprites(const eng::Camera& camera,
                                     const std::vector<eng::GraphicEntry>& graphics) {
    std::vector<WorldSprite> sprites;
    for (const eng::Node* root : camera.GetNode().GetWorld().Roots()) CollectSprites(*root, camera, sprites);
    std::stable_sort(sprites.begin(), sprites.end(), [](const WorldSprite& a, const WorldSprite& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });
    const Affine screen = ScreenFromWorld(&camera);
    painter_.SetClip(std::nullopt);
    std::vector<ImageDraw> draws;
    draws.reserve(sprites.size());
    // What is drawn over the world (its sprites, then the world's canvases), as rectangles on the screen
    // with their depth along the camera's view.
    struct Cover {
        Rect bounds;
        float depth;
    };
    std::vector<Cover> covers;
    covers.reserve(sprites.size());
    auto bounding = [](const Affine& transform, const Rect& rect) {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vec2 c :
             {Vec2{rect.x, rect.y}, Vec2{rect.x + rect.width, rect.y}, Vec2{rect.x, rect.y + rect.height},
              Vec2{rect.x + rect.width, rect.y + rect.height}}) {
            const eng::Vec3 p = transform.TransformPoint({c.x, c.y, 0.0f});
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    for (const WorldSprite& s : sprites) {
        const eng::SpriteRenderer& r = *s.renderer;
        const eng::Sprite& sprite = *r.sprite;
        // Laid out in the sprite's pixels and scaled to world units by the transform, so a placeholder's
        // label is sized as it would be on a picture of that many pixels.
        const float ppu = sprite.PixelsPerUnit() > 0.0f ? sprite.PixelsPerUnit() : 100.0f;
        const Vec2 size = sprite.Size();
        const SpriteLook look = LookOf(sprite);
        ImageDraw& d = draws.emplace_back();
        d.sprite = sprite.Name();
        d.file = look.file;
        d.uv = look.uv;
        d.rect = {-sprite.Pivot().x * size.x, -sprite.Pivot().y * size.y, size.x, size.y};
        // A placeholder is not mirrored: its label would read backwards.
        const bool mirror = !look.file.empty();
        const eng::Vec3 scale{(mirror && r.flipX ? -1.0f : 1.0f) / ppu,
                              (mirror && r.flipY ? -1.0f : 1.0f) / ppu, 1.0f};
        d.transform = screen * r.GetNode().LocalToWorld() * Affine::FromTRS({}, eng::Quat::Identity(), scale);
        d.color = r.color;
        covers.push_back({bounding(d.transform, d.rect), s.depth});
    }
    for (const eng::GraphicEntry& entry : graphics) {
        if (entry.camera != &camera || !entry.canvas || !entry.canvas->RootCanvas() ||
            entry.canvas->RootCanvas()->renderMode != eng::RenderMode::WorldSpace)
            continue;
        const eng::Node& node = entry.graphic->GetNode();
        const auto* text = dynamic_cast<const eng::Text*>(entry.graphic);
        if (!(entry.graphic->EffectiveColor().a > 0.0f) || (text && text->text.empty())) continue;
        covers.push_back({bounding(screen * node.LocalToWorld(), eng::GetRect(node)),
                          camera.WorldToViewportPoint(node.Position()).z});
    }
    // A placeholder backdrop, farther from the camera than what stands before it, leaves its name out when
    // its middle, where the name goes, lies under something nearer: a sprite or a sign of the world's
    // canvases. The name would only show in bits beside it. Things side by side keep their names, also while
    // a moving one passes over another.
    for (size_t i = 0; i < draws.size(); ++i) {
        ImageDraw& d = draws[i];
        if (d.file.empty()) {
            const Rect& b = covers[i].bounds;
            const Vec2 middle{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
            for (size_t j = i + 1; j < covers.size() && d.labelled; ++j) {
                const Rect& o = covers[j].bounds;
                if (covers[j].depth < covers[i].depth - 0.01f && middle.x >= o.x &&
                    middle.x <= o.x + o.width && middle.y >= o.y && middle.y <= o.y + o.height)
                    d.labelled = false;
            }
        }
        painter_.DrawImage(d);
        ++stats_.sprites;
    }
}

namespace {

// A button face or panel whose own label or a child's says what it is: its placeholder name would only
// cover that text. Two levels down is as deep as a button's caption sits.
bool CarriesText(const eng::Node& node, int depth = 2) {
    for (const eng::Node* child : node.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (const auto* text = child->Get<eng::Text>(); text && !text->text.empty()) return true;
        if (depth > 1 && CarriesText(*child, depth - 1)) return true;
    }
    return false;
}

// Whether a shown node that draws something spans the world point p (its rectangle, however turned).
bool Spans(eng::Node& node, const eng::Vec3& p) {
    if (!node.Rect() || !node.ActiveInHierarchy() || node.CountedBelow(eng::Node::Counted::Drawables) == 0)
        return false;
    const auto corners = eng::GetWorldCorners(node);
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const eng::Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

// A panel whose middle, where its name would be written, lies under something drawn on top of it: a later
// sibling, or one of its own children (a lock icon on a button). The name would only peek out around it, as
// stray marks between two buttons or on both sides of the icon.
bool MiddleCovered(eng::Node& node) {
    const eng::Vec3 middle = eng::WorldRectPoint(node, {0.5f, 0.5f});
    for (eng::Node* child : node.Children())
        if (Spans(*child, middle)) return true;
    const eng::Node* parent = node.Parent();
    if (!parent) return false;
    bool later = false;
    for (eng::Node* sibling : parent->Children()) {
        if (sibling == &node) {
            later = true;
            continue;
        }
        if (later && Spans(*sibling, middle)) return true;
    }
    return false;
}

}  // namespace

void SceneRenderer::DrawGraphic(const eng::GraphicEntry& entry) {
    const eng::Graphic& graphic = *entry.graphic;
    eng::Node& node = graphic.GetNode();
    painter_.SetClip(entry.clip);
    const Affine transform = ScreenFromWorld(entry.camera) * node.LocalToWorld();
    const Rect rect = eng::GetRect(node);
    const Color color = graphic.EffectiveColor();
    if (!(color.a > 0.0f)) return;

    if (const auto* image = dynamic_cast<const eng::Image*>(&graphic)) {
        ImageDraw d;
        d.rect = rect;
        d.transform = transform;
        d.color = color;
        if (image->sprite) {
            const SpriteLook look = LookOf(*image->sprite);
            d.sprite = image->sprite->Name();
            d.labelled = !CarriesText(node) && !(look.file.empty() && MiddleCovered(node));
            d.file = look.file;
            d.uv = look.uv;
            if (image->preserveAspect && image->type != eng::ImageType::Sliced) {
                const eng::RectData* data = node.Rect();
                d.rect = PreserveAspect(rect, image->sprite->Size(), data ? data->pivot : Vec2{0.5f, 0.5f});
            }
        } else {
            d.plain = true;
        }
        if (image->type == eng::ImageType::Filled && image->FillAmount() < 1.0f) {
            d.polygon = image->FillPolygon();
            if (d.polygon.empty()) return;
        }
        painter_.DrawImage(d);
        ++stats_.images;
        return;
    }
    if (const auto* text = dynamic_cast<const eng::Text*>(&graphic)) {
        if (text->text.empty()) return;
        TextDraw d;
        d.text = text->text;
        d.box = rect;
        d.transform = transform;
        d.size = text->fontSize;
        d.color = color;
        if (text->outlineWidth > 0.0f) {
            d.outline = true;
            d.outlineWidth = text->outlineWidth;
            // The outline fades with the text it surrounds.
            d.outlineColor = WithAlpha(text->outlineColor, color.a);
        }
        d.halign = HorizontalOf(text->alignment);
        d.valign = VerticalOf(text->alignment);
        d.wrap = text->wordWrap;
        d.markup = text->richText;
        painter_.DrawText(d);
        ++stats_.texts;
    }
}

}  // namespace forge::sdl
