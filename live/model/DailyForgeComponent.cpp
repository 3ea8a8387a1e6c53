/*
 * Looks up entries of the daily forging tree and their config rows, and records the pass purchase.
 * The getters find children through the two childDict indexes, which must be filled beforehand,
 * and report a missing current entry as null or false. The DocData overloads turn an entry's
 * configId into its table row. Only GrantPass changes state.
 */
#include "live/model/DailyForgeComponent.h"

#include "config/ConfigComponent.h"
#include "live/model/DailyForgeEvents.h"
#include "runtime/events/ScenePublish.h"

namespace forge {

namespace {

const Tables& DailyTables() { return *ConfigComponent::Instance()->tables; }

}  // namespace

DailyForgingItem* DailyForgingModel::GetCurrent(DailyForgingComponent* self) { return Get(self, self->currentId); }

DailyForgingItem* DailyForgingModel::Get(DailyForgingComponent* self, int32_t configId) {
    // Find gives the address of the stored Ref, so an absent id has to be ruled out before get().
    Ref<DailyForgingItem>* item = self->childDict.Find(configId);
    return item ? item->get() : nullptr;
}

bool DailyForgingModel::HasForgeItem(DailyForgingComponent* self) {
    for (auto& [id, item] : self->childDict)
        if (item && !item->isCompleted) return true;
    return false;
}

bool DailyForgingModel::HasItem(DailyForgingComponent* self) {
    DailyForgingItem* current = GetCurrent(self);
    if (!current) return false;
    // The next item need only exist: with the current one completed and NextId 4, a child 4 gives
    // true even if it is completed too.
    return !current->isCompleted || self->childDict.ContainsKey(DocData(current).NextId);
}

const DocDailyForging& DailyForgingModel::DocData(const DailyForgingItem* item) {
    return DailyTables().TbDailyForging.Get(item->configId);
}

const DocDailyForgingBattlePass& DailyForgingModel::DocData(const DailyForgingBattlePass* level) {
    return DailyTables().TbDailyForgingBattlePass.Get(level->configId);
}

DailyForgingBattlePass* DailyForgingModel::GetCurrent(DailyForgingBattlePassComponent* self) {
    Ref<DailyForgingBattlePass>* level = self->childDict.Find(self->currentId);
    return level ? level->get() : nullptr;
}

std::pair<float, float> DailyForgingModel::GetBpProgress(DailyForgingBattlePassComponent* self) {
    float exp = 0;
    float total = 0;
    for (auto& [id, level] : self->childDict) {
        // An empty Ref adds to neither sum, so the two totals stay comparable.
        if (!level) continue;
        exp += level->currentExp;
        total += level->totalExp;
    }
    return {exp, total};
}

const store::DocDailyForgePurchase& DailyForgingModel::DocData(const DailyForgeBattlePassTradeComponent* trade) {
    return DailyTables().TbDailyForgePurchase.Get(trade->configId);
}

void DailyForgingModel::GrantPass(DailyForgeBattlePassTradeComponent* trade) {
    if (trade->hasPurchase) return;
    // Set before publishing, so a handler already sees the pass as bought and a nested call
    // returns at once.
    trade->hasPurchase = true;
    PublishInScene(trade, DailyForgeBattlePassPurchaseEvent{trade->configId});
}

}  // namespace forge
