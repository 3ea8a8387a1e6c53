#pragma once
// One-finger panning of the main camera. A drag of finger 0 moves the camera's target by the drag's share of
// the screen times offsetDelta along the two drag directions, from where the camera stood at the touch-down
// (the pan is absolute, never summed from frame deltas); the target is clamped per axis to the bounds of the
// settings in force, and the camera eases towards it every frame. A drag that starts on the interface (a
// window, a list, a button of the screen) is the interface's and pans nothing. A scroll that the interface
// leaves (the mouse wheel over the world) moves the target as a drag of the same length would, from where
// it is.
//
// Panning is locked while any locker holds it: the windows that cover the world lock it while they are
// shown, the world view while it moves the camera itself. Each locker releases only its own lock, so one
// window closing over another leaves panning locked until the last one goes.
//
//     CameraHelper::SetCanMove(self, false);   // in a window's show step (self: its logic component)
//     CameraHelper::SetCanMove(self, true);    // in its close step; hiding the window releases it as well

#include <memory>
#include <vector>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/template/Json.h"

namespace forge {

namespace eng {
class DataAsset;
}

// Pan settings. The values below are those of a new asset; the shipped assets set their own. The settings
// in force are always a copy owned by the pan behaviour or its caller, never the loaded asset.
struct TouchMoveData {
    eng::Vec3 startPosition{0.0f, 0.0f, -10.0f};  // camera position when applied; Init adds it to both bounds
    float speed = 4.0f;                           // easing rate towards the target, per second
    float offsetDelta = 10.0f;                    // world distance of a drag across the whole screen
    eng::Vec3 xDirection{-1.0f, 0.0f, 0.0f};      // moved by a horizontal drag; normalised before use
    eng::Vec3 yDirection{0.0f, 0.0f, -1.0f};      // moved by a vertical drag; normalised before use
    eng::Vec3 cameraOffsetMinRange{-10.0f, 0.0f, -10.0f};
    eng::Vec3 cameraOffsetMaxRange{10.0f, 0.0f, 10.0f};

    // Makes the bounds absolute: adds startPosition to both, component by component.
    void Init();

    // The fields present in a settings asset (absent ones keep their defaults); a field of the wrong shape
    // throws eng::TemplateError.
    static TouchMoveData FromJson(const eng::Json& json);
    static TouchMoveData FromAsset(const eng::DataAsset& asset);
};

class CameraTouchMove final : public eng::Behaviour {
public:
    CameraTouchMove() = default;
    // A copy takes the scene settings; subscriptions, locks and the settings in force are its own.
    CameraTouchMove(const CameraTouchMove& other);

    // Set on the behaviour in the scene.
    eng::Ref<eng::Camera> controlCamera;
    std::shared_ptr<const TouchMoveData> originTouchMoveData;

    // Applies settings (their bounds already absolute): the camera jumps to their start position, which
    // becomes the target.
    void SetData(std::shared_ptr<TouchMoveData> data);
    // Back to the working copy of the base settings made at start.
    void SetOriginData();
    // Clamps the target to the bounds in force.
    void MoveCamera();
    // Per axis: below the lower bound gives the lower bound, else above the upper bound gives the upper
    // bound (so a lower bound above the upper one wins only for values below it); NaN stays NaN.
    static eng::Vec3 Clamp(eng::Vec3 value, eng::Vec3 min, eng::Vec3 max);
    // Target and camera to (0, 0, -10).
    void ResetToOrigin();

    TouchMoveData* InstanceData() const { return _instanceData.get(); }
    // The base settings are in force (no other view, such as the village, holds the camera).
    bool UsesOriginData() const { return _instanceData && _instanceData == _origniInstanceData; }
    float Speed() const { return _instanceData ? _instanceData->speed : 0.0f; }
    float OffsetDelta() const { return _instanceData ? _instanceData->offsetDelta : 0.0f; }
    eng::Vec3 CameraTargetPos() const { return _cameraTargetPos; }
    void SetCameraTargetPos(eng::Vec3 target) { _cameraTargetPos = target; }

    // Panning is allowed while no locker holds it.
    bool CanMove() const { return _moveLockers.empty(); }
    // Takes or releases the lock of one locker (a key: normally a window's or an entity's instance id).
    void LockMove(int64_t locker);
    void UnlockMove(int64_t locker);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const eng::CloneMap& map) override { controlCamera = map.Remap(controlCamera); }

private:
    bool Ignores(const eng::Finger& finger) const;
    void OnFingerDown(const eng::Finger& finger);
    void OnFingerMove(const eng::Finger& finger);
    void OnScroll(const eng::ScrollEvent& scroll);
    // The target's move along the two drag directions for a drag of `screenDelta`; false when it cannot be
    // told (a screen of no size).
    bool PanFor(eng::Vec2 screenDelta, eng::Vec3& horizontal, eng::Vec3& vertical) const;
    void Unsubscribe();

    eng::Vec2 _pointDownPos;
    eng::Vec3 _cameraTargetPos;
    eng::Vec3 _cameraPointDownPos;
    std::shared_ptr<TouchMoveData> _instanceData;
    std::shared_ptr<TouchMoveData> _origniInstanceData;
    std::vector<int64_t> _moveLockers;
    int _downSubscription = 0;
    int _moveSubscription = 0;
    int _scrollSubscription = 0;
};

}  // namespace forge
