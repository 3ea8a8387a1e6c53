/*
 * Looks up the scene's cameras, builds the world-space canvas and carries out camera moves on
 * request. The canvas takes its camera from CameraComponent as it awakes, so that component has to
 * be on the scene first. Each CameraHelper move finds the main camera through the scene again and
 * does nothing when it is missing. Pan locks go to the CameraTouchMove on that camera's node.
 */
#include "ui/camera/CameraComponent.h"

#include "platform/engine/camera/CameraTweens.h"
#include "platform/engine/core/World.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/view/ContentUses.h"
#include "ui/window/UIWindow.h"

namespace forge {

FORGE_USED_ADDRESS(k3DCanvasAddress, "3DCanvas");

FORGE_AWAKE_SYSTEM(CameraCompomnentAwakeSystem, CameraComponent) {
    self->mainCamera = eng::Camera::Main();
    eng::World* world = eng::World::TryCurrent();
    eng::Node* uiCamera = world ? world->Find("Global/UICamera") : nullptr;
    self->uiCamera = uiCamera ? uiCamera->Get<eng::Camera>() : nullptr;
}

FORGE_AWAKE_SYSTEM(CanvasViewComponentAwakeSystem, CanvasViewComponent) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
    if (!assets) throw InvalidOperationException("the scene of the world canvas has no asset container");
    eng::Node* node = AddressableContainerComponentSystem::Instantiate(assets, k3DCanvasAddress);
    eng::Canvas* canvas = node ? node->Get<eng::Canvas>() : nullptr;
    if (!canvas) throw InvalidOperationException("\"3DCanvas\" has no canvas");
    if (auto* cameras = scene->GetComponent<CameraComponent>()) canvas->worldCamera = cameras->mainCamera;
    self->threeDCanvas = canvas;
    self->threeDCanvasTrans = node;
}

namespace {

eng::Camera* MainCamera(Scene* scene) {
    auto* cameras = scene ? scene->GetComponent<CameraComponent>() : nullptr;
    return cameras ? cameras->mainCamera.Get() : nullptr;
}

}  // namespace

CameraTouchMove* CameraHelper::TouchMove(Scene* scene) {
    eng::Camera* camera = MainCamera(scene);
    return camera ? camera->GetNode().Get<CameraTouchMove>() : nullptr;
}

void CameraHelper::SetPosition(Scene* scene, eng::Vec3 position) {
    eng::Camera* camera = MainCamera(scene);
    if (!camera) return;
    eng::Node& node = camera->GetNode();
    node.SetPosition({position.x, position.y, node.Position().z});
}

void CameraHelper::MovePosition(Scene* scene, eng::Vec3 position, float duration) {
    eng::Camera* camera = MainCamera(scene);
    if (!camera) return;
    eng::TweenPosition(*camera, {position.x, position.y, camera->GetNode().Position().z}, duration);
}

void CameraHelper::MoveToBottom(Scene* scene, float duration) {
    eng::Camera* camera = MainCamera(scene);
    CameraTouchMove* move = camera ? camera->GetNode().Get<CameraTouchMove>() : nullptr;
    TouchMoveData* data = move ? move->InstanceData() : nullptr;
    if (!data) return;
    // Bounds running from x -4 to 10 with a lowest y of -6 give the point (3, -6).
    const eng::Vec3 bottom{(data->cameraOffsetMinRange.x + data->cameraOffsetMaxRange.x) / 2.0f,
                           data->cameraOffsetMinRange.y, camera->GetNode().Position().z};
    // The pan target gets the same point as the tween: CameraTouchMove::Update keeps easing
    // towards its target and would pull the camera back if the old one stood.
    move->SetCameraTargetPos(bottom);
    move->MoveCamera();
    MovePosition(scene, bottom, duration);
}

// The walk starts at the locker itself, so a window yields its own id, and the nearest window wins
// when several enclose the locker. A null locker gives 0.
int64_t CameraHelper::LockerKey(Entity* locker) {
    for (Entity* e = locker; e; e = e->Parent()) {
        if (auto* window = dynamic_cast<UIWindow*>(e)) return window->InstanceId();
    }
    return locker ? locker->InstanceId() : 0;
}

void CameraHelper::SetCanMove(Entity* locker, bool canMove) {
    CameraTouchMove* move = TouchMove(SceneHelper::DomainScene(locker));
    if (!move || !locker) return;
    // Components under one window share this key and LockMove records it once, so a single release
    // from one of them ends the lock for all of them.
    const int64_t key = LockerKey(locker);
    if (canMove) {
        move->UnlockMove(key);
    } else {
        move->LockMove(key);
    }
}

}  // namespace forge
