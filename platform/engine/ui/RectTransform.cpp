#include "platform/engine/ui/RectTransform.h"

#include <cstring>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/RectSteps.h"

namespace forge::eng {
namespace {

using rect_steps::Absorb;
using rect_steps::AnchorPoint;
using rect_steps::Derive;
using rect_steps::Same;
using rect_steps::SizeIn;

bool Same(const RectData& a, const RectData& b) {
    return Same(a.anchorMin, b.anchorMin) && Same(a.anchorMax, b.anchorMax) && Same(a.pivot, b.pivot) &&
           Same(a.anchoredPosition, b.anchoredPosition) && Same(a.sizeDelta, b.sizeDelta) &&
           Same(a.derivedPosition, b.derivedPosition) && a.derived == b.derived;
}

// The fields that give the size and the pivot, which place the children.
bool SameShape(const RectData& a, const RectData& b) {
    return Same(a.anchorMin, b.anchorMin) && Same(a.anchorMax, b.anchorMax) && Same(a.pivot, b.pivot) &&
           Same(a.sizeDelta, b.sizeDelta);
}

// Changes the node's rectangle data (made when it has none) and marks the node when anything changed, so
// a canvas whose layout reached a standstill is passed over until something moves again.
template <class F>
void Write(Node& node, const F& change) {
    RectData& r = RectAccess::Ensure(node);
    const RectData before = r;
    change(r);
    if (!SameShape(before, r))
        node.MarkShapeChanged();
    else if (!Same(before, r))
        node.MarkLayoutChanged();
}

Vec2 ParentSize(const Node& node) {
    const Node* p = node.Parent();
    return p && p->Rect() ? GetRectSize(*p) : Vec2{};
}

void Absorb(Node& node) {
    if (RectData* r = RectAccess::Of(node)) Absorb(node, *r);
}

void Derive(Node& node, Vec2 parentSize) {
    if (RectData* r = RectAccess::Of(node)) Derive(node, *r, parentSize);
}

// Derive, with the parent's rectangle (null: none) in hand instead of read from the parent.
[[gnu::always_inline]] inline void DeriveIn(Node& node, RectData& r, const RectData* parent, Vec2 parentSize) {
    rect_steps::TakeDerived(node, r, rect_steps::AnchorPointIn(parent, r, parentSize) + r.anchoredPosition);
}

// Derives the node and the children that changed since `since` (all of them when the node's shape, or one
// above it, changed since then: shapeChanged). `parent` is the rectangle of the node's parent (null: none);
// nothing a sync does makes or removes rectangles, so each node's is read once, for all its children.
void SyncTree(Node& node, const RectData* parent, Vec2 parentSize, uint32_t since, bool shapeChanged) {
    Vec2 size{};
    RectData* r = RectAccess::Of(node);
    if (r) {
        Absorb(node, *r);
        DeriveIn(node, *r, parent, parentSize);
        size = SizeIn(*r, parentSize);
    }
    shapeChanged = shapeChanged || node.ShapeMark() >= since;
    for (Node* c : node.Children()) {
        if (!shapeChanged && c->ChangeMark() < since) continue;
        // A child without children of its own (a floating label, say) is derived here: its tree is itself.
        if (!c->Children().empty()) {
            SyncTree(*c, r, size, since, shapeChanged);
        } else if (RectData* cr = RectAccess::Of(*c)) {
            Absorb(*c, *cr);
            DeriveIn(*c, *cr, r, size);
        }
    }
}

const RectData* ParentRect(const Node& node) {
    const Node* p = node.Parent();
    return p ? p->Rect() : nullptr;
}

// Anchors one axis of the rectangle to an edge of the parent, `inset` from it, `size` long.
void PlaceFromEdge(RectData& r, RectEdge edge, float inset, float size) {
    const bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    float& amin = vertical ? r.anchorMin.y : r.anchorMin.x;
    float& amax = vertical ? r.anchorMax.y : r.anchorMax.x;
    float& delta = vertical ? r.sizeDelta.y : r.sizeDelta.x;
    float& pos = vertical ? r.anchoredPosition.y : r.anchoredPosition.x;
    const float pivot = vertical ? r.pivot.y : r.pivot.x;
    amin = amax = anchor;
    delta = size;
    pos = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
}

}  // namespace

bool SameRectBits(const RectData& a, const RectData& b) { return Same(a, b); }

Vec2 GetRectSize(const Node& node) {
    const RectData* r = node.Rect();
    return r ? SizeIn(*r, ParentSize(node)) : Vec2{};
}

Rect GetRect(const Node& node) { return RectIn(node, ParentSize(node)); }

std::array<Vec3, 4> GetLocalCorners(const Node& node) {
    const Rect r = GetRect(node);
    return {Vec3{r.x, r.y}, Vec3{r.x, r.y + r.height}, Vec3{r.x + r.width, r.y + r.height}, Vec3{r.x + r.width, r.y}};
}

std::array<Vec3, 4> GetWorldCorners(Node& node) {
    SyncRectChain(node);
    const Affine m = node.LocalToWorld();
    std::array<Vec3, 4> corners = GetLocalCorners(node);
    for (Vec3& c : corners) c = m.TransformPoint(c);
    return corners;
}

Vec2 RectPoint(const Node& node, Vec2 fraction) {
    const Rect r = GetRect(node);
    return {r.x + r.width * fraction.x, r.y + r.height * fraction.y};
}

Vec3 WorldRectPoint(Node& node, Vec2 fraction) {
    SyncRectChain(node);
    return node.TransformPoint(Vec3(RectPoint(node, fraction)));
}

Vec2 GetAnchoredPosition(Node& node) {
    Absorb(node);
    return RectAccess::Ensure(node).anchoredPosition;
}

void SetAnchoredPosition(Node& node, Vec2 position) {
    Write(node, [&](RectData& r) { r.anchoredPosition = position; });
    Derive(node, ParentSize(node));
}

void SetSizeDelta(Node& node, Vec2 sizeDelta) {
    Absorb(node);
    Write(node, [&](RectData& r) { r.sizeDelta = sizeDelta; });
    SyncRectTransforms(node);
}

void SetAnchors(Node& node, Vec2 anchorMin, Vec2 anchorMax) {
    Absorb(node);
    Write(node, [&](RectData& r) {
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
    });
    SyncRectTransforms(node);
}

void SetPivot(Node& node, Vec2 pivot) {
    Absorb(node);
    Write(node, [&](RectData& r) { r.pivot = pivot; });
    SyncRectTransforms(node);
}

void SetSizeWithCurrentAnchors(Node& node, RectAxis axis, float size) {
    Absorb(node);
    RectAccess::Ensure(node);
    const Vec2 parent = ParentSize(node);
    Write(node, [&](RectData& r) {
        if (axis == RectAxis::Horizontal)
            r.sizeDelta.x = size - parent.x * (r.anchorMax.x - r.anchorMin.x);
        else
            r.sizeDelta.y = size - parent.y * (r.anchorMax.y - r.anchorMin.y);
    });
    SyncRectTransforms(node);
}

void SetInsetAndSizeFromParentEdge(Node& node, RectEdge edge, float inset, float size) {
    Absorb(node);
    Write(node, [&](RectData& r) { PlaceFromEdge(r, edge, inset, size); });
    SyncRectTransforms(node);
}

void AdoptLocalPosition(Node& node) {
    RectAccess::Ensure(node);
    const Vec2 local = node.LocalPosition().XY();
    Write(node, [&](RectData& r) {
        r.anchoredPosition = local - AnchorPoint(node, r, ParentSize(node));
        r.derivedPosition = local;
        r.derived = true;
    });
}

void SyncRectTransforms(Node& root) { SyncTree(root, ParentRect(root), ParentSize(root), 0, true); }

void SyncRectTransformsChangedSince(Node& root, uint32_t round, bool shapeChangedAbove) {
    SyncTree(root, ParentRect(root), ParentSize(root), round, shapeChangedAbove);
}

namespace {

// Derives the chain above the node, then the node, from the top down; answers the node's size (none
// without a rectangle), which its child below is placed in. Each size is found once on the way, from the
// one above, as GetRectSize would find it.
Vec2 SyncChainFrom(Node& node) {
    Node* parent = node.Parent();
    const Vec2 parentSize = parent ? SyncChainFrom(*parent) : Vec2{};
    RectData* r = RectAccess::Of(node);
    if (!r) return {};
    Absorb(node, *r);
    Derive(node, *r, parentSize);
    return SizeIn(*r, parentSize);
}

}  // namespace

void SyncRectChain(Node& node) { SyncChainFrom(node); }

}  // namespace forge::eng
