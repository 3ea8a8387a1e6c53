/*
 * Starts tweens that read and write a camera's size or its node's position through a pair of small
 * functions.
 */
#include "platform/engine/camera/CameraTweens.h"

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

TweenTarget TweenTargetOf(const Camera& camera) { return {tween_target::kCamera, TweenTargetId(camera.Id())}; }

// The two functions capture nothing and get the camera as an argument, so they hold no reference
// of their own to it.
Tween TweenOrthographicSize(Camera& camera, float end, float duration) {
    return TweenObjectValue(
        camera, TweenTargetOf(camera), [](Camera& c) { return c.orthographicSize; },
        [](Camera& c, float v) { c.orthographicSize = v; }, end, duration);
}

Tween TweenPosition(Camera& camera, Vec3 end, float duration) {
    return TweenObjectValue(
        camera, TweenTargetOf(camera), [](Camera& c) { return c.GetNode().Position(); },
        [](Camera& c, Vec3 v) { c.GetNode().SetPosition(v); }, end, duration);
}

}  // namespace forge::eng
