/*
 * Switches a named node inside a unit's view object on in Load, and off again when the component
 * is destroyed. Load stores whatever the lookup gave, null included, in templateTransform, and the
 * destroy systems go by that handle alone. Neither Load contains a wait, so path and node are set
 * together.
 */
#include "battle/views/BattleEffectViews.h"

#include "battle/model/BattleUnit.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleUnitViews.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/effects/VfxHelper.h"

namespace forge {

namespace {

// Null when the unit, its BattleUnitView or the view's node is missing, so callers test just the
// result.
eng::Node* ViewObjectOf(BattleUnit* unit) {
    auto* view = unit ? unit->GetComponent<BattleUnitView>() : nullptr;
    return view ? view->templateTransform.Get() : nullptr;
}

}  // namespace

FORGE_DESTROY_SYSTEM(BattleShieldComponentViewDestroySystem, BattleShieldComponentView) {
    if (eng::Node* node = self->templateTransform.Get()) node->SetActive(false);
}

// The fuse goes out with its holder's death in an explosion; taken off a living holder it goes quietly.
FORGE_DESTROY_SYSTEM(BattleSelfExplosionComponentViewDestroySystem, BattleSelfExplosionComponentView) {
    if (eng::Node* node = self->templateTransform.Get()) node->SetActive(false);
    auto* holder = self->GetParent<BattleUnit>();
    auto* hp = holder ? holder->GetComponent<BattleHpComponent>() : nullptr;
    eng::Node* obj = ViewObjectOf(holder);
    Scene* scene = SceneHelper::DomainScene(self);
    // vfxPath is still empty when the effect row had fewer than two Params2 entries; such a fuse
    // ends without a particle even if its holder is dead.
    if (!hp || !BattleHpComponentSystem::IsDead(hp) || !obj || !scene || self->vfxPath.empty()) return;
    VfxHelper::PlayParticle(scene, self->vfxPath, obj->Position()).StartDetached();
}

CoTask<> BattleShieldComponentViewSystem::Load(Ref<BattleShieldComponentView> self, std::string path) {
    self->path = std::move(path);
    eng::Node* obj = ViewObjectOf(self->GetParent<BattleUnit>());
    eng::Node* node = obj ? obj->Find(self->path) : nullptr;
    self->templateTransform = node;
    if (node) node->SetActive(true);
    co_return;
}

CoTask<> BattleExplosionComponentViewSystem::Load(Ref<BattleSelfExplosionComponentView> self,
                                                  Ref<StatusEffect> statusEffect, Ref<BattleUnit> caster) {
    const DocStatusEffect* row = StatusEffectSystem::DocData(statusEffect.get());
    // The entries are optional from the end: with one entry the fuse node is looked up but vfxPath
    // keeps its old value.
    if (row && row->Params2.size() > 0) self->path = row->Params2[0];
    if (row && row->Params2.size() > 1) self->vfxPath = row->Params2[1];
    eng::Node* obj = ViewObjectOf(caster.get());
    eng::Node* node = obj && !self->path.empty() ? obj->Find(self->path) : nullptr;
    self->templateTransform = node;
    if (node) node->SetActive(true);
    co_return;
}

}  // namespace forge
