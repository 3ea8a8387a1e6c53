/*
 * Runs a scene's quest chain with one active quest at a time. Creating and loading a
 * QuestComponent both end in QuestListStart, which takes the first unrewarded quest of
 * availableList, makes it the sole entry of populateList and starts it. QuestHelper finds that
 * entry and passes progress on to QuestSystem. A claim pays the reward, marks the quest, drops it
 * from availableList and calls QuestListStart again for the next one. availableList has to be
 * sorted before QuestListStart runs, since the choice is simply the first match.
 */
#include "game/model/QuestSystem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/RewardHelper.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/model/AdComponent.h"

namespace forge {

namespace {

// An event for a null entity, or for a scene that is missing or already disposed, is dropped.
void PublishQuestEvent(Entity* anyInScene, const auto& record) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    if (scene && !scene->IsDisposed()) EventSystem::Instance()->Publish(scene, record);
}

// A scene without an AdComponent counts as one that still has ads.
bool QuestAdsRemoved(Entity* anyInScene) {
    Scene* scene = SceneHelper::DomainScene(anyInScene);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

// Whether the table of that id is bought; none while the model does not hold its world or line yet (a save
// being read back), so that the caller keeps what it has.
std::optional<bool> QuestTableUnlocked(Entity* anyInScene, int32_t tableId) {
    Scene* scene = SceneHelper::DomainScene(anyInScene);
    const DocForgingTable* row = GameTables().TbForgingTable.GetOrDefault(tableId);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds && row ? WorldComponentSystem::GetWorld(worlds, row->WorldId) : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, row->ProductionLineId) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    // After a failed lookup the ones that depend on it give null too, so this single test covers a
    // missing scene, row, world, line or table component.
    if (!tables) return std::nullopt;
    ForgingTable* table = ForgingTableComponentSystem::GetChildFromDict(tables, tableId);
    // Once the line's tables exist, a table that is not among them counts as not bought (false),
    // which differs from the "not known yet" result above.
    return table && table->isUnlock;
}

void AddQuestGate(QuestComponent* self) {
    self->AddComponent<FeatureComponent>(int32_t{GameTables().TbQuestConfig.QuestFeatureId()});
}

// The chain's rows from FirstQuest along NextId, stopping at the first id without a row (or a loop).
std::vector<const DocQuest*> QuestChainRows() {
    std::vector<const DocQuest*> rows;
    for (const DocQuest* row = GameTables().TbQuest.GetOrDefault(GameTables().TbQuestConfig.FirstQuest()); row;
         row = GameTables().TbQuest.GetOrDefault(row->NextId)) {
        // A NextId that leads back to a row already taken ends the walk: 1 -> 2 -> 3 -> 2 gives 1,
        // 2, 3. Without this test a loop in the table would never end.
        if (std::find(rows.begin(), rows.end(), row) != rows.end()) break;
        rows.push_back(row);
    }
    return rows;
}

// Appends to availableList without ordering it, so both callers sort the list once their quests
// are all added.
Quest* AddQuestChild(QuestComponent* self, int32_t configId) {
    Ref<Quest> quest = self->AddChild<Quest>(configId);
    self->childDict[configId] = quest;
    self->availableList.push_back(quest);
    return quest.get();
}

}  // namespace

FORGE_AWAKE_SYSTEM(QuestComponentAwakeSystem, QuestComponent) {
    AddQuestGate(self);
    for (const DocQuest* row : QuestChainRows()) AddQuestChild(self, row->Id);
    QuestComponentSystem::SortList(self->availableList);
    // Does nothing while the gate is closed; Activate then starts the chain when the gate opens.
    QuestComponentSystem::QuestListStart(self);
}

// A component saved before it had quests (or before rows joined the chain) gains the chain's missing
// quests, fresh, so that an older save gets the chain too.
FORGE_DESERIALIZE_SYSTEM(QuestComponentDeserializeSystem, QuestComponent) {
    if (!self->GetComponent<FeatureComponent>()) AddQuestGate(self);
    // The children are what the save holds; the lists and dictionaries are only indexes over them
    // and are rebuilt from nothing, so no entry can appear twice.
    self->availableList.clear();
    self->populateList.clear();
    self->childDict.clear();
    self->childTypeDict.clear();
    for (auto& [id, child] : self->Children()) {
        auto* quest = dynamic_cast<Quest*>(child.get());
        const DocQuest* row = quest ? QuestQuery::DocData(quest) : nullptr;
        // A child that is not a quest, a quest whose row is gone, and a second quest with the same
        // id stay children but enter no index. The null row is tested first because quest itself
        // may be null here.
        if (!row || self->childDict.contains(quest->configId)) continue;
        self->childDict[quest->configId] = Ref<Quest>(quest);
        self->childTypeDict[row->Type].push_back(Ref<Quest>(quest));
        // A rewarded quest is left out of availableList but stays in childDict, which keeps the
        // loop below from adding it again as a fresh quest.
        if (!quest->isGetReward) self->availableList.push_back(Ref<Quest>(quest));
    }
    // Runs after the loop over the children because it needs the complete childDict to tell which
    // rows are missing, and because it adds children itself.
    for (const DocQuest* row : QuestChainRows())
        if (!self->childDict.contains(row->Id)) self->childTypeDict[row->Type].push_back(Ref<Quest>(AddQuestChild(self, row->Id)));
    QuestComponentSystem::SortList(self->availableList);
    QuestComponentSystem::QuestListStart(self);
}

// --- the chain ----------------------------------------------------------------------------------------------

bool QuestComponentSystem::Activate(QuestComponent* self, int32_t tableId, int32_t level) {
    auto* gate = self ? self->GetComponent<FeatureComponent>() : nullptr;
    if (!gate || !FeatureComponentSystem::CheckUnlock(gate, tableId, level)) return false;
    // The chain starts before the announcement, so QuestStartEvent is published ahead of
    // QuestAvailableEvent and the active quest is already chosen by then.
    QuestListStart(self);
    PublishQuestEvent(self, QuestAvailableEvent{});
    return true;
}

void QuestComponentSystem::QuestListStart(QuestComponent* self) {
    if (!IsActive(self)) return;
    // populateList gets at most one entry. It stays empty when no unrewarded quest is left, and
    // GetCurQuest then returns none.
    self->populateList.clear();
    for (const Ref<Quest>& quest : self->availableList) {
        if (quest->isGetReward) continue;
        self->populateList.push_back(quest);
        break;
    }
    if (!self->populateList.empty()) QuestSystem::Start(self->populateList.front().get());
}

bool QuestComponentSystem::IsActive(QuestComponent* self) { return FeatureComponentSystem::IsUnlockOf(self); }

// Looks at the whole of availableList, not just at the active quest, and does not ask whether the
// gate is open.
bool QuestComponentSystem::HasRedDot(QuestComponent* self) {
    return std::any_of(self->availableList.begin(), self->availableList.end(),
                       [](const Ref<Quest>& q) { return QuestQuery::IsFinish(q.get()); });
}

Quest* QuestComponentSystem::Get(QuestComponent* self, int32_t configId) {
    if (!self) return nullptr;
    auto it = self->childDict.find(configId);
    return it != self->childDict.end() ? it->second.get() : nullptr;
}

bool QuestComponentSystem::GetQuestReward(QuestComponent* self, int32_t configId) {
    Quest* quest = Get(self, configId);
    if (!quest || !QuestSystem::GetReward(quest)) return false;
    Ref<Quest> keep = quest;
    // Published while the quest is still in availableList. The next quest starts only after the
    // removal, so its QuestStartEvent follows this event.
    PublishQuestEvent(self, QuestGetRewardEvent{keep});
    std::erase_if(self->availableList, [&](const Ref<Quest>& q) { return q.get() == quest; });
    QuestListStart(self);
    return true;
}

// The quests are played by row id, not in NextId order: a chain 10 -> 30 -> 20 is played 10, 20,
// 30.
void QuestComponentSystem::SortList(std::vector<Ref<Quest>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Ref<Quest>& a, const Ref<Quest>& b) { return a->configId < b->configId; });
}

QuestComponent* QuestComponentSystem::Of(Entity* anyInScene) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    return scene ? scene->GetComponent<QuestComponent>() : nullptr;
}

// --- one quest ----------------------------------------------------------------------------------------------

void QuestSystem::Start(Quest* self) {
    const DocQuest* row = QuestQuery::DocData(self);
    if (!row) return;
    switch (row->Type) {
        case QuestType::WatchAd:
            // With the ads removed there is nothing to watch, so the quest is complete as soon as
            // it starts; QuestAddProgressEvent then precedes QuestStartEvent.
            if (QuestAdsRemoved(self)) FinishProgress(self);
            break;
        case QuestType::GameTime:
            // Runs beside the caller and counts on from the progress the quest already has.
            // Starting the same quest again does not count double, because StartQuestTimer cancels
            // the earlier counter.
            StartQuestTimer(Ref<Quest>(self)).StartDetached();
            break;
        case QuestType::Unlock:
            // The table may have been bought before this quest became active, so the state is read
            // from the model rather than awaited as an event. When it is not known yet, the stored
            // progress stays.
            if (std::optional<bool> bought = QuestTableUnlocked(self, row->Param)) self->progress = *bought ? 1 : 0;
            break;
        default:
            break;
    }
    PublishQuestEvent(self, QuestStartEvent{});
}

void QuestSystem::AddProgress(Quest* self, QuestType type, int32_t param, int32_t progress) {
    if (!QuestQuery::CanAddProgress(self, type, param)) return;
    // Added in 64 bits so that a large step cannot overflow before the cap: with progress 8, a
    // step of 5 and a target of 10, the sum 13 is stored as 10.
    const int64_t sum = static_cast<int64_t>(self->progress) + progress;
    self->progress = static_cast<int32_t>(std::min<int64_t>(sum, QuestQuery::EndProgress(self)));
    PublishQuestEvent(self, QuestAddProgressEvent{});
}

void QuestSystem::FinishProgress(Quest* self) {
    if (!QuestQuery::DocData(self)) return;
    self->progress = QuestQuery::EndProgress(self);
    PublishQuestEvent(self, QuestAddProgressEvent{});
}

bool QuestSystem::GetReward(Quest* self) {
    const DocQuest* row = QuestQuery::DocData(self);
    if (!row || !QuestQuery::CanGetReward(self)) return false;
    Scene* scene = SceneHelper::DomainScene(self);
    // A failed grant arrives as an exception. Catching it here leaves isGetReward false, so the
    // claim can be tried again.
    try {
        RewardHelper::GetReward(scene, row->Reward);
    } catch (const std::exception& e) {
        Log::Error(std::string("quest ") + std::to_string(self->configId) + " reward not granted: " + e.what());
        return false;
    }
    self->isGetReward = true;
    return true;
}

CoTask<> QuestSystem::StartQuestTimer(Ref<Quest> self) {
    if (self->gameTimeToken) self->gameTimeToken->Cancel();
    auto token = std::make_shared<CoCancellationToken>();
    // The local token stays with this counter even after a later start has replaced gameTimeToken,
    // so the loop tests its own cancellation and not that of its successor.
    self->gameTimeToken = token;
    while (!self->IsDisposed() && !token->IsDispose() && !QuestQuery::IsFinish(self.get())) {
        TimeScaleComponent* time = TimeScaleComponent::Instance.get();
        // Without a running time component the counter ends and does not retry; the next Start of
        // the quest begins a new one.
        if (!time || time->IsDisposed() || !time->UnscaleTimerComponent) co_return;
        CoTask<> second = time->UnscaleTimerComponent->WaitAsync(TimeScaleComponent::milliSecondUnit, token);
        co_await second;
        // A cancelled wait completes normally: the token says whether this counter still runs.
        if (self->IsDisposed() || token->IsDispose()) co_return;
        // One step adds 1, so a quest at 45 with a target of 60 needs 15 more steps.
        AddProgress(self.get(), QuestType::GameTime, 0, 1);
    }
}

// --- the scene's chain ----------------------------------------------------------------------------------------

Quest* QuestHelper::GetCurQuest(Entity* anyInScene) {
    QuestComponent* quests = QuestComponentSystem::Of(anyInScene);
    if (!quests || !QuestComponentSystem::IsActive(quests) || quests->populateList.empty()) return nullptr;
    Quest* quest = quests->populateList.front().get();
    // Filters out a disposed quest and one without a row, so callers can use the row of the
    // result.
    return quest && !quest->IsDisposed() && QuestQuery::DocData(quest) ? quest : nullptr;
}

void QuestHelper::CurrentQuestAddProgress(Entity* anyInScene, QuestType type, int32_t param, int32_t progress) {
    if (Quest* quest = GetCurQuest(anyInScene)) QuestSystem::AddProgress(quest, type, param, progress);
}

void QuestHelper::FinishQuest(Entity* anyInScene, QuestType type) {
    Quest* quest = GetCurQuest(anyInScene);
    const DocQuest* row = quest ? QuestQuery::DocData(quest) : nullptr;
    if (row && row->Type == type) QuestSystem::FinishProgress(quest);
}

bool QuestHelper::GetQuestReward(Entity* anyInScene, int32_t configId) {
    QuestComponent* quests = QuestComponentSystem::Of(anyInScene);
    // Looked up by id rather than through GetCurQuest, so a finished quest can be claimed even if
    // it is not the active one.
    Quest* quest = QuestComponentSystem::Get(quests, configId);
    if (!quest || !QuestQuery::CanGetReward(quest)) return false;
    return QuestComponentSystem::GetQuestReward(quests, configId);
}

}  // namespace forge
