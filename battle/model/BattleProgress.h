#pragma once
// The campaign of the battle mode: maps, chapters and stages, made for every row of the tables when the
// battle field is created and saved with it.
//
//     BattleFieldComponent
//       BattleMapComponent {currentId}                      the first row of TbBattleMap
//         BattleMap {configId, hasEnterChapter}             one per TbBattleMap row
//           BattleChapterComponent {currentConfigId}        the map's first chapter
//             BattleChapter {configId, isComplete, playerBarrackId, isInBattle}
//               BattleStageComponent {currentConfigId}      the stage to be played
//                 BattleStage {configId, isComplete, hasReveicedReward, stageBarrackId}
//                   BattleDoubleGate, BattleIdleComponent
//               BattleUnitComponent                         the chapter's live units (not saved)
//
// A stage is waiting (no barrack), fighting (its enemy barrack's Id in stageBarrackId), complete (the barrack
// died) and at last rewarded, when the stage component moves on to the next stage. The stage on screen is
// tmpCurrentConfigId, which follows currentConfigId only at creation, on load and when the view moves on.
//
//     co_await BattleChapterHelper::EnterChapter(chapter);   // the chapter's barrack, then its stage's
//     BattleStageSystem::Complete(stage);                     // the enemy barrack died
//     BattleStageHelper::ReceiveReward(scene);                // pays once (battle/BattleStageReward.cpp)
//
// The reward, the advance after it and the clearing of a finished chapter pay through the wallet or reach
// the views, so they are defined in battle/ (battle/BattleStageReward.cpp); the rest is here.

#include <cstdint>
#include <vector>

#include "battle/model/BattleStageIdle.h"
#include "config/records/BattleRecords.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleFieldComponent;
class BattleUnit;
class Scene;

class BattleStage final : public Entity,
                          public IAwake<int32_t>,
                          public IDeserialize,
                          public ISerializeToEntity {
    FORGE_ENTITY(BattleStage, Entity)

    // Row of TbBattleStage.
    int32_t configId = 0;
    // The enemy barrack was destroyed.
    bool isComplete = false;
    // The stage reward was paid (the name is the saved one).
    bool hasReveicedReward = false;
    // Id of the enemy barrack unit; -1 when there is none (from creation and after completion).
    int64_t stageBarrackId = -1;
    // Not saved: the chapter that entered the stage, set on every entry.
    int32_t chapterConfigId = 0;
    // Not saved: an entry is loading the enemy barrack, whose Id is not known until it is assembled.
    bool isLoadingBarrack = false;
    FORGE_FIELDS(configId, isComplete, hasReveicedReward, stageBarrackId)
};

class BattleStageComponent final : public Entity,
                                   public IAwake<int32_t>,
                                   public IDeserialize,
                                   public ISerializeToEntity {
    FORGE_ENTITY(BattleStageComponent, Entity)

    // The stage to be played: the chapter's first stage, then the next one of each stage rewarded.
    int32_t currentConfigId = 0;
    // Not saved: the stage on screen, which every lookup of the current stage reads.
    int32_t tmpCurrentConfigId = 0;
    // Not saved: the stages by configId.
    CsDictionary<int32_t, Ref<BattleStage>> dict;
    FORGE_FIELDS(currentConfigId)
};

class BattleChapter final : public Entity,
                            public IAwake<int32_t>,
                            public IDeserialize,
                            public ISerializeToEntity {
    FORGE_ENTITY(BattleChapter, Entity)

    // Row of TbBattleChapter.
    int32_t configId = 0;
    // Every stage of the chapter is complete.
    bool isComplete = false;
    // Id of the player's barrack unit: 0 before the first entry, -1 once the finished chapter was cleared.
    int64_t playerBarrackId = 0;
    // The chapter is being played: the current chapter of each map from creation, until it is finished
    // and left.
    bool isInBattle = false;
    // Not saved: an entry is loading the player's barrack, whose Id is not known until it is assembled.
    bool isLoadingBarrack = false;
    FORGE_FIELDS(configId, isComplete, playerBarrackId, isInBattle)
};

class BattleChapterComponent final : public Entity,
                                     public IAwake<std::vector<int32_t>>,
                                     public IDeserialize,
                                     public ISerializeToEntity {
    FORGE_ENTITY(BattleChapterComponent, Entity)

    // The current chapter: the first of the map's list.
    int32_t currentConfigId = 0;
    // Not saved: the chapters by configId.
    CsDictionary<int32_t, Ref<BattleChapter>> dict;
    FORGE_FIELDS(currentConfigId)
};

class BattleMap final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(BattleMap, Entity)

    // Row of TbBattleMap.
    int32_t configId = 0;
    // A chapter was started from this map once (set by the map window).
    bool hasEnterChapter = false;
    FORGE_FIELDS(configId, hasEnterChapter)
};

class BattleMapComponent final : public Entity,
                                 public IAwake<>,
                                 public IDeserialize,
                                 public ISerializeToEntity {
    FORGE_ENTITY(BattleMapComponent, Entity)

    // The current map: the first row of TbBattleMap, never changed.
    int32_t currentId = 0;
    // Not saved: the maps by configId.
    CsDictionary<int32_t, Ref<BattleMap>> dict;
    FORGE_FIELDS(currentId)
};

// The events of the campaign; each carries the node it is about. The Enter events are awaited by the step
// that publishes them.
struct EnterBattleFieldEvent {
    BattleFieldComponent* data = nullptr;
};
struct EnterBatleMapEvent {
    BattleMap* data = nullptr;
};
struct EnterBattleChapterEvent {
    BattleChapter* data = nullptr;
};
struct EnterBattleStageEvent {
    BattleStage* data = nullptr;
};
struct BattleStageCompleteEvent {
    BattleStage* data = nullptr;
};
struct BattleChapterCompleteEvent {
    BattleChapter* data = nullptr;
};
struct BattleStageReceiveRewardEvent {
    BattleStage* data = nullptr;
};

class BattleStageFactory {
public:
    // Adds the stage of row `configId` as a child of the component.
    static BattleStage* Create(BattleStageComponent* component, int32_t configId);
};

class BattleMapComponentSystem {
public:
    static BattleMap* Get(BattleMapComponent* self, int32_t configId);
    static BattleMap* GetCurrent(BattleMapComponent* self) { return Get(self, self->currentId); }
};

class BattleMapSystem {
public:
    static const DocBattleMap& DocData(const BattleMap* self);
    // Awaits EnterBatleMapEvent with the map.
    static CoTask<> Enter(Ref<BattleMap> self);
};

class BattleMapHelper {
public:
    // The current map of the scene's battle field; none without a battle field.
    static BattleMap* GetCurrent(Scene* scene);
    // Enters the current map (nothing without one).
    static CoTask<> EnterMap(Ref<Scene> scene);
};

class BattleChapterComponentSystem {
public:
    static BattleChapter* Get(BattleChapterComponent* self, int32_t configId);
    static BattleChapter* GetCurrent(BattleChapterComponent* self) {
        return Get(self, self->currentConfigId);
    }
    // The current chapter's NextId becomes current.
    static void ToNext(BattleChapterComponent* self);
};

class BattleChapterSystem {
public:
    static const DocBattleChapter& DocData(const BattleChapter* self);
    // Awaits EnterBattleChapterEvent, then loads the player's barrack when the chapter is not complete and
    // its barrack is neither live already nor being loaded by another entry.
    static CoTask<> Enter(Ref<BattleChapter> self);
    // Marks the chapter complete once every stage is and publishes BattleChapterCompleteEvent; nothing for
    // a chapter complete already, or none.
    static void CheckComplete(BattleChapter* self);
    static void EnterBattle(BattleChapter* self) { self->isInBattle = true; }
    // The live player barrack, or none.
    static BattleUnit* GetPlayerBarrack(BattleChapter* self);
};

class BattleChapterHelper {
public:
    // The current chapter of the current map, or none.
    static BattleChapter* GetCurrent(Scene* scene);
    // The chapter of that row in the current map, or none.
    static BattleChapter* Get(Scene* scene, int32_t configId);
    // Enters the chapter and then its current stage.
    static CoTask<> EnterChapter(Ref<BattleChapter> chapter);
    // After a stage reward (started detached when the reward window closes): moves on to the next stage,
    // or, when the chapter is complete, returns to the map and clears the chapter away. In battle/.
    static CoTask<> CheckChapterComplete(Ref<Scene> scene);
    // Disposes the current chapter's health-bar views and its units and sets playerBarrackId to -1. In
    // battle/.
    static void ClearCurrentChapter(Scene* scene);
};

class BattleStageComponentSystem {
public:
    static BattleStage* Get(BattleStageComponent* self, int32_t configId);
    // The stage on screen (tmpCurrentConfigId).
    static BattleStage* GetCurrent(BattleStageComponent* self) { return Get(self, self->tmpCurrentConfigId); }
    // currentConfigId becomes the NextId of the stage on screen.
    static void ToNext(BattleStageComponent* self);
    static void SetTmpToCurrent(BattleStageComponent* self) {
        self->tmpCurrentConfigId = self->currentConfigId;
    }
};

class BattleStageSystem {
public:
    static const DocBattleStage& DocData(const BattleStage* self);
    // Sets chapterConfigId, loads the enemy barrack when the stage is not complete and its barrack is
    // neither live already nor being loaded by another entry, then awaits EnterBattleStageEvent.
    static CoTask<> Enter(Ref<BattleStage> self, int32_t chapterConfigId);
    // The enemy barrack died: marks the stage complete (once), checks its chapter, publishes
    // BattleStageCompleteEvent.
    static void Complete(BattleStage* self);
    // The stage's money reward: the income per second of every world times RewardMoneyMul. In battle/.
    static double GetReward(BattleStage* self);
    // Pays a complete stage's reward once and moves the stage component on; false (nothing paid) for a
    // stage not complete or paid already. In battle/.
    static bool ReceiveReward(BattleStage* self);
    // The live enemy barrack, or none.
    static BattleUnit* GetStageBarrack(BattleStage* self);
};

class BattleStageHelper {
public:
    // The stage on screen of the current chapter; none without a battle field.
    static BattleStage* GetCurrent(Scene* scene);
    // The stage of that row in the current chapter; none without a battle field.
    static BattleStage* Get(Scene* scene, int32_t configId);
    // tmpCurrentConfigId of the current chapter; 0 without one.
    static int32_t GetCurrentConfigId(Scene* scene);
    // Enters the chapter's stage on screen; nothing when there is none.
    static CoTask<> EnterStage(Ref<BattleChapter> chapter);
    // ReceiveReward on the stage on screen (the reward window calls it when it opens). In battle/.
    static void ReceiveReward(Scene* scene);
};

}  // namespace forge
