// Battle units with their views, through the game's start-up: the pooled view object under the unit node,
// its motions and death clip, the hit flash, spawn points, the shield and fuse nodes, and what must hold now
// that a unit's creation and death wait for its view.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/model/BattleAnimation.h"
#include "battle/model/BattleBarrackViewSystem.h"
#include "battle/model/BattleDamage.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/GameStatComponent.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleUnitViews.h"
#include "game/model/BattleFieldSystem.h"
#include "platform/engine/core/World.h"
#include "runtime/events/AEvent.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/NewGameFixture.h"
#include "ui/pool/ViewObjectComponent.h"

namespace forge {
namespace {

// Starts the whole game, enters the field and chapter 1's fight, and then checks battle units
// together with their pooled view objects, animators, hit flash and health bars while the driver
// steps frames of 0.02 s. Tests strike or kill units directly and count frames against clip and
// timer lengths. An event handler gathers the ids of dead units in the static list here, which
// outlives a single test and is therefore cleared in SetUp. The last test uses another fixture,
// with a save and a restart instead of frames.
std::vector<int64_t>& Deaths() {
    static std::vector<int64_t> deaths;
    return deaths;
}

// Runs for every unit death reported in a client scene, so one unit dying twice would leave its id
// twice. The co_return makes the body a coroutine although it waits for nothing.
FORGE_EVENT(BattleUnitDeadEventUnitViewTest, SceneType::Client, BattleUnitDeadEvent) {
    Deaths().push_back(a.data->Id);
    co_return;
}

class BattleUnitViewTest : public test::NewGameTest {
protected:
    void SetUp() override {
        // The order matters: the game must be started before its field exists, the field entered
        // before the current chapter is asked for, and the chapter entered before its stage and
        // the two barracks can be fetched.
        NewGameTest::SetUp();
        StartGame();
        Deaths().clear();
        field_ = game_->GetComponent<BattleFieldComponent>();
        Run(BattleFieldComponentSystem::Enter(field_));
        chapter_ = BattleChapterHelper::GetCurrent(game_);
        Run(BattleChapterHelper::EnterChapter(chapter_));
        stage_ = BattleStageHelper::GetCurrent(game_);
        barrack_ = BattleChapterSystem::GetPlayerBarrack(chapter_.get());
        enemy_ = BattleStageSystem::GetStageBarrack(stage_.get());
        ASSERT_TRUE(barrack_ && enemy_);
    }

    template <class T>
    T Run(CoTask<T> task) {
        // Steps the game until the task is done, since creating a unit waits for its view and
        // cannot finish without frames. The task is taken by value, so a caller that kept one has
        // to move it in.
        EXPECT_TRUE(driver_->RunUntil([&] { return task.IsCompleted(); }, 100));
        return task.GetResult();
    }

    Ref<BattleUnit> Soldier() {
        UnitInfo info;
        info.configId = 101;
        // Goes through the player barrack as in play, so the soldier comes back with its view
        // attached and listed under its barrack.
        return Run(BattleSpawnHelper::CreateUnitFromPlayerBarrack(Ref<Scene>(game_), info));
    }

    static eng::Node* ViewObject(BattleUnit* unit) {
        auto* view = unit->GetComponent<BattleUnitView>();
        // Null for a unit without a view component, so callers assert on the result before using
        // it.
        return view ? view->templateTransform.Get() : nullptr;
    }

    static void Hit(BattleUnit* attacker, BattleUnit* target, int damage) {
        // Aims at the target's id alone and skips the attack motion. The damage is applied within
        // the call, which is why tests read hit points and shield right after it without a step.
        BattleHelper::HitDamage(attacker, {DamageType::NormalDamage, damage},
                                {BattleUnitSystem::Position(target), 100.0f}, {target->Id});
    }

    BattleFieldComponent* field_ = nullptr;
    Ref<BattleChapter> chapter_;
    Ref<BattleStage> stage_;
    Ref<BattleUnit> barrack_;
    Ref<BattleUnit> enemy_;
};

TEST_F(BattleUnitViewTest, AUnitIsMadeWithItsViewUnderTheUnitNodeAndABarrackWithItsSpawnPoints) {
    auto* fieldView = field_->GetComponent<BattleFieldComponentView>();
    for (BattleUnit* unit : {barrack_.get(), enemy_.get()}) {
        eng::Node* obj = ViewObject(unit);
        ASSERT_NE(obj, nullptr) << unit->configId;
        EXPECT_EQ(obj->Parent(), fieldView->unitTrasnfrom.Get());
        EXPECT_TRUE(obj->ActiveInHierarchy());
        EXPECT_EQ(unit->GetComponent<ViewObjectComponent>()->Trans.Get(), obj);
        EXPECT_EQ(BattleUnitSystem::Position(unit), obj->Position()) << "the logic reads the view's place";
        auto* anim = unit->GetComponent<BattleAnimationComponent>();
        ASSERT_NE(anim, nullptr);
        // A barrack's death clip lasts 0.8 s, longer than a soldier's 0.6 s; the frame counts in
        // the tests below rest on these lengths.
        EXPECT_FLOAT_EQ(BattleAnimationComponentSystem::GetAnimTime(anim, MotionType::Die), 0.8f);
        EXPECT_FLOAT_EQ(BattleAnimationComponentSystem::GetAnimTime(anim, MotionType::Attack), 1.0f)
            << "a barrack's attack is its Idle clip";
        // A motion without a clip reports length 0.
        EXPECT_FLOAT_EQ(BattleAnimationComponentSystem::GetAnimTime(anim, MotionType::Skill1), 0.0f);
    }
    // Spawn points: the children of "出生点", in child order; a soldier leaves from one of them.
    auto* points = barrack_->GetComponent<BattleBarrackView>();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->spawnPointList.size(), 3u);
    EXPECT_EQ(BattleBarrackViewSystem::GetIndexPosition(barrack_.get(), 1),
              points->spawnPointList[1]->Position());
    // The three points have indexes 0 to 2, so index 3 is just past the end and must give the zero
    // vector.
    EXPECT_EQ(BattleBarrackViewSystem::GetIndexPosition(barrack_.get(), 3), (eng::Vec3{}));
    const eng::Vec3 from = BattleBarrackViewSystem::GetRandomPosition(barrack_.get());
    // The choice is random, so the test accepts any of the points rather than a fixed one.
    EXPECT_TRUE(std::any_of(points->spawnPointList.begin(), points->spawnPointList.end(),
                            [&](const eng::Ref<eng::Node>& p) { return p->Position() == from; }));

    // A rotation reaches the view object.
    Ref<BattleUnit> soldier = Soldier();
    ASSERT_NE(ViewObject(soldier.get()), nullptr);
    const eng::Quat turned = eng::Quat::Euler({0, 0, 90});
    BattleUnitSystem::Rotation(soldier.get(), turned);
    // A turn about the z axis alone shows in the quaternion's z, so comparing that component is
    // enough.
    EXPECT_NEAR(ViewObject(soldier.get())->Rotation().z, turned.z, 1e-5f);
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleUnitViewTest, ASoldierRunsToTheEnemyAndSwingsAtIt) {
    Ref<BattleUnit> soldier = Soldier();
    eng::Animator* animator = soldier->GetComponent<BattleAnimationComponent>()->animator.Get();
    ASSERT_NE(animator, nullptr);
    auto asked = [&](const std::string& call) {
        // Copied once so that begin and end belong to the same list, and a call recorded at any
        // earlier time is still found.
        const auto calls = animator->Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    ASSERT_TRUE(driver_->RunUntil([&] { return asked("SetTrigger Attack"); }, 1000));
    // No wait is needed: the recorded calls still hold the run that brought the soldier to the
    // enemy.
    EXPECT_TRUE(asked("SetFloat Run 1"));
    ASSERT_TRUE(driver_->RunUntil([&] { return asked("SetTrigger Idle"); }, 200)) << "idle after the swing";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleUnitViewTest, ADyingUnitPlaysItsDeathClipToTheEndAndItsObjectGoesBackToThePool) {
    Ref<BattleUnit> soldier = Soldier();
    // Fetched while the soldier lives, because the object is checked again after the unit is
    // disposed.
    eng::Node* obj = ViewObject(soldier.get());
    ASSERT_NE(obj, nullptr);
    BattleUnitHelper::Dead(game_, soldier->Id);
    driver_->Step(25);  // 0.5 s of the 0.6 s clip
    EXPECT_FALSE(soldier->IsDisposed()) << "the death clip still plays";
    auto* anim = soldier->GetComponent<BattleAnimationComponent>();
    EXPECT_EQ(anim->animator->CurrentState(), "Die");
    // Ten more frames make 35, or 0.7 s, which is past the end of the 0.6 s clip.
    driver_->Step(10);
    EXPECT_TRUE(soldier->IsDisposed());
    EXPECT_FALSE(obj->ActiveSelf()) << "parked in its pool";

    // A unit without a template has no view object: it stands at the origin and dies at once.
    UnitInfo info;
    info.configId = 402;
    Ref<BattleUnit> caster = Run(BattleUnitFactory::CreateUnitNotSave(Ref<Scene>(game_), info));
    EXPECT_EQ(caster->GetComponent<ViewObjectComponent>(), nullptr);
    // A unit's position is kept in its view object. Without one the value set here has nowhere to
    // go, and reading gives the origin.
    BattleUnitSystem::Position(caster.get(), {3, 4, 0});
    EXPECT_EQ(BattleUnitSystem::Position(caster.get()), (eng::Vec3{}));
    BattleUnitHelper::Dead(game_, caster->Id);
    // Checked without a step: with no clip to wait for, the unit is disposed before Dead returns.
    EXPECT_TRUE(caster->IsDisposed());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The pool hands a fallen soldier's object to the next soldier: it must stand up again, not lie in the death
// clip nor carry the fallen one's motion.
TEST_F(BattleUnitViewTest, ASoldierOnAFallenSoldiersPooledObjectStartsAfresh) {
    Ref<BattleUnit> fallen = Soldier();
    eng::Node* obj = ViewObject(fallen.get());
    ASSERT_NE(obj, nullptr);
    eng::Animator* animator = fallen->GetComponent<BattleAnimationComponent>()->animator.Get();
    // Recorded before the run and the death change the animator, as the state the next soldier
    // must start from.
    const std::string start = animator->CurrentState();
    // Leaves a running motion behind on purpose, so the reuse below has something to clear.
    BattleAnimationComponentSystem::PlayRun(fallen->GetComponent<BattleAnimationComponent>(), 1);
    BattleUnitHelper::Dead(game_, fallen->Id);
    // 40 frames are 0.8 s, enough for the 0.6 s death clip to end and the object to reach the
    // pool.
    driver_->Step(40);
    ASSERT_TRUE(fallen->IsDisposed());

    Ref<BattleUnit> next = Soldier();
    // A different object would make the checks below pass without testing any reuse, so the test
    // stops here.
    ASSERT_EQ(ViewObject(next.get()), obj) << "the pool hands out the fallen soldier's object";
    ASSERT_EQ(next->GetComponent<BattleAnimationComponent>()->animator.Get(), animator);
    EXPECT_EQ(animator->CurrentState(), start);
    EXPECT_TRUE(animator->Calls().empty()) << animator->Calls().front();
}

TEST_F(BattleUnitViewTest, ASecondHitRestartsTheFlashAndTheFirstOneEnds) {
    Ref<BattleUnit> soldier = Soldier();
    auto* view = soldier->GetComponent<BattleUnitView>();
    ASSERT_FALSE(view->materialList.empty());
    eng::Material* material = view->materialList.front();
    BattleUnitViewSystem::TakeDamage(view);
    EXPECT_TRUE(material->IsKeywordEnabled(BattleUnitViewSystem::HitEnabled));
    // Kept because the second hit replaces the token in the view, and the first one must be seen
    // to end.
    auto first = view->takeDamgeToken;
    // Ten frames are 0.2 s, in which the blend falls from about 0.3 to below 0.05 without reaching
    // 0. That low value is what makes the restart visible afterwards.
    driver_->Step(10);
    const float decayed = material->GetFloat(BattleUnitViewSystem::HitEffectBlend);
    EXPECT_GT(decayed, 0.0f);
    EXPECT_LT(decayed, 0.05f);
    BattleUnitViewSystem::TakeDamage(view);
    EXPECT_TRUE(first->IsDispose());
    driver_->Step(1);
    // One frame after the second hit the blend is above 0.15. The first flash was already under
    // 0.05 and falling, so only a restart can explain it.
    EXPECT_GT(material->GetFloat(BattleUnitViewSystem::HitEffectBlend), 0.15f) << "back near 0.3";
    EXPECT_TRUE(material->IsKeywordEnabled(BattleUnitViewSystem::HitEnabled));
    // Disposed in the middle of a flash: the keyword must go off and the blend return to 1, since
    // the material stays with the pooled object and would carry the flash to its next user.
    soldier->Dispose();
    EXPECT_FALSE(material->IsKeywordEnabled(BattleUnitViewSystem::HitEnabled));
    EXPECT_FLOAT_EQ(material->GetFloat(BattleUnitViewSystem::HitEffectBlend), 1.0f);
}

TEST_F(BattleUnitViewTest, ShieldAndFuseShowTheirNodesAndTheFuseExplodesOnlyWithItsHolder) {
    Ref<BattleUnit> soldier = Soldier();
    eng::Node* obj = ViewObject(soldier.get());
    StatusEffectHelper::Apply(soldier.get(), 1);
    EXPECT_TRUE(obj->Find("Shield")->ActiveSelf());
    Hit(enemy_.get(), soldier.get(), 10);  // the shield takes the blow and goes
    EXPECT_FALSE(obj->Find("Shield")->ActiveSelf());
    // The shield absorbs the blow whole: the 10 points of damage leave the hit points at their
    // maximum.
    EXPECT_EQ(soldier->GetComponent<BattleHpComponent>()->currentHp,
              soldier->GetComponent<BattleHpComponent>()->maxHp);

    StatusEffectHelper::Apply(soldier.get(), 2);
    EXPECT_TRUE(obj->Find("Bomb")->ActiveSelf());
    BattleUnitHelper::Dead(game_, soldier->Id);
    // The explosion comes with the holder's death, so the 0.6 s clip has to run out first; 40
    // frames are 0.8 s.
    driver_->Step(40);
    EXPECT_TRUE(soldier->IsDisposed());
    // The object returns to the pool, so the node must be off again or the next soldier would
    // appear with a fuse.
    EXPECT_FALSE(obj->Find("Bomb")->ActiveSelf());
    EXPECT_NE(eng::World::Current().Find("特效节点/VFX_Explosion"), nullptr) << driver_->DumpTree();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleUnitViewTest, AUnitHitAgainDuringItsDeathClipDiesOnce) {
    Ref<BattleUnit> soldier = Soldier();
    Hit(enemy_.get(), soldier.get(), 100000);
    // 5 frames are 0.1 s, well inside the 0.6 s clip, so the second blow meets a unit that is
    // dying but not yet disposed.
    driver_->Step(5);
    ASSERT_FALSE(soldier->IsDisposed()) << "the death clip plays";
    // An explosion chain strikes the dying soldier again.
    Hit(enemy_.get(), soldier.get(), 100000);
    driver_->Step(40);
    EXPECT_TRUE(soldier->IsDisposed());
    // The exact list proves a single death event, and the statistic below proves that the death
    // was counted once as well. The id can still be read through the reference after the unit is
    // disposed.
    EXPECT_EQ(Deaths(), (std::vector<int64_t>{soldier->Id}));
    EXPECT_EQ(game_->GetComponent<GameStatComponent>()->deadPlayerUnitCount, 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleUnitViewTest, ASoldierFinishedAfterItsBarrackDiedGoesWithIt) {
    UnitInfo info;
    info.configId = 102;
    CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromPlayerBarrack(Ref<Scene>(game_), info);
    // The case exists only while the creation is still waiting, so the test stops if the view was
    // ready at once.
    ASSERT_FALSE(made.IsCompleted()) << "the soldier's view is still loading";
    BattleUnitHelper::Remove(game_, barrack_->Id);
    // Removing the barrack does not cancel the pending creation: it runs to its end and returns a
    // reference that is set but names a disposed unit. Code that awaits a new soldier therefore
    // has to check IsDisposed as well as null.
    Ref<BattleUnit> soldier = Run(std::move(made));
    ASSERT_TRUE(soldier);
    EXPECT_TRUE(soldier->IsDisposed());
    BattleUnitComponent* units = BattleUnitHelper::GetBattleUnitComponent(game_);
    EXPECT_EQ(BattleUnitComponentSystem::Get(units, soldier->Id), nullptr);
}

// The health bars: the enemy barrack's always shows its number, a soldier's only for a while after a hit.
TEST_F(BattleUnitViewTest, TheEnemyBarracksBarShowsItsNumberAndEasesAfterAHit) {
    auto* bars = chapter_->GetComponent<BattleBloodBarViewComponent>();
    ESBarracksBloodBar* bar = BattleBloodBarViewComponentSystem::Get(bars, enemy_->Id);
    ASSERT_NE(bar, nullptr);
    ESBarracksBloodBarViewComponent* view = bar->View();
    EXPECT_FLOAT_EQ(view->E_GroupCanvasGroup()->alpha, 1.0f);
    EXPECT_TRUE(view->E_HpTextLabel()->GetNode().ActiveSelf());
    const int hp = enemy_->GetComponent<BattleHpComponent>()->maxHp;
    EXPECT_EQ(view->E_HpTextLabel()->text, std::to_string(hp));

    // Integer halving drops the remainder, so the expected rest is written as hp - hp / 2. With
    // 101 points the hit takes 50 and leaves 51.
    Hit(barrack_.get(), enemy_.get(), hp / 2);
    EXPECT_EQ(view->E_HpTextLabel()->text, std::to_string(hp - hp / 2)) << "the number changes at once";
    driver_->Step(1);
    // One frame of 0.02 s: the bar moves 0.3 of the way, the white trail 0.1.
    EXPECT_NEAR(view->E_BarracksBloodBarImage()->FillAmount(), 1.0f - 0.5f * 0.3f, 0.01f);
    EXPECT_NEAR(view->E_BarracksBloodBarwhiteLineImage()->FillAmount(), 1.0f - 0.5f * 0.1f, 0.01f);
    EXPECT_FALSE(bar->isRemoving);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleUnitViewTest, ASoldiersBarShowsUntilSixSecondsAfterItsLastHit) {
    Ref<BattleUnit> soldier = Soldier();
    // No fight around it: only the test's blows land.
    soldier->RemoveComponent<BattleAIComponent>();
    enemy_->RemoveComponent<BattleAIComponent>();
    auto* bars = chapter_->GetComponent<BattleBloodBarViewComponent>();
    ESBarracksBloodBar* bar = BattleBloodBarViewComponentSystem::Get(bars, soldier->Id);
    ASSERT_NE(bar, nullptr);
    eng::CanvasGroup* group = bar->View()->E_GroupCanvasGroup();
    // A soldier's bar exists from its creation but stays transparent until the first hit.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(bar->View()->E_HpTextLabel()->GetNode().ActiveSelf());
    // One point of damage is enough to show the bar and leaves the soldier alive for the second
    // hit.
    Hit(enemy_.get(), soldier.get(), 1);
    driver_->Step(25);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    driver_->Step(125);  // 3 s after the hit
    Hit(enemy_.get(), soldier.get(), 1);
    // 250 frames bring the time to 8 s after the first hit but only 5 s after the second. A timer
    // that the second hit did not restart would have hidden the bar by now.
    driver_->Step(250);  // 5 s after the second hit
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the second hit keeps it up";
    // 75 frames more make 6.5 s since the second hit: past the six seconds, with half a second
    // left for the fade.
    driver_->Step(75);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(BattleUnitViewTest, TheStageWonClearsThePlayersSoldiersAndFadesEveryBar) {
    Ref<BattleUnit> soldier = Soldier();
    auto* bars = chapter_->GetComponent<BattleBloodBarViewComponent>();
    // The node is taken now because the bar gives up its view once it has faded, and the soldier
    // is gone by then.
    eng::Node* soldierBar =
        BattleBloodBarViewComponentSystem::Get(bars, soldier->Id)->View()->uiTransform.Get();
    Hit(soldier.get(), enemy_.get(), 1000000);
    // 60 frames are 1.2 s: the barrack's 0.8 s death clip ends, the stage completes and the fades
    // begin.
    driver_->Step(60);
    EXPECT_TRUE(stage_->isComplete);
    EXPECT_TRUE(soldier->IsDisposed());
    EXPECT_TRUE(barrack_->GetComponent<BattleSpawnComponent>()->battleUnitIdList.empty());
    for (auto& [id, child] : bars->Children())
        EXPECT_TRUE(Entity::Cast<ESBarracksBloodBar>(child.get())->isRemoving) << id;
    // Half a second lets the fades finish, after which the bars' nodes are back in the pool while
    // their entities are still children here.
    driver_->Step(25);
    EXPECT_FALSE(soldierBar->ActiveSelf()) << "back in its pool";
    for (auto& [id, child] : bars->Children()) {
        auto* bar = Entity::Cast<ESBarracksBloodBar>(child.get());
        EXPECT_FALSE(bar->View() || bar->isSet) << id << ": a faded bar keeps drawing into a pooled object";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A save on pause during the enemy barrack's death clip holds it with 0 hit points while its stage is not
// complete yet; the app killed then, the next entry must not bring back a barrack nothing can finish.
using BattleDeathSaveTest = test::BattleTest;

TEST_F(BattleDeathSaveTest, ABarrackSavedDuringItsDeathClipFallsOnTheNextEntryAndCompletesItsStage) {
    Await(BattleChapterHelper::EnterChapter(Ref<BattleChapter>(Chapter(1))));
    BattleUnit* enemy = BattleStageSystem::GetStageBarrack(Stage(1, 11));
    ASSERT_NE(enemy, nullptr);
    // What the save sees while the clip plays (the stage tie is not saved and goes with the old scene).
    enemy->RemoveComponent<BattleUnitCheckStageComponent>();
    // Written straight into the component, so no death handling runs and the save holds a barrack
    // with 0 points.
    enemy->GetComponent<BattleHpComponent>()->currentHp = 0;
    // The scene is rebuilt from the save, so the enemy pointer must not be used past this line;
    // the stage is looked up afresh instead.
    Restart();
    // Loading alone does not finish the stage. This makes sure that the completion seen below
    // comes from entering the chapter.
    ASSERT_FALSE(Stage(1, 11)->isComplete);

    Await(BattleChapterHelper::EnterChapter(Ref<BattleChapter>(Chapter(1))));
    EXPECT_TRUE(Stage(1, 11)->isComplete);
    EXPECT_EQ(BattleStageSystem::GetStageBarrack(Stage(1, 11)), nullptr);
}

}  // namespace
}  // namespace forge
