// The casks and clock pickups of a world on the fake clock: spawning up to the maximum, the claims, the
// clock cycle with its extension, what a load keeps, and that a world reset leaves no timer behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boosts/PickupViews.h"
#include "boosts/model/ChooseItemComponents.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/FeatureComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using CaskSys = CaskCurrencyInEnvironmentInfoSystem;
using ClockSys = ClockInEnvironmentComponentSystem;

class PickupsTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        u_ = test::GameUniversalConfig();
        u_.CaskMoneyInEnvironmentSpawnDuration = 10;
        u_.CaskMoneyInEnvironmentMaxCount = 2;
        u_.CaskMoneyInEnvironmentRewardMulRange = {3.0f, 3.0f};
        u_.CaskMoneyInEnvironmentAdRewardMulValue = 10;
        u_.CaskDiamondInEnvironmentSpawnDuration = 20;
        u_.CaskDiamondInEnvironmentMaxCount = 1;
        u_.CaskDiamondInEnvironmentRewardValue = 5;
        u_.CaskDiamondInEnvironmentAdRewardMulValue = 3;
        u_.ClockInEnvironmentSpawnDuration = 30;
        u_.ClockInEnvironmentMaxCount = 1;
        u_.ClockInEnvironmentRewardValue = 60;
        u_.ClockInEnvironmentAdRewardValue = 90;
        u_.ClockInEnvironmentContinuanceAdRewardValue = 120;
        Configure();
    }
    void Configure() {
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u_);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        WorldSystem::UnlockFirst(WorldOf(1));
    }
    CaskCurrencyInEnvironmentComponent* Casks() { return WorldOf(1)->GetComponent<CaskCurrencyInEnvironmentComponent>(); }
    CaskCurrencyInEnvironmentInfo* Kind(CaskCurrencyType kind) {
        return CaskCurrencyInEnvironmentComponentSystem::GetInfo(Casks(), kind);
    }
    ClockInEnvironmentComponent* Clock() { return WorldOf(1)->GetComponent<ClockInEnvironmentComponent>(); }
    // The gates of the fixture's worlds have no row, so they are open; the unlock checks start the waits.
    void OpenGates() {
        for (auto& [kind, info] : Casks()->caskCurrencyInEnvironmentInfoDict) CaskSys::CheckStartSpawnTimer(info.get());
        ClockSys::CheckStartSpawnTimer(Clock());
    }
    // Saves the world's pickup component and loads it back in its place.
    template <typename T>
    T* Reload() {
        const std::vector<uint8_t> bytes = BsonHelper2::Serialize(*WorldOf(1)->GetComponent<T>());
        WorldOf(1)->RemoveComponent<T>();
        Ref<T> loaded = BsonHelper2::Deserialize<T>(bytes);
        WorldOf(1)->AddComponent(loaded.get());
        return WorldOf(1)->GetComponent<T>();
    }
    double Income() { return NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), WorldOf(1)); }

    UniversalConfig u_;
};

TEST_F(PickupsTest, EachKindSpawnsOnItsTimerUpToItsMaximumAndAClaimStartsTheNextWait) {
    struct Case {
        const char* name;
        int moneyMax;
        int64_t runMs;
        size_t money, diamond;
        bool moneyWaits, diamondWaits;
    };
    const std::vector<Case> cases = {
        {"one money cask after 10 s", 2, 10500, 1, 0, true, true},
        {"both money casks and the diamond one", 2, 40500, 2, 1, false, false},
        {"a maximum of 0 never spawns", 0, 40500, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u_.CaskMoneyInEnvironmentMaxCount = c.moneyMax;
        scene_->RemoveComponent<WorldComponent>();
        scene_->RemoveComponent<PlayerInfoComponent>();
        Configure();
        OpenGates();
        Run(c.runMs, 100);
        EXPECT_EQ(Kind(CaskCurrencyType::Money)->caskCurrencyInEnvironments.size(), c.money);
        EXPECT_EQ(Kind(CaskCurrencyType::Diamond)->caskCurrencyInEnvironments.size(), c.diamond);
        EXPECT_EQ(Kind(CaskCurrencyType::Money)->spawnTimerId != 0, c.moneyWaits);
        EXPECT_EQ(Kind(CaskCurrencyType::Diamond)->spawnTimerId != 0, c.diamondWaits);
    }
    // Full: a claim frees the point and the next cask takes a full wait.
    CaskCurrencyInEnvironmentInfo* diamond = Kind(CaskCurrencyType::Diamond);
    diamond->caskCurrencyInEnvironments[0]->pointIndex = 4;
    CaskSys::RemoveOne(diamond, diamond->caskCurrencyInEnvironments[0].get());
    EXPECT_EQ(diamond->cacheSpawnPointIndexList, std::vector<int32_t>{4});
    EXPECT_NE(diamond->spawnTimerId, 0);
    Run(19500, 100);
    EXPECT_TRUE(diamond->caskCurrencyInEnvironments.empty());
    Run(1000, 100);
    EXPECT_EQ(diamond->caskCurrencyInEnvironments.size(), 1u);
}

TEST_F(PickupsTest, ClaimsPayTheBaseOrTheBiggerRewardAndOnlyTheBaseClearsTheFirstTime) {
    struct Case {
        CaskCurrencyType kind;
        bool ad;
        double money, diamond;
        bool firstAfter;
    };
    const double income = Income();
    ASSERT_GT(income, 0);
    const std::vector<Case> cases = {
        {CaskCurrencyType::Money, false, income * 3, 0, false},
        {CaskCurrencyType::Money, true, income * 10, 0, true},
        {CaskCurrencyType::Diamond, false, 0, 5, false},
        {CaskCurrencyType::Diamond, true, 0, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.ad ? " ad" : " base"));
        CaskCurrencyInEnvironmentInfo* info = Kind(c.kind);
        info->isFirstTime = true;
        wallet_->money = 0;
        wallet_->diamond = 0;
        CaskSys::CalRewardValue(info);
        c.ad ? CaskSys::ClaimAdReward(info) : CaskSys::ClaimReward(info);
        EXPECT_DOUBLE_EQ(wallet_->money, std::nearbyint(c.money));
        EXPECT_DOUBLE_EQ(wallet_->diamond, c.diamond);
        EXPECT_EQ(info->isFirstTime, c.firstAfter);
        EXPECT_EQ(info->cacheRewardValue, 0);
    }
    // A money range truncates its bounds: 2.9 .. 5.2 draws 2, 3 or 4.
    u_.CaskMoneyInEnvironmentRewardMulRange = {2.9f, 5.2f};
    files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u_);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    for (int i = 0; i < 50; ++i) {
        CaskSys::CalRewardValue(Kind(CaskCurrencyType::Money));
        const double k = Kind(CaskCurrencyType::Money)->cacheRewardValue / income;
        EXPECT_TRUE(k == 2 || k == 3 || k == 4) << k;
    }
}

TEST_F(PickupsTest, ALoadKeepsTheCasksAndThePendingWaitAndAddsMissingKinds) {
    OpenGates();
    Run(10500, 100);  // one money cask, 9.5 s of the next wait left
    Kind(CaskCurrencyType::Money)->caskCurrencyInEnvironments[0]->pointIndex = 3;
    auto* casks = Reload<CaskCurrencyInEnvironmentComponent>();
    CaskCurrencyInEnvironmentInfo* money = CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, CaskCurrencyType::Money);
    ASSERT_NE(money, nullptr);
    ASSERT_EQ(money->caskCurrencyInEnvironments.size(), 1u);
    EXPECT_EQ(money->caskCurrencyInEnvironments[0]->pointIndex, 3);
    EXPECT_NE(money->spawnTimerId, 0);
    EXPECT_FLOAT_EQ(money->spawnRestTime, 10000);
    Run(10500, 100);
    EXPECT_EQ(money->caskCurrencyInEnvironments.size(), 2u);

    // A save from before the casks has a component without kinds: both come, with their gates.
    WorldOf(1)->RemoveComponent<CaskCurrencyInEnvironmentComponent>();
    Ref<CaskCurrencyInEnvironmentComponent> bare = BsonHelper2::DeserializeFromJson<CaskCurrencyInEnvironmentComponent>("{}");
    WorldOf(1)->AddComponent(bare.get());
    for (CaskCurrencyType kind : {CaskCurrencyType::Money, CaskCurrencyType::Diamond}) {
        CaskCurrencyInEnvironmentInfo* info = Kind(kind);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isFirstTime);
        EXPECT_NE(info->GetComponent<FeatureComponent>(), nullptr);
    }
}

TEST_F(PickupsTest, TheClockCycleRunsTheBoostOffersTheExtensionAndStartsOver) {
    OpenGates();
    ClockInEnvironmentComponent* clock = Clock();
    Run(30500, 100);
    ASSERT_EQ(clock->clockInEnvironments.size(), 1u);
    EXPECT_EQ(clock->spawnTimerId, 0);  // one wait, one clock
    // The tap takes it out of the world; the free first claim runs the boost 60 s.
    ClockSys::RemoveOne(clock, clock->clockInEnvironments[0].get());
    ClockSys::FirstClaimReward(clock);
    EXPECT_FALSE(clock->isFirstTime);
    EXPECT_FLOAT_EQ(ClockSys::GetMulValue(clock), 0.5f);
    Run(30000, 100);
    ClockSys::ClaimAdReward(clock);  // lengthens, no second countdown
    EXPECT_FLOAT_EQ(clock->actionRestTime, 120000);
    Run(120500, 100);
    EXPECT_TRUE(clock->isContinuance);
    EXPECT_FLOAT_EQ(ClockSys::GetMulValue(clock), 1.0f);
    EXPECT_EQ(clock->spawnTimerId, 0);  // the extension stage spawns nothing
    ClockSys::ClaimContinuanceAdReward(clock);
    Run(120500, 100);
    EXPECT_FALSE(clock->isContinuance);
    EXPECT_NE(clock->spawnTimerId, 0);  // the next cycle waits for its clock
    Run(30000, 100);
    EXPECT_EQ(clock->clockInEnvironments.size(), 1u);

    // A load during the boost resumes it; a load in the extension stage starts the next cycle.
    ClockSys::RemoveOne(clock, clock->clockInEnvironments[0].get());
    ClockSys::ClaimAdReward(clock);
    Run(10000, 100);
    clock = Reload<ClockInEnvironmentComponent>();
    EXPECT_NE(clock->actionTimerId, 0);
    EXPECT_FLOAT_EQ(clock->actionRestTime, 80000);
    Run(80500, 100);
    ASSERT_TRUE(clock->isContinuance);
    clock = Reload<ClockInEnvironmentComponent>();
    EXPECT_FALSE(clock->isContinuance);
    EXPECT_NE(clock->spawnTimerId, 0);
}

TEST_F(PickupsTest, AWorldResetLeavesNoTimerBehind) {
    OpenGates();
    Run(10500, 100);
    ClockSys::AddActionRestTime(Clock(), 60);
    WorldSystem::RemoveComponents(WorldOf(1));
    WorldSystem::AddComponents(WorldOf(1));
    // Old timers firing on the disposed components would fail under the sanitizers; the fresh ones wait
    // for their gates.
    Run(200000, 500);
    EXPECT_TRUE(Kind(CaskCurrencyType::Money)->caskCurrencyInEnvironments.empty());
    EXPECT_EQ(Clock()->actionTimerId, 0);
    EXPECT_TRUE(Clock()->clockInEnvironments.empty());
}

// A reset gives the world fresh spawners whose gates may be open from the start (a gate opens on any table
// of a later id, so those of a later world are, and here none has a row): they wait as after a load, instead
// of spawning nothing in that world until the next start.
TEST_F(PickupsTest, AWorldResetStartsTheFreshSpawnersWhoseGatesAreOpen) {
    u_.ChooseItemDoubleIncomeSpawnerDuration = 25;
    u_.ChooseItemReduceTimesSpawnerDuration = 25;
    scene_->RemoveComponent<WorldComponent>();
    scene_->RemoveComponent<PlayerInfoComponent>();
    Configure();
    World* world = WorldOf(1);
    wallet_->money = 1e12;
    ForgingTableSystem::Unlock(Table(102));
    ProductionLineSystem::Unlock(Line(1, 2));
    ProductionLineSystem::DoUnlock(Line(1, 2));
    ForgingTableSystem::Unlock(Table(201));
    CoTask<bool> reset = WorldSystem::Reset(world);
    ASSERT_TRUE(reset.IsCompleted() && reset.GetResult());

    Run(30500, 100);
    EXPECT_EQ(Kind(CaskCurrencyType::Money)->caskCurrencyInEnvironments.size(), 2u);
    EXPECT_EQ(Kind(CaskCurrencyType::Diamond)->caskCurrencyInEnvironments.size(), 1u);
    EXPECT_EQ(Clock()->clockInEnvironments.size(), 1u);
    EXPECT_TRUE(world->GetComponent<ChooseItemDoubleIncomeComponent>()->isSpawn);
    EXPECT_TRUE(world->GetComponent<ChooseItemReduceTimesComponent>()->isSpawn);
}

TEST_F(PickupsTest, TheClockFactorCutsTheStrokesInSinglePrecisionToAtLeastOne) {
    struct Case {
        int strokes;
        float factor;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{7, 0.5f, 4}, {10, 0.3f, 3}, {5, 0.0001f, 1}}) {
        SCOPED_TRACE(std::to_string(c.strokes) + " x " + std::to_string(c.factor));
        u_.ClockInEnvironmentMulValue = c.factor;
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u_);
        files_[std::string(TbForgingTable::kFileKey)] =
            testing::KeyedFile(std::vector<DocForgingTable>{
                test::TableRow(101, 1, 1, 102, 0, 1, 10, c.strokes), test::TableRow(102, 1, 1, 0, 101, 1, 11, 3),
                test::TableRow(201, 1, 2, 0, 0, 2, 12, 4), test::TableRow(301, 2, 3, 302, 0, 1, 13, 5),
                test::TableRow(302, 2, 3, 0, 301, 1, 14, 5)});
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        Clock()->actionRestTime = 1000;
        EXPECT_EQ(NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), Table(101)), c.expected);
    }
}

TEST_F(PickupsTest, FreePointsAreHandedOutOnceEachAndAnEmptyListGivesPointZero) {
    // The free list after restoring casks on points 3 and 5 of six.
    std::vector<int32_t> free = {0, 1, 2, 3, 4, 5};
    CaskCurrencyInEnvironmentInfo* money = Kind(CaskCurrencyType::Money);
    money->cacheSpawnPointIndexList = free;
    CaskSys::RemoveCacheIndex(money, 3);
    CaskSys::RemoveCacheIndex(money, 5);
    CaskSys::RemoveCacheIndex(money, 9);  // absent: nothing
    EXPECT_EQ(money->cacheSpawnPointIndexList, (std::vector<int32_t>{0, 1, 2, 4}));
    std::vector<int32_t> handed;
    for (int i = 0; i < 4; ++i) handed.push_back(PickupViewsSystem::ChoiceSpawnPoint(money->cacheSpawnPointIndexList, "cask"));
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, (std::vector<int32_t>{0, 1, 2, 4}));
    // More pickups than points: point 0, no crash.
    EXPECT_EQ(PickupViewsSystem::ChoiceSpawnPoint(money->cacheSpawnPointIndexList, "cask"), 0);
    EXPECT_TRUE(money->cacheSpawnPointIndexList.empty());
}

}  // namespace
}  // namespace forge
