/*
 * Plays short effects with pooled nodes: particles, sprites that burst outwards and then fly to a
 * target, and a diamond with an amount label. An effect's coroutine fetches a node, places and
 * animates it, waits a set unscaled time and gives it back through Recycle. The waits, not the
 * tweens, decide when an effect ends, so a change to a tween's length needs a matching look at the
 * wait beside it. Methods returning void start their work detached; the others hand the caller a
 * task to await. The UIUtil conversions at the end supply start points by going through screen
 * space.
 */
#include "ui/effects/VfxHelper.h"

#include <vector>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/time/GameTimeWait.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

// Interface objects lie on screen-overlay canvases, whose world units are pixels; a burst radius given in
// world units spreads over this many pixels per unit (the sprites' own pixels per unit).
constexpr float kInterfacePixelsPerUnit = 100.0f;

// Timing of a two-step flight. Each step has a tween length in seconds and a separate wait in
// milliseconds, and the wait must not be shorter than the tween: the next step, or the recycling,
// begins when the wait ends.
struct Flight {
    float radius;        // world units
    float burstSeconds;
    int64_t burstWaitMs;
    float flightSeconds;
    int64_t flightWaitMs;
    bool interfaceObject;
};

// The burst lasts 500 ms of an 800 ms wait, so the sprite rests 300 ms before it flies; the flight
// lasts 700 ms of 1200, so it stays 500 ms at the target.
constexpr Flight kCurrencyFlight{1.0f, 0.5f, 800, 0.7f, 1200, true};
constexpr Flight kObjectFlight{0.85f, 0.25f, 400, 0.7f, 1200, true};
constexpr Flight k3DFlight{0.85f, 0.25f, 400, 0.7f, 700, false};

// Throws when there is no pool container, so a fetch fails loudly; Recycle looks the container up
// itself and quietly does nothing without one.
ViewObjectPoolContainer* EffectPools() {
    ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance;
    if (!pools) throw InvalidOperationException("no view object pools for the effects");
    return pools;
}

// The path is taken by value because the coroutine may outlive the caller's string.
CoTask<eng::Ref<eng::Node>> Fetch(std::string path, eng::Node* parent) {
    eng::Ref<eng::Node> obj = co_await ViewObjectPoolContainerSystem::FetchAsync(EffectPools(), std::move(path), parent);
    co_return obj;
}

// Gives an effect object back, its tweens stopped so none moves it while it waits in the pool.
void Recycle(const eng::Ref<eng::Node>& obj) {
    // The node may have been destroyed during the effect's wait, in which case there is nothing to
    // give back.
    eng::Node* node = obj.Get();
    if (!node) return;
    eng::KillTweens(*node);
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(pools, node);
}

// If the node goes away during the burst, the second tween is skipped, yet the flight wait still
// runs before the task ends.
CoTask<> Fly(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end, Flight f) {
    Ref<Scene> keep = scene;
    eng::Ref<eng::Node> obj = co_await Fetch(std::move(path), parent);
    if (!obj) co_return;
    obj->SetActive(true);
    obj->SetPosition(start);
    const eng::Vec2 u = eng::Random::InsideUnitCircle();
    // With radius 1.0 on the interface, r is 100 pixels, and a random point (0.6, -0.3) gives a
    // burst offset of (60, -30). With 0.85 in the world, the same point gives (0.51, -0.255).
    const float r = f.radius * (f.interfaceObject ? kInterfacePixelsPerUnit : 1.0f);
    // Relative to the current position, so the node must already stand at start.
    eng::TweenPosition(*obj, {r * u.x, r * u.y, 0.0f}, f.burstSeconds).SetRelative();
    CoTask<> burst = GameTimeWait::Unscaled(keep.get(), f.burstWaitMs);
    co_await burst;
    // Starts only after the burst wait, so two position tweens never pull on the node at once.
    if (eng::Node* node = obj.Get()) eng::TweenPosition(*node, end, f.flightSeconds);
    CoTask<> flight = GameTimeWait::Unscaled(keep.get(), f.flightWaitMs);
    co_await flight;
    Recycle(obj);
}

eng::Node* LayerRoot(Scene* scene, UIWindowType layer) {
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetTargetRoot(ui, layer) : nullptr;
}

CameraComponent* Cameras(Scene* scene) { return scene ? scene->GetComponent<CameraComponent>() : nullptr; }

// The camera an interface rectangle is seen through: its canvas's (none for a screen overlay).
const eng::Camera* CameraOfRect(eng::Node* rect) {
    eng::Canvas* canvas = rect ? rect->GetInParent<eng::Canvas>() : nullptr;
    return canvas ? canvas->EventCamera() : nullptr;
}

// No result without a rectangle or when the screen point cannot be placed on its plane; callers
// choose their own fallback.
std::optional<eng::Vec3> OnRectPlane(eng::Node* rect, eng::Vec2 screen) {
    if (!rect) return std::nullopt;
    return eng::ScreenPointToWorldPointInRectangle(*rect, screen, CameraOfRect(rect));
}

void PlaySound(Scene* scene, const char* clip) {
    // Started detached, so the effect does not wait for the sound; without an audio component the
    // effect is just silent.
    if (AudioViewComponent* audio = scene ? scene->GetComponent<AudioViewComponent>() : nullptr) {
        AudioViewComponentSystem::PlaySoundByDefault(audio, clip).StartDetached();
    }
}

eng::ParticleEffect* ParticleOf(eng::Node& obj) { return obj.GetInChildren<eng::ParticleEffect>(true); }

// Sets no position, so the node stays where its parent puts it, and it goes back after a fixed
// 1200 ms whatever the particle's own duration.
CoTask<> TreasureVfx(Scene* scene, std::string path, eng::Node* parent) {
    Ref<Scene> keep = scene;
    eng::Ref<eng::Node> obj = co_await Fetch(std::move(path), parent);
    if (!obj) co_return;
    obj->SetActive(true);
    if (eng::ParticleEffect* particle = ParticleOf(*obj)) particle->Play();
    CoTask<> wait = GameTimeWait::Unscaled(keep.get(), 1200);
    co_await wait;
    Recycle(obj);
}

}  // namespace

// This node becomes the parent of the effects that PlayParticle fetches.
FORGE_AWAKE_SYSTEM(VfxComponentAwakeSystem, VfxComponent) { self->templateTransform = eng::Node::Create("特效节点"); }

CoTask<> VfxHelper::PlayParticle(Scene* scene, std::string path, eng::Vec3 position) {
    auto* vfx = scene ? scene->GetComponent<VfxComponent>() : nullptr;
    if (!vfx) co_return;
    Ref<Scene> keep = scene;
    eng::Ref<eng::Node> obj = co_await Fetch(std::move(path), vfx->templateTransform.Get());
    if (!obj) co_return;
    // Placed before it is activated, so a reused node does not show at its previous spot.
    obj->SetPosition(position);
    obj->SetActive(true);
    eng::ParticleEffect* particle = ParticleOf(*obj);
    // Without a particle effect the duration is 0, so the node goes back after a zero wait.
    const float duration = particle ? particle->duration : 0.0f;
    if (particle) particle->Play();
    CoTask<> wait = GameTimeWait::Unscaled(keep.get(), GameTimeWait::Milliseconds(duration));
    co_await wait;
    Recycle(obj);
}

// Passes on Fly's task, which runs 800 + 1200 = 2000 ms after the fetch.
CoTask<> VfxHelper::FlyACurrency(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end) {
    return Fly(scene, std::move(path), parent, start, end, kCurrencyFlight);
}

// A tighter, quicker burst of 85 pixels; 400 + 1200 = 1600 ms after the fetch.
CoTask<> VfxHelper::FlyAObj(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end) {
    return Fly(scene, std::move(path), parent, start, end, kObjectFlight);
}

// For objects in the world, so the radius stays in world units; 400 + 700 = 1100 ms after the
// fetch, with no rest at the target.
CoTask<> VfxHelper::FlyA3DMoney(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end) {
    return Fly(scene, std::move(path), parent, start, end, k3DFlight);
}

CoTask<> VfxHelper::DoFlyObj(Scene* scene, std::string path, eng::Node* startObj, eng::Node* target) {
    if (!target || !startObj) co_return;
    eng::Node* parent = LayerRoot(scene, UIWindowType::Normal);
    // The start is projected onto the target's plane so that both ends lie in the same space; if
    // that fails, the object's own position is used. Both points are read once, so a target that
    // moves later is not followed.
    const eng::Vec3 start = UIUtil::WorldObjToUIPosition(scene, target, startObj).value_or(startObj->Position());
    const eng::Vec3 end = target->Position();
    const int n = RandomGenerator::RandomNumber(6, 10);
    std::vector<CoTask<>> flights;
    flights.reserve(static_cast<size_t>(n));
    // The path is copied for each flight because the loop needs it again.
    for (int i = 0; i < n; ++i) flights.push_back(FlyAObj(scene, path, parent, start, end));
    CoTask<> all = CoTaskHelper::WaitAll(flights);
    // The task ends when the last of the flights has given its node back.
    co_await all;
}

CoTask<> VfxHelper::DoFlyMoney(Scene* scene, eng::Node* startObj, eng::Node* target) {
    return DoFlyObj(scene, kFlyCoinImage, startObj, target);
}

CoTask<> VfxHelper::DoFlyGem(Scene* scene, eng::Node* startObj, eng::Node* target) {
    return DoFlyObj(scene, kFlyDiamondImage, startObj, target);
}

void VfxHelper::PlayVfx(Scene* scene, const std::string& path, eng::Node* target, int count) {
    if (!target || count < 1) return;
    eng::Node* parent = LayerRoot(scene, UIWindowType::Other);
    CameraComponent* cameras = Cameras(scene);
    // Flights start where the world origin appears on screen through the interface camera, carried
    // onto the target's plane, or at zero if that gives no point.
    const eng::Vec2 origin = eng::WorldToScreenPoint(cameras ? cameras->uiCamera.Get() : nullptr, {0.0f, 0.0f, 0.0f});
    const eng::Vec3 start = OnRectPlane(target, origin).value_or(eng::Vec3{});
    const eng::Vec3 end = target->Position();
    // All flights share one start; the random burst in Fly is what spreads them apart.
    for (int i = 0; i < count; ++i) FlyACurrency(scene, path, parent, start, end).StartDetached();
}

// One sound per call, whatever the count.
void VfxHelper::PlayMoney(Scene* scene, eng::Node* target, int count) {
    PlayVfx(scene, kFlyCoinImage, target, count);
    PlaySound(scene, kSoundCoin);
}

void VfxHelper::PlayDiamond(Scene* scene, eng::Node* target, int count) {
    PlayVfx(scene, kFlyDiamondImage, target, count);
    PlaySound(scene, kSoundGem);
}

// The path is moved into the detached task, which then owns it after this method has returned.
void VfxHelper::PlayGetMoneyTreasureVfx(Scene* scene, std::string path, eng::Node* parent) {
    TreasureVfx(scene, std::move(path), parent).StartDetached();
}

CoTask<> UIUtil::FlyADiamond(Scene* scene, eng::Vec3 start, eng::Vec3 end, int amount) {
    PlaySound(scene, kSoundGem);
    Ref<Scene> keep = scene;
    eng::Ref<eng::Node> obj = co_await Fetch(kFlyDiamondWithAmount, LayerRoot(scene, UIWindowType::Normal));
    if (!obj) co_return;
    eng::Text* text = obj->GetInChildren<eng::Text>(true);
    // Held as a reference to the node, because the text may be gone by the time the waits below
    // end.
    eng::Ref<eng::Node> label = text ? &text->GetNode() : nullptr;
    if (label) {
        // The label must be at full scale here, since this is the value the rewind at the end
        // restores.
        label->SetLocalScale(eng::Vec3::One());
        label->SetActive(false);
    }
    obj->SetActive(true);
    obj->SetPosition(start);
    obj->SetLocalScale({1.3f, 1.3f, 1.3f});
    // Runs from 0 up to the scale just set, 1.3, so that scale has to be set first.
    eng::TweenScale(*obj, 0.0f, 0.2f).From();
    if (label) {
        label->SetActive(true);
        if (auto* t = label->Get<eng::Text>()) t->SetText(std::to_string(amount));
    }
    // The 200 ms pop-in finishes within this wait and leaves the diamond still for 150 ms, long
    // enough to read the amount.
    CoTask<> rest = GameTimeWait::Unscaled(keep.get(), 350);
    co_await rest;
    if (eng::Node* node = obj.Get()) {
        eng::TweenPosition(*node, end, 0.8f);
        // Shrinks from 1.3 to 1 over the same 0.8 s as the move, which the 800 ms wait below
        // matches.
        eng::TweenScale(*node, 1.0f, 0.8f);
    }
    // Kept after it ends, so that the rewind below can put the label back for the next use.
    if (eng::Node* l = label.Get()) eng::TweenScale(*l, 0.0f, 0.3f).SetAutoKill(false);
    CoTask<> flight = GameTimeWait::Unscaled(keep.get(), 800);
    co_await flight;
    if (eng::Node* l = label.Get()) {
        // Rewind must come before the kill: a killed tween can no longer restore the label's
        // scale.
        eng::RewindTweens(*l);
        eng::KillTweens(*l);
    }
    Recycle(obj);
}

// An object under a canvas is projected through that canvas's camera, and others through the main
// camera. There is no result for a null object, or for a world object without a main camera.
std::optional<eng::Vec2> UIUtil::ScreenPointOf(Scene* scene, eng::Node* obj) {
    if (!obj) return std::nullopt;
    if (eng::Canvas* canvas = obj->GetInParent<eng::Canvas>()) return eng::WorldToScreenPoint(canvas->EventCamera(), obj->Position());
    CameraComponent* cameras = Cameras(scene);
    eng::Camera* main = cameras ? cameras->mainCamera.Get() : nullptr;
    if (!main) return std::nullopt;
    const eng::Vec3 s = main->WorldToScreenPoint(obj->Position());
    // The depth is dropped; only the place on screen matters to the callers.
    return eng::Vec2{s.x, s.y};
}

// The result is a world position on the rectangle's plane, not a local one, so it can be given
// straight to SetPosition. It is empty if either step, object to screen or screen to plane, fails.
std::optional<eng::Vec3> UIUtil::WorldObjToUIPosition(Scene* scene, eng::Node* rect, eng::Node* worldObj) {
    std::optional<eng::Vec2> screen = ScreenPointOf(scene, worldObj);
    if (!screen) return std::nullopt;
    return OnRectPlane(rect, *screen);
}

}  // namespace forge
