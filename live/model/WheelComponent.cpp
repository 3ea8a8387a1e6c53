/*
 * Sets up the prize wheels, opens them and decides whether a spin is free, costs an ad or is
 * refused. Creation and loading both end with one wheel of each configured id and then work out
 * the free spins, which the save does not hold. Both admission checks compare the same counter,
 * dailyTimes, with the free and the maximum number; the functions here reset and read it but do
 * not raise it.
 */
#include "live/model/WheelComponent.h"

#include <vector>

#include "config/ConfigComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "store/model/AdComponent.h"

namespace forge {

namespace {

const Tables& WheelTables() { return *ConfigComponent::Instance()->tables; }

template <class Wheel>
const DocTurntableRewardProbability* SlotOfWheel(const Wheel* self) {
    // The index may come from a save, so it is tested against the row as it is now: -1 (nothing
    // drawn), a missing row, or index 8 in a row of 8 rewards all give nullptr. The size_t cast is
    // valid only because negatives have already left.
    if (!self || self->rewardIndex < 0) return nullptr;
    const DocTurntable* row = WheelTables().TbTurntableReward.GetOrDefault(self->configId);
    if (!row || static_cast<size_t>(self->rewardIndex) >= row->Rewards.size()) return nullptr;
    return &row->Rewards[static_cast<size_t>(self->rewardIndex)];
}

// Keeps the first child of kind `Wheel` made from `configId` and disposes every other child of that kind.
template <class Wheel>
Ref<Wheel> KeepOneWheel(TurntableComponent* self, int32_t configId) {
    Ref<Wheel> kept;
    // Extras are gathered first and disposed after the walk, so no Dispose runs while Children()
    // is being iterated. With configId 1 and saved wheels 1, 2, 1, the first is kept and the other
    // two go.
    std::vector<Ref<Wheel>> extra;
    for (auto& [id, child] : self->Children()) {
        auto* wheel = dynamic_cast<Wheel*>(child.get());
        if (!wheel) continue;
        if (!kept && wheel->configId == configId) {
            kept = wheel;
        } else {
            extra.emplace_back(wheel);
        }
    }
    for (Ref<Wheel>& wheel : extra) wheel->Dispose();
    if (!kept) kept = self->AddChild<Wheel>(configId);
    return kept;
}

}  // namespace

FORGE_AWAKE_SYSTEM(LuckyTurntableAwakeSystem, LuckyTurntable, int32_t configId) {
    self->configId = configId;
    self->rewardIndex = -1;
    self->rewardTotalCount = 0;
    self->isPaying = false;
    (void)LuckyTurntableSystem::DocData(self);  // a missing row is a configuration error
}

FORGE_AWAKE_SYSTEM(RedoubleTurntableAwakeSystem, RedoubleTurntable, int32_t configId) {
    self->configId = configId;
    self->rewardIndex = -1;
    self->isPaying = false;
    (void)RedoubleTurntableSystem::DocData(self);
}

FORGE_AWAKE_SYSTEM(TurntableComponentAwakeSystem, TurntableComponent) {
    self->dailyTimes = 0;
    self->hasUnlock = false;
    const DocTurntableConfig& config = TurntableComponentSystem::Config();
    self->luckyTurntable = self->AddChild<LuckyTurntable>(int32_t{config.LuckyTurntableId});
    self->redoubleTurntable = self->AddChild<RedoubleTurntable>(int32_t{config.RedoubleTurntableId});
    TurntableComponentSystem::RefreshDailyFreeTimes(self);
}

// A save holds the wheels it was written with: the ones of the configured ids are kept with their saved
// prize, every other is dropped, and a missing one (a save from before the wheels had children) is made.
FORGE_DESERIALIZE_SYSTEM(TurntableComponentDeserializeSystem, TurntableComponent) {
    // hasUnlock and dailyTimes stay as loaded; only the wheel references and the free spins are
    // rebuilt, since neither is saved.
    const DocTurntableConfig& config = TurntableComponentSystem::Config();
    self->luckyTurntable = KeepOneWheel<LuckyTurntable>(self, config.LuckyTurntableId);
    self->redoubleTurntable = KeepOneWheel<RedoubleTurntable>(self, config.RedoubleTurntableId);
    TurntableComponentSystem::RefreshDailyFreeTimes(self);
}

const DocTurntableConfig& TurntableComponentSystem::Config() { return WheelTables().TbTurntableConfig.Row(); }

int32_t TurntableComponentSystem::DailyMaxTimes() { return Config().DailyMaxTimes; }

bool TurntableComponentSystem::CanUnlock(const TurntableComponent* self, int32_t productionLineId, int32_t level) {
    if (!self || self->hasUnlock) return false;
    const DocTurntableConfig& config = Config();
    return productionLineId == config.NeededProductLineId && level >= config.NeededForgingLevel;
}

bool TurntableComponentSystem::Unlock(TurntableComponent* self, int32_t productionLineId, int32_t level) {
    if (!CanUnlock(self, productionLineId, level)) return false;
    // Set before publishing, so a handler of the event already finds the wheels open, and a
    // repeated call fails in CanUnlock and publishes nothing.
    self->hasUnlock = true;
    PublishInScene(self, TurntableUnlockEvent{});
    return true;
}

void TurntableComponentSystem::ResetDailyTimes(TurntableComponent* self) {
    self->dailyTimes = 0;
    PublishInScene(self, TurntableResetDailyTimesEvent{});
}

void TurntableComponentSystem::RefreshDailyFreeTimes(TurntableComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    // Without a scene or an AdComponent the configured free number applies. The result is a stored
    // copy, so it has to be refreshed when isRemoveAll changes.
    self->dailyFreeTimes = ads && ads->isRemoveAll ? DailyMaxTimes() : Config().DailyFreeTimes;
    PublishInScene(self, TurntableRefreshDailyFreeTimesEvent{});
}

TurntableAdmission TurntableComponentSystem::LuckyAdmission(const TurntableComponent* self) {
    // With 1 free spin and a maximum of 5, counts 0 is Free, 1 to 4 are Ad and 5 is Refused. When
    // the free number equals the maximum, no count gives Ad.
    if (self->dailyTimes < self->dailyFreeTimes) return TurntableAdmission::Free;
    if (self->dailyTimes >= DailyMaxTimes()) return TurntableAdmission::Refused;
    return TurntableAdmission::Ad;
}

TurntableAdmission TurntableComponentSystem::RedoubleAdmission(const TurntableComponent* self) {
    // The extra 1 makes up for the lucky spin already counted: with 1 free spin, the count is 1
    // after it and 1 < 2 is still Free, while a count of 2 needs an ad.
    if (self->dailyTimes < self->dailyFreeTimes + 1) return TurntableAdmission::Free;
    if (self->dailyTimes >= DailyMaxTimes()) return TurntableAdmission::Refused;
    return TurntableAdmission::Ad;
}

bool TurntableComponentSystem::HasSpinsLeft(const TurntableComponent* self) {
    return self && self->hasUnlock && self->dailyTimes < DailyMaxTimes();
}

const DocTurntable& LuckyTurntableSystem::DocData(const LuckyTurntable* self) {
    return WheelTables().TbTurntableReward.Get(self->configId);
}

const DocTurntableRewardProbability* LuckyTurntableSystem::Reward(const LuckyTurntable* self) { return SlotOfWheel(self); }

const DocTurntable& RedoubleTurntableSystem::DocData(const RedoubleTurntable* self) {
    return WheelTables().TbTurntableReward.Get(self->configId);
}

const DocTurntableRewardProbability* RedoubleTurntableSystem::Reward(const RedoubleTurntable* self) {
    return SlotOfWheel(self);
}

}  // namespace forge
