#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/core/Node.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // overshot
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Dragging past an edge moves the content less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    const float k = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// The latest mark made on the node or on a node above it (see Node::LastMarked).
uint64_t LatestMarkInChain(const Node& node) {
    uint64_t latest = 0;
    for (const Node* n = &node; n; n = n->Parent()) latest = std::max(latest, n->LastMarked());
    return latest;
}

}  // namespace

Node& ScrollRect::ViewNode() const {
    Node* v = viewport.Get();
    return v ? *v : GetNode();
}

// The bounds come from the rectangles and placements of the content, the view and the nodes above them
// alone. A rectangle that changes, or a node with one that moves, marks its own node; a node without one
// (above the canvas) that moves changes the placements below it; a node that comes in above either of them
// (or takes either along) is marked when it moves. So while neither chain was marked and neither node's
// placement changed since the bounds were worked out, with nothing marked while they were, they still hold:
// a list at rest reads nothing again, whatever goes on elsewhere in the interface.
void ScrollRect::UpdateBounds() {
    Node& view = ViewNode();
    Node* c = content.Get();
    const uint64_t marks = Node::MarksMade();
    if (c && measured_.held && measured_.content == c->Id() && measured_.view == view.Id() &&
        measured_.contentPlacement == c->PlacementVersion() &&
        measured_.viewPlacement == view.PlacementVersion() && LatestMarkInChain(*c) <= measured_.marks &&
        LatestMarkInChain(view) <= measured_.marks) {
        return;
    }
    measured_.held = false;
    const Rect vr = GetRect(view);
    viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the viewport's space.
    const auto corners = GetWorldCorners(*c);
    // A content below the view (as it is as a rule) has just had the view's chain placed with its own.
    if (!c->IsChildOf(&view)) SyncRectChain(view);
    const Affine& toView = view.WorldToLocal();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Vec3& w : corners) {
        const Vec2 p = toView.TransformPoint(w).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A content smaller than the view counts as filling it, placed by its pivot, so it rests at the top/left.
    Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    const RectData* rect = std::as_const(*c).Rect();
    const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    const Vec2 excess = viewBounds_.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (At(excess, axis) > 0.0f) {
            At(centre, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewBounds_.Size(), axis);
        }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
    // Both placements were worked out above, and hold as read while nothing was marked since.
    if (Node::MarksMade() == marks)
        measured_ = {c->Id(), view.Id(), marks, c->PlacementVersion(), view.PlacementVersion(), true};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        const float toMin = viewBounds_.min.x - min.x, toMax = viewBounds_.max.x - max.x;
        if (toMin < -0.001f)
            offset.x = toMin;
        else if (toMax > 0.001f)
            offset.x = toMax;
    }
    if (vertical) {
        const float toMin = viewBounds_.min.y - min.y, toMax = viewBounds_.max.y - max.y;
        if (toMax > 0.001f)
            offset.y = toMax;
        else if (toMin < -0.001f)
            offset.y = toMin;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    Node* c = content.Get();
    if (!c) return;
    const Vec2 current = GetAnchoredPosition(*c);
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    SetAnchoredPosition(*c, position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*event*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    Node* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // Measured from the press, not from where the drag threshold was crossed: the content stays under the finger.
    pointerStartLocal_ = ScreenPointToLocalPointInRectangle(ViewNode(), event.pressPosition, event.PressEventCamera())
                             .value_or(Vec2{});
    contentStartPosition_ = GetAnchoredPosition(*c);
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_ || !content) return;
    const std::optional<Vec2> local =
        ScreenPointToLocalPointInRectangle(ViewNode(), event.position, event.PressEventCamera());
    if (!local) return;
    UpdateBounds();
    Vec2 position = contentStartPosition_ + (*local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - GetAnchoredPosition(*content));
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.0f) At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds_.Size(), axis));
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*event*/) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    Node* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time().unscaledDeltaTime;
    const Vec2 offset = CalculateOffset({});
    if (dt > 0.0f && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        const Vec2 start = GetAnchoredPosition(*c);
        Vec2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(velocity_, axis);
                At(position, axis) = SmoothDamp(At(start, axis), At(start, axis) + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - start);
        SetContentAnchoredPosition(position);
    }
    const Vec2 now = GetAnchoredPosition(*c);
    if (dragging_ && inertia && dt > 0.0f) {
        const Vec2 measured = (now - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
    const bool changed = viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || now != prevPosition_;
    const bool first = !hasPrev_;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = now;
    hasPrev_ = true;
    if (changed && !first) onValueChanged.Invoke(NormalizedPosition());
}

float ScrollRect::NormalizedAxis(int axis) {
    UpdateBounds();
    const float content = At(contentBounds_.Size(), axis), view = At(viewBounds_.Size(), axis);
    if (content <= view + 0.001f) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (content - view);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    Node* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
    const float wantedMin = At(viewBounds_.min, axis) - value * hidden;
    const float shift = wantedMin - At(contentBounds_.min, axis);
    if (std::fabs(shift) <= 0.01f) return;
    Vec2 position = GetAnchoredPosition(*c);
    At(position, axis) += shift;
    SetAnchoredPosition(*c, position);
    At(velocity_, axis) = 0.0f;
    UpdateBounds();
}

Vec2 ScrollRect::NormalizedPosition() { return {NormalizedAxis(0), NormalizedAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}
float ScrollRect::HorizontalNormalizedPosition() { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

namespace {

void ReadScrollRect(ScrollRect& s, FieldReader& f) {
    using M = ScrollRect::MovementType;
    f.ReadNode("content", s.content);
    f.ReadNode("viewport", s.viewport);
    f.Read("horizontal", s.horizontal);
    f.Read("vertical", s.vertical);
    f.ReadEnum("movementType", s.movementType,
               {{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}});
    f.Read("elasticity", s.elasticity);
    f.Read("inertia", s.inertia);
    f.Read("decelerationRate", s.decelerationRate);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(ScrollRect, "ScrollRect", &ReadScrollRect);

}  // namespace forge::eng
