/*
 * Drives several independent view behaviours and registers them with the engine by name, some with
 * a reader for their settings. A ghost trail counts down in its update, then starts a detached
 * task that fetches a pooled ghost, places it and starts its clock; the ghost later recycles
 * itself. The other behaviours work on their own object or its children: they replay tweens, push
 * bodies, write sprite bounds to a material or switch draw-order groups. The trails share one root
 * node for their ghosts.
 */
#include "ui/effects/VisualHelpers.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/time/GameTimeWait.h"

namespace forge {

eng::Ref<eng::Node> SpriteGhostTrail::ghostRoot;

namespace {

// The task can outlive its caller, so it owns the path and holds the trail by handle. The ghost
// appears where the trail is when the fetch completes, not where it was when the countdown ran
// out; if the trail is gone by then, the ghost keeps the position it came with.
CoTask<> SpawnGhost(std::string path, eng::Ref<eng::Node> trail) {
    ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance;
    if (!pools) co_return;
    eng::Ref<eng::Node> ghost = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, std::move(path), SpriteGhostTrail::ghostRoot.Get());
    if (!ghost) co_return;
    if (eng::Node* t = trail.Get()) ghost->SetPosition(t->Position());
    ghost->SetActive(true);
    if (auto* g = ghost->Get<SpriteGhost>()) g->ShowGhost();
}

}  // namespace

void SpriteGhostTrail::Awake() {
    if (!ghostRoot) ghostRoot = eng::Node::Create("GhostRoot");
    // A trail already active when it wakes waits a full countdown; one that has idled for a frame
    // has zero here and spawns at once.
    spawnTime = spawnDuration;
}

void SpriteGhostTrail::Update() {
    if (!isActive) {
        // The first ghost comes on the first frame after the trail is switched on.
        spawnTime = 0.0f;
        SetEnabled(false);
        return;
    }
    // The frame that brings the countdown to zero or below still returns, and the next one spawns.
    // With spawnDuration 1 and frames of 0.25 s, four frames count down and the fifth leaves the
    // ghost. Any overshoot is dropped when the countdown restarts.
    if (spawnTime > 0.0f) {
        spawnTime -= eng::Time().deltaTime;
        return;
    }
    spawnTime = spawnDuration;
    Spawn();
}

void SpriteGhostTrail::Spawn() {
    if (ghostTemplatePath.empty()) return;
    SpawnGhost(ghostTemplatePath, &GetNode()).StartDetached();
}

void SpriteGhost::Awake() {
    fadeTweener.clear();
    fadeDuration = 0.0f;
    for (eng::TweenAnimation* t : GetNode().GetAllInChildren<eng::TweenAnimation>(true)) {
        fadeTweener.emplace_back(t);
        // Lengths add up even if the tweens overlap: 0.1 s delay plus 0.4 s, and a second tween of
        // 0.5 s, give a life of 1 s.
        fadeDuration += t->Duration() + t->Delay();
    }
}

void SpriteGhost::Update() {
    if (!isShow) return;
    currentTime += eng::Time().deltaTime;
    if (currentTime <= fadeDuration) return;
    // Cleared before the hand-back, so a showing recycles the ghost once and a pooled ghost idles
    // until ShowGhost.
    isShow = false;
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(pools, &GetNode());
}

void ShowIncomeText::Awake() {
    tweenAnimations.clear();
    duration = 0.0f;
    for (eng::TweenAnimation* t : GetNode().GetAll<eng::TweenAnimation>()) {
        tweenAnimations.emplace_back(t);
        // The tweens count as parallel here, so the longest decides: 0.2 + 0.5 and 0 + 0.6 give
        // 0.7 s.
        duration = std::max(duration, t->Delay() + t->Duration());
    }
    lDuration = GameTimeWait::Milliseconds(duration);
}

void ShowIncomeText::ReStart() {
    for (const auto& t : tweenAnimations)
        if (eng::TweenAnimation* a = t.Get()) a->Restart();
}

void ShowIncomeText::ReWind() {
    for (const auto& t : tweenAnimations)
        if (eng::TweenAnimation* a = t.Get()) a->Rewind();
}

// Const because it fills only the mutable cache that Push() compares bit by bit. Direction (3, 4)
// at speed 2 gives (1.2, 1.6).
eng::Vec2 Conveyor2D::WorkOutPush() const {
    push_ = direction.Normalized() * speed;
    pushDirection_ = direction;
    pushSpeed_ = speed;
    pushKnown_ = true;
    return push_;
}

void Conveyor2D::OnTriggerStay2D(eng::Collider2D& other) {
    if (eng::Rigidbody2D* body = other.AttachedRigidbody()) body->AddForce(Push());
}

// An image wins over a sprite renderer on the same object, and the one found is kept for later
// calls.
bool SetAtlasUvs::FindRenderer() {
    if (image || spriteRenderer) return true;
    if (auto* i = GetNode().Get<eng::Image>()) {
        image = i;
        isUI = true;
        return true;
    }
    if (auto* s = GetNode().Get<eng::SpriteRenderer>()) {
        spriteRenderer = s;
        isUI = false;
        return true;
    }
    return false;
}

eng::Material* SetAtlasUvs::Target() {
    // Each image writes its own copy: items that share one material each show their own cut.
    if (eng::Image* i = image.Get()) return &i->GetMaterial();
    eng::SpriteRenderer* s = spriteRenderer.Get();
    if (!s) return nullptr;
    // Without the instance setting, a sprite renderer's shared material is written directly, so
    // the cut reaches every renderer using that material. A renderer with no shared material falls
    // back to its own.
    if (useMaterialInstanceIfPossible || !s->SharedMaterial()) return &s->GetMaterial();
    return s->SharedMaterial().get();
}

void SetAtlasUvs::GetAndSetUVs() {
    if (!FindRenderer()) return;
    std::shared_ptr<eng::Sprite> sprite;
    if (eng::Image* i = image.Get()) sprite = i->sprite;
    if (eng::SpriteRenderer* s = spriteRenderer.Get()) sprite = s->sprite;
    eng::Material* material = Target();
    if (!sprite || !material) return;
    const eng::Rect r = sprite->TextureRect();
    const eng::Vec2 size = sprite->TextureSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // Texels become fractions of the whole texture: x 256 and width 128 in a texture 1024 wide
    // give 0.25 to 0.375.
    material->SetFloat("_MinXUV", r.x / size.x);
    material->SetFloat("_MaxXUV", (r.x + r.width) / size.x);
    material->SetFloat("_MinYUV", r.y / size.y);
    material->SetFloat("_MaxYUV", (r.y + r.height) / size.y);
}

void SetAtlasUvs::ResetUVs() {
    if (!FindRenderer()) return;
    if (eng::Material* material = Target()) {
        material->SetFloat("_MinXUV", 0.0f);
        material->SetFloat("_MaxXUV", 1.0f);
        material->SetFloat("_MinYUV", 0.0f);
        material->SetFloat("_MaxYUV", 1.0f);
    }
}

void SetAtlasUvs::Start() {
    if (!updateEveryFrame) SetEnabled(false);
}

void SetAtlasUvs::LateUpdate() {
    if (updateEveryFrame) GetAndSetUVs();
}

const std::vector<eng::Ref<DrawOrderGroup>>& DrawOrderGroupHelper::DrawOrderGroups() {
    if (!found_) {
        // Set even when the search finds nothing, so it isn't repeated; groups added later are not
        // picked up.
        found_ = true;
        for (DrawOrderGroup* g : GetNode().GetAllInChildren<DrawOrderGroup>(true)) drawOrderGroups_.emplace_back(g);
    }
    return drawOrderGroups_;
}

void DrawOrderGroupHelper::SetGroupsEnabled(bool enabled) {
    for (const auto& g : DrawOrderGroups())
        if (DrawOrderGroup* group = g.Get()) group->SetEnabled(enabled);
}

void DrawOrderGroupHelper::OnEnable() { SetGroupsEnabled(true); }
void DrawOrderGroupHelper::OnDisable() { SetGroupsEnabled(false); }

// A static member because isActive is private; the readers below touch public fields only.
void SpriteGhostTrail::ReadFields(SpriteGhostTrail& t, eng::FieldReader& f) {
    f.Read("ghostTemplatePath", t.ghostTemplatePath);
    f.Read("isActive", t.isActive);
    f.Read("spawnDuration", t.spawnDuration);
}

namespace {

void ReadConveyor(Conveyor2D& c, eng::FieldReader& f) {
    f.Read("speed", c.speed);
    f.Read("direction", c.direction);
}

void ReadAtlasUvs(SetAtlasUvs& s, eng::FieldReader& f) {
    f.Read("updateEveryFrame", s.updateEveryFrame);
    f.Read("useMaterialInstanceIfPossible", s.useMaterialInstanceIfPossible);
}

void ReadDrawOrderGroup(DrawOrderGroup& g, eng::FieldReader& f) { f.Read("sortingOrder", g.sortingOrder); }

}  // namespace

FORGE_REGISTER_BEHAVIOUR(SpriteGhostTrail, "SpriteGhostTrail", &SpriteGhostTrail::ReadFields);
FORGE_REGISTER_BEHAVIOUR(SpriteGhost, "SpriteGhost");
FORGE_REGISTER_BEHAVIOUR(ShowIncomeText, "ShowIncomeText");
FORGE_REGISTER_BEHAVIOUR(Conveyor2D, "Conveyor2D", &ReadConveyor);
FORGE_REGISTER_BEHAVIOUR(SetAtlasUvs, "SetAtlasUvs", &ReadAtlasUvs);
FORGE_REGISTER_BEHAVIOUR(DrawOrderGroup, "DrawOrderGroup", &ReadDrawOrderGroup);
FORGE_REGISTER_BEHAVIOUR(DrawOrderGroupHelper, "DrawOrderGroupHelper");

}  // namespace forge
