/*
 * Assembles battle units from their table rows, and stores and rebuilds the ones that are saved. A
 * unit's awake or deserialize step copies its configured sizes and speeds, AddComponents then
 * attaches what its unit type needs, and AfterAddComponents awaits the creation event before it
 * starts the AI and opens the unit to detection. LoadUnit first tries the save record when it is
 * given an Id, and the components restored from it must be on the unit before AddComponents runs,
 * since that step fills in what is absent. Position is read from and written to the view object,
 * while rotation and scale live on the unit.
 */
#include "battle/model/BattleUnit.h"

#include <string>

#include "battle/model/BattleProgress.h"
#include "config/ConfigComponent.h"
#include "platform/engine/core/Node.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "ui/pool/ViewObjectComponent.h"

namespace forge {

namespace {

// Throws when the tables are absent, so callers can use the reference without a null check.
const Tables& UnitTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

// The configured sizes and speeds, which win over whatever a save holds.
void ApplyConfig(BattleUnit* self) {
    // Reached from both awake and deserialize. A restored unit needs it because unitProperty is
    // not saved, and the saved localScale is overwritten so that a changed table row also reaches
    // old saves.
    const DocBattleUnit& row = BattleUnitSystem::DocData(self);
    self->localScale = eng::Vec3{row.LocalScale.x, row.LocalScale.y, row.LocalScale.z};
    const auto range = static_cast<float>(row.DetectionRange);
    self->unitProperty.detectScale = eng::Vec3{range, range, range};
    self->unitProperty.moveSpeed = row.MoveSpeed;
}

// v turned by q, written out as a rotation matrix: the all-zero quaternion leaves v as it is.
eng::Vec3 Rotate(const eng::Quat& q, eng::Vec3 v) {
    // Example: q = (0, 0, 0.7071, 0.7071), a quarter turn about z, gives zz = 1 and wz = 1, so (1,
    // 0, 0) becomes (0, 1, 0). With all four parts zero every product is 0 and only the 1s of the
    // diagonal remain. q is not normalized here, so any other length than 1 distorts the result.
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

// Null both when the unit has no view component and when that component has no node, so the
// position methods treat the two cases alike.
eng::Node* ViewOf(BattleUnit* self) {
    auto* view = self->GetComponent<ViewObjectComponent>();
    return view ? view->Trans.Get() : nullptr;
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleUnitAwakeSystem, BattleUnit, int32_t configId) {
    self->configId = configId;
    ApplyConfig(self);
}
FORGE_DESERIALIZE_SYSTEM(BattleUnitDeserializeSystem, BattleUnit) {
    ApplyConfig(self);
}

// A new unit starts at full hit points.
FORGE_AWAKE_SYSTEM(BattleHpComponentAwakeSystem, BattleHpComponent, int32_t hp) {
    self->currentHp = hp;
    self->maxHp = hp;
}

// --- BattleUnitSystem -----------------------------------------------------------------------------------

const DocBattleUnit& BattleUnitSystem::DocData(const BattleUnit* self) {
    return UnitTables().TbBattleUnit.Get(self->configId);
}

eng::Vec3 BattleUnitSystem::Position(BattleUnit* self) {
    eng::Node* view = ViewOf(self);
    return view ? view->Position() : eng::Vec3{};
}

// The z passed in is ignored and derived from y instead: y = 10 gives z = 3, y = -2 gives z =
// -0.6. The unit's own position field is not touched.
void BattleUnitSystem::Position(BattleUnit* self, eng::Vec3 value) {
    // The lower a unit stands, the nearer it is drawn.
    if (eng::Node* view = ViewOf(self)) view->SetPosition(eng::Vec3{value.x, value.y, 0.3f * value.y});
}

// The value is stored before the event goes out, so a handler that reads the rotation from the
// unit sees the new one.
void BattleUnitSystem::Rotation(BattleUnit* self, eng::Quat value) {
    self->rotation = value;
    PublishInScene(self, ChangeRotation{self});
}

eng::Vec3 BattleUnitSystem::Forward(const BattleUnit* self) {
    return Rotate(self->rotation, {0, 0, 1});
}
eng::Vec3 BattleUnitSystem::Right(const BattleUnit* self) {
    return Rotate(self->rotation, {1, 0, 0});
}
eng::Vec3 BattleUnitSystem::Up(const BattleUnit* self) {
    return Rotate(self->rotation, {0, 1, 0});
}

Rectangle BattleUnitSystem::GetRectangle(BattleUnit* self) {
    return MyMath::GetRectangle(Position(self), Up(self), Right(self), self->localScale);
}

// --- the container ----------------------------------------------------------------------------------------

BattleUnit* BattleUnitComponentSystem::Create(BattleUnitComponent* self, const UnitInfo& info) {
    // The configId goes to the awake step, so the unit already has its scale, detection range and
    // speed when this returns; its components are still to be added.
    return self->AddChild<BattleUnit>(int32_t{info.configId}).get();
}

BattleUnit* BattleUnitComponentSystem::Get(BattleUnitComponent* self, int64_t id) {
    // A null container counts as holding no unit, which lets BattleUnitHelper::Get pass on the
    // result of a scene without a current chapter.
    return self ? self->GetChild<BattleUnit>(id) : nullptr;
}

void BattleUnitComponentSystem::Remove(BattleUnitComponent* self, int64_t id) {
    BattleUnit* unit = Get(self, id);
    if (unit && !unit->IsDisposed()) unit->Dispose();
}

BattleUnitComponent* BattleUnitHelper::GetBattleUnitComponent(Scene* scene) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    return chapter ? chapter->GetComponent<BattleUnitComponent>() : nullptr;
}

BattleUnit* BattleUnitHelper::Get(Scene* scene, int64_t unitId) {
    return BattleUnitComponentSystem::Get(GetBattleUnitComponent(scene), unitId);
}

void BattleUnitHelper::Remove(Scene* scene, int64_t unitId) {
    if (BattleUnitComponent* units = GetBattleUnitComponent(scene))
        BattleUnitComponentSystem::Remove(units, unitId);
}

namespace {

// Creating a unit needs a container, so its absence throws here, whereas looking up or removing a
// unit just finds nothing.
BattleUnitComponent* NeedUnits(Scene* scene) {
    BattleUnitComponent* units = BattleUnitHelper::GetBattleUnitComponent(scene);
    if (!units) throw InvalidOperationException("the current chapter has no unit container");
    return units;
}

BattleUnitSaveComponent* NeedRecords(Scene* scene) {
    auto* records = scene ? scene->GetComponent<BattleUnitSaveComponent>() : nullptr;
    if (!records) throw InvalidOperationException("the scene has no BattleUnitSaveComponent");
    return records;
}

}  // namespace

BattleUnit* BattleUnitHelper::CreateUnit(Scene* scene, const UnitInfo& info) {
    return BattleUnitComponentSystem::Create(NeedUnits(scene), info);
}

// --- the save records -------------------------------------------------------------------------------------

BattleUnitSave* BattleUnitSaveComponentSystem::Get(BattleUnitSaveComponent* self, int64_t unitId) {
    return self->GetChild<BattleUnitSave>(unitId);
}

BattleUnitSave* BattleUnitSaveComponentSystem::Create(BattleUnitSaveComponent* self, int64_t unitId) {
    // The record takes the unit's Id as its own, which is what lets Get find it by unit Id later.
    return self->AddChildWithId<BattleUnitSave>(unitId).get();
}

BattleUnitSave* BattleUnitSaveComponentSystem::CreateOrGet(BattleUnitSaveComponent* self, int64_t unitId) {
    if (BattleUnitSave* record = Get(self, unitId)) return record;
    return Create(self, unitId);
}

void BattleUnitSaveHelper::AddOrUpdateComponents(Scene* scene, BattleUnit* unit) {
    BattleUnitSave* record = BattleUnitSaveComponentSystem::CreateOrGet(NeedRecords(scene), unit->Id);
    // Emptied first, so a component the unit has lost since the last call does not stay in the
    // record.
    BattleUnitSaveSystem::Clear(record);
    // The unit has to go in before its components: GetUnit skips every entity that precedes the
    // first BattleUnit.
    BattleUnitSaveSystem::Add(record, unit);
    for (auto& [type, component] : unit->Components()) {
        if (dynamic_cast<IBattleUnitSave*>(component.get()))
            BattleUnitSaveSystem::Add(record, component.get());
    }
}

BattleUnit* BattleUnitSaveHelper::GetUnit(Scene* scene, Entity* parent, int64_t unitId) {
    BattleUnitSave* record = BattleUnitSaveComponentSystem::Get(NeedRecords(scene), unitId);
    if (!record) return nullptr;
    Ref<BattleUnit> unit;
    std::vector<Ref<Entity>> rest;
    // The first BattleUnit found becomes the unit and everything after it is collected as its
    // components. They are attached only once the row check below has passed.
    for (const Ref<Entity>& entity : record->entities) {
        if (!unit) {
            if (auto* found = Entity::Cast<BattleUnit>(entity.get())) unit = found;
            continue;
        }
        rest.push_back(entity);
    }
    if (!unit) return nullptr;
    // Checked before the unit joins the chapter: a unit that fails once attached would stay there half
    // built, and the next entry would take it for the live barrack.
    if (!UnitTables().TbBattleUnit.GetOrDefault(unit->configId)) {
        throw InvalidOperationException("battle unit " + std::to_string(unitId) +
                                        " was saved with unit row " + std::to_string(unit->configId) +
                                        ", which the tables no longer have");
    }
    // Joins the chapter's container first, then takes back its saved components, so that the
    // caller's AddComponents finds them present.
    parent->AddChild(unit.get());
    for (const Ref<Entity>& component : rest) unit->AddComponent(component.get());
    return unit.get();
}

// --- the factory ------------------------------------------------------------------------------------------

CoTask<Ref<BattleUnit>> BattleUnitFactory::LoadUnit(Ref<Scene> scene, UnitInfo info, int64_t unitId) {
    // Ids of 0 or below mean that the barrack has never been saved, and a new one is made further
    // down.
    if (unitId > 0) {
        Ref<BattleUnit> unit = BattleUnitSaveHelper::GetUnit(scene.get(), NeedUnits(scene.get()), unitId);
        if (!unit) {
            throw InvalidOperationException("battle unit " + std::to_string(unitId) + " has no saved record");
        }
        AddComponents(unit.get(), info);
        CoTask<Ref<BattleUnit>> assembled = AfterAddComponents(unit, info);
        co_await assembled;
        // Comes last, when the unit has all its components and the creation event has been
        // awaited. A new barrack skips this, as it has no saved effects.
        StatusEffectHelper::CheckAllApply(unit.get());
        co_return unit;
    }
    Ref<BattleUnit> unit = BattleUnitComponentSystem::Create(NeedUnits(scene.get()), info);
    AddComponents(unit.get(), info);
    // Must follow AddComponents: the record takes the components present at this moment, and the
    // hit points and status effects have just been added.
    BattleUnitSaveHelper::AddOrUpdateComponents(scene.get(), unit.get());
    CoTask<Ref<BattleUnit>> assembled = AfterAddComponents(unit, info);
    co_await assembled;
    co_return unit;
}

CoTask<Ref<BattleUnit>> BattleUnitFactory::CreateUnitNotSave(Ref<Scene> scene, UnitInfo info) {
    Ref<BattleUnit> unit = BattleUnitComponentSystem::Create(NeedUnits(scene.get()), info);
    AddComponents(unit.get(), info);
    CoTask<Ref<BattleUnit>> assembled = AfterAddComponents(unit, info);
    co_await assembled;
    co_return unit;
}

// Works for new and restored units alike. Hit points and status effects may already be there from
// a save and are then kept; the other components are added unconditionally, so this is to be
// called once per unit.
void BattleUnitFactory::AddComponents(BattleUnit* unit, const UnitInfo& info) {
    const DocBattleUnit& row = BattleUnitSystem::DocData(unit);
    unit->unitProperty.unitType = info.unitType;
    // Sums past the range wrap, as the tables' own integers do.
    unit->unitProperty.attack = static_cast<int32_t>(int64_t{row.Atk} + info.atkAdd);
    // A restored barrack keeps the hit points it was saved with.
    if (!unit->GetComponent<BattleHpComponent>())
        unit->AddComponent<BattleHpComponent>(static_cast<int32_t>(int64_t{row.Hp} + info.hpAdd));
    BattleCampComponentSystem::SetType(unit->AddComponent<BattleCampComponent>(), info.campType);
    unit->AddComponent<BattleMoveComponent>();
    unit->AddComponent<BattleSkillComponent>(std::vector<int32_t>(row.SkillIdList));
    unit->AddComponent<BattleAIComponent>(int32_t{row.AIId});
    // Unlike the components above, this one may have been restored with the unit, and a second one
    // must not replace its effects.
    unit->AddOrGetComponent<StatusEffectComponent>();
    switch (info.unitType) {
        // Gets no BattleTargetComponent, so AfterAddComponents has no detection flag to set on it.
        case UnitType::PlayerBarrack:
            unit->AddComponent<BattleSpawnComponent>(int32_t{unit->configId});
            unit->AddComponent<BattleUnitCheckStageComponent>();
            break;
        case UnitType::StageBarrack:
            unit->AddComponent<BattleTargetComponent>();
            unit->AddComponent<BattleSpawnComponent>(int32_t{info.configId});
            unit->AddComponent<BattleUnitCheckStageComponent>();
            break;
        case UnitType::StageBarrackUnit:
            unit->AddComponent<BattleTargetComponent>();
            // Its guard point is still the origin here, since the request's position is not copied
            // into it.
            unit->AddComponent<BattleGuardBarrackComponent>();
            break;
        case UnitType::PlayerBarrackUnit:
            unit->AddComponent<BattleTargetComponent>();
            break;
        case UnitType::Default:
            break;
    }
}

// Both parameters are taken by value because the coroutine still uses the unit after it has been
// suspended.
CoTask<Ref<BattleUnit>> BattleUnitFactory::AfterAddComponents(Ref<BattleUnit> unit, UnitInfo info) {
    Ref<Scene> scene = SceneHelper::DomainScene(unit.get());
    // Without a scene or an event system no event is sent, yet the steps below still run.
    if (scene && EventSystem::Instance()) {
        CoTask<> created =
            EventSystem::Instance()->PublishAsync(scene.get(), CreateUnitEvent{unit.get(), info});
        co_await created;
    }
    // The unit can be disposed while the event's handlers are awaited; its AI must not start then.
    if (unit->IsDisposed()) co_return unit;
    if (auto* ai = unit->GetComponent<BattleAIComponent>()) BattleAIComponentSystem::Start(ai);
    if (auto* target = unit->GetComponent<BattleTargetComponent>()) target->CanBeDetected = true;
    co_return unit;
}

}  // namespace forge
