/*
 * Pays out the daily login chain and ties it to its feature gate and the main screen. A claim runs
 * from DailyLoginHelper through DailyLoginRewardHelper into the wallet or the props, then marks
 * the day and publishes an event. The handlers at the end answer that event, and the finish and
 * reset events, by refreshing the main screen's red dot.
 */
#include "live/LoginRules.h"

#include <cmath>
#include <string>

#include "battle/model/BattlePropHelper.h"
#include "game/model/FeatureComponent.h"
#include "game/model/PublishEvent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/RewardHelper.h"
#include "game/ui/UIMain.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// Must accept the same types as the switch in GetReward: one accepted here but missing there would
// throw midway, after earlier rewards of the list were paid.
bool LoginPays(ERewardType type) {
    return type == ERewardType::None || type == ERewardType::Money || type == ERewardType::Diamond ||
           type == ERewardType::Prop;
}

// Runs on both awake and deserialize, so a chain that already holds its gate keeps it and does not
// get a second one.
void AddLoginGateIfMissing(DailyLoginComponent* self) {
    if (!self->GetComponent<FeatureComponent>())
        self->AddComponent<FeatureComponent>(int32_t{DailyLoginComponentSystem::Config().DailyLoginFeatureId});
}

}  // namespace

// The gate; the days are made by the model's own awake.
FORGE_AWAKE_SYSTEM(DailyLoginComponentGateAwakeSystem, DailyLoginComponent) { AddLoginGateIfMissing(self); }

FORGE_DESERIALIZE_SYSTEM(DailyLoginComponentGateDeserializeSystem, DailyLoginComponent) { AddLoginGateIfMissing(self); }

void DailyLoginRewardHelper::GetReward(Scene* scene, const DocReward& data) {
    PlayerInfoComponent* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
    switch (data.Type) {
        case ERewardType::None:
            return;
        case ERewardType::Money:
            // Param is a power of ten: Count 5 with Param 3 pays 5 x 1000 = 5000.
            if (wallet) PlayerInfoComponentSystem::AddMoney(wallet, std::pow(10.0, data.Param) * data.Count);
            return;
        case ERewardType::Diamond:
            if (wallet) PlayerInfoComponentSystem::AddDiamond(wallet, data.Count);
            return;
        case ERewardType::Prop:
            BattlePropHelper::Get(scene, data.Param, data.Count);
            return;
        default:
            break;
    }
    // Reached only when GetReward is called directly, since GetRewards turns such types away
    // first.
    throw ArgumentOutOfRangeException("Type", "a login reward of type " + std::to_string(static_cast<int>(data.Type)));
}

void DailyLoginRewardHelper::GetRewards(Scene* scene, const std::vector<DocReward>& dataList, bool sendEvent) {
    for (const DocReward& reward : dataList) {
        if (!LoginPays(reward.Type))
            throw ArgumentOutOfRangeException("Type",
                                              "a login reward of type " + std::to_string(static_cast<int>(reward.Type)));
    }
    for (const DocReward& reward : dataList) GetReward(scene, reward);
    if (sendEvent) PublishEvent(scene, RewardsEvent{dataList});
}

void DailyLoginHelper::ClaimReward(DailyLogin* day) {
    if (!day || day->IsDisposed() || day->hasCollect) return;
    DailyLoginRewardHelper::GetRewards(SceneHelper::DomainScene(day), DailyLoginSystem::DocData(day).Rewards, false);
    // Set only after the payment returned, so a throw leaves the day claimable, and before the
    // event, so its handlers already see the day as claimed.
    day->hasCollect = true;
    DailyLoginSystem::StartAction(day);
    PublishInScene(day, DailyLoginClaimRewardEvent{day});
}

// Does nothing behind a closed gate or when the chain has no current day.
void DailyLoginHelper::CheckChildExpired(DailyLoginComponent* self) {
    if (!IsUnlock(self)) return;
    if (DailyLogin* day = DailyLoginComponentSystem::Current(self)) DailyLoginSystem::CheckExpired(day);
}

bool DailyLoginHelper::IsUnlock(DailyLoginComponent* self) { return self && FeatureComponentSystem::IsUnlockOf(self); }

// --- the main screen's seven-day button --------------------------------------------------------------------

namespace {

// Does nothing when the scene has no main screen to refresh.
void RefreshLoginButtonOfMain(Scene* scene) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshDailyLogingRedDot(main);
}

}  // namespace

FORGE_EVENT(DailyLoginClaimRewardEventUIMainRefresh, SceneType::Client, DailyLoginClaimRewardEvent) {
    RefreshLoginButtonOfMain(scene);
    co_return;
}

FORGE_EVENT(DailyLoginFinishActionEventUIMainRefresh, SceneType::Client, DailyLoginFinishActionEvent) {
    RefreshLoginButtonOfMain(scene);
    co_return;
}

FORGE_EVENT(DailyLoginResetAllEventUIMainRefresh, SceneType::Client, DailyLoginResetAllEvent) {
    RefreshLoginButtonOfMain(scene);
    co_return;
}

}  // namespace forge
