/*
 * Builds the campaign tree from the configuration tables, repairs and re-indexes it after a load,
 * and carries play through it from entering a map to the fall of a stage's barrack. Each level's
 * awake step adds the level below, so adding the map component creates every chapter and stage at
 * once. Entering runs downwards as coroutines that publish awaited events and load the barracks,
 * whose Ids are kept on the chapter and the stage. Completion runs upwards: a finished stage has
 * its chapter check all the others. Lookups go through the unsaved configId indexes, which
 * therefore have to be filled before anything asks for a current node.
 */
#include "battle/model/BattleProgress.h"

#include <algorithm>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleUnit.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// Throws when the tables are missing, so callers use the reference without a check of their own.
const Tables& CampaignTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

// The children of class T of `self` by their configId.
template <class T>
void IndexChildren(Entity* self, CsDictionary<int32_t, Ref<T>>& dict) {
    // Starts from empty so that no entry outlives the child it pointed to.
    dict.Clear();
    for (auto& [id, child] : self->Children()) {
        if (T* node = Entity::Cast<T>(child.get())) dict.Set(node->configId, Ref<T>(node));
    }
}

// Treats a disposed node like an absent one, because the index can still hold a Ref to it. An id
// without an entry, such as the NextId that ends a chain, also gives none.
template <class T>
T* Lookup(CsDictionary<int32_t, Ref<T>>& dict, int32_t configId) {
    Ref<T>* found = dict.Find(configId);
    return found && !(*found)->IsDisposed() ? found->get() : nullptr;
}

// Marks a barrack load under way for as long as the loading frame lives, so that a second entry meanwhile
// does not load a second barrack: the guard by the saved Id cannot see a unit still being assembled.
template <class T>
class BarrackLoading {
public:
    explicit BarrackLoading(T* owner) : owner_(owner) { owner_->isLoadingBarrack = true; }
    ~BarrackLoading() { owner_->isLoadingBarrack = false; }
    // A copy would clear the flag at its own destruction while the load was still running.
    BarrackLoading(const BarrackLoading&) = delete;
    BarrackLoading& operator=(const BarrackLoading&) = delete;

private:
    // A Ref and not a bare pointer: the mark lives across the suspension of the load, and its
    // destructor still writes to the owner afterwards.
    Ref<T> owner_;
};

// Publishes the event and completes once every handler has; nothing without a scene.
template <class E>
CoTask<> PublishAwaited(Ref<Scene> scene, E event) {
    // The events carry bare pointers, so the callers here keep a Ref to the same node in their own
    // frames until this completes.
    if (!scene || !EventSystem::Instance()) co_return;
    CoTask<> handled = EventSystem::Instance()->PublishAsync(scene.get(), std::move(event));
    co_await handled;
}

// Every saved stage of the chapter has paid its reward (read from the children: the stage index may not be
// rebuilt yet).
bool AllStagesRewarded(Entity* chapter) {
    auto* stages = chapter->GetComponent<BattleStageComponent>();
    if (!stages) return false;
    // Stays false when there is no stage child, so an empty chapter does not count as rewarded.
    bool any = false;
    for (auto& [id, child] : stages->Children()) {
        if (auto* stage = Entity::Cast<BattleStage>(child.get())) {
            if (!stage->hasReveicedReward) return false;
            any = true;
        }
    }
    return any;
}

}  // namespace

// --- creation and load
// ---------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleMapComponentAwakeSystem, BattleMapComponent) {
    const auto& maps = CampaignTables().TbBattleMap.DataList();
    for (const DocBattleMap& row : maps) {
        // The map's own awake step runs inside this call and builds its chapters and their stages.
        BattleMap* map = self->AddChild<BattleMap>(int32_t{row.Id}).get();
        self->dict.Set(row.Id, Ref<BattleMap>(map));
    }
    // With an empty table currentId stays 0 and the index is empty, so there is no current map.
    if (!maps.empty()) self->currentId = maps.front().Id;
}
// A save whose campaign lost some of its nodes (edited, or damaged in those lists alone) gains them back as a
// new game has them; what it kept stays as it was.
FORGE_DESERIALIZE_SYSTEM(BattleMapComponentDeserializeSystem, BattleMapComponent) {
    IndexChildren(self, self->dict);
    for (const DocBattleMap& row : CampaignTables().TbBattleMap.DataList()) {
        // A saved map is left alone, since creating it again would replace the player's progress.
        // A map created here comes with fresh chapters and stages, its first chapter in battle.
        if (self->dict.ContainsKey(row.Id)) continue;
        self->dict.Set(row.Id, Ref<BattleMap>(self->AddChild<BattleMap>(int32_t{row.Id}).get()));
    }
}

FORGE_AWAKE_SYSTEM(BattleMapAwakeSystem, BattleMap, int32_t configId) {
    self->configId = configId;
    auto* chapters = self->AddComponent<BattleChapterComponent>(
                             std::vector<int32_t>(BattleMapSystem::DocData(self).BattleChapterIdList))
                         .get();
    // Works only because the chapter component has already filled its index and set its current id
    // when AddComponent returns. Each map's first chapter is thus in battle from creation, not
    // just that of the current map.
    if (BattleChapter* current = BattleChapterComponentSystem::GetCurrent(chapters))
        BattleChapterSystem::EnterBattle(current);
}

FORGE_AWAKE_SYSTEM(BattleChapterComponentAwakeSystem, BattleChapterComponent,
                   std::vector<int32_t> chapterIds) {
    // Checked before anything is created, as front() below needs at least one element.
    if (chapterIds.empty()) throw InvalidOperationException("a battle map lists no chapter");
    for (int32_t id : chapterIds) {
        BattleChapter* chapter = self->AddChild<BattleChapter>(int32_t{id}).get();
        self->dict.Set(id, Ref<BattleChapter>(chapter));
    }
    self->currentConfigId = chapterIds.front();
}
FORGE_DESERIALIZE_SYSTEM(BattleChapterComponentDeserializeSystem, BattleChapterComponent) {
    IndexChildren(self, self->dict);
    const BattleMap* map = self->GetParent<BattleMap>();
    const DocBattleMap* row = map ? CampaignTables().TbBattleMap.GetOrDefault(map->configId) : nullptr;
    // Without a parent map or its row there is no list to compare with, and the saved chapters
    // stand as they are.
    if (!row) return;
    for (int32_t id : row->BattleChapterIdList) {
        if (self->dict.ContainsKey(id)) continue;
        BattleChapter* chapter = self->AddChild<BattleChapter>(int32_t{id}).get();
        self->dict.Set(id, Ref<BattleChapter>(chapter));
        // The current chapter is the one in battle, as a new game has it: out of battle, nothing it delivers
        // would count and no stage reward would open.
        if (id == self->currentConfigId) BattleChapterSystem::EnterBattle(chapter);
    }
}

FORGE_AWAKE_SYSTEM(BattleChapterAwakeSystem, BattleChapter, int32_t configId) {
    self->configId = configId;
    // Adding the component walks the whole stage chain from this id, so all stages of the chapter
    // exist before the first one is played.
    self->AddComponent<BattleStageComponent>(int32_t{BattleChapterSystem::DocData(self).BattleStageStartId});
    self->AddComponent<BattleUnitComponent>();
}
// The units are not saved: the barracks come back into a new container when the chapter is entered.
FORGE_DESERIALIZE_SYSTEM(BattleChapterDeserializeSystem, BattleChapter) {
    if (!self->GetComponent<BattleUnitComponent>()) self->AddComponent<BattleUnitComponent>();
    // Saved after the last reward was paid but before its window closed: nothing is left to play in the
    // chapter and nothing would ever hand it back to the map, so it is left now, as closing the window
    // leaves it (its units are gone with the restart).
    if (self->isComplete && self->isInBattle && AllStagesRewarded(self)) {
        self->isInBattle = false;
        self->playerBarrackId = -1;
    }
}

FORGE_AWAKE_SYSTEM(BattleStageComponentAwakeSystem, BattleStageComponent, int32_t startId) {
    self->currentConfigId = startId;
    const Tables& tables = CampaignTables();
    // The chain ends at the first NextId without a row; a loop in the table ends where it comes round.
    for (const DocBattleStage* row = &tables.TbBattleStage.Get(startId);
         row && !self->dict.ContainsKey(row->Id); row = tables.TbBattleStage.GetOrDefault(row->NextId)) {
        BattleStage* stage = BattleStageFactory::Create(self, row->Id);
        self->dict.Set(row->Id, Ref<BattleStage>(stage));
    }
    // The stage to be played and the stage on screen start out equal; they part when a reward
    // moves the first one on.
    self->tmpCurrentConfigId = self->currentConfigId;
}
FORGE_DESERIALIZE_SYSTEM(BattleStageComponentDeserializeSystem, BattleStageComponent) {
    IndexChildren(self, self->dict);
    const BattleChapter* chapter = self->GetParent<BattleChapter>();
    const DocBattleChapter* chapterRow =
        chapter ? CampaignTables().TbBattleChapter.GetOrDefault(chapter->configId) : nullptr;
    const Tables& tables = CampaignTables();
    // The index cannot serve as the visited record here, because it already holds the saved stages
    // and the walk would stop at the first of them. With stages 1 and 3 saved and the chain 1, 2,
    // 3, the walk passes 1, adds 2 and passes 3.
    std::vector<int32_t> walked;
    for (const DocBattleStage* row =
             chapterRow ? tables.TbBattleStage.GetOrDefault(chapterRow->BattleStageStartId) : nullptr;
         row && std::find(walked.begin(), walked.end(), row->Id) == walked.end();
         row = tables.TbBattleStage.GetOrDefault(row->NextId)) {
        walked.push_back(row->Id);
        // Only gaps are filled. Saved stages that the chain no longer reaches also remain indexed.
        if (!self->dict.ContainsKey(row->Id))
            self->dict.Set(row->Id, Ref<BattleStage>(BattleStageFactory::Create(self, row->Id)));
    }
    // The stage on screen is not saved, so a load shows the stage to be played, even if the save
    // was made before the view had moved on.
    self->tmpCurrentConfigId = self->currentConfigId;
}

FORGE_AWAKE_SYSTEM(BattleStageAwakeSystem, BattleStage, int32_t configId) {
    self->stageBarrackId = -1;
    self->configId = configId;
    self->AddComponent<BattleDoubleGate>();
    auto* idle =
        self->AddComponent<BattleIdleComponent>(int32_t{BattleStageSystem::DocData(self).BattleIdleId}).get();
    // The timer type hangs below the idle component, not beside it on the stage; the load step
    // looks for it in the same place.
    idle->AddComponent<BattleIdleTimerTypeComponent>(int32_t{kBattleStageIdleTimer});
}
// A stage saved by a build before it had its gate and idle income gains them.
FORGE_DESERIALIZE_SYSTEM(BattleStageDeserializeSystem, BattleStage) {
    // Each part is tested on its own, since a save may hold the idle component without its timer
    // type.
    if (!self->GetComponent<BattleDoubleGate>()) self->AddComponent<BattleDoubleGate>();
    auto* idle = self->GetComponent<BattleIdleComponent>();
    if (!idle)
        idle = self->AddComponent<BattleIdleComponent>(int32_t{BattleStageSystem::DocData(self).BattleIdleId})
                   .get();
    if (!idle->GetComponent<BattleIdleTimerTypeComponent>())
        idle->AddComponent<BattleIdleTimerTypeComponent>(int32_t{kBattleStageIdleTimer});
    // An occupied stage counts on from its saved time; one that was full waits to be collected.
    BattleChapterIdleComponentSystem::StartTimer(idle);
}

// Does not index the stage: the caller must put the result into the component's dict, or Get will
// not find it.
BattleStage* BattleStageFactory::Create(BattleStageComponent* component, int32_t configId) {
    return component->AddChild<BattleStage>(int32_t{configId}).get();
}

// --- maps
// -----------------------------------------------------------------------------------------------------

BattleMap* BattleMapComponentSystem::Get(BattleMapComponent* self, int32_t configId) {
    return self ? Lookup(self->dict, configId) : nullptr;
}

// Looks the row up again on each call, by the saved configId; the node itself holds no pointer
// into the tables.
const DocBattleMap& BattleMapSystem::DocData(const BattleMap* self) {
    return CampaignTables().TbBattleMap.Get(self->configId);
}

CoTask<> BattleMapSystem::Enter(Ref<BattleMap> self) {
    CoTask<> entered = PublishAwaited(SceneHelper::DomainScene(self.get()), EnterBatleMapEvent{self.get()});
    co_await entered;
}

// Walks from the scene through the battle field to its map component, and a missing link at any
// step gives none.
BattleMap* BattleMapHelper::GetCurrent(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    auto* maps = field ? field->GetComponent<BattleMapComponent>() : nullptr;
    return maps ? BattleMapComponentSystem::GetCurrent(maps) : nullptr;
}

CoTask<> BattleMapHelper::EnterMap(Ref<Scene> scene) {
    Ref<BattleMap> map = GetCurrent(scene.get());
    // A scene without a battle field completes at once, with no event published.
    if (!map) co_return;
    CoTask<> entered = BattleMapSystem::Enter(map);
    co_await entered;
}

// --- chapters
// -------------------------------------------------------------------------------------------------

BattleChapter* BattleChapterComponentSystem::Get(BattleChapterComponent* self, int32_t configId) {
    return self ? Lookup(self->dict, configId) : nullptr;
}

// The NextId is stored without asking whether a chapter has it. After the last chapter GetCurrent
// therefore finds none, and a further call changes nothing.
void BattleChapterComponentSystem::ToNext(BattleChapterComponent* self) {
    if (BattleChapter* current = GetCurrent(self))
        self->currentConfigId = BattleChapterSystem::DocData(current).NextId;
}

const DocBattleChapter& BattleChapterSystem::DocData(const BattleChapter* self) {
    return CampaignTables().TbBattleChapter.Get(self->configId);
}

CoTask<> BattleChapterSystem::Enter(Ref<BattleChapter> self) {
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    CoTask<> entered = PublishAwaited(scene.get(), EnterBattleChapterEvent{self.get()});
    co_await entered;
    // Tested after the await, not before it: while the event's handlers ran, the chapter may have
    // been disposed or completed, or another entry may have begun the load.
    if (self->IsDisposed() || self->isComplete || self->isLoadingBarrack ||
        BattleUnitHelper::Get(scene.get(), self->playerBarrackId))
        co_return;
    // No suspension lies between the tests above and this mark, so a second entry cannot slip in
    // between them. The mark falls on every way out of the coroutine, an exception included.
    BarrackLoading<BattleChapter> loadingMark(self.get());
    UnitInfo info;
    info.configId = CampaignTables().TbBattleFieldConfig.PlayerBarrackId();
    info.unitType = UnitType::PlayerBarrack;
    info.campType = EBattleCampType::Player;
    // The loader is given the Id stored so far, and the Id of the unit it returns is stored below.
    CoTask<Ref<BattleUnit>> loading = BattleUnitFactory::LoadUnit(scene, info, self->playerBarrackId);
    Ref<BattleUnit> barrack = co_await loading;
    // A load that yields no unit leaves the old Id in place, so a later entry can try again.
    if (barrack) self->playerBarrackId = barrack->Id;
}

void BattleChapterSystem::CheckComplete(BattleChapter* self) {
    if (!self || self->isComplete) return;
    auto* stages = self->GetComponent<BattleStageComponent>();
    if (!stages) return;
    // One unfinished stage is enough to leave the chapter open; with stages 1 and 2 complete and 3
    // not, nothing is marked or published.
    for (auto& [id, stage] : stages->dict) {
        if (!stage->isComplete) return;
    }
    // Set before the event goes out, so a handler that leads back here returns at the first test
    // and the event is published once.
    self->isComplete = true;
    PublishInScene(self, BattleChapterCompleteEvent{self});
}

BattleUnit* BattleChapterSystem::GetPlayerBarrack(BattleChapter* self) {
    return BattleUnitHelper::Get(SceneHelper::DomainScene(self), self->playerBarrackId);
}

BattleChapter* BattleChapterHelper::GetCurrent(Scene* scene) {
    BattleMap* map = BattleMapHelper::GetCurrent(scene);
    auto* chapters = map ? map->GetComponent<BattleChapterComponent>() : nullptr;
    return chapters ? BattleChapterComponentSystem::GetCurrent(chapters) : nullptr;
}

// Searches the current map alone: a chapter that belongs to another map gives none.
BattleChapter* BattleChapterHelper::Get(Scene* scene, int32_t configId) {
    BattleMap* map = BattleMapHelper::GetCurrent(scene);
    auto* chapters = map ? map->GetComponent<BattleChapterComponent>() : nullptr;
    return chapters ? BattleChapterComponentSystem::Get(chapters, configId) : nullptr;
}

// The order is fixed: the stage is entered only after the chapter's event has been handled and its
// own step for the player's barrack is over.
CoTask<> BattleChapterHelper::EnterChapter(Ref<BattleChapter> chapter) {
    CoTask<> entered = BattleChapterSystem::Enter(chapter);
    co_await entered;
    CoTask<> staged = BattleStageHelper::EnterStage(chapter);
    co_await staged;
}

// --- stages
// ---------------------------------------------------------------------------------------------------

BattleStage* BattleStageComponentSystem::Get(BattleStageComponent* self, int32_t configId) {
    return self ? Lookup(self->dict, configId) : nullptr;
}

// Reads the stage on screen but writes only the stage to be played, so the view stays where it is
// until SetTmpToCurrent. With stage 1 on screen and NextId 2, the ids become 2 to play and 1 on
// screen; a second call before the view moves gives 2 again and skips nothing.
void BattleStageComponentSystem::ToNext(BattleStageComponent* self) {
    if (BattleStage* shown = GetCurrent(self))
        self->currentConfigId = BattleStageSystem::DocData(shown).NextId;
}

const DocBattleStage& BattleStageSystem::DocData(const BattleStage* self) {
    return CampaignTables().TbBattleStage.Get(self->configId);
}

CoTask<> BattleStageSystem::Enter(Ref<BattleStage> self, int32_t chapterConfigId) {
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    // Set before the first suspension, and for a complete stage too, because Complete finds the
    // chapter through it and may already be reached from the death handled below.
    self->chapterConfigId = chapterConfigId;
    if (!self->isComplete && !self->isLoadingBarrack &&
        !BattleUnitHelper::Get(scene.get(), self->stageBarrackId)) {
        // Lives only to the end of this block, so the flag is down again before the entry event is
        // published.
        BarrackLoading<BattleStage> loadingMark(self.get());
        UnitInfo info;
        info.configId = DocData(self.get()).BattleCampId;
        info.unitType = UnitType::StageBarrack;
        info.campType = EBattleCampType::Stage;
        CoTask<Ref<BattleUnit>> loading = BattleUnitFactory::LoadUnit(scene, info, self->stageBarrackId);
        Ref<BattleUnit> barrack = co_await loading;
        if (barrack) {
            // The barrack's component has to name this stage before the death below, which is
            // meant to complete it.
            if (auto* check = barrack->GetComponent<BattleUnitCheckStageComponent>())
                check->data = self->configId;
            // Stored before the death check: completing the stage resets this field to -1, and a
            // later write could put the Id of the dead unit back.
            self->stageBarrackId = barrack->Id;
            // Saved during its death clip: the barrack had fallen, so it dies now and completes the stage.
            auto* hp = barrack->GetComponent<BattleHpComponent>();
            if (hp && BattleHpComponentSystem::IsDead(hp)) BattleUnitHelper::Dead(scene.get(), barrack->Id);
        }
    }
    // Unlike the chapter's event, this one follows the load, so handlers normally find the barrack
    // in place. It is also published when there is none, as for a complete stage, or while another
    // entry is still loading it.
    CoTask<> entered = PublishAwaited(scene.get(), EnterBattleStageEvent{self.get()});
    co_await entered;
}

void BattleStageSystem::Complete(BattleStage* self) {
    if (self->isComplete) return;
    // Set first, because the chapter check below reads it on every stage, this one included, and
    // because a repeated call must stop at the test above.
    self->isComplete = true;
    self->stageBarrackId = -1;
    // Runs before the stage's own event, so its handlers already see whether the chapter is
    // complete; for the last stage the chapter's event goes out first. A stage whose chapter is
    // not found passes none, which CheckComplete accepts.
    BattleChapterSystem::CheckComplete(
        BattleChapterHelper::Get(SceneHelper::DomainScene(self), self->chapterConfigId));
    PublishInScene(self, BattleStageCompleteEvent{self});
}

BattleUnit* BattleStageSystem::GetStageBarrack(BattleStage* self) {
    return BattleUnitHelper::Get(SceneHelper::DomainScene(self), self->stageBarrackId);
}

namespace {

// The shared path of the lookups below: the current chapter of the current map, or none if any
// part of the way is missing.
BattleStageComponent* CurrentStages(Scene* scene) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    return chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
}

}  // namespace

BattleStage* BattleStageHelper::GetCurrent(Scene* scene) {
    BattleStageComponent* stages = CurrentStages(scene);
    return stages ? BattleStageComponentSystem::GetCurrent(stages) : nullptr;
}

BattleStage* BattleStageHelper::Get(Scene* scene, int32_t configId) {
    BattleStageComponent* stages = CurrentStages(scene);
    return stages ? BattleStageComponentSystem::Get(stages, configId) : nullptr;
}

// Gives the id as stored, without checking that a stage exists for it, so it can name a row for
// which GetCurrent returns none.
int32_t BattleStageHelper::GetCurrentConfigId(Scene* scene) {
    BattleStageComponent* stages = CurrentStages(scene);
    return stages ? stages->tmpCurrentConfigId : 0;
}

// Works on the chapter passed in, which need not be the scene's current one.
CoTask<> BattleStageHelper::EnterStage(Ref<BattleChapter> chapter) {
    auto* stages = chapter->GetComponent<BattleStageComponent>();
    Ref<BattleStage> stage = stages ? BattleStageComponentSystem::GetCurrent(stages) : nullptr;
    if (!stage) co_return;
    // The chapter's id goes along because the stage does not save it, and needs it to report its
    // completion.
    CoTask<> entered = BattleStageSystem::Enter(stage, chapter->configId);
    co_await entered;
}

}  // namespace forge
