#pragma once
// An orthographic camera on a node. It looks along its node's forward direction (+z unrotated) with +y up,
// sees `orthographicSize` world units above and below its centre and the screen's aspect across, and fills
// the whole screen. Screen points are pixels, origin bottom-left, y up; a screen point's z is the distance
// along the camera's forward direction from the camera.

#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace forge::eng {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float orthographicSize = 5.0f;  // half the height of the view, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // cameras draw in increasing depth
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The first enabled camera, in enable order, whose node is tagged "MainCamera"; null when none.
    static Camera* Main();
    // Every enabled camera, in enable order.
    static const std::vector<Camera*>& AllCameras();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    // The ray from the near plane through the screen point, along the camera's forward direction.
    Ray ScreenPointToRay(Vec2 screen) const;

    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace forge::eng
