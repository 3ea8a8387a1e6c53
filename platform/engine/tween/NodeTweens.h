#pragma once
// Tweens of a node's placement, on the process-wide tween manager. Every one has the node as its target
// (TweenTargetOf), so the node's tweens are killed, paused, rewound and restarted together; each ends by
// itself, without completing, once the node is destroyed.
//
//   TweenLocalPosition(node, {0, 0, 0}, 0.8f);                        // to
//   TweenPosition(node, {dx, dy, 0}, 0.5f).SetRelative();             // by
//   TweenScale(node, 0.0f, 0.2f).From();                              // from 0 back to the current scale
//   TweenLocalRotation(node, {0, 0, -180}, 2.0f, RotateMode::FastBeyond360)
//       .SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//   KillTweens(node);

#include "platform/engine/core/Node.h"
#include "platform/engine/tween/ObjectTweens.h"

namespace forge::eng {

// Rotations are tweened as Euler angles in degrees.
enum class RotateMode {
    Fast,           // each angle takes the short way to its end (at most 180 degrees)
    FastBeyond360,  // the angles move by exactly end - start, full turns included
};

enum class Axis { X, Y, Z };

// The tween target of a node's placement.
inline TweenTarget TweenTargetOf(const Node& node) {
    return {tween_target::kNode, TweenTargetId(node.Id())};
}

Tween TweenPosition(Node& node, Vec3 end, float seconds);
Tween TweenLocalPosition(Node& node, Vec3 end, float seconds);
// One axis of the local position; the other two stay free for other tweens.
Tween TweenLocalPositionAxis(Node& node, Axis axis, float end, float seconds);
// World rotation.
Tween TweenRotation(Node& node, Vec3 eulerEnd, float seconds, RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotation(Node& node, Vec3 eulerEnd, float seconds, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween TweenScale(Node& node, Vec3 end, float seconds);
Tween TweenScale(Node& node, float end, float seconds);
// Shakes the local scale by up to `strength` and settles back on the scale it had (see TweenManager::Punch).
Tween PunchScale(Node& node, Vec3 strength, float seconds, int vibrato = 10, float elasticity = 1.0f);

inline int KillTweens(const Node& node, bool complete = false) {
    return Tweens().Kill(TweenTargetOf(node), complete);
}
inline int PauseTweens(const Node& node) {
    return Tweens().Pause(TweenTargetOf(node));
}
inline int PlayTweens(const Node& node) {
    return Tweens().Play(TweenTargetOf(node));
}
inline int RewindTweens(const Node& node) {
    return Tweens().Rewind(TweenTargetOf(node));
}
inline int RestartTweens(const Node& node) {
    return Tweens().Restart(TweenTargetOf(node));
}

}  // namespace forge::eng
