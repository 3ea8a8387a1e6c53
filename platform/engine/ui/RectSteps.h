#pragma once
// The steps of a rectangle's derivation (see RectTransform.h), inline for the walks that run them node by
// node: the canvases' syncs and the hit search, which carry the parent's size down as they go.

#include <cstring>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {
namespace rect_steps {

inline Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

inline bool Same(Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; }

inline Vec2 SizeIn(const RectData& r, Vec2 parentSize) {
    return Mul(parentSize, r.anchorMax - r.anchorMin) + r.sizeDelta;
}

// A move through the transform since the last derivation becomes part of the anchored position.
[[gnu::always_inline]] inline void Absorb(Node& node, RectData& r) {
    if (!r.derived) return;
    const Vec2 local = node.LocalPosition().XY();
    if (local == r.derivedPosition) return;
    // What a write of the rectangle would do: only positions change here, never the shape.
    const Vec2 anchored = r.anchoredPosition, derived = r.derivedPosition;
    r.anchoredPosition += local - r.derivedPosition;
    r.derivedPosition = local;
    if (!Same(anchored, r.anchoredPosition) || !Same(derived, r.derivedPosition)) node.MarkLayoutChanged();
}

// Where the anchored position is measured from, in the parent's space, `parent` being the parent's
// rectangle (null: none).
[[gnu::always_inline]] inline Vec2 AnchorPointIn(const RectData* parent, const RectData& r, Vec2 parentSize) {
    if (!parent) return {};
    const Vec2 parentMin = -Mul(parent->pivot, parentSize);
    const Vec2 anchor = r.anchorMin + Mul(r.anchorMax - r.anchorMin, r.pivot);
    return parentMin + Mul(parentSize, anchor);
}
[[gnu::always_inline]] inline Vec2 AnchorPoint(const Node& node, const RectData& r, Vec2 parentSize) {
    const Node* p = node.Parent();
    return AnchorPointIn(p ? p->Rect() : nullptr, r, parentSize);
}

// The node takes `local`, the position its rectangle gives, and marks the layout changed when that moved it.
[[gnu::always_inline]] inline void TakeDerived(Node& node, RectData& r, Vec2 local) {
    const Vec3 old = node.LocalPosition();
    // The z stays the node's own, so the bits of x and y tell whether SetLocalPosition would change anything.
    if (!SameBits(old.XY(), local)) node.SetLocalPosition({local.x, local.y, old.z});
    const Vec2 derived = node.LocalPosition().XY();
    if (r.derived && Same(r.derivedPosition, derived)) return;
    r.derivedPosition = derived;
    r.derived = true;
    node.MarkLayoutChanged();
}

// The local position the rectangle gives, taken by the node.
[[gnu::always_inline]] inline void Derive(Node& node, RectData& r, Vec2 parentSize) {
    TakeDerived(node, r, AnchorPoint(node, r, parentSize) + r.anchoredPosition);
}

}  // namespace rect_steps

// The steps of SyncRectChain, for walks down the tree that carry the parent's size along (GetRectSize of
// the parent; zero when it has no rectangle): the node's size and rectangle in it, and the node derived on
// its own (its ancestors' derivations do not change it).
inline Vec2 RectSizeIn(const Node& node, Vec2 parentSize) {
    const RectData* r = node.Rect();
    return r ? rect_steps::SizeIn(*r, parentSize) : Vec2{};
}
inline Rect RectIn(const Node& node, Vec2 parentSize) {
    const RectData* r = node.Rect();
    if (!r) return {};
    const Vec2 size = rect_steps::SizeIn(*r, parentSize);
    const Vec2 min = -rect_steps::Mul(r->pivot, size);
    return {min.x, min.y, size.x, size.y};
}
inline void SyncRectNode(Node& node, Vec2 parentSize) {
    RectData* r = RectAccess::Of(node);
    if (!r) return;
    rect_steps::Absorb(node, *r);
    rect_steps::Derive(node, *r, parentSize);
}
// True when deriving the node again would change nothing: it has been derived and not moved through its
// transform since (a NaN position never settles).
inline bool RectNodeSettled(const Node& node) {
    const RectData* r = node.Rect();
    return !r || (r->derived && node.LocalPosition().XY() == r->derivedPosition);
}

}  // namespace forge::eng
