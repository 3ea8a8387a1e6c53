#pragma once
// Rectangle maths of interface nodes. A node's rectangle is placed in its parent's rectangle by its anchors
// (fractions of the parent's size), its pivot (a fraction of its own size), the anchored position (the
// pivot's offset from the anchor point) and the size delta (its size beyond the anchors' span). A parent
// without rectangle data counts as a zero rectangle at its origin, so there the anchored position is the
// local position and the size delta is the size.
//
// The rectangle data is the truth for an interface node's local x and y; the local position is derived from
// it whenever these functions change it and once per frame for every canvas. A node moved through its
// transform (Node::SetPosition, a tween) keeps that move: its anchored position follows at the next sync.
// The functions that read positions sync the node and its ancestors first.

#include <array>
#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/fwd.h"

namespace forge::eng {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The rectangle in the node's own space: (x, y) is its bottom-left corner relative to the pivot. A node
// without rectangle data has an empty rectangle at its origin.
Rect GetRect(const Node& node);
Vec2 GetRectSize(const Node& node);
// Corners in the node's own space and in world space, in the order bottom-left, top-left, top-right,
// bottom-right.
std::array<Vec3, 4> GetLocalCorners(const Node& node);
std::array<Vec3, 4> GetWorldCorners(Node& node);
// The point in the node's own space at fractions (u, v) of its rectangle, and the same in world space.
Vec2 RectPoint(const Node& node, Vec2 fraction);
Vec3 WorldRectPoint(Node& node, Vec2 fraction);

// Setters give the node rectangle data when it has none and re-derive what depends on them.
Vec2 GetAnchoredPosition(Node& node);
void SetAnchoredPosition(Node& node, Vec2 position);
void SetSizeDelta(Node& node, Vec2 sizeDelta);
void SetAnchors(Node& node, Vec2 anchorMin, Vec2 anchorMax);
void SetPivot(Node& node, Vec2 pivot);
// Changes the size delta so that the size along `axis` becomes `size` with the anchors as they are.
void SetSizeWithCurrentAnchors(Node& node, RectAxis axis, float size);
// Anchors the node to one edge of its parent, `inset` from it, with `size` along that axis.
void SetInsetAndSizeFromParentEdge(Node& node, RectEdge edge, float inset, float size);

// Takes the node's current local x and y as the truth: the anchored position becomes what gives them.
void AdoptLocalPosition(Node& node);

// Derives the local positions of the node and everything below it (after a change of sizes or anchors).
void SyncRectTransforms(Node& root);
// The same for a canvas's pass, passing over the subtrees that have not changed since the layout round
// `round` (see Node::ChangeMark) and lie below rectangles whose shape has not changed either; with
// shapeChangedAbove what lies above the node changed, and nothing is passed over.
void SyncRectTransformsChangedSince(Node& root, uint32_t round, bool shapeChangedAbove);
// Derives the local positions of the node's ancestors, top down, then of the node.
void SyncRectChain(Node& node);

// The steps of SyncRectChain for walks down the tree (RectSizeIn, RectIn, SyncRectNode, RectNodeSettled)
// are in RectSteps.h.
// Every field of the two rectangles, bit for bit: what a placement that holds must find unchanged.
bool SameRectBits(const RectData& a, const RectData& b);

}  // namespace forge::eng
