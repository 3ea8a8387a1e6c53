#include "live/model/LoginComponent.h"

#include "config/ConfigComponent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimerComponent.h"
#include "runtime/time/TimerInvokeType.h"

namespace forge {

namespace {

const Tables& LoginTables() { return *ConfigComponent::Instance()->tables; }

void StopDayTimer(DailyLogin* day) {
    if (day->timeId == 0) return;
    if (TimerComponent* timers = TimerComponent::Instance()) {
        timers->Remove(day->timeId);
    } else {
        day->timeId = 0;
    }
}

}  // namespace

FORGE_AWAKE_SYSTEM(DailyLoginAwakeSystem, DailyLogin, int32_t configId) {
    self->configId = configId;
    self->hasCollect = false;
    self->expiredTimeStamp = 0;
    self->timeId = 0;
}

FORGE_DESTROY_SYSTEM(DailyLoginDestroySystem, DailyLogin) { StopDayTimer(self); }

namespace {

// The days of the chain from its first row, following NextId until an id has no row; the first is current.
void MakeChain(DailyLoginComponent* self) {
    const DocDailyLoginConfig& config = DailyLoginComponentSystem::Config();
    const DocDailyLogin* row = &LoginTables().TbDailyLogin.Get(config.DailyLoginStartId);
    while (row && !self->childDict.count(row->Id)) {
        self->childDict[row->Id] = self->AddChild<DailyLogin>(int32_t{row->Id});
        row = LoginTables().TbDailyLogin.GetOrDefault(row->NextId);
    }
    self->currentDailyLoginReward = config.DailyLoginStartId;
}

}  // namespace

FORGE_AWAKE_SYSTEM(DailyLoginComponentAwakeSystem, DailyLoginComponent) {
    self->childDict.clear();
    MakeChain(self);
}

// No timer is armed on load: the start-up's check does that. A component saved before the chain had days
// (earlier builds wrote it hollow) gains the whole chain, fresh, at its first day.
FORGE_DESERIALIZE_SYSTEM(DailyLoginComponentDeserializeSystem, DailyLoginComponent) {
    self->childDict.clear();
    for (auto& [id, child] : self->Children()) {
        auto* day = dynamic_cast<DailyLogin*>(child.get());
        if (day && LoginTables().TbDailyLogin.GetOrDefault(day->configId)) self->childDict[day->configId] = day;
    }
    if (self->childDict.empty()) MakeChain(self);
    // A current day the chain does not hold (a save edited by hand, or days whose rows have changed since)
    // would leave nothing to claim and nothing to move the chain on, for good: the chain starts again at its
    // first day, as after its last.
    if (!self->childDict.count(self->currentDailyLoginReward)) {
        for (auto& [id, day] : self->childDict) DailyLoginSystem::Reset(day.get());
        self->currentDailyLoginReward = DailyLoginComponentSystem::Config().DailyLoginStartId;
        if (!self->childDict.count(self->currentDailyLoginReward)) MakeChain(self);
    }
}

FORGE_TIMER(DailyLoginActionTimer, TimerInvokeType::DailyLoginAction, DailyLogin) {
    if (self && !self->IsDisposed()) DailyLoginSystem::FinishAction(self);
}

const DocDailyLoginConfig& DailyLoginComponentSystem::Config() { return LoginTables().TbDailyLoginConfig.Row(); }

DailyLogin* DailyLoginComponentSystem::Get(DailyLoginComponent* self, int32_t configId) {
    if (!self) return nullptr;
    auto it = self->childDict.find(configId);
    return it == self->childDict.end() ? nullptr : it->second.get();
}

DailyLogin* DailyLoginComponentSystem::Current(DailyLoginComponent* self) {
    return self ? Get(self, self->currentDailyLoginReward) : nullptr;
}

float DailyLoginComponentSystem::GetProgress(DailyLoginComponent* self) {
    if (!self || self->childDict.empty()) return 0.0f;
    int claimed = 0;
    for (auto& [id, day] : self->childDict) claimed += day->hasCollect ? 1 : 0;
    return static_cast<float>(claimed) / static_cast<float>(self->childDict.size());
}

bool DailyLoginComponentSystem::HasRedDot(DailyLoginComponent* self) {
    DailyLogin* day = Current(self);
    return day && !day->hasCollect;
}

void DailyLoginComponentSystem::SetNext(DailyLoginComponent* self) {
    DailyLogin* current = Current(self);
    DailyLogin* next = current ? Get(self, DailyLoginSystem::DocData(current).NextId) : nullptr;
    if (!next) {
        Reset(self);
        return;
    }
    self->currentDailyLoginReward = next->configId;
}

void DailyLoginComponentSystem::Reset(DailyLoginComponent* self) {
    for (auto& [id, day] : self->childDict) DailyLoginSystem::Reset(day.get());
    self->currentDailyLoginReward = Config().DailyLoginStartId;
    PublishInScene(self, DailyLoginResetAllEvent{});
}

const DocDailyLogin& DailyLoginSystem::DocData(const DailyLogin* self) {
    return LoginTables().TbDailyLogin.Get(self->configId);
}

void DailyLoginSystem::StartAction(DailyLogin* self) {
    if (!self->hasCollect) return;
    const int32_t hour = DailyLoginComponentSystem::Config().RefreshTime;
    const int64_t now = TimeInfo::Instance()->FrameTime;
    const int64_t today = MyTimeHelper::GetTargetTimeStamp(0, hour);
    int64_t end = now < today ? today : MyTimeHelper::GetTargetTimeStamp(1, hour);
    // The stamps reckon the local day in the zone's whole hours: at -3:30 (reckoned as -3) tomorrow's hour
    // falls half an hour early and may have passed already. The day then ends at the hour after it, never
    // at once.
    if (end <= now) end = MyTimeHelper::GetTargetTimeStamp(2, hour);
    StopDayTimer(self);
    self->timeId = TimerComponent::Instance()->NewOnceTimer(end, TimerInvokeType::DailyLoginAction, self);
    self->expiredTimeStamp = end;
}

void DailyLoginSystem::FinishAction(DailyLogin* self) {
    StopDayTimer(self);
    auto* chain = dynamic_cast<DailyLoginComponent*>(self->Parent());
    if (!chain) return;
    const int32_t nextId = DocData(self).NextId;
    DailyLoginComponentSystem::SetNext(chain);
    if (nextId > 0) PublishInScene(chain, DailyLoginFinishActionEvent{});
}

void DailyLoginSystem::CheckExpired(DailyLogin* self) {
    if (!self->hasCollect) return;
    if (TimeInfo::Instance()->ClientNow() < self->expiredTimeStamp) {
        StartAction(self);
    } else {
        FinishAction(self);
    }
}

}  // namespace forge
