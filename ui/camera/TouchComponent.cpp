/*
 * Turns finger input into client-scene events and keeps the list of open windows that decides
 * whether a tap may reach the world. The awake step seeds that list and subscribes to three finger
 * phases; the destroy step undoes both. Downs and moves are published as they come, while an up
 * goes through RayDetect, which asks the interface first, then the window list, and only then
 * casts into the physics world. The two window event handlers at the end keep the list in step
 * with what is shown.
 */
#include "ui/camera/TouchComponent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Layers.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/pool/GlobalComponent.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {

namespace {

// Runs `f` on the live component behind an instance id; a component gone meanwhile is left alone.
template <class F>
eng::FingerInput::Listener Bound(int64_t id, F f) {
    return [id, f](const eng::Finger& finger) {
        if (auto* self = FindLive<TouchComponent>(id)) f(self, finger);
    };
}

// A window without a window id gets an empty name, which is not on the exclusion list, so it
// counts as blocking.
std::string WindowName(const UIWindow* window) { return window && window->WindowId ? window->WindowId->shortName : std::string(); }

// Prefers the dispatcher on the global event system node and falls back to the current one. Null
// means either no dispatcher or nothing selected; RayDetect treats both as a tap off the
// interface.
eng::Node* SelectedObject() {
    GlobalComponent* global = GlobalComponent::Instance;
    eng::Node* eventSystem = global ? global->EventSystem.Get() : nullptr;
    eng::PointerDispatcher* dispatcher = eventSystem ? eventSystem->Get<eng::PointerDispatcher>() : nullptr;
    if (!dispatcher) dispatcher = eng::PointerDispatcher::Current();
    return dispatcher ? dispatcher->SelectedObject() : nullptr;
}

}  // namespace

FORGE_AWAKE_SYSTEM(TouchComponentAwakeSystem, TouchComponent) {
    // Must be filled before the loop below, because Blocks reads it for each visible window.
    self->excludeUIList = {"UIMain", "UILoading"};
    // Windows shown before this component existed (the offline-earnings offer at start-up) block as well.
    if (Scene* scene = SceneHelper::DomainScene(self)) {
        if (auto* ui = scene->GetComponent<UIComponent>()) {
            for (auto& [key, window] : ui->visibleWindowsDic) {
                if (window && !window->IsDisposed() && TouchComponentSystem::Blocks(self, WindowName(window.get()))) {
                    self->openUIList.push_back(window->InstanceId());
                }
            }
        }
    }
    // The listeners hold this id rather than the pointer, so a late call cannot reach a destroyed
    // component.
    const int64_t id = self->InstanceId();
    eng::FingerInput& fingers = eng::Fingers();
    self->downSubscription = fingers.Subscribe(eng::FingerPhase::Down, Bound(id, &TouchComponentSystem::TouchOnFingerDown));
    self->moveSubscription = fingers.Subscribe(eng::FingerPhase::Move, Bound(id, &TouchComponentSystem::TouchOnFingerMove));
    self->upSubscription = fingers.Subscribe(eng::FingerPhase::Up, Bound(id, &TouchComponentSystem::TouchOnFingerUp));
}

FORGE_DESTROY_SYSTEM(TouchComponentDestroySystem, TouchComponent) {
    eng::FingerInput& fingers = eng::Fingers();
    // Zero marks a handle that is not subscribed; resetting it keeps a handle from being released
    // twice.
    for (int* subscription : {&self->downSubscription, &self->moveSubscription, &self->upSubscription}) {
        if (*subscription) fingers.Unsubscribe(*subscription);
        *subscription = 0;
    }
    self->openUIList.clear();
}

bool TouchComponentSystem::Blocks(const TouchComponent* self, const std::string& windowName) {
    return std::find(self->excludeUIList.begin(), self->excludeUIList.end(), windowName) == self->excludeUIList.end();
}

void TouchComponentSystem::TouchOnFingerDown(TouchComponent* self, const eng::Finger& finger) {
    PublishInScene(self, TouchFingerDownEvent{finger.index});
}

void TouchComponentSystem::TouchOnFingerMove(TouchComponent* self, const eng::Finger& finger) {
    PublishInScene(self, TouchFingerMoveEvent{finger.index});
}

// The tap is judged at the point where the finger lifts, not where it went down.
void TouchComponentSystem::TouchOnFingerUp(TouchComponent* self, const eng::Finger& finger) {
    RayDetect(self, finger.screenPosition);
}

void TouchComponentSystem::RayDetect(TouchComponent* self, eng::Vec2 screenPosition) {
    if (std::isinf(screenPosition.x) || std::isinf(screenPosition.y)) return;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* cameras = scene ? scene->GetComponent<CameraComponent>() : nullptr;
    eng::Camera* camera = cameras ? cameras->mainCamera.Get() : nullptr;
    if (!camera || !camera->IsActiveAndEnabled()) return;
    // Handlers of the event published below may dispose of this component; keep is what lets the
    // code ask afterwards.
    Ref<TouchComponent> keep = self;
    if (!eng::Fingers().Active().empty()) {
        eng::Node* selected = SelectedObject();
        // Three cases: nothing selected hides the panel and goes on to the cast; an interface
        // object hides it and stops; an object on another layer publishes nothing and goes on.
        if (!selected || eng::LayerToName(selected->Layer()) == kUILayer) PublishInScene(self, HideForgingTableUpgradeInfoEvent{});
        if (keep->IsDisposed()) return;
        if (selected && eng::LayerToName(selected->Layer()) == kUILayer) return;
    }
    // Checked after the hide event, so an open window stops the cast but not the hiding of the
    // panel.
    if (!self->openUIList.empty()) return;
    eng::Physics2D* physics = eng::Physics2D::TryCurrent();
    if (!physics) return;
    // The camera looks along z, so the ray's direction in the plane is zero: a cast of what lies under
    // the tapped point.
    const eng::Ray ray = camera->ScreenPointToRay(screenPosition);
    std::optional<eng::RaycastHit2D> hit = physics->Raycast(ray.origin.XY(), ray.direction.XY(), kRayDistance, kRayLayer);
    if (!hit || !hit->collider) return;
    eng::Node& object = hit->collider->GetNode();
    auto* link = object.Get<ViewObjectEntityIdComponent>();
    if (!link) return;
    const std::string tag = object.Tag();
    if (tag != kCaskTag && tag != kClockTag) return;
    // The hit object stores only an instance id, so an entity that has since gone is found as null
    // and the tap is dropped.
    Entity* entity = FindLive<Entity>(link->EntityInstanceId);
    if (!entity) return;
    PublishInScene(self, RayClickEvent{tag, entity});
}

// Adds one entry per show event, and the hide handler removes one per hide event, so the two must
// stay paired for the list to empty.
FORGE_EVENT(ShowWindowTouchAdd, SceneType::Client, ShowWindowEvent) {
    auto* touch = scene->GetComponent<TouchComponent>();
    UIWindow* window = a.data.get();
    if (touch && window && TouchComponentSystem::Blocks(touch, WindowName(window))) touch->openUIList.push_back(window->InstanceId());
    co_return;
}

// The list entry is touched only for blocking windows, but the camera lock is released for
// excluded ones too, since that step stands outside the check.
FORGE_EVENT(HideWindowTouchAdd, SceneType::Client, HideWindowEvent) {
    UIWindow* window = a.data.get();
    if (!window) co_return;
    if (auto* touch = scene->GetComponent<TouchComponent>(); touch && TouchComponentSystem::Blocks(touch, WindowName(window))) {
        auto& list = touch->openUIList;
        if (auto it = std::find(list.begin(), list.end(), window->InstanceId()); it != list.end()) list.erase(it);
    }
    // A hidden window no longer covers the world, however it was hidden.
    if (CameraTouchMove* move = CameraHelper::TouchMove(scene)) move->UnlockMove(window->InstanceId());
    co_return;
}

}  // namespace forge
