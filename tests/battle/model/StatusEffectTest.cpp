// Status effects on battle units: the registry, applying and applying again, the timed effects on the game
// clock, the spawn hooks that pass effects on to soldiers, and what a barrack's save carries over.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "battle/model/BattleDamage.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleEffectViews.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

// The time left that each timer start event carried, in the order of the events. It is copied when
// the event comes, so the timer's later countdown does not change it.
std::vector<int64_t> timerStarts;
FORGE_EVENT(StatusEffectTimerStartEventTrace, SceneType::Client, StatusEffectTimerStartEvent) {
    timerStarts.push_back(a.data->restTime);
    co_return;
}

class StatusEffectTest : public test::BattleTest {
public:
    // Cleared after the base set-up, so a test sees only the timers started from its own body on.
    void SetUp() override {
        BattleTest::SetUp();
        timerStarts.clear();
    }

    // A plain player unit. The tests also use one in the role of a barrack, as the effects are put
    // on it directly.
    Ref<BattleUnit> Soldier() {
        UnitInfo info;
        info.configId = 101;
        info.unitType = UnitType::PlayerBarrackUnit;
        info.campType = EBattleCampType::Player;
        return NewUnit(info);
    }

    // Null when the unit does not carry the effect; the tests read that as ended or never applied.
    static StatusEffect* Effect(BattleUnit* unit, int32_t id) {
        return StatusEffectComponentSystem::Get(unit->GetComponent<StatusEffectComponent>(), id);
    }
    // The effect has to be on the unit and to own a timer component. Even an effect that is not
    // timed has one, with 0 left.
    static int64_t RestTime(BattleUnit* unit, int32_t id) {
        return Effect(unit, id)->GetComponent<StatusEffectTimerComponent>()->restTime;
    }
};

TEST_F(StatusEffectTest, TheRegistryKnowsEveryHandlerAndItsHooks) {
    auto* dispatcher = StatusEffectComponentDispatcher::Instance;
    ASSERT_NE(dispatcher, nullptr);
    for (const char* name :
         {"SE_Shield", "SE_SelfExplosion", "SE_SpawnUnitAddShield", "SE_SpawnUnitAddExplosion"})
        EXPECT_NE(StatusEffectComponentDispatcherSystem::Get(dispatcher, name), nullptr) << name;
    EXPECT_EQ(StatusEffectComponentDispatcherSystem::Get(dispatcher, "SE_Missing"), nullptr);
    // Each handler's one hook, filed under its kind.
    const std::pair<const char*, std::type_index> hooks[] = {
        {"SE_Shield", typeid(IStatusEffectBeforeTakeDamageEventSystem<AttackResult>)},
        {"SE_SelfExplosion", typeid(IStatusEffectAfterTakeDamageEventSystem<AttackResult>)},
        {"SE_SpawnUnitAddShield", typeid(IStatusEffectUnitSpawnUnitEventSystem<BattleUnit*>)},
        {"SE_SpawnUnitAddExplosion", typeid(IStatusEffectUnitSpawnUnitEventSystem<BattleUnit*>)},
    };
    for (const auto& [name, kind] : hooks) {
        const TypeInfo* handler = StatusEffectComponentDispatcherSystem::Get(dispatcher, name);
        // Exactly one: none would leave the effect without its action, and two would run it twice
        // for one event.
        EXPECT_EQ(StatusEffectComponentDispatcherSystem::GetSystems(dispatcher, *handler, kind).size(), 1u)
            << name;
    }
}

TEST_F(StatusEffectTest, AShieldIsPutOnOnceAndAppliedAgainChangesNothing) {
    Ref<BattleUnit> unit = Soldier();
    StatusEffectHelper::Apply(unit.get(), 1);
    StatusEffect* shield = Effect(unit.get(), 1);
    ASSERT_NE(shield, nullptr);
    // Apply was given no caster, so the unit counts as its own.
    EXPECT_EQ(shield->caster.get(), unit.get());
    auto* view = unit->GetComponent<BattleShieldComponentView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->path, "Shield");
    StatusEffectHelper::Apply(unit.get(), 1);
    // The same object, not an equal one: applying again keeps the first effect and does not
    // replace it.
    EXPECT_EQ(Effect(unit.get(), 1), shield);
    EXPECT_EQ(unit->GetComponent<StatusEffectComponent>()->Children().Count(), 1u);
    EXPECT_EQ(RestTime(unit.get(), 1), 0) << "a shield is not timed";

    // A row whose class is missing gives an effect without a handler that does nothing.
    StatusEffectHelper::Apply(unit.get(), 5);
    ASSERT_NE(Effect(unit.get(), 5), nullptr);
    EXPECT_EQ(Effect(unit.get(), 5)->handler, nullptr);
}

TEST_F(StatusEffectTest, ATimedEffectCountsWholeSecondsOfGameTimeAndAnotherApplicationLengthensIt) {
    Ref<BattleUnit> barrack = Soldier();
    StatusEffectHelper::Apply(barrack.get(), 3);
    EXPECT_EQ(RestTime(barrack.get(), 3), 1500);
    EXPECT_EQ(timerStarts, (std::vector<int64_t>{1500}));
    // The time left goes down in steps of a second: the first takes 1500 to 500, and the second,
    // at 2000 ms, uses up the rest.
    Run(1000);
    EXPECT_EQ(RestTime(barrack.get(), 3), 500);
    Run(980);
    ASSERT_NE(Effect(barrack.get(), 3), nullptr) << "1500 ms last two whole seconds";
    // This brings the sum to 2020 ms. The checks stand 20 ms before and after the step at 2000, so
    // they do not depend on the exact frame it falls in.
    Run(40);
    EXPECT_EQ(Effect(barrack.get(), 3), nullptr);

    StatusEffectHelper::Apply(barrack.get(), 3);
    Run(1000);
    // The second application adds its whole time to what is left: 500 + 1500 = 2000.
    StatusEffectHelper::Apply(barrack.get(), 3);
    EXPECT_EQ(RestTime(barrack.get(), 3), 2000);
    // Paused game time (an advertisement) holds the clock.
    TimeScaleComponentSystem::Pause(scene_->GetComponent<TimeScaleComponent>());
    Run(5000);
    TimeScaleComponentSystem::Restart(scene_->GetComponent<TimeScaleComponent>());
    // The 5000 ms of the pause do not count. The 2000 ms left need two more steps, so 1980 is just
    // short of the end and 40 more is past it.
    Run(1980);
    ASSERT_NE(Effect(barrack.get(), 3), nullptr);
    Run(40);
    EXPECT_EQ(Effect(barrack.get(), 3), nullptr);
}

TEST_F(StatusEffectTest, WhileABarracksSpawnEffectRunsEverySoldierItSpawnsGetsItsEffect) {
    Ref<BattleUnit> barrack = Soldier();
    Ref<BattleUnit> before = Soldier();
    // The barrack has no effect yet, so the spawn hook has nothing to pass on. This shows that the
    // effects found further down come from the barrack and not from the spawning itself.
    StatusEffectHelper::UnitSpawnUnitEvent(barrack.get(), before.get());
    EXPECT_EQ(before->GetComponent<StatusEffectComponent>()->Children().Count(), 0u);

    StatusEffectHelper::Apply(barrack.get(), 3);
    // Effect 3 hands a shield (1) to each spawned soldier and effect 4 a fuse (2). Both run side
    // by side on the barrack.
    StatusEffectHelper::Apply(barrack.get(), 4);
    Ref<BattleUnit> soldier = Soldier();
    StatusEffectHelper::UnitSpawnUnitEvent(barrack.get(), soldier.get());
    EXPECT_NE(Effect(soldier.get(), 1), nullptr) << "a shield";
    EXPECT_NE(Effect(soldier.get(), 2), nullptr) << "a fuse";
    EXPECT_NE(soldier->GetComponent<BattleSelfExplosionComponentView>(), nullptr);

    // Long enough for the 1500 ms of effect 3, which end with the second step, but not for effect
    // 4, so the next soldier gets the fuse alone.
    Run(2020);
    ASSERT_EQ(Effect(barrack.get(), 3), nullptr) << "the shields' time is over";
    Ref<BattleUnit> later = Soldier();
    StatusEffectHelper::UnitSpawnUnitEvent(barrack.get(), later.get());
    EXPECT_EQ(Effect(later.get(), 1), nullptr);
    EXPECT_NE(Effect(later.get(), 2), nullptr);
}

TEST_F(StatusEffectTest, ABarracksSaveKeepsItsTimedEffectsWithTimeLeftAndTheyRunOn) {
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    BattleUnit* player = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    StatusEffectHelper::Apply(player, 1);
    StatusEffectHelper::Apply(player, 4);
    Run(3000);
    // 7000 left after 3000 ms, so the effect began with 10000.
    ASSERT_EQ(RestTime(player, 4), 7000);
    // Drops the start recorded by Apply, so that the list below holds only what the restored
    // barrack announces.
    timerStarts.clear();

    Restart();
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    // Fetched again, as the barrack is built anew from the save and the earlier pointer does not
    // lead to it.
    player = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Effect(player, 1), nullptr) << "a shield has no time and is not carried over";
    EXPECT_EQ(player->GetComponent<StatusEffectComponent>()->Children().Count(), 1u);
    ASSERT_NE(Effect(player, 4), nullptr);
    EXPECT_EQ(RestTime(player, 4), 7000);
    EXPECT_EQ(timerStarts, (std::vector<int64_t>{7000})) << "the restored timer announces itself again";
    // The restored timer goes on from 7000 and does not begin again at 10000: seven steps end it.
    Run(7020);
    EXPECT_EQ(Effect(player, 4), nullptr);
}

}  // namespace
}  // namespace forge
