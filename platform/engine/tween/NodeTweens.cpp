/*
 * Builds tweens by pairing a getter and a setter of the node with an end value or a punch
 * strength. The object helpers register them on the shared manager and tie their life to the node.
 * The start value is normally read at the first step past the delay, not here; From() reads it at
 * once.
 */
#include "platform/engine/tween/NodeTweens.h"

namespace forge::eng {
namespace {

// The reference points into `v`, which must outlive it.
float& Component(Vec3& v, Axis axis) {
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
}

}  // namespace

Tween TweenPosition(Node& node, Vec3 end, float seconds) {
    return TweenObjectValue(
        node, TweenTargetOf(node), [](Node& n) { return n.Position(); },
        [](Node& n, Vec3 v) { n.SetPosition(v); }, end, seconds);
}

Tween TweenLocalPosition(Node& node, Vec3 end, float seconds) {
    return TweenObjectValue(
        node, TweenTargetOf(node), [](Node& n) { return n.LocalPosition(); },
        [](Node& n, Vec3 v) { n.SetLocalPosition(v); }, end, seconds);
}

// These accessors capture `axis`, so they take the helper's closure path instead of the plain
// function one.
Tween TweenLocalPositionAxis(Node& node, Axis axis, float end, float seconds) {
    return TweenObjectValue(
        node, TweenTargetOf(node),
        [axis](Node& n) {
            Vec3 p = n.LocalPosition();
            return Component(p, axis);
        },
        [axis](Node& n, float v) {
            // Read afresh on every step, so what other tweens wrote to the other two axes
            // survives.
            Vec3 p = n.LocalPosition();
            Component(p, axis) = v;
            n.SetLocalPosition(p);
        },
        end, seconds);
}

// With Fast, 350 to 10 degrees becomes 350 to 370, a turn of 20; otherwise the angle runs back by
// 340.
Tween TweenRotation(Node& node, Vec3 eulerEnd, float seconds, RotateMode mode) {
    return TweenObjectValue(
               node, TweenTargetOf(node), [](Node& n) { return n.EulerAngles(); },
               [](Node& n, Vec3 v) { n.SetEulerAngles(v); }, eulerEnd, seconds)
        .SetShortestAngles(mode == RotateMode::Fast);
}

Tween TweenLocalRotation(Node& node, Vec3 eulerEnd, float seconds, RotateMode mode) {
    return TweenObjectValue(
               node, TweenTargetOf(node), [](Node& n) { return n.LocalEulerAngles(); },
               [](Node& n, Vec3 v) { n.SetLocalEulerAngles(v); }, eulerEnd, seconds)
        .SetShortestAngles(mode == RotateMode::Fast);
}

Tween TweenScale(Node& node, Vec3 end, float seconds) {
    return TweenObjectValue(
        node, TweenTargetOf(node), [](Node& n) { return n.LocalScale(); },
        [](Node& n, Vec3 v) { n.SetLocalScale(v); }, end, seconds);
}

Tween TweenScale(Node& node, float end, float seconds) {
    return TweenScale(node, Vec3{end, end, end}, seconds);
}

// From a scale of 1, a strength of 0.2 first peaks at 1.2; an elasticity of 0 removes the swings
// below 1.
Tween PunchScale(Node& node, Vec3 strength, float seconds, int vibrato, float elasticity) {
    return PunchObjectValue(
        node, TweenTargetOf(node), [](Node& n) { return n.LocalScale(); },
        [](Node& n, Vec3 v) { n.SetLocalScale(v); }, strength, seconds, vibrato, elasticity);
}

}  // namespace forge::eng
