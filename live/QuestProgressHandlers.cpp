// The events of the forge, the shops and the ads that move the quest chain on. Each counts one event for the
// active quest; the quest itself decides whether it takes it (game/model/QuestSystem.h).

#include "boosts/PickupWindows.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/QuestSystem.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/model/ResearchComponent.h"
#include "shops/racks/WeaponRackViews.h"
#include "store/model/AdComponent.h"

namespace forge {

FORGE_EVENT(ForgingTableLevelUpgradeEventQuestAddProgress, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Upgrade, 0, 1);
    co_return;
}

FORGE_EVENT(ForgingTableCompleteEventQuestAddProgress, SceneType::Client, ForgingTableCompleteEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::ForgeWeapon, 0, 1);
    co_return;
}

FORGE_EVENT(SellWeaponEventAddProgress, SceneType::Client, SellWeaponEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::SellWeapon, 0, 1);
    co_return;
}

FORGE_EVENT(ForgingTableUnlockEventQuestAddProgress, SceneType::Client, ForgingTableUnlockEvent) {
    if (a.data) QuestHelper::CurrentQuestAddProgress(scene, QuestType::Unlock, a.data->configId, 1);
    co_return;
}

FORGE_EVENT(ResearchUnlockEventAddProgress, SceneType::Client, ResearchUnlockEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::Research, 0, 1);
    co_return;
}

FORGE_EVENT(GoldenSlimeFoundEventQuestAddProgress, SceneType::Client, GoldenSlimeFoundEvent) {
    QuestHelper::CurrentQuestAddProgress(scene, QuestType::FindGoldenSlime, 0, 1);
    co_return;
}

// With ads bought off an ad is granted at once and still announced: it finishes a watch-ad quest outright.
FORGE_EVENT(AdWatchedEventQuestAddProgress, SceneType::Client, QuestAdWatchedEvent) {
    auto* ads = scene->GetComponent<AdComponent>();
    if (ads && ads->isRemoveAll) {
        QuestHelper::FinishQuest(scene, QuestType::WatchAd);
    } else {
        QuestHelper::CurrentQuestAddProgress(scene, QuestType::WatchAd, 0, 1);
    }
    co_return;
}

FORGE_EVENT(RemoveAdAllEventQuestWatchAdComplete, SceneType::Client, RemoveAdAllEvent) {
    QuestHelper::FinishQuest(scene, QuestType::WatchAd);
    co_return;
}

}  // namespace forge
