/*
 * Computes what images and texts show, and keeps the per-node counts that let tree walks skip
 * branches without graphics. Enabling a graphic adds it to its node's counts and ties its raycast
 * flag to that node; from then on the flag adjusts the count itself until disabling undoes both.
 * Fill geometry is worked out on demand in a 0..1 square from the image's fill settings. The
 * readers at the end load fields through the same setters and assignments as running code, so
 * clamping and counting hold for loaded values too.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/EnabledLookup.h"

namespace forge::eng {
namespace {

// Where a ray from `c` at `degrees` leaves the unit square (c lies inside it).
Vec2 SquareExit(Vec2 c, float degrees) {
    // The direction has unit length, so at least one of the four edge tests applies and t ends
    // finite. The 1e-6 limits keep a ray parallel to an edge from dividing by almost zero. From
    // the centre at 45 degrees both t values are about 0.707, giving the corner (1, 1).
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const Vec2 d{std::cos(rad), std::sin(rad)};
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

float Wrap360(float d) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= EffectiveGroup(GetNode()).alpha * canvasAlpha;
    return c;
}

Canvas* Graphic::GetCanvas() const { return EnabledInParents<Canvas>(GetNode()); }

void Graphic::OnEnable() {
    Node& node = GetNode();
    node.CountBelow(Node::Counted::Drawables, 1);
    // From here on, a write to the flag moves the node's count by itself.
    raycastTarget.countedOn_ = &node;
    if (raycastTarget.on_) node.CountBelow(Node::Counted::RaycastTargets, 1);
}
void Graphic::OnDisable() {
    Node& node = GetNode();
    node.CountBelow(Node::Counted::Drawables, -1);
    raycastTarget.countedOn_ = nullptr;
    // on_ still matches what was counted, since every change while enabled went through the
    // assignment below.
    if (raycastTarget.on_) node.CountBelow(Node::Counted::RaycastTargets, -1);
}

RaycastTargetFlag& RaycastTargetFlag::operator=(bool on) {
    // Writing the same value again must not count twice.
    if (on == on_) return *this;
    on_ = on;
    if (countedOn_) countedOn_->CountBelow(Node::Counted::RaycastTargets, on ? 1 : -1);
    return *this;
}

// NaN fails the comparison and so lands on 0; std::min alone would let it through.
void Image::SetFillAmount(float amount) { fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f; }

// ownsMaterial_ stays false in the copy, so its first GetMaterial clones instead of writing into
// the original's material.
Image::Image(const Image& o)
    : Graphic(o), sprite(o.sprite), type(o.type), fillMethod(o.fillMethod), fillOrigin(o.fillOrigin),
      fillClockwise(o.fillClockwise), preserveAspect(o.preserveAspect), fillAmount_(o.fillAmount_),
      sharedMaterial_(o.sharedMaterial_) {}

Material& Image::GetMaterial() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

void Image::SetNativeSize() {
    const Vec2 size = sprite ? sprite->Size() : kDefaultSpriteSize;
    SetSizeWithCurrentAnchors(GetNode(), RectAxis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(GetNode(), RectAxis::Vertical, size.y);
}

std::vector<Vec2> Image::FillPolygon() const {
    const std::vector<Vec2> whole{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (type != ImageType::Filled || fillAmount_ >= 1.0f) return whole;
    if (fillAmount_ <= 0.0f) return {};
    const float a = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // With a = 0.25 this covers x from 0.75 to 1. Any origin other than 1 fills from the
            // left.
            return fillOrigin == 1 ? std::vector<Vec2>{{1 - a, 0}, {1 - a, 1}, {1, 1}, {1, 0}}
                                   : std::vector<Vec2>{{0, 0}, {0, 1}, {a, 1}, {a, 0}};
        case FillMethod::Vertical:
            return fillOrigin == 1 ? std::vector<Vec2>{{0, 1 - a}, {0, 1}, {1, 1}, {1, 1 - a}}
                                   : std::vector<Vec2>{{0, 0}, {0, a}, {1, a}, {1, 0}};
        case FillMethod::Radial360: break;
    }
    // A sweep about the centre, measured in the square's own space, from the origin's direction.
    static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const Vec2 centre{0.5f, 0.5f};
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * a;
    const float sign = fillClockwise ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vec2>> along;  // (degrees into the sweep, point)
    for (const Vec2 corner : whole) {
        const float deg = std::atan2(corner.y - centre.y, corner.x - centre.x) * 180.0f / std::numbers::pi_v<float>;
        const float into = Wrap360(sign * (deg - start));
        // Strict bounds leave out corners that coincide with the sweep's ends, which SquareExit
        // adds itself.
        if (into > 0.0f && into < sweep) along.emplace_back(into, corner);
    }
    // The fan needs its points in sweep order. A quarter clockwise from the bottom starts at 270
    // and sweeps 90: only (0, 0), 45 degrees in, qualifies, giving centre, (0.5, 0), (0, 0), (0,
    // 0.5).
    std::sort(along.begin(), along.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<Vec2> poly{centre, SquareExit(centre, start)};
    for (const auto& [into, p] : along) poly.push_back(p);
    poly.push_back(SquareExit(centre, start + sign * sweep));
    return poly;
}

namespace {

void ReadGraphic(Graphic& g, FieldReader& f) {
    f.Read("color", g.color);
    // Read into a plain bool, then assigned, so the flag's assignment keeps the raycast count
    // right.
    bool target = g.raycastTarget;
    if (f.Read("raycastTarget", target)) g.raycastTarget = target;
}

void ReadImage(Image& i, FieldReader& f) {
    ReadGraphic(i, f);
    f.ReadAsset("sprite", i.sprite);
    f.ReadEnum("imageType", i.type,
               {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    f.ReadEnum("fillMethod", i.fillMethod,
               {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                {"Radial360", FillMethod::Radial360}});
    f.Read("fillOrigin", i.fillOrigin);
    f.Read("fillClockwise", i.fillClockwise);
    // Goes through the setter to be clamped, whereas fillOrigin is stored raw and FillPolygon
    // copes with odd values.
    float amount = i.FillAmount();
    if (f.Read("fillAmount", amount)) i.SetFillAmount(amount);
    f.Read("preserveAspect", i.preserveAspect);
    std::shared_ptr<Material> m;
    if (ReadMaterial(f, "material", m)) i.SetSharedMaterial(std::move(m));
}

void ReadText(Text& t, FieldReader& f) {
    ReadGraphic(t, f);
    f.Read("text", t.text);
    f.Read("fontSize", t.fontSize);
    ReadAlignment(f, "alignment", t.alignment);
    f.Read("outlineColor", t.outlineColor);
    f.Read("outlineWidth", t.outlineWidth);
    f.Read("richText", t.richText);
    f.Read("wordWrap", t.wordWrap);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Image, "Image", &ReadImage);
FORGE_REGISTER_BEHAVIOUR(Text, "Text", &ReadText);

}  // namespace forge::eng
