/*
 * Checks how battle units are put together, saved and placed in the world. The tests start the
 * factory's coroutines on the fixture's scene and read their results at once, then look at the
 * unit's components, at the save records and at the children of the chapter's unit component. The
 * last test moves and turns a unit through its view node and counts the published rotation events
 * in a counter shared by the whole file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "runtime/events/AEvent.h"
#include "tests/battle/BattleFixture.h"
#include "ui/pool/ViewObjectComponent.h"

namespace forge {
namespace {

// The handler below stands outside any test and cannot reach a test's locals, so it reports
// through this counter. Nothing resets it between tests: a test that compares it has to set it to
// zero first.
int rotations = 0;
FORGE_EVENT(ChangeRotationCount, SceneType::Client, ChangeRotation) {
    ++rotations;
    co_return;
}

class BattleUnitTest : public test::BattleTest {
public:
    // A unit of the current chapter, as the factory makes it.
    Ref<BattleUnit> Make(UnitType type, int32_t configId = 1, int32_t atkAdd = 0, int32_t hpAdd = 0) {
        UnitInfo info;
        info.configId = configId;
        info.unitType = type;
        info.campType = EBattleCampType::Stage;
        info.atkAdd = atkAdd;
        info.hpAdd = hpAdd;
        // Nothing drives the coroutine on from here, so the helper works only while creating a
        // unit finishes without waiting for a later frame.
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
        EXPECT_TRUE(made.IsCompleted());
        return made.GetResult();
    }
};

TEST_F(BattleUnitTest, TheFactoryGivesEachUnitTypeItsComponents) {
    const struct {
        UnitType type;
        bool target, spawn, checkStage, guard;
    } kinds[] = {
        {UnitType::PlayerBarrack, false, true, true, false},
        {UnitType::StageBarrack, true, true, true, false},
        {UnitType::StageBarrackUnit, true, false, false, true},
        {UnitType::PlayerBarrackUnit, true, false, false, false},
        {UnitType::Default, false, false, false, false},
    };
    for (const auto& k : kinds) {
        // Row 1 with 5 attack and 7 hit points added: the expected 15 and 507 leave 10 and 500 to
        // come from elsewhere than the two additions.
        Ref<BattleUnit> unit = Make(k.type, 1, 5, 7);
        // The types go through the same expectations, so the number of the type in the message
        // tells which one failed.
        const std::string kind = std::to_string(static_cast<int>(k.type));
        EXPECT_EQ(unit->unitProperty.unitType, k.type) << kind;
        EXPECT_EQ(BattleUnitSystem::GetAtk(unit.get()), 15) << kind;
        EXPECT_EQ(unit->GetComponent<BattleHpComponent>()->currentHp, 507) << kind;
        EXPECT_EQ(unit->GetComponent<BattleHpComponent>()->maxHp, 507) << kind;
        // Make asks for the Stage camp whatever the type, so the player types are expected in it
        // too: the camp follows the info and not the unit type.
        EXPECT_EQ(unit->GetComponent<BattleCampComponent>()->campType, EBattleCampType::Stage) << kind;
        EXPECT_EQ(unit->GetComponent<BattleSkillComponent>()->skillIdList, (std::vector<int32_t>{5})) << kind;
        EXPECT_EQ(unit->GetComponent<BattleAIComponent>()->configId, 9) << kind;
        EXPECT_NE(unit->GetComponent<BattleMoveComponent>(), nullptr) << kind;
        EXPECT_NE(unit->GetComponent<StatusEffectComponent>(), nullptr) << kind;
        auto* target = unit->GetComponent<BattleTargetComponent>();
        // Presence is compared with the table both ways: a component on a type that should not
        // have it fails just as a missing one does.
        EXPECT_EQ(target != nullptr, k.target) << kind;
        if (target) {
            EXPECT_TRUE(target->CanBeDetected) << kind << ": detectable once assembled";
        }
        EXPECT_EQ(unit->GetComponent<BattleSpawnComponent>() != nullptr, k.spawn) << kind;
        EXPECT_EQ(unit->GetComponent<BattleUnitCheckStageComponent>() != nullptr, k.checkStage) << kind;
        EXPECT_EQ(unit->GetComponent<BattleGuardBarrackComponent>() != nullptr, k.guard) << kind;
        EXPECT_EQ(unit->unitProperty.detectScale.x, 3) << kind;
        EXPECT_EQ(unit->unitProperty.moveSpeed, 1.5f) << kind;
    }
    EXPECT_EQ(records_->Children().Count(), 0u) << "units made this way are not saved";
}

TEST_F(BattleUnitTest, ABarrackWithoutASavedIdGetsARecordOfItselfAndItsSavedComponents) {
    // Both 0 and -1 mean that there is no saved id, so neither may be looked up as one.
    for (int64_t none : {int64_t{0}, int64_t{-1}}) {
        UnitInfo info;
        info.configId = 1;
        info.unitType = UnitType::PlayerBarrack;
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::LoadUnit(scene_, info, none);
        ASSERT_TRUE(made.IsCompleted());
        Ref<BattleUnit> unit = made.GetResult();
        // The record is filed under the new unit's own Id, not under the id that was passed in.
        BattleUnitSave* record = BattleUnitSaveComponentSystem::Get(records_, unit->Id);
        ASSERT_NE(record, nullptr) << none;
        std::vector<std::string> kept;
        for (const Ref<Entity>& e : record->entities) kept.push_back(e->GetType().shortName);
        // Comparing whole lists fixes the order too, the unit first and then its components, and
        // fails if a further component, such as the skills or the move, gets into the record.
        EXPECT_EQ(kept,
                  (std::vector<std::string>{"BattleUnit", "BattleHpComponent", "StatusEffectComponent"}));
    }
}

TEST_F(BattleUnitTest, ASavedIdWithoutARecordFailsAndCreatesNothing) {
    UnitInfo info;
    info.configId = 1;
    info.unitType = UnitType::PlayerBarrack;
    // No record has the id 4242. The task still completes: the failure is kept in it and comes out
    // as an exception only when GetResult is called.
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::LoadUnit(scene_, info, 4242);
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_THROW(made.GetResult(), InvalidOperationException);
    EXPECT_EQ(Chapter(1)->GetComponent<BattleUnitComponent>()->Children().Count(), 0u);
}

// A save whose player barrack names a unit row the tables no longer have: every entry fails on it, and no
// half-built barrack is left in the chapter for a later entry to take as live.
TEST_F(BattleUnitTest, ASavedBarrackOfARowNoLongerInTheTablesFailsEveryEntryAndLeavesNoUnit) {
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    const int64_t id = Chapter(1)->playerBarrackId;
    // The record holds the unit next to its components. The cast gives null for those, so only the
    // unit's row number is changed.
    for (const Ref<Entity>& e : BattleUnitSaveComponentSystem::Get(records_, id)->entities) {
        if (auto* unit = Entity::Cast<BattleUnit>(e.get())) unit->configId = 999;
    }
    // The record is changed before the restart, so that the entries below build the barrack from
    // the changed save.
    Restart();
    // The second entry shows that the first failure left nothing behind that would let a later one
    // pass.
    for (int entry = 1; entry <= 2; ++entry) {
        test::BattleTrace().clear();
        CoTask<> entered = BattleChapterHelper::EnterChapter(Chapter(1));
        ASSERT_TRUE(entered.IsCompleted()) << "entry " << entry;
        // Caught by hand and not with EXPECT_THROW, as the message is read too: it has to name the
        // missing row, 999.
        try {
            entered.GetResult();
            ADD_FAILURE() << "entry " << entry << " went on without its barrack";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Chapter(1)->GetComponent<BattleUnitComponent>()->Children().Count(), 0u)
            << "entry " << entry;
        // The trace was cleared for this entry, so this is all it published: the opening event and
        // nothing after the barrack failed.
        EXPECT_EQ(test::BattleTrace(), (std::vector<std::string>{"EnterBattleChapterEvent 1"}))
            << "entry " << entry;
    }
    EXPECT_EQ(Chapter(1)->playerBarrackId, id) << "the save keeps pointing at its record";
}

TEST_F(BattleUnitTest, TheAxesFootprintAndPositionFollowTheViewObject) {
    std::optional<eng::World> world;
    // Creating a node needs a current world, so one is made if there is none. It is declared
    // before the unit and is therefore destroyed after it.
    if (!eng::World::TryCurrent()) world.emplace();
    Ref<BattleUnit> unit = Make(UnitType::PlayerBarrackUnit);
    // The all-zero starting rotation reads as none.
    EXPECT_EQ(BattleUnitSystem::Forward(unit.get()), (eng::Vec3{0, 0, 1}));
    EXPECT_EQ(BattleUnitSystem::Right(unit.get()), (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(BattleUnitSystem::Up(unit.get()), (eng::Vec3{0, 1, 0}));
    // Without a view object it stands at the origin and cannot be moved.
    BattleUnitSystem::Position(unit.get(), {4, 10, 0});
    EXPECT_EQ(BattleUnitSystem::Position(unit.get()), (eng::Vec3{}));

    auto* view = unit->AddComponent<ViewObjectComponent>().get();
    view->ViewObject = view->Trans = eng::Node::Create("unit");
    // The depth passed in is not kept: z becomes 0.3 times y, so y = 10 gives 3 although 0 is
    // given.
    BattleUnitSystem::Position(unit.get(), {4, 10, 0});
    EXPECT_EQ(BattleUnitSystem::Position(unit.get()), (eng::Vec3{4, 10, 3})) << "drawn at depth 0.3 y";
    // The corners lie 1 to the left and right of (4, 10) and 2 above and below it, a footprint 2
    // wide and 4 high, at the unit's own depth of 3.
    const Rectangle box = BattleUnitSystem::GetRectangle(unit.get());
    EXPECT_EQ(box.FL, (eng::Vec3{3, 12, 3}));
    EXPECT_EQ(box.BR, (eng::Vec3{5, 8, 3}));

    // A quarter turn about z.
    const float half = std::sqrt(0.5f);
    rotations = 0;  // other tests of this binary turn units too
    // A turn about z by an angle has the sine of half the angle in z and the cosine in w. For 90
    // degrees both are the root of 0.5, about 0.7071.
    BattleUnitSystem::Rotation(unit.get(), eng::Quat{0, 0, half, half});
    EXPECT_EQ(rotations, 1);
    // The turn takes the right axis from (1, 0, 0) to (0, 1, 0) and the up axis from (0, 1, 0) to
    // (-1, 0, 0), up to rounding.
    EXPECT_NEAR(BattleUnitSystem::Right(unit.get()).y, 1, 1e-6);
    EXPECT_NEAR(BattleUnitSystem::Up(unit.get()).x, -1, 1e-6);
}

}  // namespace
}  // namespace forge
