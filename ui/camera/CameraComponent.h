#pragma once
// The client scene's cameras and the world-space canvas, and the camera moves other subsystems ask for.
// Start-up adds CameraComponent and then CanvasViewComponent once the game scene has loaded.

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "runtime/entity/Entity.h"

namespace forge {

class CameraTouchMove;
class Scene;

class CameraComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(CameraComponent, Entity)

    // The camera the world is seen through; it carries CameraTouchMove.
    eng::Ref<eng::Camera> mainCamera;
    // The camera on "Global/UICamera", when it has one. The interface roots are screen overlays here, so
    // conversions onto interface rectangles go through the rectangle's own canvas (see UIUtil).
    eng::Ref<eng::Camera> uiCamera;
};

class CanvasViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(CanvasViewComponent, Entity)

    // The instance of "3DCanvas", a canvas in world space seen through the main camera; floating texts and
    // labels of world objects are parented under threeDCanvasTrans.
    eng::Ref<eng::Canvas> threeDCanvas;
    eng::Ref<eng::Node> threeDCanvasTrans;
};

class CameraHelper {
public:
    // The main camera jumps to (x, y) of `position`, keeping its own z.
    static void SetPosition(Scene* scene, eng::Vec3 position);
    // The main camera tweens to (x, y) of `position` over `duration` seconds, keeping the z it has now.
    static void MovePosition(Scene* scene, eng::Vec3 position, float duration);
    // Pans to the bottom middle of the pan bounds in force: that point becomes the (clamped) pan target and
    // the camera tweens there. Nothing without the main camera, its pan behaviour or its settings.
    static void MoveToBottom(Scene* scene, float duration);

    // The pan behaviour of the scene's main camera, or null.
    static CameraTouchMove* TouchMove(Scene* scene);
    // Locks (false) or releases (true) panning on behalf of `locker`. A window's logic component (or
    // anything under a window) locks for its window, and hiding the window releases that lock too; any
    // other entity locks for itself.
    static void SetCanMove(Entity* locker, bool canMove);
    // The key a locker's lock is held under.
    static int64_t LockerKey(Entity* locker);
};

}  // namespace forge
