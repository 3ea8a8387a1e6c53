/*
 * Runs the daily forging event: strikes add progress to the current item of a chain, a finished
 * item hands over to the next, and a claimed item pays its rewards and gives the pass one point.
 * Items and pass levels are child entities built by following NextId through the tables, with
 * childDict indexing them by config id and currentId marking the active one. Loading rebuilds that
 * index before anything reads it. The hammer's level sets the size of a blow, and a one-second
 * timer spends banked time on automatic blows. Changes are announced as scene events, and handlers
 * at the end react to claims, purchases and midnight.
 */
#include "live/DailyForgeSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "config/ConfigComponent.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "live/model/DailyForgeEvents.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "store/AdInterstitial.h"
#include "store/StoreStartUp.h"
#include "store/StoreTrades.h"

namespace forge {

namespace {

const DocDailyForgingConfig& ForgeConfig() { return GameTables().TbDailyForgingConfig.Row(); }

DailyForgingComponent* ForgeOf(Entity* e) { return e ? e->GetParent<DailyForgingComponent>() : nullptr; }

// Walks a chain from its start row (which must exist) by NextId, stopping at the first id without a row.
template <class Table, class Visit>
void WalkForgeChain(const Table& table, int32_t startId, Visit visit) {
    // The start id goes through Get and later ids through GetOrDefault, so a NextId without a row
    // is the normal end of a chain. The walk itself does not detect loops: the visitor has to
    // return false on an id it has already seen, or a looping table would keep it running.
    const auto* row = &table.Get(startId);
    while (row) {
        if (!visit(*row)) return;
        row = table.GetOrDefault(row->NextId);
    }
}

void FillItemDict(DailyForgingComponent* self) {
    // The index is derived from the child entities, so it is emptied and filled again from them.
    // Should two children share a configId, the first one met keeps the entry and the other cannot
    // be reached through childDict.
    self->childDict.Clear();
    for (auto& [id, child] : self->Children())
        if (auto* item = dynamic_cast<DailyForgingItem*>(child.get())) self->childDict.TryAdd(item->configId, Ref<DailyForgingItem>(item));
}

void FillPassDict(DailyForgingBattlePassComponent* self) {
    self->childDict.Clear();
    for (auto& [id, child] : self->Children())
        if (auto* level = dynamic_cast<DailyForgingBattlePass*>(child.get()))
            self->childDict.TryAdd(level->configId, Ref<DailyForgingBattlePass>(level));
}

void CreateItems(DailyForgingComponent* self) {
    // childDict doubles as the record of visited ids, so the walk expects it to be empty at the
    // start. If the start id were already present, the first visit would return false and nothing
    // would be created. Both callers run this on a new component or after finding the dictionary
    // empty.
    WalkForgeChain(GameTables().TbDailyForging, ForgeConfig().DailyForgingStartId, [&](const DocDailyForging& row) {
        if (self->childDict.ContainsKey(row.Id)) return false;  // a chain that loops back ends there
        self->childDict.Add(row.Id, self->AddChild<DailyForgingItem>(int32_t{row.Id}));
        return true;
    });
}

void CreateLevels(DailyForgingBattlePassComponent* self) {
    // The pass chain is built under the same rule as the items: an id already in childDict ends
    // the walk, so rows 1, 2, 3 with 3 pointing back to 1 give three levels.
    WalkForgeChain(GameTables().TbDailyForgingBattlePass, ForgeConfig().DailyForgingBattlePassStartId,
                   [&](const DocDailyForgingBattlePass& row) {
                       if (self->childDict.ContainsKey(row.Id)) return false;
                       self->childDict.Add(row.Id, self->AddChild<DailyForgingBattlePass>(int32_t{row.Id}));
                       return true;
                   });
}

// Points come one at a time and each goes to the current level, so a level holds more than it needs only
// when it is the last, and one that holds its need is complete. Saves from when the levels needed a hundred
// times more hold all their points on the current level: those are spread again as they would have come, each
// level filled to its need in turn and the rest left on the last. Completed levels stay completed, collected
// ones collected; the newly completed ones are claimable as usual.
void SettleLevels(DailyForgingBattlePassComponent* self) {
    // The work below depends on childDict iterating in chain order, because points are poured from
    // front to back and the final element is treated as the last level. Empty references are left
    // out so that the position test for the last level stays right.
    std::vector<DailyForgingBattlePass*> levels;
    for (auto& [id, level] : self->childDict)
        if (level) levels.push_back(level.get());
    bool unsettled = false;
    float points = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const DailyForgingBattlePass* level = levels[i];
        const bool last = i + 1 == levels.size();
        // Two states call for spreading: a level that holds its need without being marked
        // complete, and a level before the last that holds more than its need. With a need of 5, a
        // completed first level at 5 is settled, while one at 7 is not. A surplus on a completed
        // last level is normal and does not trigger anything.
        if ((!level->isCompleted && level->currentExp >= level->totalExp) ||
            (!last && level->currentExp > level->totalExp))
            unsettled = true;
        points += level->currentExp;
    }
    // This return also covers an empty pass, since the flag can be raised only by a level;
    // levels.back() further down therefore has an element to return.
    if (!unsettled) return;
    DailyForgingBattlePass* current = nullptr;
    for (size_t i = 0; i < levels.size(); ++i) {
        DailyForgingBattlePass* level = levels[i];
        // The sum of points is kept, only its distribution changes. Three levels needing 5 each
        // with 12 points on the first become 5, 5 and 2, and the third is current. With 20 points
        // they become 5, 5 and 10, all complete, and the last stays current.
        level->currentExp = i + 1 == levels.size() ? points : std::min(points, level->totalExp);
        points -= level->currentExp;
        // The flag is only ever raised here, so a level completed earlier keeps its state even if
        // the spread leaves it with fewer points than it needs now.
        if (level->currentExp >= level->totalExp) level->isCompleted = true;
        if (!current && !level->isCompleted) current = level;
    }
    self->currentId = (current ? current : levels.back())->configId;
}

// A saved current id the chain does not hold (a save edited by hand, or rows changed since) would take no
// strike or point, for good: the chain goes on at its first entry still to complete, or stays on its last
// when all are complete, as it would have been had it come there by itself.
template <class Owner>
void KeepCurrentInChain(Owner* self) {
    if (self->childDict.ContainsKey(self->currentId)) return;
    // Zero stands for no entry found. With entries 1, 2, 3, where 1 is complete and the saved id
    // is 9, the loop passes 1 and stops at 2; with all three complete it runs out holding 3. This
    // also relies on childDict iterating in chain order.
    int32_t current = 0;
    for (auto& [id, entry] : self->childDict) {
        if (!entry) continue;
        current = id;
        if (!entry->isCompleted) break;
    }
    // With no usable entry the saved id is left alone.
    if (current != 0) self->currentId = current;
}

template <class T, class... A>
void AddForgePartIfMissing(Entity* owner, A... args) {
    // A part that was saved keeps its state; the arguments matter only when the part is created
    // here.
    if (!owner->GetComponent<T>()) owner->AddComponent<T>(args...);
}

}  // namespace

// --- creation and load -----------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(DailyForgingComponentAwakeSystem, DailyForgingComponent) {
    self->AddComponent<ForgingHammerComponent>();
    self->AddComponent<DailyForgingBattlePassComponent>();
    self->AddComponent<DailyForgeBattlePassTradeComponent>(int32_t{DailyForgingModel::kPassPurchaseRow});
    CreateItems(self);
    self->currentId = ForgeConfig().DailyForgingStartId;
    self->AddComponent<FeatureComponent>(int32_t{ForgeConfig().DailyForgingFeatureId});
    // Zero means that no timer runs, which is the value StartActionTimer tests before it creates
    // one.
    self->actionTimerId = 0;
    self->isFirstDailyForging = true;
    self->currentInterval = 0;
}

// A save from before the event was filled in (a hollow component) gains every part, fresh, here; the
// automatic forge's timer is started by the start-up once the interstitial loop exists.
FORGE_DESERIALIZE_SYSTEM(DailyForgingComponentDeserializeSystem, DailyForgingComponent) {
    AddForgePartIfMissing<ForgingHammerComponent>(self);
    AddForgePartIfMissing<DailyForgingBattlePassComponent>(self);
    AddForgePartIfMissing<DailyForgeBattlePassTradeComponent>(self, int32_t{DailyForgingModel::kPassPurchaseRow});
    // The pass is always the same product; a row the table does not have (a save edited by hand) would fail
    // every purchase's look-up of it.
    auto* pass = self->GetComponent<DailyForgeBattlePassTradeComponent>();
    if (pass && !GameTables().TbDailyForgePurchase.GetOrDefault(pass->configId))
        pass->configId = DailyForgingModel::kPassPurchaseRow;
    AddForgePartIfMissing<FeatureComponent>(self, int32_t{ForgeConfig().DailyForgingFeatureId});
    // The index has to be filled before the test for emptiness, which decides whether the items
    // were saved at all. Creating them without looking first would add a second set of children
    // beside the saved ones.
    FillItemDict(self);
    if (self->childDict.Empty()) {
        CreateItems(self);
        self->currentId = ForgeConfig().DailyForgingStartId;
    }
    // The need is read from the table again, so a saved item follows the current row and not the
    // total it was saved with. Progress and the completed and collected flags are kept.
    for (auto& [id, item] : self->childDict) item->totalProgress = DailyForgingModel::DocData(item.get()).Progress;
    KeepCurrentInChain(self);
    self->currentInterval = 0;
    // A timer id does not carry over from an earlier run. If a saved non-zero id were kept,
    // StartActionTimer would take it for a running timer and return, and the automatic forge would
    // not start again.
    self->actionTimerId = 0;
}

FORGE_AWAKE_SYSTEM(DailyForgingItemAwakeSystem, DailyForgingItem, int32_t configId) {
    self->configId = configId;
    self->isCompleted = false;
    self->hasCollect = false;
    self->currentProgress = 0;
    self->totalProgress = DailyForgingModel::DocData(self).Progress;
}

FORGE_DESERIALIZE_SYSTEM(DailyForgingItemDeserializeSystem, DailyForgingItem) {
    self->totalProgress = DailyForgingModel::DocData(self).Progress;
}

// Levels count from 1, and the level is the key into TbLevelProgress, so that table needs a row
// for each level the hammer can reach.
FORGE_AWAKE_SYSTEM(ForgingHammerComponentAwakeSystem, ForgingHammerComponent) { self->level = 1; }

FORGE_AWAKE_SYSTEM(DailyForgingBattlePassComponentAwakeSystem, DailyForgingBattlePassComponent) {
    CreateLevels(self);
    self->currentId = ForgeConfig().DailyForgingBattlePassStartId;
}

FORGE_DESERIALIZE_SYSTEM(DailyForgingBattlePassComponentDeserializeSystem, DailyForgingBattlePassComponent) {
    FillPassDict(self);
    if (self->childDict.Empty()) {
        CreateLevels(self);
        self->currentId = ForgeConfig().DailyForgingBattlePassStartId;
    }
    // The order of these three steps matters. SettleLevels compares points with totalExp, so the
    // needs are refreshed first; it may also change the completed flags and currentId, which
    // KeepCurrentInChain then reads.
    for (auto& [id, level] : self->childDict) level->totalExp = DailyForgingModel::DocData(level.get()).Exp;
    SettleLevels(self);
    KeepCurrentInChain(self);
}

FORGE_AWAKE_SYSTEM(DailyForgingBattlePassAwakeSystem, DailyForgingBattlePass, int32_t configId) {
    self->configId = configId;
    self->currentExp = 0;
    self->isCompleted = false;
    self->hasCollect = false;
    self->totalExp = DailyForgingModel::DocData(self).Exp;
}

FORGE_DESERIALIZE_SYSTEM(DailyForgingBattlePassDeserializeSystem, DailyForgingBattlePass) {
    self->totalExp = DailyForgingModel::DocData(self).Exp;
}

FORGE_AWAKE_SYSTEM(DailyForgeBattlePassTradeComponentAwakeSystem, DailyForgeBattlePassTradeComponent, int32_t configId) {
    self->configId = configId;
    self->hasPurchase = false;
}

// --- the chain ---------------------------------------------------------------------------------------------

DailyForgingComponent* DailyForgingComponentSystem::Of(Entity* anyInScene) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    return scene ? scene->GetComponent<DailyForgingComponent>() : nullptr;
}

void DailyForgingComponentSystem::SetNext(DailyForgingComponent* self) {
    if (DailyForgingItem* current = DailyForgingModel::GetCurrent(self)) {
        const int32_t next = DailyForgingModel::DocData(current).NextId;
        // At the end of the chain NextId has no entry in childDict and currentId stays. The
        // set-next event below goes out in that case too, so a listener cannot take it as proof
        // that the item changed.
        if (self->childDict.ContainsKey(next)) self->currentId = next;
    }
    PublishInScene(self, DailyForgingSetNextItemEvent{});
}

void DailyForgingComponentSystem::CheckAutoForgeFeature(DailyForgingComponent* self) {
    DailyForgingItem* current = DailyForgingModel::GetCurrent(self);
    // canShowAutoForge acts as a latch: once it is set, later strikes return here and the event is
    // not published again. The midnight reset does not clear it.
    if (!current || self->canShowAutoForge) return;
    const auto& thresholds = ForgeConfig().AutoForgeFeature;
    const float* threshold = thresholds.Find(current->configId);
    // Only items listed in AutoForgeFeature can open the offer. With a threshold of 0.5 for the
    // current item, a progress of 40 out of 100 returns here and 50 out of 100 goes on.
    if (!threshold || DailyForgingModel::GetProgress01(current) < *threshold) return;
    self->canShowAutoForge = true;
    PublishInScene(self, CanShowAutoForgeEvent{});
}

void DailyForgingComponentSystem::Reset(DailyForgingComponent* self) {
    self->currentId = ForgeConfig().DailyForgingStartId;
    for (auto& [id, item] : self->childDict) DailyForgingItemSystem::Reset(item.get());
    PublishInScene(self, DailyForgingResetEvent{});
}

void DailyForgingComponentSystem::AutoForge(DailyForgingComponent* self) {
    DailyForgingItem* current = DailyForgingModel::GetCurrent(self);
    auto* hammer = self->GetComponent<ForgingHammerComponent>();
    if (current && hammer) DailyForgingItemSystem::AddProgress(current, ForgingHammerComponentSystem::GetOnceAutoProgress(hammer));
}

void DailyForgingItemSystem::AddProgress(DailyForgingItem* self, float value) {
    // The whole value is added, without a cap at totalProgress: a strike of 30 on an item at 90 of
    // 100 leaves it at 120, and the next item starts from its own progress. A completed last item
    // goes on gathering progress, but Complete then returns false.
    self->currentProgress += value;
    Complete(self);
    // This comes after Complete, which may have moved the chain on, so the offer is tested against
    // whichever item is current by then.
    if (DailyForgingComponent* forge = ForgeOf(self)) DailyForgingComponentSystem::CheckAutoForgeFeature(forge);
}

bool DailyForgingItemSystem::Complete(DailyForgingItem* self) {
    if (self->isCompleted || self->currentProgress < self->totalProgress) return false;
    // The flag is set before the event is published, so a handler that adds progress to the item
    // cannot complete it a second time. SetNext follows the event and steps on from the forge's
    // current item, not from self, so this expects self to be the current one.
    self->isCompleted = true;
    PublishInScene(self, DailyForgingItemCompleteEvent{Ref<DailyForgingItem>(self)});
    if (DailyForgingComponent* forge = ForgeOf(self)) DailyForgingComponentSystem::SetNext(forge);
    return true;
}

bool DailyForgingItemSystem::ClaimReward(DailyForgingItem* self) {
    if (!DailyForgingModel::CanClaimReward(self)) return false;
    try {
        DailyForgingRewardHelper::GetRewards(SceneHelper::DomainScene(self), DailyForgingModel::DocData(self).Rewards);
    } catch (const std::exception& e) {
        Log::Error("daily forging item " + std::to_string(self->configId) + ": " + ExceptionText(e));
        return false;
    }
    // Collected is marked after the payment returns, so an exception leaves the item claimable.
    // The event that follows is what earns the pass its point, through the handler at the end.
    self->hasCollect = true;
    PublishInScene(self, DailyForgingItemClaimRewardEvent{Ref<DailyForgingItem>(self)});
    return true;
}

void DailyForgingItemSystem::Reset(DailyForgingItem* self) {
    self->isCompleted = false;
    self->hasCollect = false;
    self->currentProgress = 0;
    self->totalProgress = DailyForgingModel::DocData(self).Progress;
}

// --- rewards -----------------------------------------------------------------------------------------------

namespace {

bool ForgeRewardTypeKnown(ERewardType type) {
    // There is no default case: a number from the table that matches no enumerator falls out of
    // the switch and is reported as unknown. A new reward type has to be added both here and to
    // the switch in GetReward; listed only here, it would be accepted and pay nothing.
    switch (type) {
        case ERewardType::None:
        case ERewardType::Money:
        case ERewardType::Diamond:
        case ERewardType::Prop:
        case ERewardType::HammerCoin:
            return true;
    }
    return false;
}

double ForgeIncomePerSecond() {
    NumericalCalculationComponent* formulas = NumericalCalculationComponent::Instance();
    return formulas ? NumericalCalculationComponentSystem::GetTotalIncomeInSecond(formulas) : 0.0;
}

}  // namespace

void DailyForgingRewardHelper::GetReward(Scene* scene, const DocReward& data) {
    // The type is tested before the wallet, so an unknown type throws even when there is no scene
    // to pay into.
    if (!ForgeRewardTypeKnown(data.Type))
        throw ArgumentOutOfRangeException("Type", "reward type " + std::to_string(static_cast<int>(data.Type)));
    PlayerInfoComponent* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
    if (!wallet) return;
    switch (data.Type) {
        case ERewardType::Money:
            // Count is a number of seconds for money: at an income of 250 per second, a Count of
            // 60 pays 15000. The income is read at the moment of payment, so the sum can differ
            // from one shown earlier. Without the formulas component the income is 0.
            PlayerInfoComponentSystem::AddMoney(wallet, ForgeIncomePerSecond() * data.Count);
            break;
        case ERewardType::Diamond:
            PlayerInfoComponentSystem::AddDiamond(wallet, data.Count);
            break;
        case ERewardType::HammerCoin:
            PlayerInfoComponentSystem::AddHammerCoin(wallet, data.Count);
            break;
        case ERewardType::None:
        case ERewardType::Prop:
            break;
    }
}

void DailyForgingRewardHelper::GetRewards(Scene* scene, const std::vector<DocReward>& dataList) {
    for (const DocReward& data : dataList)
        if (!ForgeRewardTypeKnown(data.Type))
            throw ArgumentOutOfRangeException("Type", "reward type " + std::to_string(static_cast<int>(data.Type)));
    for (const DocReward& data : dataList) GetReward(scene, data);
}

double DailyForgingRewardHelper::GetShownValue(Scene*, const DocReward& data) {
    // An unknown type does not throw here, it shows its Count. None and Prop show their Count as
    // well, although GetReward pays nothing for them.
    return data.Type == ERewardType::Money ? ForgeIncomePerSecond() * data.Count : static_cast<double>(data.Count);
}

// --- the pass ----------------------------------------------------------------------------------------------

void DailyForgingBattlePassComponentSystem::AddExp(DailyForgingBattlePassComponent* self, int32_t exp) {
    if (DailyForgingBattlePass* level = DailyForgingModel::GetCurrent(self))
        DailyForgingBattlePassSystem::AddExp(level, static_cast<float>(exp));
}

void DailyForgingBattlePassComponentSystem::SetNext(DailyForgingBattlePassComponent* self) {
    DailyForgingBattlePass* current = DailyForgingModel::GetCurrent(self);
    if (!current) return;
    const int32_t next = DailyForgingModel::DocData(current).NextId;
    // Unlike the item chain, the pass publishes no event for this move.
    if (self->childDict.ContainsKey(next)) self->currentId = next;
}

void DailyForgingBattlePassSystem::AddExp(DailyForgingBattlePass* self, float exp) {
    // The whole amount goes to this level and is not divided: 3 points on a level at 4 of 5 leave
    // it at 7, and the next level gets none of the surplus until SettleLevels spreads it at the
    // next load. The claim handler passes one point at a time, which lands exactly on a
    // whole-number need.
    self->currentExp += exp;
    if (self->totalExp <= self->currentExp) Complete(self);
    // Published after Complete, so when the point finishes a level the pass has already moved on,
    // while the event still carries the level that received the point. It also goes out for points
    // added to a completed last level.
    PublishInScene(self, DailyForgingBattleAddExpEvent{Ref<DailyForgingBattlePass>(self)});
}

bool DailyForgingBattlePassSystem::Complete(DailyForgingBattlePass* self) {
    // Only the flag is tested here, not the experience: the caller has to make sure that the need
    // is met.
    if (self->isCompleted) return false;
    self->isCompleted = true;
    PublishInScene(self, DailyForgingBattleCompleteEvent{Ref<DailyForgingBattlePass>(self)});
    if (auto* pass = self->GetParent<DailyForgingBattlePassComponent>()) DailyForgingBattlePassComponentSystem::SetNext(pass);
    return true;
}

bool DailyForgingBattlePassSystem::ClaimReward(DailyForgingBattlePass* self) {
    DailyForgeBattlePassTradeComponent* trade = DailyForgeBattlePassTradeComponentSystem::Of(self);
    // Levels gather points and complete whether or not the pass is bought; the purchase is
    // required only for collecting. Levels completed before the purchase can therefore be claimed
    // after it.
    if (!DailyForgingModel::CanClaimReward(self) || !trade || !trade->hasPurchase) return false;
    try {
        DailyForgingRewardHelper::GetRewards(SceneHelper::DomainScene(self), DailyForgingModel::DocData(self).Rewards);
    } catch (const std::exception& e) {
        Log::Error("daily forging pass level " + std::to_string(self->configId) + ": " + ExceptionText(e));
        return false;
    }
    self->hasCollect = true;
    PublishInScene(self, DailyForgingBattlePassClaimRewardEvent{Ref<DailyForgingBattlePass>(self)});
    return true;
}

void DailyForgingBattlePassComponentSystem::Reset(DailyForgingBattlePassComponent* self) {
    for (auto& [id, level] : self->childDict) DailyForgingBattlePassSystem::Reset(level.get());
    PublishInScene(self, DailyForgingBattlePassResetEvent{});
}

void DailyForgingBattlePassSystem::Reset(DailyForgingBattlePass* self) {
    self->currentExp = 0;
    self->isCompleted = false;
    self->hasCollect = false;
    self->totalExp = DailyForgingModel::DocData(self).Exp;
}

DailyForgeBattlePassTradeComponent* DailyForgeBattlePassTradeComponentSystem::Of(Entity* anyInScene) {
    DailyForgingComponent* forge = DailyForgingComponentSystem::Of(anyInScene);
    return forge ? forge->GetComponent<DailyForgeBattlePassTradeComponent>() : nullptr;
}

void DailyForgeBattlePassTradeComponentSystem::Purchase(DailyForgeBattlePassTradeComponent* self) {
    DailyForgingModel::GrantPass(self);
}

// --- the hammer --------------------------------------------------------------------------------------------

double ForgingHammerComponentSystem::UpgradeCost(const DocDailyForgingConfig& config, int32_t level) {
    // With a BaseCost of 10, a Coefficient of 5 and a ratio of 0.5, level 3 gives a bracket of 30
    // + 2.5 = 32.5 and a cost of 16.25, for which RequiredCoins asks 17. The level passed in is
    // the present one, not the one being bought.
    const float bracket = config.BaseCost * static_cast<float>(level) + config.Coefficient * 0.5f;
    return static_cast<double>(config.CostAdjustRatio) * static_cast<double>(bracket);
}

// A cost of zero or less asks for nothing. LevelUpgrade negates this result, so a negative value
// passed through would add coins to the wallet.
double ForgingHammerComponentSystem::RequiredCoins(double cost) { return cost > 0 ? std::ceil(cost) : 0.0; }

ForgingHammerComponent* ForgingHammerComponentSystem::Of(Entity* anyInScene) {
    DailyForgingComponent* forge = DailyForgingComponentSystem::Of(anyInScene);
    return forge ? forge->GetComponent<ForgingHammerComponent>() : nullptr;
}

bool ForgingHammerComponentSystem::IsMaxLevel(const ForgingHammerComponent* self) {
    return self->level >= ForgeConfig().ForgingHammerMaxLevel;
}

double ForgingHammerComponentSystem::GetLevelUpgradeCost(const ForgingHammerComponent* self) {
    return UpgradeCost(ForgeConfig(), self->level);
}

bool ForgingHammerComponentSystem::CanLevelUpgradeCost(const ForgingHammerComponent* self) {
    const PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(self);
    // The comparison uses the unrounded cost. For a wallet of whole coins this agrees with
    // RequiredCoins: against a cost of 10.5, 10 coins fail and 11 pass.
    return wallet && wallet->hammerCoin >= GetLevelUpgradeCost(self);
}

bool ForgingHammerComponentSystem::CanLevelUpgrade(const ForgingHammerComponent* self) {
    return CanLevelUpgradeCost(self) && !IsMaxLevel(self);
}

bool ForgingHammerComponentSystem::LevelUpgrade(ForgingHammerComponent* self) {
    // A true answer also means that a wallet was found, which the payment below relies on when it
    // looks the wallet up again without a test.
    if (!CanLevelUpgrade(self)) return false;
    // The wallet would round 10.5 to 10 (half to even) after asking for 11: it takes what was asked.
    PlayerInfoComponentSystem::AddHammerCoin(PlayerInfoComponentSystem::Get(self), -RequiredCoins(GetLevelUpgradeCost(self)));
    // The level is raised after the payment because the cost is computed from it; the other way
    // round, the price of the following level would be charged.
    self->level += 1;
    PublishInScene(self, ForgingHammerLevelUpgradeEvent{true, Ref<ForgingHammerComponent>(self)});
    return true;
}

float ForgingHammerComponentSystem::GetOnceProgress(const ForgingHammerComponent* self) {
    return GameTables().TbLevelProgress.Get(self->level).Progress;
}

float ForgingHammerComponentSystem::GetOnceAutoProgress(const ForgingHammerComponent* self) {
    return GameTables().TbLevelProgress.Get(self->level).AutoProgress;
}

// --- the automatic forge -----------------------------------------------------------------------------------

int32_t DailyForgingComponentSystem::GetActionAdRewardValue(DailyForgingComponent*) { return ForgeConfig().AutoForgeDuration; }

void DailyForgingComponentSystem::ClaimAdReward(DailyForgingComponent* self) {
    AddActionRestTime(self, GetActionAdRewardValue(self));
}

void DailyForgingComponentSystem::AddActionRestTime(DailyForgingComponent* self, int32_t seconds) {
    // An integer product added to the float bank; wrapped on purpose rather than overflowing.
    self->actionRestTime += static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u));
    // The bank counts milliseconds, so 300 seconds add 300000, which lasts 300 ticks. While a
    // timer is already running this call changes nothing and the added time simply lengthens the
    // run.
    StartActionTimer(self);
}

void DailyForgingComponentSystem::StartActionTimer(DailyForgingComponent* self) {
    if (self->actionTimerId != 0) return;
    // The period of 1000 has to match the 1000 that Tick takes off the bank. The invoke type leads
    // to the timer handler below, which calls Tick.
    self->actionTimerId = UnscaledTimers(self)->NewRepeatedTimer(1000, TimerInvokeType::DailyForgeAutoForge, Ref<Object>(self));
    if (AdInterstitialLoopComponent* loop = AdInterstitialUIComponentSystem::Of(self))
        AdInterstitialUIComponentSystem::AddSpawnLockKey(loop, self->InstanceId());
    PublishInScene(self, DailyForgeAutoForgeActionStartEvent{Ref<DailyForgingComponent>(self)});
}

void DailyForgingComponentSystem::StopActionTimer(DailyForgingComponent* self) {
    if (self->actionTimerId != 0) UnscaledTimers(self)->Remove(self->actionTimerId);
    // Clearing the id is what lets StartActionTimer work again. The lock key is released even if
    // no timer was running, and it has to be the same InstanceId that StartActionTimer added.
    self->actionTimerId = 0;
    // The run ends: the interstitial countdown it held goes on once no other holder remains.
    if (AdInterstitialLoopComponent* loop = AdInterstitialUIComponentSystem::Of(self))
        AdInterstitialUIComponentSystem::RemoveSpawnLockKey(loop, self->InstanceId());
}

void DailyForgingComponentSystem::FinishActionTimer(DailyForgingComponent* self) {
    // The bank may be below zero by now, so it is cleared for a following run to start from its
    // full length.
    self->actionRestTime = 0;
    self->currentInterval = 0;
    StopActionTimer(self);
    PublishInScene(self, DailyForgeAutoForgeActionStopEvent{Ref<DailyForgingComponent>(self)});
    // A bought automatic forge refills itself here and goes on without end. This has to follow
    // StopActionTimer: with the old timer id still set, StartActionTimer would return at once.
    // Listeners therefore see a stop event and then a start event between two runs.
    if (self->autoForgePurchase) AddActionRestTime(self, ForgeConfig().AutoForgeDuration);
}

void DailyForgingComponentSystem::Tick(DailyForgingComponent* self) {
    self->actionRestTime -= 1000;
    self->currentInterval += 1;
    // currentInterval counts ticks, that is seconds. With an AutoForgeInterval of 3, the blow
    // event goes out on the third tick, the sixth and so on. Tick adds no progress itself; it
    // announces the blow for a listener to carry out.
    if (self->currentInterval >= ForgeConfig().AutoForgeInterval) {
        self->currentInterval = 0;
        if (DailyForgingModel::HasItem(self)) PublishInScene(self, DailyForgeAutoForgeEvent{Ref<DailyForgingComponent>(self)});
    }
    // The bank is tested last, so a blow due on the final tick is still announced before the run
    // stops.
    if (self->actionRestTime <= 0) FinishActionTimer(self);
}

void DailyForgingComponentSystem::CheckPurchaseStartAction(DailyForgingComponent* self) {
    // The purchase counts even with an empty bank: the first tick then takes the bank from 0 to
    // -1000, and FinishActionTimer refills it with a full AutoForgeDuration.
    if (DailyForgingModel::HasActionRestTime(self) || self->autoForgePurchase) StartActionTimer(self);
}

void DailyForgingComponentSystem::Purchase(DailyForgingComponent* self) {
    if (self->autoForgePurchase) return;
    self->autoForgePurchase = true;
    // If a run from an ad is in progress, this leaves it as it is; the flag set above takes effect
    // when that run finishes and FinishActionTimer refills the bank.
    StartActionTimer(self);
    PublishInScene(self, DailyForgeAutoForgePurchaseEvent{Ref<DailyForgingComponent>(self)});
}

FORGE_TIMER(DailyForgingComponentActionTimer, TimerInvokeType::DailyForgeAutoForge, DailyForgingComponent) {
    // The timer holds a reference to the component, which may be gone by the time it fires; the
    // tick is skipped then.
    if (self && !self->IsDisposed()) DailyForgingComponentSystem::Tick(self);
}

// --- handlers ----------------------------------------------------------------------------------------------

FORGE_EVENT(DailyMidnightResetEventDailyBattlePassReset, SceneType::Client, DailyMidnightResetEvent) {
    // The handler's name speaks of the pass, but what is reset here is the item chain; the pass
    // keeps its levels and points.
    if (DailyForgingComponent* forge = scene->GetComponent<DailyForgingComponent>()) DailyForgingComponentSystem::Reset(forge);
    // Nothing is awaited here; the co_return is what makes the body a coroutine.
    co_return;
}

FORGE_EVENT(AutoForgePurchaseEventDailyForgingPurchase, SceneType::Client, AutoForgePurchaseEvent) {
    if (DailyForgingComponent* forge = scene->GetComponent<DailyForgingComponent>()) DailyForgingComponentSystem::Purchase(forge);
    co_return;
}

FORGE_EVENT(DailyForgingItemClaimRewardEventDailyBattlePassAddExp, SceneType::Client, DailyForgingItemClaimRewardEvent) {
    DailyForgingComponent* forge = scene->GetComponent<DailyForgingComponent>();
    // The point comes from claiming an item, not from completing it, so an item left unclaimed at
    // the midnight reset gives the pass nothing.
    if (auto* pass = forge ? forge->GetComponent<DailyForgingBattlePassComponent>() : nullptr)
        DailyForgingBattlePassComponentSystem::AddExp(pass, 1);
    co_return;
}


}  // namespace forge
