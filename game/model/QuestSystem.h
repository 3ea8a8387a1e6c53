#pragma once
// The rules of the quest chain (its saved state is live/model/QuestComponent.h): the gate, the choice of the
// active quest, progress, the play-time counter and the claim. Only the active quest counts, and only while
// the gate is open; an event the active quest does not take is not kept for later quests.
//
// A claim grants the reward first and marks the quest rewarded only once the grant went through: a grant
// that fails leaves the quest finished and claimable, and the chain where it was.

#include <cstdint>

#include "live/model/QuestComponent.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

class QuestComponentSystem {
public:
    // Offers a forging table's id and level to the gate; true only on the call that opens it, which then
    // starts the chain and publishes QuestAvailableEvent.
    static bool Activate(QuestComponent* self, int32_t tableId, int32_t level);
    // Chooses and starts the active quest: the unrewarded one with the lowest row id. Nothing while the
    // gate is closed.
    static void QuestListStart(QuestComponent* self);
    static bool IsActive(QuestComponent* self);
    // Some quest not yet rewarded has reached its target.
    static bool HasRedDot(QuestComponent* self);
    static Quest* Get(QuestComponent* self, int32_t configId);
    // Pays a finished, unrewarded quest and moves the chain on; false (and nothing changed) otherwise, or
    // when the grant fails.
    static bool GetQuestReward(QuestComponent* self, int32_t configId);
    static void SortList(std::vector<Ref<Quest>>& list);
    static QuestComponent* Of(Entity* anyInScene);
};

class QuestSystem {
public:
    static void Start(Quest* self);
    // Adds `progress` (capped at the target) when the quest takes events of this kind and parameter.
    static void AddProgress(Quest* self, QuestType type, int32_t param, int32_t progress);
    // Sets the progress to the target; QuestAddProgressEvent also when it was already there.
    static void FinishProgress(Quest* self);
    // Grants the reward, then marks the quest rewarded; false when it cannot be claimed or the grant
    // failed (the quest stays claimable).
    static bool GetReward(Quest* self);
    // One second of unscaled game time per step, until the quest is finished or its token is cancelled.
    static CoTask<> StartQuestTimer(Ref<Quest> self);
};

class QuestHelper {
public:
    // The active quest; none while the gate is closed or every quest is rewarded.
    static Quest* GetCurQuest(Entity* anyInScene);
    static void CurrentQuestAddProgress(Entity* anyInScene, QuestType type, int32_t param, int32_t progress);
    // Finishes the active quest when it is of this kind (its Param is not looked at).
    static void FinishQuest(Entity* anyInScene, QuestType type);
    // Claims the quest of that row when it is finished and not yet rewarded.
    static bool GetQuestReward(Entity* anyInScene, int32_t configId);
};

}  // namespace forge
