#include "battle/views/BattleEffectViews.h"

#include "battle/model/BattleUnit.h"
#include "battle/model/StatusEffect.h"

namespace forge {

CoTask<> BattleShieldComponentViewSystem::Load(Ref<BattleShieldComponentView> self, std::string path) {
    self->path = std::move(path);
    co_return;
}

CoTask<> BattleExplosionComponentViewSystem::Load(Ref<BattleSelfExplosionComponentView> self,
                                                  Ref<StatusEffect> statusEffect, Ref<BattleUnit>) {
    const DocStatusEffect* row = StatusEffectSystem::DocData(statusEffect.get());
    if (row && row->Params2.size() > 0) self->path = row->Params2[0];
    if (row && row->Params2.size() > 1) self->vfxPath = row->Params2[1];
    co_return;
}

}  // namespace forge
