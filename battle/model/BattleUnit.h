#pragma once
// The battle's units: the two barracks of a chapter, the soldiers they send out and the short-lived units
// of skills and props. A unit is a child of its chapter's BattleUnitComponent; the factory assembles it
// from TbBattleUnit by its unit type:
//
//     BattleChapter
//       BattleUnitComponent                        not saved: the chapter's live units
//         BattleUnit {configId, position, rotation, localScale}
//           BattleHpComponent {currentHp, maxHp}   saved with a barrack
//           StatusEffectComponent                  saved with a barrack
//           BattleCampComponent, BattleMoveComponent, BattleSkillComponent, BattleAIComponent, ...
//
// Only the barracks are saved, each in a record of the scene's BattleUnitSaveComponent keyed by the unit's
// Id: the record holds the live unit and its saved components, so every save writes their state, and a
// chapter entered after a load rebuilds its barracks from their records with their Ids and hit points.
//
//     Ref<BattleUnit> barrack = co_await BattleUnitFactory::LoadUnit(scene, info, chapter->playerBarrackId);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/IBattleUnitSave.h"
#include "battle/model/MyMath.h"
#include "battle/model/StatusEffect.h"
#include "config/records/BattleRecords.h"
#include "platform/engine/core/Math.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;
struct AttackResult;

enum class UnitType : int32_t {
    Default = 0,  // no role: the units of skills and props
    PlayerBarrack = 1,
    StageBarrack = 2,
    StageBarrackUnit = 3,
    PlayerBarrackUnit = 4,
};

enum class EBattleCampType : int32_t {
    None = 0,
    Player = 1,
    Stage = 2,
};

// A request to the factory, passed by value.
struct UnitInfo {
    // Row of TbBattleUnit.
    int32_t configId = 0;
    UnitType unitType = UnitType::Default;
    EBattleCampType campType = EBattleCampType::None;
    // Where the view is placed when it is made; none: the view's own rule.
    std::optional<eng::Vec3> position;
    // Added to the configured attack and hit points.
    int32_t atkAdd = 0;
    int32_t hpAdd = 0;
};

// What a unit is built with (never saved).
struct UnitProperty {
    UnitType unitType = UnitType::Default;
    // All three the configured DetectionRange; x is the detection radius.
    eng::Vec3 detectScale{};
    // The configured Atk plus the request's atkAdd.
    int32_t attack = 0;
    // Unused: hit points live in BattleHpComponent.
    int32_t hp = 0;
    // World units per second of game time.
    float moveSpeed = 0;
    float tmpSpeed = 0;

    // Sets the speed, keeping the one before for ResetSpeed.
    void MoveSpeed(float speed) {
        tmpSpeed = moveSpeed;
        moveSpeed = speed;
    }
    void ResetSpeed() { moveSpeed = tmpSpeed; }
};

class BattleUnit final : public Entity, public IAwake<int32_t>, public IDeserialize {
    FORGE_ENTITY(BattleUnit, Entity)

    // Row of TbBattleUnit.
    int32_t configId = 0;
    // Saved but never written: the live position is the view object's (BattleUnitSystem::Position).
    eng::Vec3 position{};
    // Starts as the all-zero quaternion, which reads as no rotation; written by
    // BattleUnitSystem::SetRotation.
    eng::Quat rotation{0, 0, 0, 0};
    // The configured LocalScale, set again on every load: x is the body radius and x, y the footprint.
    eng::Vec3 localScale{};
    // Not saved.
    UnitProperty unitProperty;
    // Not saved: the unit's death has begun (its death clip may still be playing); it dies only once.
    bool isDying = false;
    FORGE_FIELDS(configId, position, rotation, localScale)
};

// The hit points of a unit (saved with a barrack).
class BattleHpComponent final : public Entity, public IAwake<int32_t>, public IBattleUnitSave {
    FORGE_ENTITY(BattleHpComponent, Entity)

    int32_t currentHp = 0;
    int32_t maxHp = 0;
    FORGE_FIELDS(currentHp, maxHp)
};

class BattleCampComponent final : public Entity {
    FORGE_ENTITY(BattleCampComponent, Entity)

    EBattleCampType campType = EBattleCampType::None;
};

// Walks its unit one frame at a time (BattleMoveComponentSystem, battle/model/BattleTarget.h).
class BattleMoveComponent final : public Entity {
    FORGE_ENTITY(BattleMoveComponent, Entity)
};

// One skill of a unit (not saved): its TbBattleSkill row and a pooled handler for each of its actions
// (battle/model/BattleSkill.h).
class BattleSkill final : public Entity, public IAwake<int32_t>, public IDestroy {
    FORGE_ENTITY(BattleSkill, Entity)

    // Row of TbBattleSkill.
    int32_t configId = 0;
    // The token of the action that runs now, or none.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // The ABattleAction handlers by DocBattleAction.Id.
    CsDictionary<int32_t, Ref<Object>> actions;
};

// The unit's skills: only the first of the configured list is used, as its main skill (none for an empty
// list).
class BattleSkillComponent final : public Entity, public IAwake<std::vector<int32_t>>, public IDestroy {
    FORGE_ENTITY(BattleSkillComponent, Entity)

    std::vector<int32_t> skillIdList;
    Ref<BattleSkill> mainSkill;
};

// The unit's AI (not saved): every second of unscaled game time it runs the first of its TbBattleAI row's
// nodes whose check passes (battle/model/BattleAI.h).
class BattleAIComponent final : public Entity, public IAwake<int32_t>, public IDestroy {
    FORGE_ENTITY(BattleAIComponent, Entity)

    // Row of TbBattleAI.
    int32_t configId = 0;
    // The token of the running node, or none.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // The repeated selection timer on the unscaled clock; 0 when none.
    int64_t timer = 0;
    // Id of the running node's DocBattleAIConfig; 0 when none.
    int32_t current = 0;
    // The running node's task ran to its end by itself (neither cancelled nor failed).
    bool currentEnded = false;
    // The selection period in ms; stays 0 when the nodes could not be loaded.
    int64_t timeInterval = 0;
    // The node handlers by node name (ABattleAIHandler instances from the object pool).
    CsDictionary<std::string, Ref<Object>> handlers;
};

// A barrack's spawner (not saved): its TbBattleSpawn row and the Ids of its live soldiers in spawn order
// (battle/model/BattleSpawn.h).
class BattleSpawnComponent final : public Entity, public IAwake<int32_t>, public IDestroy {
    FORGE_ENTITY(BattleSpawnComponent, Entity)

    int32_t configId = 0;
    std::vector<int64_t> battleUnitIdList;
};

// Ties a barrack's death to its stage: `data` is the stage's configId (0 on the player barrack). Its
// destroy step completes the stage when the barrack is disposed dead (battle/model/BattleDamage.cpp).
class BattleUnitCheckStageComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleUnitCheckStageComponent, Entity)

    int32_t data = 0;
};

// What detection may find, and the unit's own targets (battle/model/BattleTarget.h).
class BattleTargetComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleTargetComponent, Entity)

    // The current targets, nearest first.
    std::vector<int64_t> targetList;
    // False until the unit is fully assembled.
    bool CanBeDetected = false;
};

// An enemy soldier's guard point: the spawn point it was sent out of.
class BattleGuardBarrackComponent final : public Entity {
    FORGE_ENTITY(BattleGuardBarrackComponent, Entity)

    eng::Vec3 position{};
};

// A chapter's live units (not saved).
class BattleUnitComponent final : public Entity {
    FORGE_ENTITY(BattleUnitComponent, Entity)
};

// One barrack's save record, keyed by the unit's Id: the unit followed by its IBattleUnitSave components.
class BattleUnitSave final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleUnitSave, Entity)

    CsHashSet<Ref<Entity>> entities;
    FORGE_FIELDS(entities)
};

// The barracks' save records (a saved component of the client scene). No record is ever removed.
class BattleUnitSaveComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleUnitSaveComponent, Entity)
    FORGE_FIELDS()
};

// A unit was created; its view is made in answer. Awaited by the factory.
struct CreateUnitEvent {
    BattleUnit* data = nullptr;
    UnitInfo unitInfo;
};

// A unit's rotation was written.
struct ChangeRotation {
    BattleUnit* Unit = nullptr;
};

class BattleUnitSystem {
public:
    static const DocBattleUnit& DocData(const BattleUnit* self);
    // The view object's position; zero without a view object.
    static eng::Vec3 Position(BattleUnit* self);
    // Moves the view object to (x, y, 0.3 y); nothing without a view object.
    static void Position(BattleUnit* self, eng::Vec3 value);
    static eng::Quat Rotation(const BattleUnit* self) { return self->rotation; }
    // Stores the rotation and publishes ChangeRotation.
    static void Rotation(BattleUnit* self, eng::Quat value);
    // The axes (0, 0, 1), (1, 0, 0) and (0, 1, 0) turned by the rotation; the all-zero rotation leaves them.
    static eng::Vec3 Forward(const BattleUnit* self);
    static eng::Vec3 Right(const BattleUnit* self);
    static eng::Vec3 Up(const BattleUnit* self);
    // The footprint: localScale.x wide along Right, localScale.y deep along Up, around Position.
    static Rectangle GetRectangle(BattleUnit* self);
    static int32_t GetAtk(const BattleUnit* self) { return self->unitProperty.attack; }
};

class BattleHpComponentSystem {
public:
    static bool IsDead(const BattleHpComponent* self) { return self->currentHp <= 0; }
};

class BattleCampComponentSystem {
public:
    static void SetType(BattleCampComponent* self, EBattleCampType type) { self->campType = type; }
    static EBattleCampType GetCampType(const BattleCampComponent* self) { return self->campType; }
};

class BattleUnitComponentSystem {
public:
    // A new child unit (a fresh Id) awaked with the request's configId.
    static BattleUnit* Create(BattleUnitComponent* self, const UnitInfo& info);
    static BattleUnit* Get(BattleUnitComponent* self, int64_t id);
    // Disposes the child unit when it is there and live.
    static void Remove(BattleUnitComponent* self, int64_t id);
};

class BattleUnitHelper {
public:
    // The current chapter's unit container, or none.
    static BattleUnitComponent* GetBattleUnitComponent(Scene* scene);
    // The live unit of that Id in the current chapter, or none.
    static BattleUnit* Get(Scene* scene, int64_t unitId);
    static void Remove(Scene* scene, int64_t unitId);
    // Starts the unit's death (battle/model/BattleDamage.cpp): its spawner, AI and skills go, its hit
    // points become 0, BattleUnitDeadEvent is awaited, then the unit is removed.
    static void Dead(Scene* scene, int64_t unitId);
    static BattleUnit* CreateUnit(Scene* scene, const UnitInfo& info);
    // The attack of the soldier that the table's current weapon becomes, with the kind's rare bonus. In
    // game/model/BattleGridSystem.cpp, since it reads the forging tables.
    static int32_t GetPlayerUnitAtk(Scene* scene, int32_t forgingTableId);
    // The hit points of that soldier, with the kind's rare bonus; 0 when the table makes no weapon. Also in
    // game/model/BattleGridSystem.cpp.
    static int32_t GetPlayerUnitHp(Scene* scene, int32_t forgingTableId);
    // The kind's rare bonuses alone (BattleWareHouseHelper::GetAtk and GetHp).
    static int32_t GetPlayerUnitAtkAdd(Scene* scene, int32_t forgingTableId);
    static int32_t GetPlayerUnitHpAdd(Scene* scene, int32_t forgingTableId);
};

class BattleUnitSaveSystem {
public:
    static void Add(BattleUnitSave* self, Entity* entity) { self->entities.Add(Ref<Entity>(entity)); }
    static void Clear(BattleUnitSave* self) { self->entities.Clear(); }
};

class BattleUnitSaveComponentSystem {
public:
    static BattleUnitSave* Get(BattleUnitSaveComponent* self, int64_t unitId);
    static BattleUnitSave* Create(BattleUnitSaveComponent* self, int64_t unitId);
    static BattleUnitSave* CreateOrGet(BattleUnitSaveComponent* self, int64_t unitId);
};

class BattleUnitSaveHelper {
public:
    // (Re)writes the unit's record: the unit, then its IBattleUnitSave components in component order.
    static void AddOrUpdateComponents(Scene* scene, BattleUnit* unit);
    // Rebuilds the saved unit of that Id under `parent` with its saved components; none when the record
    // holds no unit. A unit saved with a row the tables no longer have throws, and nothing is attached.
    static BattleUnit* GetUnit(Scene* scene, Entity* parent, int64_t unitId);
};

class BattleUnitFactory {
public:
    // A barrack: restored from its record when unitId > 0, else created and given a record.
    static CoTask<Ref<BattleUnit>> LoadUnit(Ref<Scene> scene, UnitInfo info, int64_t unitId);
    // A unit that is not saved (soldiers, the units of skills).
    static CoTask<Ref<BattleUnit>> CreateUnitNotSave(Ref<Scene> scene, UnitInfo info);
    // The components of the request's unit type.
    static void AddComponents(BattleUnit* unit, const UnitInfo& info);
    // Awaits CreateUnitEvent, starts the AI and makes the unit detectable.
    static CoTask<Ref<BattleUnit>> AfterAddComponents(Ref<BattleUnit> unit, UnitInfo info);
};

class BattleAIComponentSystem {
public:
    // The TbBattleAI row, or none.
    static const DocBattleAI* DocData(const BattleAIComponent* self);
    // Takes a handler from the pool for every node of the row.
    static void Load(BattleAIComponent* self);
    // Arms the repeated selection timer when none runs.
    static void Start(BattleAIComponent* self);
    // The selection: runs the first node whose check passes unless it runs already.
    static void Check(BattleAIComponent* self);
    // Cancels the running node.
    static void Cancel(BattleAIComponent* self);
    // Cancels and removes the selection timer.
    static void Stop(BattleAIComponent* self);
};

}  // namespace forge
