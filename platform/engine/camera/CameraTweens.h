#pragma once
// Tweens of a camera: its orthographic size and its node's world position. Both use the camera's target
// (Tweens().Kill(TweenTargetOf(camera))) and stop without completing once the camera is destroyed.

#include "platform/engine/tween/ObjectTweens.h"

namespace forge::eng {

class Camera;

TweenTarget TweenTargetOf(const Camera& camera);
Tween TweenOrthographicSize(Camera& camera, float end, float duration);
Tween TweenPosition(Camera& camera, Vec3 end, float duration);

}  // namespace forge::eng
