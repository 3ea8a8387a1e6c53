/*
 * Sets up and tears down a quest and answers questions about its progress from its config row.
 * Every query goes through DocData, so a quest without a row counts as unfinished, takes no
 * progress and shows 0.
 */
#include "live/model/QuestComponent.h"

#include "config/ConfigComponent.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(QuestAwakeSystem, Quest, int32_t configId) {
    self->configId = configId;
    self->isGetReward = false;
    self->progress = 0;
}

FORGE_DESTROY_SYSTEM(QuestDestroySystem, Quest) {
    // Dropping the pointer alone would not cancel the token for others who share it.
    if (self->gameTimeToken) self->gameTimeToken->Cancel();
    self->gameTimeToken.reset();
}

const DocQuest* QuestQuery::DocData(const Quest* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    return self && config && config->tables ? config->tables->TbQuest.GetOrDefault(self->configId) : nullptr;
}

int32_t QuestQuery::EndProgress(const Quest* self) {
    const DocQuest* doc = DocData(self);
    return doc ? doc->Count : 0;
}

// The row is tested first because EndProgress gives 0 without one, and a progress of 0 would then
// pass as finished.
bool QuestQuery::IsFinish(const Quest* self) { return DocData(self) && self->progress >= EndProgress(self); }

bool QuestQuery::CanAddProgress(const Quest* self, QuestType type, int32_t param) {
    const DocQuest* doc = DocData(self);
    return doc && !IsFinish(self) && doc->Type == type && doc->Param == param;
}

float QuestQuery::GetProgressPercentage(const Quest* self) {
    const int32_t end = EndProgress(self);
    // Not clamped: progress 15 of 10 gives 1.5.
    return end > 0 ? static_cast<float>(self->progress) / static_cast<float>(end) : 0.0f;
}

}  // namespace forge
