// The set-out: the player's soldiers leave the war grids one at a time. Here rather than in battle/model
// because it reads the weapons of the forging tables.

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/model/BattleBarrackViewSystem.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"

namespace forge {

namespace {

CoTask<> SetOutLoop(Ref<Scene> scene, std::shared_ptr<CoCancellationToken> token) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene.get());
    Ref<BattleUnit> barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
    auto* spawn = barrack ? barrack->GetComponent<BattleSpawnComponent>() : nullptr;
    if (!spawn) throw InvalidOperationException("the current chapter has no player barrack to set out from");
    const DocBattleSpawn row = BattleSpawnComponentSystem::DocData(spawn);
    int64_t interval = row.SpawnBaseInterval;
    while (true) {
        // A grid added during a pass joins the next one.
        std::vector<Ref<BattleGrid>> grids;
        if (BattleGridComponent* component = BattleGridHelper::GetComponent(scene.get())) {
            for (auto& [id, grid] : component->battleGridDict) grids.push_back(grid);
        }
        for (const Ref<BattleGrid>& grid : grids) {
            while (!grid->IsDisposed() && grid->currentCount > 0) {
                // The barrack is gone (its chapter was cleared): a soldier taken now could not be sent and
                // would be lost from its grid.
                if (barrack->IsDisposed()) co_return;
                BattleGridSystem::ReduceCount(grid.get());
                const eng::Vec3 at = BattleBarrackViewSystem::GetRandomPosition(barrack.get());
                WareHouseGrid* weapon = BattleGridHelper::GetWareHouseGrid(scene.get(), grid->configId);
                if (!weapon) {
                    throw InvalidOperationException("war grid " + std::to_string(grid->configId) +
                                                    " holds no weapon kind");
                }
                UnitInfo info;
                info.configId = WareHouseGridSystem::GetUnitId(weapon);
                info.position = at;
                info.atkAdd = BattleWareHouseHelper::GetAtk(scene.get(), weapon->configId);
                info.hpAdd = BattleWareHouseHelper::GetHp(scene.get(), weapon->configId);
                // The loop does not wait for the soldier to be built.
                BattleSpawnHelper::CreateUnitFromPlayerBarrack(scene, info).StartDetached();
                co_await BattleWaitScaled(interval, token);
                interval = std::max(interval - row.SpawnIntervalAccelerate, row.SpawnMaxInterval);
                if (token->IsDispose()) co_return;
            }
        }
        co_await BattleWaitScaled(500, token);
        if (token->IsDispose() || barrack->IsDisposed()) co_return;
    }
}

}  // namespace

void BattleSpawnHelper::StartPlayerSpawn(Ref<Scene> scene, std::shared_ptr<CoCancellationToken> token) {
    SetOutLoop(std::move(scene), std::move(token)).StartDetached();
}

}  // namespace forge
