// The fight: move steps, detection of the nearest enemies, blows and hit points, death and its clean-up,
// the enemy barrack's death completing its stage, the status effects that change blows, and the props.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/GameStatComponent.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleEffectViews.h"
#include "battle/views/BattleStageView.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "tests/battle/BattleFixture.h"
#include "ui/pool/ViewObjectComponent.h"

namespace forge {
namespace {

using test::BattleTrace;
using Trace = std::vector<std::string>;

// Plays short fights between units set up by hand and checks hit points, events and analytics at
// chosen moments. The event handlers append to the shared BattleTrace and BallPlaces lists, so a
// test clears the list before an action and then compares what was added, order included.
// BattleFightTest enters chapter 1 and has helpers that create units and place them within reach
// of a blow; BattleEffectFightTest adds units spawned by a barrack, for status effects and props.
// Tests step time by hand in frames of 20 ms, which lets them look just before and just after a
// hit is due.
FORGE_EVENT(BattleUnitDeadEventFightTrace, SceneType::Client, BattleUnitDeadEvent) {
    BattleTrace().push_back(CsFormat("BattleUnitDeadEvent {0}", a.data->configId));
    co_return;
}
// Where each fire ball (row 105) was asked to appear.
std::vector<eng::Vec3>& BallPlaces() {
    // The list lives as long as the process, not the fixture, so a test that reads it clears it
    // first.
    static std::vector<eng::Vec3> places;
    return places;
}
FORGE_EVENT(CreateUnitEventBallPlace, SceneType::Client, CreateUnitEvent) {
    // A ball created without a position is recorded as (-1, -1, -1), which keeps it apart from one
    // that was really asked to appear at the origin.
    if (a.data->configId == 105) BallPlaces().push_back(a.unitInfo.position.value_or(eng::Vec3{-1, -1, -1}));
    co_return;
}
// Records the damage the blow announces, which can be more than the hit points it took away.
FORGE_EVENT(BattleUnitTakeDamageEventFightTrace, SceneType::Client, BattleUnitTakeDamageEvent) {
    BattleTrace().push_back(
        CsFormat("BattleUnitTakeDamageEvent {0} {1}", a.data->configId, a.attackResult.finalDamage));
    co_return;
}

// Prepares a running chapter 1 with analytics that record instead of sending. The trace is cleared
// as the last step of SetUp, so events from entering the chapter do not reach a test's comparison.
class BattleFightTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        // The analytics are shared by the whole process; the previous ones are kept here and put
        // back in TearDown, so that later tests do not write into this recorder.
        previous_ = eng::SetAnalytics(analytics_);
        // The units' views are nodes of a world.
        if (!eng::World::TryCurrent()) world_.emplace();
        // Entered after the world exists, because views made on the way need one for their nodes.
        Await(BattleChapterHelper::EnterChapter(Chapter(1)));
        BattleTrace().clear();
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        BattleTest::TearDown();
    }

    // A player soldier of row 101 (body radius 2, detection range 3, 1.5 per second) standing at `at`.
    Ref<BattleUnit> Soldier(eng::Vec3 at, UnitType type = UnitType::PlayerBarrackUnit) {
        // The unit belongs to no barrack's list. Creation is expected to finish without a frame
        // passing, which is why the result can be taken at once. Two units made here share a camp,
        // so tests that let one strike the other rely on HitDamage going by the ids it is given.
        UnitInfo info;
        info.configId = 101;
        info.unitType = type;
        info.campType = EBattleCampType::Player;
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
        EXPECT_TRUE(made.IsCompleted());
        Ref<BattleUnit> unit = made.GetResult();
        Place(unit.get(), at);
        return unit;
    }
    // Gives the unit a fresh node on each call and sets the position after it, so the unit ends at
    // `at` whether or not it had a view before.
    static void Place(BattleUnit* unit, eng::Vec3 at) {
        auto* view = unit->GetComponent<ViewObjectComponent>();
        if (!view) view = unit->AddComponent<ViewObjectComponent>().get();
        view->ViewObject = view->Trans = eng::Node::Create("unit");
        BattleUnitSystem::Position(unit, at);
    }
    // Returns a reference, so tests can set hit points as well as read them. It looks the
    // component up through the unit and so suits living units; a test that reads the value after a
    // death holds a Ref to the component instead.
    static int32_t& Hp(BattleUnit* unit) { return unit->GetComponent<BattleHpComponent>()->currentHp; }
    void Step(int64_t total) { Run(total, 20); }
    Ref<BattleUnit> EnemyBarrack() { return BattleStageSystem::GetStageBarrack(Stage(1, 11)); }

    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
    std::optional<eng::World> world_;
};

TEST_F(BattleFightTest, AStepStandsWithinTheThresholdAndTheMarchKeepsX) {
    // The threshold of 0.1 is compared with the squared distance: a goal 0.3 away gives 0.09 and
    // the unit stands, one 0.4 away gives 0.16 and it moves 1.5 * 0.02 = 0.03. The depth z follows
    // y at 0.3 of it, hence 0.009 for a y of 0.03.
    const struct {
        eng::Vec3 goal;
        bool alongAxis;
        eng::Vec3 after;
    } cases[] = {
        {{0.3f, 0, 0}, false, {0, 0, 0}},           // 0.09 < 0.1: stands
        {{0.4f, 0, 0}, false, {0.03f, 0, 0}},       // one frame of 20 ms at 1.5 per second
        {{10, 0.3f, 0}, true, {0, 0, 0}},           // only y counts along the axis
        {{10, 0.4f, 0}, true, {0, 0.03f, 0.009f}},  // x stays, however far to the side
    };
    // Each case takes a new soldier at the origin, so the expected positions are absolute and no
    // case builds on the step before.
    for (const auto& c : cases) {
        Ref<BattleUnit> unit = Soldier({0, 0, 0});
        Ref<BattleMoveComponent> move = unit->GetComponent<BattleMoveComponent>();
        auto token = std::make_shared<CoCancellationToken>();
        CoTask<> step = c.alongAxis ? BattleMoveComponentSystem::MoveAlongAxis(move, c.goal, token)
                                    : BattleMoveComponentSystem::Move(move, c.goal, token);
        // Were the task complete already, a caller looping over steps while standing at its goal
        // would spin without giving the frame back.
        EXPECT_FALSE(step.IsCompleted()) << "a step lasts a frame, standing or not";
        Await(std::move(step));
        const eng::Vec3 at = BattleUnitSystem::Position(unit.get());
        EXPECT_NEAR(at.x, c.after.x, 1e-6) << c.goal.x << "," << c.goal.y;
        EXPECT_NEAR(at.y, c.after.y, 1e-6) << c.goal.x << "," << c.goal.y;
        EXPECT_NEAR(at.z, c.after.z, 1e-6) << c.goal.x << "," << c.goal.y;
    }
}

// Candidates are taken in list order, and one that is nearer than the nearest so far goes to the
// front; the others are dropped. For distances 5, 3, 4, 1 the list grows as [0], [1, 0], stays
// there because 4 is not nearer than 3, and ends as [3, 1, 0].
TEST_F(BattleFightTest, DetectionChainsEverNearerLiveCandidatesWhoseBodiesTouchTheRange) {
    // Detection from the origin with range 3; the candidates' bodies have radius 2.
    const RangeInfo range{{0, 0, 0}, 3};
    const struct {
        const char* name;
        std::vector<float> xs;      // candidates on the x axis, in list order
        std::vector<int> expected;  // indexes into xs, front first
        int dead = -1;              // index of a candidate left with 0 hit points
        int hidden = -1;            // index of one not yet detectable
    } cases[] = {
        {"the nearest first, then the earlier nearer ones", {5, 3, 4, 1}, {3, 1, 0}},
        {"of equal distances the first met", {2, -2, 2}, {0}},
        {"a body that just touches is found", {5, 5.01f}, {0}},
        {"a dead candidate is skipped", {1, 2}, {1}, 0},
        {"one not yet assembled is skipped", {1, 2}, {1}, -1, 0},
    };
    // Soldiers of earlier cases remain in the scene but do not disturb later ones, since detection
    // looks only at the ids passed in.
    for (const auto& c : cases) {
        std::vector<int64_t> ids;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Ref<BattleUnit> unit = Soldier({c.xs[i], 0, 0});
            // The dead or hidden candidate is the nearer one in its case. If it were not skipped
            // it would take the front and the living one behind it would be dropped, so the result
            // shows the skip clearly.
            if (static_cast<int>(i) == c.dead) Hp(unit.get()) = 0;
            if (static_cast<int>(i) == c.hidden)
                unit->GetComponent<BattleTargetComponent>()->CanBeDetected = false;
            ids.push_back(unit->Id);
        }
        std::vector<int64_t> found;
        const bool any = BattleHelper::DetectionTargetsInRange(scene_, range, ids, found);
        std::vector<int64_t> expected;
        // The cases name candidates by index because unit ids are not known until the soldiers
        // exist.
        for (int i : c.expected) expected.push_back(ids[static_cast<size_t>(i)]);
        EXPECT_EQ(found, expected) << c.name;
        EXPECT_EQ(any, !expected.empty()) << c.name;
    }
}

// Covers the rounding, the floor at 0 and the order of events: the hit is announced before the
// death it causes, and a blow of type None is still announced, with 0.
TEST_F(BattleFightTest, BlowsLowerHitPointsToZeroAnnounceEveryHitAndStartTheDeath) {
    const struct {
        DamageType type;
        int damage;
        int maxHp;
        int hpBefore;
        int hpAfter;
        bool dies;
    } cases[] = {
        {DamageType::PercentageDamage, 10, 95, 95, 86, false},     // 9.5 truncated
        {DamageType::PercentageDamage, 13, 900, 900, 784, false},  // 116.99... in single precision
        {DamageType::PercentageDamage, 100, 95, 95, 0, true},
        {DamageType::NormalDamage, 50, 50, 30, 0, true},  // overkill: 0, not below
        {DamageType::None, 50, 50, 30, 30, false},
    };
    for (const auto& c : cases) {
        Ref<BattleUnit> attacker = Soldier({0, 0, 0});
        Ref<BattleUnit> defender = Soldier({1, 0, 0});
        // Kept: a dead unit is disposed, with its components.
        Ref<BattleHpComponent> hp = defender->GetComponent<BattleHpComponent>();
        // Both values are set by hand, so the percentages work on the numbers in the table and not
        // on the 50 hit points of row 101.
        hp->maxHp = c.maxHp;
        hp->currentHp = c.hpBefore;
        BattleTrace().clear();
        // The hit circle has radius 1 and the defender stands 1 away, well within reach with its
        // body radius of 2.
        BattleHelper::HitDamage(attacker.get(), {c.type, c.damage}, {{0, 0, 0}, 1}, {defender->Id});
        const int taken = c.hpBefore - c.hpAfter;
        // A fatal normal blow is announced in full: 50 on 30 hit points reads 50, although only 30
        // were left. A percentage blow of 100 on 95 reads 95, the same as the loss.
        Trace expected{CsFormat("BattleUnitTakeDamageEvent 101 {0}",
                                c.dies ? (c.type == DamageType::NormalDamage ? c.damage : taken) : taken)};
        if (c.dies) expected.push_back("BattleUnitDeadEvent 101");
        EXPECT_EQ(BattleTrace(), expected) << c.damage << " on " << c.hpBefore;
        EXPECT_EQ(hp->currentHp, c.hpAfter);
        EXPECT_EQ(defender->IsDisposed(), c.dies) << "a dead unit leaves the chapter";
    }

    // A target outside the hit circle, or gone, receives nothing.
    Ref<BattleUnit> attacker = Soldier({0, 0, 0});
    // At 3.5 the soldier is beyond the circle's radius of 1 plus its body radius of 2. The second
    // id passed below belongs to no unit and must be passed over without an error.
    Ref<BattleUnit> far = Soldier({3.5f, 0, 0});
    BattleTrace().clear();
    BattleHelper::HitDamage(attacker.get(), {DamageType::NormalDamage, 5}, {{0, 0, 0}, 1}, {far->Id, 987654});
    EXPECT_TRUE(BattleTrace().empty());
    EXPECT_EQ(Hp(far.get()), 50);

    // An unknown damage type fails the blow and lands no later hit.
    Ref<BattleUnit> second = Soldier({0, 0, 0});
    // The ids are worked through in order, and the attacker's own id comes second. Its hit points
    // staying at 50 show that the exception from the first blow ended the loop.
    EXPECT_ANY_THROW(BattleHelper::HitDamage(attacker.get(), {static_cast<DamageType>(3), 5}, {{0, 0, 0}, 1},
                                             {second->Id, attacker->Id}));
    EXPECT_EQ(Hp(attacker.get()), 50);
}

// The barrack's death must remove its soldiers by disposal and not by killing them. Otherwise the
// trace would hold a BattleUnitDeadEvent 101 for each of the two.
TEST_F(BattleFightTest, TheEnemyBarracksDeathTakesItsSoldiersWithoutDeathsAndCompletesTheStage) {
    BattleStage* stage = Stage(1, 11);
    Ref<BattleUnit> barrack = BattleStageSystem::GetStageBarrack(stage);
    ASSERT_TRUE(barrack);
    Place(barrack.get(), {0, 0, 0});
    std::vector<Ref<BattleUnit>> soldiers;
    for (int i = 0; i < 2; ++i) {
        UnitInfo info;
        info.configId = 101;
        CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromBarrack(barrack, info);
        ASSERT_TRUE(made.IsCompleted());
        soldiers.push_back(made.GetResult());
        // The type was not set in the UnitInfo; the barrack that creates the unit decides it.
        EXPECT_EQ(soldiers.back()->unitProperty.unitType, UnitType::StageBarrackUnit);
    }
    Ref<BattleUnit> attacker = Soldier({0, 0, 0});
    BattleTrace().clear();
    // The 300 equals the barrack's full health, so a single blow brings it to exactly 0.
    BattleHelper::HitDamage(attacker.get(), {DamageType::NormalDamage, 300}, {{0, 0, 0}, 1}, {barrack->Id});
    // The order is part of the contract: the death comes first, then the chapter's completion
    // event, and the stage's last.
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 211 300", "BattleUnitDeadEvent 211",
                                    "BattleChapterCompleteEvent 1", "BattleStageCompleteEvent 11"}));
    EXPECT_TRUE(barrack->IsDisposed());
    for (const Ref<BattleUnit>& soldier : soldiers) EXPECT_TRUE(soldier->IsDisposed());
    EXPECT_TRUE(stage->isComplete);
    // The stage drops its id of the barrack, so nothing looks up a disposed unit through it; -1
    // stands for none.
    EXPECT_EQ(stage->stageBarrackId, -1);
    ASSERT_EQ(analytics_->Sent().size(), 1u);
    EXPECT_EQ(analytics_->Sent()[0].name, "KDV_Ad_Reward_211");
    EXPECT_EQ(analytics_->Sent()[0].values, (std::vector<int32_t>{11}));
}

TEST_F(BattleFightTest, ABarrackRemovedAliveCompletesNothing) {
    BattleStage* stage = Stage(1, 11);
    Ref<BattleUnit> barrack = BattleStageSystem::GetStageBarrack(stage);
    ASSERT_TRUE(barrack);
    // Remove disposes the unit without passing through death. Completion hangs on the death, so
    // clearing a barrack away must raise no event and send no analytics.
    BattleUnitHelper::Remove(scene_, barrack->Id);
    EXPECT_TRUE(barrack->IsDisposed());
    EXPECT_FALSE(stage->isComplete);
    EXPECT_TRUE(BattleTrace().empty());
    EXPECT_TRUE(analytics_->Sent().empty());
}

// Other units refer to a victim by id, so its death has to take that id out of each hunter's
// target list and out of the spawning barrack's list. A leftover id would keep hunters on a unit
// that is gone.
TEST_F(BattleFightTest, ADeadUnitLeavesEveryTargetListAndItsBarracksLiving) {
    Ref<BattleUnit> barrack = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    UnitInfo info;
    info.configId = 101;
    CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromBarrack(barrack, info);
    Ref<BattleUnit> victim = made.GetResult();
    Ref<BattleUnit> other = Soldier({0, 0, 0});
    std::vector<Ref<BattleUnit>> hunters = {Soldier({0, 0, 0}), Soldier({0, 0, 0})};
    for (const Ref<BattleUnit>& hunter : hunters)
        hunter->GetComponent<BattleTargetComponent>()->targetList = {victim->Id, other->Id};
    // Only the victim was spawned by this barrack; `other` and the hunters come from Soldier and
    // are not in its list.
    ASSERT_EQ(barrack->GetComponent<BattleSpawnComponent>()->battleUnitIdList,
              (std::vector<int64_t>{victim->Id}));

    BattleUnitHelper::Dead(scene_, victim->Id);
    for (const Ref<BattleUnit>& hunter : hunters) {
        auto* targets = hunter->GetComponent<BattleTargetComponent>();
        EXPECT_EQ(targets->targetList, (std::vector<int64_t>{other->Id}))
            << "the next of the chain is the target";
        EXPECT_EQ(BattleTargetComponentSystem::Target(targets), other.get());
    }
    EXPECT_TRUE(barrack->GetComponent<BattleSpawnComponent>()->battleUnitIdList.empty());
    // The check goes by id, and the id of a unit that has left the scene still has to count as
    // dead.
    EXPECT_TRUE(BattleHelper::CheckDead(scene_, victim->Id));
}

}  // namespace
}  // namespace forge

namespace forge {
namespace {

// Leaves the soldier to its own AI, with no cast called by the test. The barrack is cut to 20 hit
// points so that two hits of 10 finish it and both the first hit and the rhythm between hits can
// be timed.
TEST_F(BattleFightTest, APlayerSoldierMarchesStrikesAndTakesDownTheEnemyBarrack) {
    Ref<BattleUnit> barrack = EnemyBarrack();
    Ref<BattleHpComponent> hp = barrack->GetComponent<BattleHpComponent>();
    hp->currentHp = 20;
    UnitInfo info;
    info.configId = 103;
    CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromPlayerBarrack(scene_, info);
    ASSERT_TRUE(made.IsCompleted());
    BattleTrace().clear();
    // The frames until the next hit.
    auto untilHit = [this] {
        int64_t waited = 0;
        // Any trace line ends the wait, so the trace is cleared on entry. If nothing happens the
        // loop gives up at 5000 ms with the trace still empty, and the checks after it fail
        // instead of hanging.
        for (BattleTrace().clear(); BattleTrace().empty() && waited < 5000; waited += 20) Frame(20);
        return waited;
    };
    const int64_t first = untilHit();
    EXPECT_GE(first, 1200) << "the AI starts after a second, the hit comes 200 ms into the swing";
    // 1000 ms before the AI starts plus 200 ms into the swing make 1200; the margin of 40 allows
    // two frames.
    EXPECT_LE(first, 1240);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 211 10"}));
    EXPECT_EQ(hp->currentHp, 10);
    // The swing of 500 ms, then the attack interval of 800 ms, then the next hit 200 ms in.
    EXPECT_EQ(untilHit(), 1300);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 211 10", "BattleUnitDeadEvent 211",
                                    "BattleChapterCompleteEvent 1", "BattleStageCompleteEvent 11"}));
    EXPECT_TRUE(barrack->IsDisposed());
    EXPECT_TRUE(Stage(1, 11)->isComplete);
}

TEST_F(BattleFightTest, ASecondCastEndsTheSwingBeforeItsHitAndAPastIndexCastsNothing) {
    Ref<BattleUnit> barrack = EnemyBarrack();
    Ref<BattleUnit> soldier = Soldier({0, 0, 0});
    // The target is set by hand, so the casts do not depend on detection having run.
    soldier->GetComponent<BattleTargetComponent>()->targetList = {barrack->Id};
    BattleTrace().clear();
    ASSERT_TRUE(BattleSkillHelper::CanCastFirstAction(soldier.get()));
    BattleSkill* skill = soldier->GetComponent<BattleSkillComponent>()->mainSkill.get();
    // This skill has an action at index 0 only. Casting index 1 gives a task that is complete at
    // once instead of failing.
    EXPECT_FALSE(BattleSkillSystem::CanCastAction(skill, soldier.get(), 1));
    EXPECT_TRUE(BattleSkillSystem::CastAction(Ref<BattleSkill>(skill), soldier, 1).IsCompleted());

    CoTask<> first = BattleSkillHelper::CastFirstAction(soldier);
    Step(100);
    // Cast 100 ms into the first swing, before its hit at 200 ms. The new cast cancels the old
    // one, so a soldier has no two swings landing hits side by side.
    CoTask<> second = BattleSkillHelper::CastFirstAction(soldier);
    EXPECT_TRUE(first.IsCompleted()) << "ended at once";
    // Now at 200 ms, when the first swing would have hit; the second is only 100 ms in.
    Step(100);
    EXPECT_TRUE(BattleTrace().empty()) << "the first swing never hits";
    // At 320 ms the second swing is 220 ms in, just past its hit.
    Step(120);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 211 10"}));
    EXPECT_FALSE(second.IsCompleted()) << "the barrack stands: the swing runs to 500 ms";
    // At 620 ms the second swing is 520 ms in and so past its end at 500. The barrack has lost 10
    // of 300 once, not twice.
    Step(300);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Hp(barrack.get()), 290);

    // A target out of reach cannot be struck.
    Place(soldier.get(), {3.1f, 0, 0});
    // The target list still names the barrack, so the refusal comes from the distance and not from
    // a missing target.
    EXPECT_FALSE(BattleSkillHelper::CanCastFirstAction(soldier.get()));
}

// Follows one cast from start to end: the ball appears at once, hits at about 300 ms, is gone by
// 520 ms, and the caster is disposed by 620 ms. The caster must outlast its ball.
TEST_F(BattleFightTest, AFireBallBurnsHalfOfEveryVictimAndBothUnitsGo) {
    Ref<BattleUnit> barrack = EnemyBarrack();
    UnitInfo info;
    info.configId = 106;
    info.campType = EBattleCampType::Player;
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
    Ref<BattleUnit> caster = made.GetResult();
    // Counted with the caster already present, so the one extra child after the cast is the ball,
    // and a return to this number means that the ball alone has gone.
    const size_t before = BattleUnitHelper::GetBattleUnitComponent(scene_)->Children().Count();
    CoTask<> cast = BattleSkillHelper::CastFirstAction(caster);
    ASSERT_EQ(BattleTrace(), (Trace{"CreateUnitEvent 106", "CreateUnitEvent 105"}));
    BattleTrace().clear();
    EXPECT_EQ(BattleUnitHelper::GetBattleUnitComponent(scene_)->Children().Count(), before + 1) << "the ball";
    Step(280);
    EXPECT_TRUE(BattleTrace().empty());
    // Moves the clock from 280 to 320 ms, across the hit. The barrack loses half of its 300.
    Step(40);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 211 150"}));
    Step(200);
    EXPECT_EQ(BattleUnitHelper::GetBattleUnitComponent(scene_)->Children().Count(), before)
        << "the ball is gone";
    EXPECT_FALSE(caster->IsDisposed());
    Step(100);
    EXPECT_TRUE(caster->IsDisposed());
    EXPECT_TRUE(cast.IsCompleted());
    EXPECT_EQ(Hp(barrack.get()), 150);
}

TEST_F(BattleFightTest, AFireBallStartsAtTheCurrentStagesObject) {
    UnitInfo info;
    info.configId = 106;
    info.campType = EBattleCampType::Player;
    auto cast = [&] {
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
        CoTask<> casting = BattleSkillHelper::CastFirstAction(made.GetResult());
        // 700 ms is longer than the whole cast, so the first ball and its caster are gone before
        // the second cast begins.
        Step(700);
        EXPECT_TRUE(casting.IsCompleted());
    };
    BallPlaces().clear();
    cast();
    // The stage has no view up to here, and the first ball falls back to the origin. The view and
    // its node are added by hand, so the second ball's place can come from nowhere but this node.
    Ref<BattleStageView> view = Stage(1, 11)->AddComponent<BattleStageView>();
    view->templateObjTransform = eng::Node::Create("stage");
    view->templateObjTransform->SetPosition({4, 9, 0});
    cast();
    EXPECT_EQ(BallPlaces(), (std::vector<eng::Vec3>{{0, 0, 0}, {4, 9, 0}}))
        << "the origin while no stage object is shown";
}

}  // namespace
}  // namespace forge

namespace forge {
namespace {

// Adds units created through a barrack, because side matters here: a fuse strikes enemies and the
// death count takes in only the player's soldiers.
class BattleEffectFightTest : public BattleFightTest {
public:
    // A unit of `row` from the barrack's side, standing at the origin.
    Ref<BattleUnit> FromBarrack(BattleUnit* barrack, int32_t row) {
        UnitInfo info;
        info.configId = row;
        CoTask<Ref<BattleUnit>> made =
            BattleSpawnHelper::CreateUnitFromBarrack(Ref<BattleUnit>(barrack), info);
        EXPECT_TRUE(made.IsCompleted());
        Ref<BattleUnit> unit = made.GetResult();
        // All such units start at the origin, within the hit circle used by the tests; one that
        // should be elsewhere is placed again.
        Place(unit.get(), {0, 0, 0});
        return unit;
    }
    static bool Has(BattleUnit* unit, int32_t effect) {
        return StatusEffectComponentSystem::Get(unit->GetComponent<StatusEffectComponent>(), effect) !=
               nullptr;
    }
};

TEST_F(BattleEffectFightTest, AShieldTakesOneHitOfAnyKindAndTheNextLandsInFull) {
    Ref<BattleUnit> attacker = Soldier({0, 0, 0});
    Ref<BattleUnit> defender = Soldier({0, 0, 0});
    // Effect 1 is the shield. Its view component comes with the effect and has to go with it when
    // the hit uses it up.
    StatusEffectHelper::Apply(defender.get(), 1);
    ASSERT_NE(defender->GetComponent<BattleShieldComponentView>(), nullptr);
    BattleTrace().clear();
    BattleHelper::HitDamage(attacker.get(), {DamageType::PercentageDamage, 50}, {{0, 0, 0}, 1},
                            {defender->Id});
    EXPECT_EQ(Hp(defender.get()), 50);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleUnitTakeDamageEvent 101 0"})) << "the hit still lands, for 0";
    EXPECT_FALSE(Has(defender.get(), 1));
    EXPECT_EQ(defender->GetComponent<BattleShieldComponentView>(), nullptr);
    BattleHelper::HitDamage(attacker.get(), {DamageType::PercentageDamage, 50}, {{0, 0, 0}, 1},
                            {defender->Id});
    // Half of 50 now gets through, which shows that the first blow removed the shield and did not
    // merely weaken it.
    EXPECT_EQ(Hp(defender.get()), 25);
}

TEST_F(BattleEffectFightTest, AFuseUnderAShieldWaitsForTheKillingHitThenBlowsUpTheEnemiesAround) {
    // The blast takes the chain of ever nearer enemies, as detection does: the barrack, then its nearer
    // soldier.
    Ref<BattleUnit> barrack = EnemyBarrack();
    // One unit away and not at the origin: the chain keeps only strictly nearer candidates, so at
    // equal distance the soldier listed after the barrack would be left out of the blast.
    Place(barrack.get(), {0, 1, 0});
    Ref<BattleUnit> enemy = FromBarrack(barrack.get(), 101);
    Ref<BattleUnit> far = FromBarrack(barrack.get(), 101);
    Place(far.get(), {0, 5, 0});
    Ref<BattleUnit> holder = FromBarrack(BattleChapterSystem::GetPlayerBarrack(Chapter(1)), 101);
    StatusEffectHelper::Apply(holder.get(), 1);
    StatusEffectHelper::Apply(holder.get(), 2);
    // 100 would kill the holder's 50 hit points twice over. The shield reduces it to 0, so there
    // is no death and the fuse, effect 2, is not set off.
    BattleHelper::HitDamage(enemy.get(), {DamageType::NormalDamage, 100}, {{0, 0, 0}, 1}, {holder->Id});
    EXPECT_EQ(Hp(holder.get()), 50) << "the shield took it";
    EXPECT_EQ(Hp(barrack.get()), 300) << "no explosion while the holder stands";
    BattleTrace().clear();
    BattleHelper::HitDamage(enemy.get(), {DamageType::NormalDamage, 100}, {{0, 0, 0}, 1}, {holder->Id});
    // Three times the holder's attack of 10 to the barrack and its soldier within 2; the far one is spared.
    EXPECT_EQ(Hp(barrack.get()), 270);
    EXPECT_EQ(Hp(enemy.get()), 20);
    EXPECT_EQ(Hp(far.get()), 50);
    EXPECT_TRUE(holder->IsDisposed());
}

// One death's explosion causes another death while the first is still being handled. Each fuse
// must go off once only, or the two would keep answering each other.
TEST_F(BattleEffectFightTest, TwoFusesThatSetEachOtherOffExplodeOnceEach) {
    Ref<BattleUnit> barrack = EnemyBarrack();
    Place(barrack.get(), {0, 1, 0});
    Ref<BattleUnit> enemy = FromBarrack(barrack.get(), 101);
    Ref<BattleUnit> ours = FromBarrack(BattleChapterSystem::GetPlayerBarrack(Chapter(1)), 101);
    Ref<BattleUnit> neighbour = FromBarrack(BattleChapterSystem::GetPlayerBarrack(Chapter(1)), 101);
    // Exactly the 30 damage of one blast, so the explosion of ours kills this enemy and sets off
    // its fuse in turn.
    Hp(enemy.get()) = 30;
    StatusEffectHelper::Apply(enemy.get(), 2);
    StatusEffectHelper::Apply(ours.get(), 2);
    BattleHelper::HitDamage(enemy.get(), {DamageType::NormalDamage, 50}, {{0, 0, 0}, 1}, {ours->Id});
    // Ours blew up the barrack (270) and the enemy, whose fuse then hit ours and its neighbour once.
    EXPECT_EQ(Hp(barrack.get()), 270);
    EXPECT_TRUE(enemy->IsDisposed());
    EXPECT_EQ(Hp(neighbour.get()), 20);
    EXPECT_TRUE(ours->IsDisposed());
}

TEST_F(BattleEffectFightTest, OnlyThePlayersSoldiersThatDieAreCounted) {
    auto* stats = scene_->AddComponent<GameStatComponent>().get();
    Ref<BattleUnit> ours = FromBarrack(BattleChapterSystem::GetPlayerBarrack(Chapter(1)), 101);
    Ref<BattleUnit> theirs = FromBarrack(EnemyBarrack().get(), 101);
    // The attacker is also the last of its own targets, so one call kills a soldier of each side
    // and the count can tell them apart.
    BattleHelper::HitDamage(theirs.get(), {DamageType::NormalDamage, 100}, {{0, 0, 0}, 1},
                            {ours->Id, theirs->Id});
    EXPECT_TRUE(ours->IsDisposed() && theirs->IsDisposed());
    EXPECT_EQ(stats->deadPlayerUnitCount, 1);
}

TEST_F(BattleEffectFightTest, APropIsUsedOnceForTheBarrackAndTheLastOneGoes) {
    BattlePropComponent* owned = BattlePropHelper::Of(scene_);
    Ref<BattleUnit> player = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    BattlePropHelper::Get(scene_, 1, 2);
    BattlePropHelper::Get(scene_, 9, 1);

    // A use has to find a handler before it takes a prop from the stock or reports anything.
    BattlePropHelper::Use(scene_, 9, player);
    EXPECT_EQ(BattlePropComponentSystem::Count(owned, 9), 1) << "a prop without a handler is kept";
    EXPECT_TRUE(analytics_->Sent().empty());
    BattlePropHelper::Use(scene_, 2, player);
    EXPECT_TRUE(analytics_->Sent().empty()) << "none owned: nothing";

    BattlePropHelper::Use(scene_, 1, player);
    EXPECT_TRUE(Has(player.get(), 3)) << "the shield prop gives the barrack its shield-giving effect";
    EXPECT_TRUE(owned->hasUsePropGuideComplete);
    EXPECT_EQ(BattlePropComponentSystem::Count(owned, 1), 1);
    // The second use brings the count from 1 to 0, and the prop's entry itself is removed, not
    // kept with a count of 0. Each successful use has sent one analytics event, hence two.
    BattlePropHelper::Use(scene_, 1, player);
    EXPECT_EQ(BattlePropComponentSystem::Get(owned, 1), nullptr);
    ASSERT_EQ(analytics_->Sent().size(), 2u);
    EXPECT_EQ(analytics_->Sent()[1].name, "KDV_Ad_Reward_212");
    EXPECT_EQ(analytics_->Sent()[1].values, (std::vector<int32_t>{1}));

    // The fire ball's prop goes at once; its ball lands 300 ms later on the barrack, for half its health.
    BattlePropHelper::Get(scene_, 3, 1);
    BattleTrace().clear();
    // The stock is charged when the cast starts, not when the ball lands, so a second use during
    // the 300 ms finds nothing left.
    BattlePropHelper::Use(scene_, 3, player);
    EXPECT_EQ(BattlePropComponentSystem::Get(owned, 3), nullptr);
    EXPECT_EQ(BattleTrace(), (Trace{"CreateUnitEvent 105"}));
    Step(320);
    EXPECT_EQ(Hp(EnemyBarrack().get()), 150);
}

// Stored counts are not taken on trust when a game is loaded: a count of 0, a negative one and a
// missing counter all lead to the prop being dropped, while the intact row 9 comes through
// unchanged.
TEST_F(BattleEffectFightTest, APropASaveHoldsAtNoneIsNotOwnedAfterARestart) {
    BattlePropComponent* owned = BattlePropHelper::Of(scene_);
    for (int id : {1, 2, 3}) BattlePropHelper::Get(scene_, id, 2);
    // Edited or damaged: none of row 1 left, fewer than none of row 3, and row 2 without its counter.
    BattlePropComponentSystem::Get(owned, 1)->GetComponent<BattlePropCountComponent>()->count = 0;
    BattlePropComponentSystem::Get(owned, 3)->GetComponent<BattlePropCountComponent>()->count = -4;
    BattlePropComponentSystem::Get(owned, 2)->RemoveComponent<BattlePropCountComponent>();
    BattlePropHelper::Get(scene_, 9, 1);
    Restart();
    // The pointer from before the restart belongs to the old game's objects, so the component is
    // looked up again before it is used.
    owned = BattlePropHelper::Of(scene_);
    for (int id : {1, 2, 3}) EXPECT_EQ(BattlePropComponentSystem::Get(owned, id), nullptr) << "row " << id;
    EXPECT_EQ(owned->Children().Count(), 1u) << "the props bar shows the children: only row 9 is left";
    EXPECT_EQ(BattlePropComponentSystem::Count(owned, 9), 1);
    // No barrack is passed: a prop that is not owned has to end the call before the target is
    // needed.
    BattlePropHelper::Use(scene_, 1, nullptr);
    EXPECT_TRUE(analytics_->Sent().empty()) << "nothing to use";
}

}  // namespace
}  // namespace forge
