/*
 * Converts points between world, viewport and screen pixels for an orthographic camera, and keeps
 * the list of enabled cameras. World and viewport points convert directly through the node's
 * position and axes; the screen versions go through the viewport and scale by the pixel size.
 * Nothing is cached here, so each call uses the node and screen as they are then. OnEnable and
 * OnDisable alone change the shared list, which holds plain pointers and owns no camera.
 */
#include "platform/engine/camera/Camera.h"

#include <algorithm>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {
namespace {

std::vector<Camera*>& CameraRegistry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* c : CameraRegistry())
        if (c->GetNode().CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return CameraRegistry(); }

// A camera that is enabled again goes to the end of the list, which can change the one Main finds.
void Camera::OnEnable() { CameraRegistry().push_back(this); }

void Camera::OnDisable() { std::erase(CameraRegistry(), this); }

// At least one pixel: a screen not yet set up must not divide by zero.
int Camera::PixelWidth() const { return std::max(1, Screen().width); }
int Camera::PixelHeight() const { return std::max(1, Screen().height); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Vec3 Camera::Forward() const { return GetNode().Rotation() * Vec3{0, 0, 1}; }
Vec3 Camera::Up() const { return GetNode().Rotation() * Vec3{0, 1, 0}; }
Vec3 Camera::Right() const { return GetNode().Rotation() * Vec3{1, 0, 0}; }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 d = world - GetNode().Position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    // A zero size sees nothing: every point lands on the centre instead of dividing by zero.
    const float vx = halfW != 0.0f ? Vec3::Dot(d, Right()) / (2.0f * halfW) + 0.5f : 0.5f;
    const float vy = halfH != 0.0f ? Vec3::Dot(d, Up()) / (2.0f * halfH) + 0.5f : 0.5f;
    return {vx, vy, Vec3::Dot(d, Forward())};
}

// The inverse of WorldToViewportPoint while the size is not zero: in a view 20 wide, 0.75 across
// gives 0.25 * 2 * 10 = 5 units right.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    return GetNode().Position() + Right() * ((viewport.x - 0.5f) * 2.0f * halfW) +
           Up() * ((viewport.y - 0.5f) * 2.0f * halfH) + Forward() * viewport.z;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 v = ScreenToViewportPoint(screen.XY());
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

// The rays of one camera are parallel: the screen point moves the origin and leaves the direction
// alone.
Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), Forward().Normalized()};
}

namespace {

void ReadCamera(Camera& c, FieldReader& f) {
    f.Read("orthographicSize", c.orthographicSize);
    f.Read("nearClipPlane", c.nearClipPlane);
    f.Read("farClipPlane", c.farClipPlane);
    f.Read("depth", c.depth);
    f.Read("backgroundColor", c.backgroundColor);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Camera, "Camera", &ReadCamera);

}  // namespace forge::eng
