// The two chosen-table boosts of a world on the fake clock, each case run for both twins: the seeded choice
// of three tables, the cycle from spawn to the second end, the formulas of exactly the chosen tables, what a
// load keeps in each stage, the day's counted claims, and a world reset in the middle of a period.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "boosts/model/ChooseItemComponents.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/FeatureComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/util/RandomGenerator.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "store/model/AdInterstitialComponents.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

// What the boosts' events showed: the starts, and the chosen tables still listed at each stop.
struct ChosenEventLog {
    int spawns = 0;
    int starts = 0;
    std::vector<size_t> chosenAtStop;
    int refreshes = 0;
};

ChosenEventLog& ChosenLog() {
    static ChosenEventLog log;
    return log;
}

FORGE_EVENT(ChooseItemDoubleIncomeSpawnFinishEventChosenTest, SceneType::Client,
            ChooseItemDoubleIncomeSpawnFinishEvent) {
    ++ChosenLog().spawns;
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesSpawnFinishEventChosenTest, SceneType::Client,
            ChooseItemReduceTimesSpawnFinishEvent) {
    ++ChosenLog().spawns;
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeActionStartEventChosenTest, SceneType::Client,
            ChooseItemDoubleIncomeActionStartEvent) {
    ++ChosenLog().starts;
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStartEventChosenTest, SceneType::Client,
            ChooseItemReduceTimesActionStartEvent) {
    ++ChosenLog().starts;
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeActionStopEventChosenTest, SceneType::Client,
            ChooseItemDoubleIncomeActionStopEvent) {
    ChosenLog().chosenAtStop.push_back(a.data ? a.data->selectedItemInfos.size() : 99);
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStopEventChosenTest, SceneType::Client,
            ChooseItemReduceTimesActionStopEvent) {
    ChosenLog().chosenAtStop.push_back(a.data ? a.data->selectedItemInfos.size() : 99);
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeDailyTimesRefreshEventChosenTest, SceneType::Client,
            ChooseItemDoubleIncomeDailyTimesRefreshEvent) {
    ++ChosenLog().refreshes;
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesDailyTimesRefreshEventChosenTest, SceneType::Client,
            ChooseItemReduceTimesDailyTimesRefreshEvent) {
    ++ChosenLog().refreshes;
    co_return;
}

// The twins as the cases see them.
struct CrazyTwin {
    using Boost = ChooseItemDoubleIncomeComponent;
    using Sys = ChooseItemDoubleIncomeComponentSystem;
    // Crazy forging counts only its first claim; its extension and diamond claims are free of the count.
    static constexpr bool kExtensionCounted = false;
};
struct ReduceTwin {
    using Boost = ChooseItemReduceTimesComponent;
    using Sys = ChooseItemReduceTimesComponentSystem;
    static constexpr bool kExtensionCounted = true;
};

template <class Twin>
class ChosenTableBoostsTest : public test::GameTest {
protected:
    using Boost = typename Twin::Boost;
    using Sys = typename Twin::Sys;

    void SetUp() override {
        GameTest::SetUp();
        UniversalConfig u = test::GameUniversalConfig();
        u.ChooseItemDoubleIncomeSpawnerDuration = 30;
        u.ChooseItemDoubleIncomeMulValue = 3;
        u.ChooseItemDoubleIncomeActionAdRewardValue = 20;
        u.ChooseItemDoubleIncomeActionContinuanceAdRewardValue = 10;
        u.ChooseItemDoubleIncomeGemCost = 7;
        u.ChooseItemReduceTimesSpawnerDuration = 30;
        u.ChooseItemReduceTimesMulValue = 2;
        u.ChooseItemReduceTimesActionAdRewardValue = 20;
        u.ChooseItemReduceTimesActionContinuanceAdRewardValue = 10;
        u.ChooseItemReduceTimesGemCost = 7;
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        // World 1 gets five tables: 101-104 on line 1, 201 on line 2.
        files_[std::string(TbForgingTable::kFileKey)] = testing::KeyedFile(std::vector<DocForgingTable>{
            test::TableRow(101, 1, 1, 102, 0, 1, 10, 5), test::TableRow(102, 1, 1, 103, 101, 1, 11, 3),
            test::TableRow(103, 1, 1, 104, 102, 1, 12, 4), test::TableRow(104, 1, 1, 0, 103, 1, 13, 6),
            test::TableRow(201, 1, 2, 0, 0, 2, 12, 4), test::TableRow(301, 2, 3, 302, 0, 1, 13, 5),
            test::TableRow(302, 2, 3, 0, 301, 1, 14, 5)});
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        ads_ = scene_->AddComponent<AdComponent>();
        loop_ = ads_->AddComponent<AdInterstitialLoopComponent>();
        WorldSystem::UnlockFirst(WorldOf(1));
        ChosenLog() = {};
    }

    // Unlocks the first `n` tables of world 1, in line order.
    void UnlockTables(int n) {
        const int ids[] = {101, 102, 103, 104, 201};
        auto* lines = WorldOf(1)->template GetComponent<ProductionLineComponent>();
        for (int i = 0; i < n && i < 5; ++i) {
            ForgingTable* table = Table(ids[i]);
            ProductionLine* line =
                table->template GetParent<ForgingTableComponent>()->template GetParent<ProductionLine>();
            ProductionLineComponentSystem::AddUnlockChild(lines, line->configId);
            ForgingTableComponentSystem::AddUnlockChild(line->template GetComponent<ForgingTableComponent>(),
                                                        ids[i]);
        }
    }
    Boost* B(int world = 1) { return WorldOf(world)->template GetComponent<Boost>(); }
    std::vector<int32_t> ChosenIds(const Boost* b) {
        std::vector<int32_t> ids;
        for (const EntityInfo& e : b->selectedItemInfos) ids.push_back(e.selfConfigId);
        return ids;
    }
    size_t Keys(const Entity* holder) {
        return static_cast<size_t>(
            std::count(loop_->spawnLockKeyList.begin(), loop_->spawnLockKeyList.end(), holder->InstanceId()));
    }
    // Saves the world's boost and loads it back in its place.
    Boost* Reload() {
        const std::vector<uint8_t> bytes = BsonHelper2::Serialize(*B());
        WorldOf(1)->template RemoveComponent<Boost>();
        Ref<Boost> loaded = BsonHelper2::Deserialize<Boost>(bytes);
        WorldOf(1)->AddComponent(loaded.get());
        return B();
    }
    // A claimed first period on chosen tables.
    Boost* Running() {
        UnlockTables(5);
        Sys::StartNewOne(B());
        Sys::ChooseItems(B());
        EXPECT_TRUE(Sys::ClaimAdReward(B()));
        return B();
    }

    Ref<AdComponent> ads_;
    Ref<AdInterstitialLoopComponent> loop_;
};

using Twins = ::testing::Types<CrazyTwin, ReduceTwin>;
TYPED_TEST_SUITE(ChosenTableBoostsTest, Twins);

TYPED_TEST(ChosenTableBoostsTest, TheSeededChoiceTakesThreeDistinctUnlockedTablesAndKeepsThemForTheCycle) {
    using Sys = typename TypeParam::Sys;
    this->UnlockTables(5);
    std::set<int32_t> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomGenerator::Seed(seed);
        Sys::StartNewOne(this->B());
        Sys::ChooseItems(this->B());
        const std::vector<int32_t> ids = this->ChosenIds(this->B());
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 3u) << "no table twice";
        for (const EntityInfo& e : this->B()->selectedItemInfos) {
            EXPECT_EQ(e.worldConfigId, 1);
            EXPECT_EQ(e.ParentConfigId, e.selfConfigId / 100);
            EXPECT_EQ(Sys::GetForgingTableFromInfo(this->B(), e), this->Table(e.selfConfigId));
        }
        seen.insert(ids.begin(), ids.end());
        // The window opened again in the same cycle shows the same tables.
        Sys::ChooseItems(this->B());
        EXPECT_EQ(this->ChosenIds(this->B()), ids);
        // The same seed draws the same tables.
        RandomGenerator::Seed(seed);
        Sys::StartNewOne(this->B());
        Sys::ChooseItems(this->B());
        EXPECT_EQ(this->ChosenIds(this->B()), ids);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{101, 102, 103, 104, 201})) << "every unlocked table can be drawn";

    struct Case {
        int unlocked;
        size_t chosen;
    };
    for (const Case& c : std::vector<Case>{{2, 2}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked");
        this->scene_->template RemoveComponent<WorldComponent>();
        this->scene_->template RemoveComponent<PlayerInfoComponent>();
        this->NewGame();
        WorldSystem::UnlockFirst(this->WorldOf(1));
        this->UnlockTables(c.unlocked);
        Sys::ChooseItems(this->B());
        EXPECT_EQ(this->B()->selectedItemInfos.size(), c.chosen);
        EXPECT_TRUE(this->B()->hasChoseItems);
    }
    // A world without an unlocked table: an empty choice, and a claim that lights nothing.
    Sys::ChooseItems(this->B(2));
    EXPECT_TRUE(this->B(2)->hasChoseItems);
    EXPECT_TRUE(this->B(2)->selectedItemInfos.empty());
}

TYPED_TEST(ChosenTableBoostsTest, TheCycleRunsFromSpawnThroughTheExtensionToANewSpawn) {
    using Sys = typename TypeParam::Sys;
    this->UnlockTables(5);
    auto* b = this->B();
    EXPECT_FALSE(Sys::ClaimAdReward(b)) << "nothing to claim before the tables are chosen";
    Sys::StartNewOne(b);
    ASSERT_NE(b->spawnTimerId, 0);
    this->Run(29900, 100);
    EXPECT_FALSE(b->isSpawn);
    this->Run(200, 100);
    EXPECT_TRUE(b->isSpawn);
    EXPECT_EQ(ChosenLog().spawns, 1);
    EXPECT_EQ(b->spawnTimerId, 0);

    Sys::ChooseItems(b);
    const std::vector<int32_t> chosen = this->ChosenIds(b);
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    EXPECT_EQ(this->Keys(b), 1u) << "a running boost holds the interstitials back";
    EXPECT_EQ(ChosenLog().starts, 1);
    this->Run(10000, 100);
    // A second claim lengthens the period: no second countdown, no second start.
    const int64_t timer = b->actionTimerId;
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    EXPECT_EQ(b->actionTimerId, timer);
    EXPECT_EQ(ChosenLog().starts, 1);
    EXPECT_FLOAT_EQ(b->actionRestTime, 30000);
    this->Run(29900, 100);
    EXPECT_FALSE(b->isContinuance);
    this->Run(200, 100);

    // First end: the tables stay, the extension is on offer, the lock is given back, no spawn.
    EXPECT_TRUE(b->isContinuance);
    EXPECT_FALSE(Sys::HasActionRestTime(b));
    EXPECT_EQ(this->ChosenIds(b), chosen);
    EXPECT_EQ(this->Keys(b), 0u);
    EXPECT_EQ(b->spawnTimerId, 0);
    EXPECT_EQ(ChosenLog().chosenAtStop, std::vector<size_t>{3});
    Sys::ChooseItems(b);
    EXPECT_EQ(this->ChosenIds(b), chosen) << "the extension offer shows the same tables";

    ASSERT_TRUE(Sys::ClaimContinuanceAdReward(b));
    EXPECT_FLOAT_EQ(b->actionRestTime, 10000);
    EXPECT_EQ(ChosenLog().starts, 2);
    EXPECT_EQ(this->Keys(b), 1u);
    this->Run(10100, 100);
    // Second end: the stop came while the tables were still chosen, then a new cycle began.
    EXPECT_EQ(ChosenLog().chosenAtStop, (std::vector<size_t>{3, 3}));
    EXPECT_FALSE(b->isContinuance);
    EXPECT_FALSE(b->hasChoseItems);
    EXPECT_TRUE(b->selectedItemInfos.empty());
    EXPECT_NE(b->spawnTimerId, 0);
    EXPECT_EQ(this->Keys(b), 0u);
    this->Run(30100, 100);
    EXPECT_EQ(ChosenLog().spawns, 2);

    // A decline in the extension stage starts the next cycle at once; the pending countdown is the only one.
    Sys::ChooseItems(b);
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    this->Run(20100, 100);
    ASSERT_TRUE(b->isContinuance);
    Sys::StartNewOne(b);
    EXPECT_FALSE(b->isContinuance);
    EXPECT_TRUE(b->selectedItemInfos.empty());
    const int64_t spawn = b->spawnTimerId;
    ASSERT_NE(spawn, 0);
    Sys::StartNewOne(b);
    EXPECT_EQ(b->spawnTimerId, spawn) << "a second start keeps the pending countdown";
    this->Run(30100, 100);
    EXPECT_EQ(ChosenLog().spawns, 3) << "one countdown, one offer";
}

TYPED_TEST(ChosenTableBoostsTest, TheFormulasChangeExactlyTheChosenTablesWhileTheBoostRuns) {
    using Sys = typename TypeParam::Sys;
    this->UnlockTables(5);
    const std::vector<int32_t> all = {101, 102, 103, 104, 201};
    std::vector<double> income;
    std::vector<int32_t> strokes;
    for (int32_t id : all) {
        income.push_back(NumericalCalculationComponentSystem::GetIncome(Numerical(), this->Table(id)));
        strokes.push_back(
            NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), this->Table(id)));
    }
    auto* b = this->B();
    Sys::ChooseItems(b);
    const std::vector<int32_t> chosen = this->ChosenIds(b);
    auto isChosen = [&](int32_t id) { return std::find(chosen.begin(), chosen.end(), id) != chosen.end(); };
    auto expectFormulas = [&](bool running) {
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE("table " + std::to_string(all[i]));
            const bool effect = running && isChosen(all[i]);
            const double gotIncome =
                NumericalCalculationComponentSystem::GetIncome(Numerical(), this->Table(all[i]));
            const int32_t gotStrokes =
                NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), this->Table(all[i]));
            if constexpr (std::is_same_v<TypeParam, CrazyTwin>) {
                EXPECT_DOUBLE_EQ(gotIncome, effect ? income[i] * 3 : income[i]);
                EXPECT_EQ(gotStrokes, strokes[i]);
            } else {
                EXPECT_DOUBLE_EQ(gotIncome, income[i]);
                EXPECT_EQ(gotStrokes, effect ? 2 : strokes[i]);
            }
            EXPECT_EQ(Sys::GetMulValue(b, ForgingTableSystem::GetEntityInfo(this->Table(all[i]))) != 1,
                      effect);
        }
    };
    expectFormulas(false);  // chosen, not running: factor 1 everywhere
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    expectFormulas(true);
    this->Run(20100, 100);
    expectFormulas(false);  // first end
    // A table of another world with the same table and line ids is not chosen.
    EntityInfo elsewhere = b->selectedItemInfos.front();
    elsewhere.worldConfigId = 2;
    ASSERT_TRUE(Sys::ClaimContinuanceAdReward(b));
    EXPECT_FALSE(Sys::IsTakeEffect(b, elsewhere));
    expectFormulas(true);
}

TYPED_TEST(ChosenTableBoostsTest, ALoadResumesARunningPeriodAndStartsEveryOtherStageOver) {
    using Sys = typename TypeParam::Sys;
    // Waiting: the spawn countdown starts over in full.
    this->UnlockTables(5);
    Sys::StartNewOne(this->B());
    this->Run(20000, 100);
    auto* b = this->Reload();
    ASSERT_NE(b->spawnTimerId, 0);
    this->Run(29900, 100);
    EXPECT_FALSE(b->isSpawn);
    this->Run(200, 100);
    EXPECT_TRUE(b->isSpawn);

    // Chosen, not claimed: the choice is dropped.
    Sys::ChooseItems(b);
    b = this->Reload();
    EXPECT_FALSE(b->hasChoseItems);
    EXPECT_TRUE(b->selectedItemInfos.empty());
    EXPECT_FALSE(b->isSpawn) << "an offer that waited is offered again only after a new countdown";

    // Running: 12 s left resume with the same tables, one lock key, one start event.
    Sys::ChooseItems(b);
    const std::vector<int32_t> chosen = this->ChosenIds(b);
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    this->Run(8000, 100);
    const int startsBefore = ChosenLog().starts;
    b = this->Reload();
    EXPECT_FLOAT_EQ(b->actionRestTime, 12000);
    EXPECT_EQ(this->ChosenIds(b), chosen);
    EXPECT_NE(b->actionTimerId, 0);
    EXPECT_EQ(this->Keys(b), 1u);
    EXPECT_EQ(this->loop_->spawnLockKeyList.size(), 1u) << "the old component's key went with it";
    EXPECT_EQ(ChosenLog().starts, startsBefore + 1);
    this->Run(12100, 100);
    EXPECT_TRUE(b->isContinuance);

    // Extension offered: a new cycle without the choice.
    b = this->Reload();
    EXPECT_FALSE(b->isContinuance);
    EXPECT_TRUE(b->selectedItemInfos.empty());
    EXPECT_NE(b->spawnTimerId, 0);

    // Running extension: resumes and still ends the cycle at its end.
    Sys::ChooseItems(b);
    ASSERT_TRUE(Sys::ClaimAdReward(b));
    this->Run(20100, 100);
    ASSERT_TRUE(Sys::ClaimContinuanceAdReward(b));
    this->Run(4000, 100);
    b = this->Reload();
    EXPECT_TRUE(b->isContinuance);
    EXPECT_FLOAT_EQ(b->actionRestTime, 6000);
    this->Run(6100, 100);
    EXPECT_FALSE(b->isContinuance);
    EXPECT_TRUE(b->selectedItemInfos.empty());

    // A save from before the choice of tables: no gate, no list; it gets its gate and starts a cycle.
    this->WorldOf(1)->template RemoveComponent<typename TypeParam::Boost>();
    Ref<typename TypeParam::Boost> old = BsonHelper2::DeserializeFromJson<typename TypeParam::Boost>(
        R"({"actionRestTime": 0.0, "dailyTimes": 2})");
    this->WorldOf(1)->AddComponent(old.get());
    b = this->B();
    EXPECT_NE(b->template GetComponent<FeatureComponent>(), nullptr);
    EXPECT_EQ(b->dailyTimes, 2);
    EXPECT_NE(b->spawnTimerId, 0);
}

TYPED_TEST(ChosenTableBoostsTest, WithAdsBoughtOffFiveCountedClaimsPassEachDayInEveryWorld) {
    using Sys = typename TypeParam::Sys;
    this->UnlockTables(5);
    this->ads_->isRemoveAll = true;
    this->wallet_->diamond = 100;
    auto* b = this->B();
    Sys::ChooseItems(b);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Sys::ClaimAdReward(b)) << "claim " << i + 1;
    EXPECT_EQ(b->dailyTimes, 5);
    EXPECT_FALSE(Sys::CanDailyClaim(b));
    const float rest = b->actionRestTime;
    EXPECT_FALSE(Sys::ClaimAdReward(b)) << "the sixth is refused";
    EXPECT_FLOAT_EQ(b->actionRestTime, rest);
    // The diamond claim goes through the twin's extension add: refused with the count when it is counted.
    EXPECT_EQ(Sys::CliamGemReward(b), !TypeParam::kExtensionCounted);
    EXPECT_DOUBLE_EQ(this->wallet_->diamond, TypeParam::kExtensionCounted ? 100 : 93);
    this->wallet_->diamond = 6;
    EXPECT_FALSE(Sys::CanClaimGemRewrd(b));
    EXPECT_FALSE(Sys::CliamGemReward(b)) << "short of diamonds";
    EXPECT_DOUBLE_EQ(this->wallet_->diamond, 6);

    // Midnight resets the count of every world's boost.
    this->B(2)->dailyTimes = 4;
    EventSystem::Instance()->Publish(this->scene_.get(), DailyMidnightResetEvent{});
    EXPECT_EQ(b->dailyTimes, 0);
    EXPECT_EQ(this->B(2)->dailyTimes, 0);
    EXPECT_EQ(ChosenLog().refreshes, 4) << "both twins of both worlds";
    EXPECT_TRUE(Sys::ClaimAdReward(b));
    EXPECT_EQ(b->dailyTimes, 1);
    // With ads shown nothing is counted.
    this->ads_->isRemoveAll = false;
    EXPECT_TRUE(Sys::ClaimAdReward(b));
    EXPECT_EQ(b->dailyTimes, 1);
}

TYPED_TEST(ChosenTableBoostsTest, AWorldResetDuringAPeriodLeavesNoTimerAndGivesTheLockBack) {
    using Sys = typename TypeParam::Sys;
    auto* b = this->Running();
    Sys::StartNewOne(b);  // does nothing while the period runs
    EXPECT_TRUE(Sys::HasActionRestTime(b));
    ASSERT_NE(b->spawnTimerId, 0) << "the spawn countdown is still pending";
    ASSERT_EQ(this->Keys(b), 1u);
    WorldSystem::RemoveComponents(this->WorldOf(1));
    WorldSystem::AddComponents(this->WorldOf(1));
    EXPECT_TRUE(this->loop_->spawnLockKeyList.empty());
    // Old timers firing on the disposed boost would fail under the sanitizers.
    this->Run(60000, 500);
    EXPECT_EQ(ChosenLog().spawns, 0);
    EXPECT_FALSE(this->B()->isSpawn);
    EXPECT_EQ(this->B()->actionTimerId, 0);
    EXPECT_EQ(this->B()->spawnTimerId, 0) << "the new boost waits for its gate's start";
}

}  // namespace
}  // namespace forge
