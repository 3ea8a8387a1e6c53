#pragma once
// The quest chain's saved state: one Quest child per TbQuest row of the chain that starts at
// TbQuestConfig.FirstQuest, and the chain's gate (a FeatureComponent, game/model). One quest is active at a
// time: the unrewarded quest with the lowest row id, once the gate is open. The rules (progress, the
// play-time counter, the claim) are game/model/QuestSystem.h, since the gate and the reward belong to the
// game; the counting handlers are live/QuestProgressHandlers.cpp.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "config/records/LiveRecords.h"
#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoCancellationToken.h"

namespace forge {

class Quest final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(Quest, Entity)

    int32_t configId = 0;
    // The reward was paid.
    bool isGetReward = false;
    // Towards the row's Count (seconds for a play-time quest, 0 or 1 for an unlock quest).
    int32_t progress = 0;
    FORGE_FIELDS(configId, isGetReward, progress)

    // The running play-time counter of a GameTime quest; run-time only.
    std::shared_ptr<CoCancellationToken> gameTimeToken;
};

class QuestComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(QuestComponent, Entity)

    // Not saved, rebuilt from the children: the quests not yet rewarded by row id, the active quest (at
    // most one), every quest by row id, the quests by kind.
    std::vector<Ref<Quest>> availableList;
    std::vector<Ref<Quest>> populateList;
    std::map<int32_t, Ref<Quest>> childDict;
    std::map<QuestType, std::vector<Ref<Quest>>> childTypeDict;
    FORGE_FIELDS()
};

// The chain's gate opened (no handler).
struct QuestAvailableEvent {
    Ref<QuestComponent> data;
};
// A quest became the active one.
struct QuestStartEvent {};
// A quest's progress was set.
struct QuestAddProgressEvent {};
// A quest's reward was paid; the quest is still the active one while this is handled.
struct QuestGetRewardEvent {
    Ref<Quest> data;
};

// The row-only queries of a quest.
class QuestQuery {
public:
    // The quest's row, or none when the row is gone.
    static const DocQuest* DocData(const Quest* self);
    static int32_t EndProgress(const Quest* self);
    static bool IsFinish(const Quest* self);
    static bool CanGetReward(const Quest* self) { return !self->isGetReward && IsFinish(self); }
    static bool CanAddProgress(const Quest* self, QuestType type, int32_t param);
    static float GetProgressPercentage(const Quest* self);
};

}  // namespace forge
