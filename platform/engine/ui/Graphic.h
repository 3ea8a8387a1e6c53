#pragma once
// Drawable interface elements: images and texts. A graphic below a canvas is drawn in the canvas's order
// and, when it is a raycast target, takes pointer events for the nodes above it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/ui/Alignment.h"

namespace forge::eng {

class Canvas;
class Node;

// Whether a graphic takes pointer events: reads and writes as a bool. While its graphic is enabled it is
// counted below the graphic's node when on, so that hit tests pass over the branches with no target.
class RaycastTargetFlag {
public:
    RaycastTargetFlag(bool on = true) : on_(on) {}
    RaycastTargetFlag(const RaycastTargetFlag& o) : on_(o.on_) {}  // a copy counts once its graphic is enabled
    RaycastTargetFlag& operator=(const RaycastTargetFlag& o) { return *this = o.on_; }
    RaycastTargetFlag& operator=(bool on);
    operator bool() const { return on_; }

private:
    friend class Graphic;
    bool on_;
    Node* countedOn_ = nullptr;  // the graphic's node while the graphic is enabled
};

class Graphic : public Behaviour {
public:
    Color color;
    RaycastTargetFlag raycastTarget = true;
    // A second alpha, apart from the colour, that controls set (a toggle's check mark).
    float canvasAlpha = 1.0f;

    // The colour as drawn: the alpha multiplied by the canvas groups above and by canvasAlpha.
    Color EffectiveColor() const;
    // The nearest enabled canvas at or above the node, or null.
    Canvas* GetCanvas() const;

    // A class that overrides these calls them too: they tell the canvas walks where graphics are.
    void OnEnable() override;
    void OnDisable() override;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top,
// 3 left.

class Image : public Graphic {
public:
    Image() = default;
    // A copy shares the original's material until it asks for its own.
    Image(const Image& o);

    std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);

    // The material shared with other graphics (null: the default). Its floats ("_FadeAmount") are what
    // shaders would read.
    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This image's own copy, made from the shared one on first use.
    Material& GetMaterial();

    // Sizes the node's rectangle to the sprite's size in pixels (kDefaultSpriteSize without a sprite).
    void SetNativeSize();
    static constexpr Vec2 kDefaultSpriteSize{100.0f, 100.0f};

    // The visible part of a filled image as a polygon in the rectangle's 0..1 space, to be drawn as a fan
    // from its first point; the whole rectangle when the image is not filled. Empty when nothing shows.
    std::vector<Vec2> FillPolygon() const;

private:
    float fillAmount_ = 1.0f;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

// A text label. The string is UTF-8 and may carry rich text (colour, size and inline
// `<sprite name=...>` tags), which the renderer reads; the engine keeps it as it is.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;
    Alignment alignment = Alignment::MiddleCenter;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // 0: no outline
    bool richText = true;
    bool wordWrap = true;

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace forge::eng
