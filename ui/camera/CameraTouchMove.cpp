/*
 * Pans a camera by finger drag and wheel within configured bounds. The input handlers never move
 * the camera themselves: they set a target, MoveCamera clamps it, and Update eases the camera
 * towards it frame by frame. Start has to run first, as it prepares the working settings and
 * subscribes the handlers. Locks held by key stop the input as well as the easing.
 */
#include "ui/camera/CameraTouchMove.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "ui/helper/UIHelpers.h"

namespace forge {

namespace {

// A missing key leaves the default in place. A value of the wrong form is rethrown with the key's
// name in front, so that the message tells which setting is at fault.
template <class T>
void ReadField(const eng::Json& json, const char* key, T& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    try {
        eng::FromJsonValue(*it, out);
    } catch (const eng::TemplateError& e) {
        throw eng::TemplateError(std::string("pan settings: ") + key + ": " + e.what());
    }
}

bool HasNan(eng::Vec3 v) { return Vector3Extension::IsNan(v); }

}  // namespace

// Turns the bounds from offsets around startPosition into world positions. Run it once per copy,
// as a second run would shift them again: a start x of 2 with offsets -5 and 5 gives -3 to 7, then
// -1 to 9.
void TouchMoveData::Init() {
    cameraOffsetMinRange += startPosition;
    cameraOffsetMaxRange += startPosition;
}

// The bounds come out as offsets still; Init has to shift them before they are used for clamping.
TouchMoveData TouchMoveData::FromJson(const eng::Json& json) {
    TouchMoveData d;
    if (!json.is_object()) throw eng::TemplateError("pan settings: expected an object");
    ReadField(json, "startPosition", d.startPosition);
    ReadField(json, "speed", d.speed);
    ReadField(json, "offsetDelta", d.offsetDelta);
    ReadField(json, "xDirection", d.xDirection);
    ReadField(json, "yDirection", d.yDirection);
    ReadField(json, "cameraOffsetMinRange", d.cameraOffsetMinRange);
    ReadField(json, "cameraOffsetMaxRange", d.cameraOffsetMaxRange);
    return d;
}

TouchMoveData TouchMoveData::FromAsset(const eng::DataAsset& asset) { return FromJson(asset.Data()); }

// Copies only the camera reference and the shared settings. Subscription ids must stay with their
// owner, since Unsubscribe on a copy would otherwise end the original's input; locks and working
// data are left out too.
CameraTouchMove::CameraTouchMove(const CameraTouchMove& other)
    : eng::Behaviour(other), controlCamera(other.controlCamera), originTouchMoveData(other.originTouchMoveData) {}

void CameraTouchMove::Start() {
    if (!controlCamera) return;
    auto working = std::make_shared<TouchMoveData>(originTouchMoveData ? *originTouchMoveData : TouchMoveData{});
    // Init changes the bounds, so it works on a private copy and leaves the shared settings as
    // they were read. Without settings the defaults of TouchMoveData apply.
    working->Init();
    _origniInstanceData = working;
    SetData(working);
    eng::FingerInput& fingers = eng::Fingers();
    // The callbacks capture this, so they must be unsubscribed before the behaviour goes;
    // OnDestroy does that.
    _downSubscription = fingers.Subscribe(eng::FingerPhase::Down, [this](const eng::Finger& f) { OnFingerDown(f); });
    _moveSubscription = fingers.Subscribe(eng::FingerPhase::Move, [this](const eng::Finger& f) { OnFingerMove(f); });
    _scrollSubscription = fingers.SubscribeScroll([this](const eng::ScrollEvent& s) { OnScroll(s); });
}

void CameraTouchMove::OnDestroy() {
    Unsubscribe();
    _instanceData.reset();
}

void CameraTouchMove::Unsubscribe() {
    if (_downSubscription) eng::Fingers().Unsubscribe(_downSubscription);
    if (_moveSubscription) eng::Fingers().Unsubscribe(_moveSubscription);
    if (_scrollSubscription) eng::Fingers().Unsubscribe(_scrollSubscription);
    // Zero stands for no subscription, so a repeated call finds nothing left to cancel.
    _downSubscription = _moveSubscription = _scrollSubscription = 0;
}

// Expects data whose bounds Init has already shifted. The camera jumps to the start position while
// only the target is clamped, so from a start outside the bounds it eases back in. Null data stops
// panning, because the handlers and Update check for it.
void CameraTouchMove::SetData(std::shared_ptr<TouchMoveData> data) {
    _instanceData = std::move(data);
    if (!_instanceData) return;
    if (eng::Camera* camera = controlCamera.Get()) camera->GetNode().SetPosition(_instanceData->startPosition);
    _cameraTargetPos = _instanceData->startPosition;
    MoveCamera();
}

// Reuses the copy made in Start, whose bounds are already shifted, so Init is not run again.
void CameraTouchMove::SetOriginData() { SetData(_origniInstanceData); }

// NaN fails both comparisons and passes through unchanged; Update checks the target for it.
eng::Vec3 CameraTouchMove::Clamp(eng::Vec3 value, eng::Vec3 min, eng::Vec3 max) {
    auto axis = [](float v, float lo, float hi) {
        if (v < lo) return lo;
        if (v > hi) return hi;
        return v;
    };
    return {axis(value.x, min.x, max.x), axis(value.y, min.y, max.y), axis(value.z, min.z, max.z)};
}

// Moves only the target into the bounds; the camera follows in Update.
void CameraTouchMove::MoveCamera() {
    if (!_instanceData) return;
    _cameraTargetPos = Clamp(_cameraTargetPos, _instanceData->cameraOffsetMinRange, _instanceData->cameraOffsetMaxRange);
}

// Sets camera and target to the same fixed point, so no easing follows. The bounds are not applied
// here, but the next MoveCamera call does apply them to the target.
void CameraTouchMove::ResetToOrigin() {
    _cameraTargetPos = {0.0f, 0.0f, -10.0f};
    if (eng::Camera* camera = controlCamera.Get()) camera->GetNode().SetPosition(_cameraTargetPos);
}

// Locks are kept per key and not counted: locking twice with one key still takes a single
// UnlockMove.
void CameraTouchMove::LockMove(int64_t locker) {
    if (std::find(_moveLockers.begin(), _moveLockers.end(), locker) == _moveLockers.end()) _moveLockers.push_back(locker);
}

void CameraTouchMove::UnlockMove(int64_t locker) { std::erase(_moveLockers, locker); }

bool CameraTouchMove::Ignores(const eng::Finger& finger) const {
    // A drag that starts on the interface (a window, a list, a button) scrolls or presses that, and the world
    // behind it stays where it is, as under the wheel.
    return !controlCamera || !CanMove() || finger.index != 0 || !_instanceData || finger.startedOverInterface;
}

void CameraTouchMove::OnFingerDown(const eng::Finger& finger) {
    if (Ignores(finger)) return;
    _pointDownPos = finger.screenPosition;
    // The anchor is the camera's present position and not its target, so a drag begun while the
    // camera is still easing continues from what is on screen.
    _cameraPointDownPos = controlCamera->GetNode().Position();
}

// Converts a screen distance into a world offset along the two pan directions. On a screen 1000
// wide with offsetDelta 10, a drag of 100 gives 100 / 1000 * 10 = 1 unit along xDirection. On
// false the outputs are left unwritten, so callers must not use them.
bool CameraTouchMove::PanFor(eng::Vec2 screenDelta, eng::Vec3& horizontal, eng::Vec3& vertical) const {
    const eng::ScreenInfo& screen = eng::Screen();
    const float dx = screenDelta.x / static_cast<float>(screen.width) * _instanceData->offsetDelta;
    // A screen width of zero makes a non-zero distance infinite, and the whole step is dropped.
    if (std::isinf(dx)) return false;
    const float dy = screenDelta.y / static_cast<float>(screen.height) * _instanceData->offsetDelta;
    if (std::isinf(dy)) return false;
    horizontal = _instanceData->xDirection.Normalized() * dx;
    vertical = _instanceData->yDirection.Normalized() * dy;
    // Zero divided by zero gives NaN, which passes the infinity test; that axis then contributes
    // nothing.
    if (HasNan(horizontal)) horizontal = {};
    if (HasNan(vertical)) vertical = {};
    return true;
}

void CameraTouchMove::OnFingerMove(const eng::Finger& finger) {
    if (Ignores(finger)) return;
    eng::Vec3 horizontal, vertical;
    if (!PanFor(finger.screenPosition - _pointDownPos, horizontal, vertical)) return;
    // Measured from the press each time, so distance dragged past a bound has to be dragged back
    // first. With a maximum x of 5 and an anchor at 4, an offset of 3 gives 7, clamped to 5, and
    // the target stays at 5 until the offset falls below 1.
    _cameraTargetPos = _cameraPointDownPos + horizontal + vertical;
    MoveCamera();
    // Once the finger has gone as far as a list's drag would, the pan is the world's drag and no tap: the
    // button of a table that it started on moves along under the finger, and must not take the release.
    eng::PointerDispatcher* pointer = eng::PointerDispatcher::Current();
    if (pointer && IsActiveAndEnabled() &&
        (finger.screenPosition - _pointDownPos).Length() >= pointer->dragThreshold)
        pointer->WorldTookDrag();
}

void CameraTouchMove::OnScroll(const eng::ScrollEvent& scroll) {
    if (!controlCamera || !CanMove() || !_instanceData) return;
    eng::Vec3 horizontal, vertical;
    if (!PanFor(scroll.delta, horizontal, vertical)) return;
    // From the target, not the camera: wheel steps that come faster than the camera eases add up.
    _cameraTargetPos = _cameraTargetPos + horizontal + vertical;
    // The clamped target is the base of the next wheel step, so scrolling past a bound stores no
    // excess and turning back takes effect at once.
    MoveCamera();
}

void CameraTouchMove::Update() {
    eng::Camera* camera = controlCamera.Get();
    // A NaN target must not reach the node: each new position is computed from the last, so the
    // camera could not recover.
    if (!camera || !CanMove() || !_instanceData || HasNan(_cameraTargetPos)) return;
    // Clamped to one step: a long frame (up to a third of a second) at a high speed would otherwise carry the
    // camera past its target, or away from it for ever.
    const float t = std::clamp(eng::Time().deltaTime * _instanceData->speed, 0.0f, 1.0f);
    eng::Node& node = camera->GetNode();
    const eng::Vec3 position = node.Position();
    // Covers a share of the remaining distance, so the camera slows as it nears the target: with t
    // at 0.1 and 10 units to go, it moves 1, then 0.9.
    node.SetPosition(position + (_cameraTargetPos - position) * t);
}

namespace {

// Fills the behaviour from its template. Settings that cannot be parsed are reported against their
// field, and an absent asset leaves the pointer empty, for which Start has defaults.
void ReadCameraTouchMove(CameraTouchMove& c, eng::FieldReader& f) {
    f.ReadBehaviour("controlCamera", c.controlCamera);
    std::shared_ptr<eng::DataAsset> data;
    if (f.ReadAsset("originTouchMoveData", data) && data) {
        try {
            c.originTouchMoveData = std::make_shared<const TouchMoveData>(TouchMoveData::FromAsset(*data));
        } catch (const eng::TemplateError& e) {
            f.Fail("originTouchMoveData", e.what());
        }
    }
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(CameraTouchMove, "CameraTouchMove", &ReadCameraTouchMove);

}  // namespace forge
