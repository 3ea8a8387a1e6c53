/*
 * Gives each battle unit its visible object and drives it through the fight, and reacts to stage
 * events. The creation event adds a BattleUnitView and waits for Load, which fetches the pooled
 * object, hangs it on the unit's ViewObjectComponent and fills the renderer and material lists the
 * hit flash works on. Rotation, death and stage events then act on those components and do nothing
 * where they are absent. Destroying the view undoes Load: the flash ends, the object returns to
 * the pool and the asset is released under the same Id and path.
 */
#include "battle/views/BattleUnitViews.h"

#include "battle/views/BattleStageView.h"

#include "battle/model/BattleAnimation.h"
#include "battle/model/BattleBarrackViewSystem.h"
#include "battle/model/BattleDamage.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleUnit.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleEffectViews.h"
#include "battle/views/BattleFieldViews.h"
#include "game/views/ViewServices.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/pool/ViewObjectComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

namespace {

// Runs until its token is cancelled, the view is disposed or the time component is gone; the fade
// reaching almost zero does not end it. Each pass takes a share of the remaining blend: with a
// scaled delta of 0.02 s the share is 0.02 * 10 = 0.2, so 0.3 becomes 0.24, then 0.192.
CoTask<> FlashAsync(Ref<BattleUnitView> self, std::shared_ptr<CoCancellationToken> token) {
    float blend = 0.3f;
    const float speed = 10;
    BattleUnitViewSystem::EnableHitMaterial(self, true);
    while (true) {
        if (token->IsDispose() || self->IsDisposed()) {
            // A disposed view needs no reset here, as its destroy system has already switched the
            // keyword off and emptied the material list.
            if (!self->IsDisposed()) BattleUnitViewSystem::EnableHitMaterial(self, false);
            co_return;
        }
        TimeScaleComponent* time = TimeScaleComponent::Instance.get();
        if (!time || time->IsDisposed()) co_return;
        blend = blend + (0 - blend) * (TimeScaleComponentSystem::GetDeltaTime(time) * speed);
        BattleUnitViewSystem::SetHitMaterialBlend(self, blend);
        // Waits about one frame of scaled time, so the fade follows the game's speed; the token
        // can end the wait.
        co_await time->ScaleTimerComponent->WaitAsync(TimeScaleComponentSystem::GetDeltaTimeMSLong(time),
                                                      token);
    }
}

}  // namespace

FORGE_DESTROY_SYSTEM(BattleUnitViewDestroySystem, BattleUnitView) {
    // The shield and fuse nodes are part of the view object: their views end first, while the object still
    // stands where the unit fell (a dead holder's fuse explodes there).
    if (auto* unit = self->GetParent<BattleUnit>()) {
        if (auto* shield = unit->GetComponent<BattleShieldComponentView>()) shield->Dispose();
        if (auto* fuse = unit->GetComponent<BattleSelfExplosionComponentView>()) fuse->Dispose();
    }
    // The flash is cancelled and the materials reset while the list still holds them, so the next
    // unit to get this pooled object does not start with the flash on.
    if (self->takeDamgeToken) self->takeDamgeToken->Cancel();
    self->takeDamgeToken = nullptr;
    BattleUnitViewSystem::SetHitMaterialBlend(self, 1);
    BattleUnitViewSystem::EnableHitMaterial(self, false);
    self->spriteRendererList.clear();
    // These are raw pointers into the renderers of the object, so they are dropped before it goes
    // back to the pool.
    self->materialList.clear();
    ViewServices::Recycle(self, self->templateTransform);
    if (AddressableContainerComponent* assets = ViewServices::TryAssets(self);
        assets && !self->templatePath.empty())
        AddressableContainerComponentSystem::Release(assets, self->Id, self->templatePath);
}

// Each await may outlast the view or the unit, so the disposed checks after the awaits must stay
// before any further use of them. A unit without a template path leaves here with no view object
// and no animation component.
CoTask<> BattleUnitViewSystem::Load(Ref<BattleUnitView> self, eng::Node* parentTransform,
                                    std::optional<eng::Vec3> position) {
    Ref<BattleUnit> unit = self->GetParent<BattleUnit>();
    if (!unit) co_return;
    self->templatePath = BattleUnitSystem::DocData(unit.get()).TemplatePath;
    if (self->templatePath.empty()) co_return;
    // The parent is used only after the asset has loaded, so it is held through a reference rather
    // than the raw pointer.
    eng::Ref<eng::Node> parent = parentTransform;
    AddressableContainerComponent* assets = ViewServices::Assets(self.get());
    CoTask<std::shared_ptr<eng::Asset>> asset =
        AddressableContainerComponentSystem::LoadAssetAsync<eng::Asset>(assets, self->Id, self->templatePath);
    co_await asset;
    if (self->IsDisposed()) co_return;
    CoTask<eng::Ref<eng::Node>> fetched = ViewObjectPoolContainerSystem::FetchAsync(
        ViewServices::Pools(self.get()), self->templatePath, parent.Get());
    eng::Ref<eng::Node> obj = co_await fetched;
    if (!obj) co_return;
    // The object is not yet stored in templateTransform, so the destroy system could not have
    // returned it; it must go back to the pool here.
    if (self->IsDisposed()) {
        ViewServices::Recycle(self, obj);
        co_return;
    }
    self->templateTransform = obj;
    // A pooled object may come from a fallen unit: its animators start again as the template made them.
    for (eng::Animator* animator : obj->GetAllInChildren<eng::Animator>(true)) animator->Rebind();
    // The rotation event finds the object through this component, so it has to be filled before a
    // rotation can show.
    auto* viewObject = unit->AddOrGetComponent<ViewObjectComponent>();
    viewObject->ViewObject = obj;
    viewObject->Trans = obj;
    // Only units with health get a bar, and only when the current chapter has the bar component.
    // The bar is awaited, so the unit's creation waits for it too.
    if (unit->GetComponent<BattleHpComponent>()) {
        BattleChapter* chapter = BattleChapterHelper::GetCurrent(SceneHelper::DomainScene(unit.get()));
        if (Ref<BattleBloodBarViewComponent> bars =
                chapter ? chapter->GetComponent<BattleBloodBarViewComponent>() : nullptr) {
            CoTask<> barMade = BattleBloodBarViewComponentSystem::Create(bars, unit);
            co_await barMade;
            if (self->IsDisposed() || unit->IsDisposed()) co_return;
        }
    }
    // Set only once the view object is attached, because a unit without one has no place of its
    // own to keep a position.
    if (position) BattleUnitSystem::Position(unit, *position);
    unit->AddComponent<BattleAnimationComponent>(obj->GetInChildren<eng::Animator>(true),
                                                 int32_t{BattleUnitSystem::DocData(unit.get()).AnimationId});
    for (eng::SpriteRenderer* renderer : obj->GetAllInChildren<eng::SpriteRenderer>(true)) {
        // Filled at the end of the load: until then TakeDamage finds an empty list and starts no
        // flash.
        self->spriteRendererList.emplace_back(renderer);
        self->materialList.push_back(&renderer->GetMaterial());
    }
    // Switched on last, when position, animation and flash lists are ready.
    obj->SetActive(true);
}

void BattleUnitViewSystem::TakeDamage(BattleUnitView* self) {
    if (self->spriteRendererList.empty()) return;
    // The earlier flash is cancelled first, so that one token stands for the one running flash and
    // the destroy system can end it.
    if (self->takeDamgeToken) self->takeDamgeToken->Cancel();
    self->takeDamgeToken = std::make_shared<CoCancellationToken>();
    FlashAsync(Ref<BattleUnitView>(self), self->takeDamgeToken).StartDetached();
}

// Without an animation component, as for a unit that never loaded, the task ends at once and the
// death event does not wait.
CoTask<> BattleUnitViewSystem::Die(Ref<BattleUnitView> self) {
    auto* unit = self->GetParent<BattleUnit>();
    Ref<BattleAnimationComponent> anim = unit ? unit->GetComponent<BattleAnimationComponent>() : nullptr;
    if (!anim) co_return;
    CoTask<> died = BattleAnimationComponentSystem::PlayDie(anim);
    co_await died;
}

void BattleUnitViewSystem::SetHitMaterialBlend(BattleUnitView* self, float blend) {
    for (eng::Material* material : self->materialList) material->SetFloat(HitEffectBlend, blend);
}

void BattleUnitViewSystem::EnableHitMaterial(BattleUnitView* self, bool enable) {
    for (eng::Material* material : self->materialList) {
        if (enable) {
            material->EnableKeyword(HitEnabled);
        } else {
            material->DisableKeyword(HitEnabled);
        }
    }
}

// For a target at (10, 0, 0) without rotation or scaling, a view at local (1, 2, 0) puts the unit
// at (11, 2, 0).
void BattleUnitViewHelper::TransPosition(eng::Node* targetTrasform, BattleUnit* battleUnit) {
    auto* view = battleUnit ? battleUnit->GetComponent<BattleUnitView>() : nullptr;
    eng::Node* obj = view ? view->templateTransform.Get() : nullptr;
    if (!targetTrasform || !obj) return;
    BattleUnitSystem::Position(battleUnit, targetTrasform->TransformPoint(obj->LocalPosition()));
}

// --- the unit events ------------------------------------------------------------------------------------

// A scene without the asset container (a model-only game) makes no views.
FORGE_EVENT(CreateUnitEventLoad, SceneType::Client, CreateUnitEvent) {
    Ref<BattleUnit> unit = a.data;
    // Both containers are checked before the view is added, as Load uses them without a check of
    // its own.
    if (!unit || !ViewServices::TryAssets(unit.get()) || !ViewServices::TryPools(unit.get())) co_return;
    BattleFieldComponentView* field = BattleFieldComponentViewSystem::Of(scene);
    eng::Node* parent = field ? field->unitTrasnfrom.Get() : nullptr;
    Ref<BattleUnitView> view = unit->AddComponent<BattleUnitView>();
    CoTask<> loaded = BattleUnitViewSystem::Load(view, parent, a.unitInfo.position);
    co_await loaded;
    // The unit may have been removed while its view loaded; components must not be added to it
    // then.
    if (unit->IsDisposed()) co_return;
    if (unit->GetComponent<BattleUnitCheckStageComponent>())
        BattleBarrackViewSystem::Load(unit->AddOrGetComponent<BattleBarrackView>());
}

FORGE_EVENT(BattleUnitDeadEventShow, SceneType::Client, BattleUnitDeadEvent) {
    Ref<BattleUnitView> view = a.data ? a.data->GetComponent<BattleUnitView>() : nullptr;
    if (!view) co_return;
    // Awaited, so whoever waits for this event also waits for the death clip.
    CoTask<> died = BattleUnitViewSystem::Die(view);
    co_await died;
}

// A rotation set before the view object is there is not applied; the next one is.
FORGE_EVENT(ChangeRotation_SyncUnitRotation, SceneType::Client, ChangeRotation) {
    auto* viewObject = a.Unit ? a.Unit->GetComponent<ViewObjectComponent>() : nullptr;
    if (eng::Node* obj = viewObject ? viewObject->Trans.Get() : nullptr) obj->SetRotation(a.Unit->rotation);
    co_return;
}

// The stage entered: its object loads under the battle field's root, once per stage view.
FORGE_EVENT(EnterBattleStageEventShow, SceneType::Client, EnterBattleStageEvent) {
    Ref<BattleStage> stage = a.data;
    if (!stage || !ViewServices::TryAssets(stage.get())) co_return;
    // Entering the same stage again finds its existing view instead of adding a second one.
    Ref<BattleStageView> view = stage->AddOrGetComponent<BattleStageView>();
    BattleFieldComponentView* field = BattleFieldComponentViewSystem::Of(scene);
    CoTask<> shown = BattleStageViewSystem::Show(view, field ? field->templateObjTransform.Get() : nullptr);
    co_await shown;
}

// The stage is won: its marker shows, and the player's soldiers stop and leave the field.
FORGE_EVENT(BattleStageCompleteEventRefresh, SceneType::Client, BattleStageCompleteEvent) {
    if (!ViewServices::TryAssets(scene)) co_return;
    if (auto* stageView = a.data ? a.data->GetComponent<BattleStageView>() : nullptr)
        BattleStageViewSystem::RefreshComplete(stageView);
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    BattleUnit* barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
    if (auto* spawn = barrack ? barrack->GetComponent<BattleSpawnComponent>() : nullptr) {
        // The soldiers' AI is stopped before they are removed.
        BattleSpawnComponentSystem::StopAllUnitsAI(spawn);
        BattleSpawnComponentSystem::RemoveAllUnits(spawn);
    }
    // Every bar of the chapter fades out, the enemy barrack's too.
    if (auto* bars = chapter ? chapter->GetComponent<BattleBloodBarViewComponent>() : nullptr) {
        for (auto& [id, child] : bars->Children()) {
            // Detached, so the bars fade side by side and the event does not wait for them.
            // Children that are not health bars are passed over.
            if (auto* bar = Entity::Cast<ESBarracksBloodBar>(child.get()))
                ESBarracksBloodBarSystem::OnRemove(Ref<ESBarracksBloodBar>(bar)).StartDetached();
        }
    }
    co_return;
}

}  // namespace forge
