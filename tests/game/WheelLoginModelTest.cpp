// The prize wheels and the login chain as rules on the fixture game and its fake clock: when the wheels
// open, the weighted draw, what a slot pays, the spin admission, the wheels read back from a save with a
// drawn prize paid once; the login chain's refresh hour, a week away, its own reward rule and a failed claim.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "live/LoginRules.h"
#include "live/WheelRules.h"
#include "live/model/LoginComponent.h"
#include "live/model/WheelComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/util/RandomGenerator.h"
#include "store/model/AdComponent.h"
#include "tests/common/GameFixture.h"
#include "tests/common/TableFixtures.h"

namespace forge {
namespace {

// The counters are shared by the handlers below and the tests; a key not yet counted reads as 0
// through operator[]. SetUp empties the map, since a static outlives a single test.
std::map<std::string, int>& WheelLoginEventsSeen() {
    static std::map<std::string, int> seen;
    return seen;
}
FORGE_EVENT(TurntableUnlockEventWheelLoginModelTest, SceneType::Client, TurntableUnlockEvent) {
    ++WheelLoginEventsSeen()["unlock"];
    co_return;
}
FORGE_EVENT(DailyLoginResetAllEventWheelLoginModelTest, SceneType::Client, DailyLoginResetAllEvent) {
    ++WheelLoginEventsSeen()["reset"];
    co_return;
}
FORGE_EVENT(DailyLoginFinishActionEventWheelLoginModelTest, SceneType::Client, DailyLoginFinishActionEvent) {
    ++WheelLoginEventsSeen()["finish"];
    co_return;
}

constexpr int64_t kWheelHourMs = 3600000;
// kWheelTuesday below takes off 12 hours and 250 ms, so the fixture clock itself stands at
// 12:00:00.250.
constexpr int64_t kWheelLoginDayMs = 24 * kWheelHourMs;
// Local midnight (UTC) of the fixture clock's day, Tuesday 2026-03-10.
constexpr int64_t kWheelTuesday = test::kFixtureNow - 250 - 12 * kWheelHourMs;

// Serves both the wheels in the config tables and the tests that hand a slot straight to
// AddReward. The braces zero the fields not set here.
DocTurntableRewardProbability WheelSlot(TurntableRewardType type, float count, int weight) {
    DocTurntableRewardProbability slot{};
    slot.Reward.Type = type;
    slot.Reward.Count = count;
    slot.Reward.Sprite = "T_Turntable_Money";
    slot.Weight = weight;
    return slot;
}

// Param is stored raw, and its meaning depends on the type: the login chain pays money as Count x
// 10^Param but diamonds as Count alone.
DocReward LoginReward(ERewardType type, int count, int param) {
    DocReward reward{};
    reward.Type = type;
    reward.Count = count;
    reward.Param = param;
    reward.Image = "T_货币钻石";
    return reward;
}

// The fixture game with wheels 7 (lucky: money 30 weight 1, nothing weight 0, diamonds 5 weight 3) and 8
// (six multipliers), opened by line 1 at level 3; three spins a day, one free. A four-day login chain
// 11 -> 12 -> 13 -> 14 behind gate 2 (table 101 at level 1), refreshing at 05:00.
class WheelLoginModelTest : public test::GameTest {
protected:
    // The tables are written into files_ and loaded before NewGame, and the wheels and the chain
    // are created later, on first use, so they see this configuration. Changing files_ alone has
    // no effect until Tables is built from it again.
    void SetUp() override {
        GameTest::SetUp();
        DocTurntableConfig wheels{};
        wheels.LuckyTurntableId = 7, wheels.RedoubleTurntableId = 8, wheels.DailyMaxTimes = 3, wheels.DailyFreeTimes = 1;
        wheels.NeededProductLineId = 1, wheels.NeededForgingTableId = 101, wheels.NeededForgingLevel = 3;
        DocTurntable lucky{};
        lucky.Id = 7;
        lucky.Rewards = {WheelSlot(TurntableRewardType::Money, 30, 1), WheelSlot(TurntableRewardType::None, 0, 0),
                         WheelSlot(TurntableRewardType::Diamond, 5, 3)};
        DocTurntable redouble{};
        redouble.Id = 8;
        // Six slots of equal weight; index 5 is the five times slot that the payout test picks.
        for (float m : {1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 5.0f}) redouble.Rewards.push_back(WheelSlot(TurntableRewardType::Redouble, m, 1));
        DocTurntable other{};
        // Wheel 1 is in the table but named by neither configured id; the read-back test adds it
        // as a stray.
        other.Id = 1;
        other.Rewards = {WheelSlot(TurntableRewardType::Money, 1, 1)};
        files_[std::string(TbTurntableConfig::kFileKey)] = testing::SingleRowFile(wheels);
        files_[std::string(TbTurntableReward::kFileKey)] = testing::KeyedFile(std::vector<DocTurntable>{other, lucky, redouble});

        DocDailyLoginConfig login{};
        login.DailyLoginFeatureId = 2, login.DailyLoginStartId = 11, login.RefreshTime = 5;
        std::vector<DocDailyLogin> days;
        for (int id = 11; id <= 14; ++id) {
            DocDailyLogin day{};
            // Ids 11 to 14 carry the day numbers 1 to 4. Day 14 has NextId 0, which marks the end
            // of the chain.
            day.Id = id, day.NextId = id < 14 ? id + 1 : 0, day.Day = id - 10, day.TemplatePath = "DailyLoginDay";
            // 5 x 10^2 = 500 money; days 12 and 13 get other rewards below.
            day.Rewards = {LoginReward(ERewardType::Money, 5, 2)};
            days.push_back(day);
        }
        days[1].Rewards = {LoginReward(ERewardType::Diamond, 5, 2)};
        // A day whose second reward the chain cannot pay.
        days[2].Rewards = {LoginReward(ERewardType::Money, 7, 0), LoginReward(ERewardType::HammerCoin, 1, 0)};
        files_[std::string(TbDailyLoginConfig::kFileKey)] = testing::SingleRowFile(login);
        files_[std::string(TbDailyLogin::kFileKey)] = testing::KeyedFile(days);
        DocFeature gate{};
        gate.Id = 2, gate.Condition1 = 101, gate.Condition2 = 1;
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{gate});
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        WorldSystem::UnlockFirst(WorldOf(1));
        ads_ = scene_->AddComponent<AdComponent>();
        // Cleared last, so that the counts start from zero whatever the start of the game
        // published.
        WheelLoginEventsSeen().clear();
    }

    // Created on the first call, so a test can still look at the scene without the component.
    // After SaveAndLoad the result must be stored in wheels_, or this goes on returning the
    // component that was removed.
    TurntableComponent* Wheels() {
        if (!wheels_) wheels_ = scene_->AddComponent<TurntableComponent>();
        return wheels_.get();
    }
    // Setting chain_ to nullptr after removing the component makes the next call build a fresh
    // chain at day 11.
    DailyLoginComponent* Chain() {
        if (!chain_) chain_ = scene_->AddComponent<DailyLoginComponent>();
        return chain_.get();
    }
    // Looks the day up in the current chain at each call, so it stays right after a reload, where
    // a kept DailyLogin pointer would not.
    DailyLogin* Day(int id) { return DailyLoginComponentSystem::Get(Chain(), id); }
    double Income() { return NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), worlds_->currentWorld.get()); }
    // The device clock jumps to `now` and one frame runs.
    void At(int64_t now) {
        // The clock has to move before the frame: the tests expect a claimed day's end to be
        // carried out in that frame, with no other call.
        clock_.Clock().Set(now);
        Frame(0);
    }
    // Writes the component to bytes, takes it off the scene and adds one read back from those
    // bytes, as closing and starting the game would. The caller must keep the returned Ref in
    // place of its old one; raw pointers taken earlier do not lead to the new component.
    template <class T>
    Ref<T> SaveAndLoad(Ref<T> component) {
        BsonHelper::Init();
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*component);
        // Removed before the loaded one is added, so that the scene does not get a second
        // component of type T.
        scene_->RemoveComponent<T>();
        Ref<T> loaded = BsonHelper::Deserialize<T>(saved);
        EXPECT_TRUE(loaded);
        scene_->AddComponent(loaded.get());
        return loaded;
    }
    // Both kinds of wheel are children in one map, so the cast picks out one kind. A stray shows
    // up in this count, not through luckyTurntable, which leads to a single wheel.
    template <class Wheel>
    int ChildrenOf(TurntableComponent* wheels) {
        int n = 0;
        for (auto& [id, child] : wheels->Children()) n += dynamic_cast<Wheel*>(child.get()) ? 1 : 0;
        return n;
    }

    Ref<AdComponent> ads_;
    Ref<TurntableComponent> wheels_;
    Ref<DailyLoginComponent> chain_;
};

// --- the wheels --------------------------------------------------------------------------------------------

TEST_F(WheelLoginModelTest, TheWheelsOpenOnceWhenAnyTableOfTheNeededLineReachesTheLevel) {
    // The config names table 101, but any table of its line will do: 102 opens the wheels too,
    // while 201 does not.
    ForgingTable* configured = Table(101);
    ForgingTable* sameLine = Table(102);
    ForgingTable* otherLine = Table(201);
    struct Case {
        const char* name;
        ForgingTable* table;
        int level;
        bool opens;
    };
    // The rows share one component, so their order matters: the third opens the wheels, and the
    // fourth shows that a later level-up, though past level 3, does not open them again.
    for (const Case& c : std::vector<Case>{{"configured table below the level", configured, 2, false},
                                           {"another line at any level", otherLine, 50, false},
                                           {"another table of the needed line", sameLine, 3, true},
                                           {"the configured table once open", configured, 9, false}}) {
        SCOPED_TRACE(c.name);
        c.table->level = c.level;
        // On the first row this call also creates the component, which has to exist before the
        // event is published.
        const bool wasOpen = Wheels()->hasUnlock;
        PublishInScene(scene_.get(), ForgingTableLevelUpgradeEvent{true, c.table});
        EXPECT_EQ(Wheels()->hasUnlock && !wasOpen, c.opens);
    }
    EXPECT_TRUE(Wheels()->hasUnlock);
    EXPECT_EQ(WheelLoginEventsSeen()["unlock"], 1);
}

TEST_F(WheelLoginModelTest, ACreatedOrReadBackComponentHoldsOneWheelOfEachConfiguredKind) {
    // The start-up checks the configured table (101 on line 1): a save whose table is already there opens.
    Table(101)->level = 3;
    // Without the component the start-up neither fails nor creates one.
    TurntableStartUp::Run(scene_.get());
    EXPECT_FALSE(scene_->GetComponent<TurntableComponent>()) << "nothing to check without the component";
    TurntableComponent* wheels = Wheels();
    EXPECT_EQ(wheels->luckyTurntable->configId, 7);
    EXPECT_EQ(wheels->redoubleTurntable->configId, 8);
    EXPECT_EQ(wheels->dailyFreeTimes, 1);
    // Table 101 already stands at level 3 and no level-up event comes, so this check is what opens
    // the wheels.
    TurntableStartUp::Run(scene_.get());
    EXPECT_TRUE(wheels->hasUnlock);

    // A save with a stray wheel of another id, read back several times.
    wheels->AddChild<LuckyTurntable>(int32_t{1});
    // Marks the configured wheel, so that it can be told from the stray after loading; slot 2
    // holds the 5 diamonds.
    wheels->luckyTurntable->rewardIndex = 2;
    wheels->luckyTurntable->rewardTotalCount = 5;
    // Several rounds, since a wheel added at each load would show as a growing count. The local
    // pointer wheels is stale from here on.
    for (int round = 0; round < 3; ++round) wheels_ = SaveAndLoad(wheels_);
    EXPECT_EQ(ChildrenOf<LuckyTurntable>(wheels_.get()), 1);
    EXPECT_EQ(ChildrenOf<RedoubleTurntable>(wheels_.get()), 1);
    EXPECT_EQ(wheels_->luckyTurntable->configId, 7);
    EXPECT_EQ(wheels_->redoubleTurntable->configId, 8);
    // What the redouble wheel multiplies is read from the save.
    ASSERT_NE(LuckyTurntableSystem::Reward(wheels_->luckyTurntable.get()), nullptr);
    EXPECT_EQ(LuckyTurntableSystem::Reward(wheels_->luckyTurntable.get())->Reward.Type, TurntableRewardType::Diamond);
    EXPECT_EQ(wheels_->luckyTurntable->rewardTotalCount, 5);
}

TEST_F(WheelLoginModelTest, TheDrawNeverLandsOnAZeroWeightAndFollowsTheWeights) {
    // The fixed seed makes the draws repeat. The margin of 120 below is more than four standard
    // deviations, one being about 27 for 4000 draws at a chance of 1 in 4.
    RandomGenerator::Seed(11);
    const DocTurntable& wheel = LuckyTurntableSystem::DocData(Wheels()->luckyTurntable.get());
    std::map<int, int> landed;
    for (int i = 0; i < 4000; ++i) {
        const auto [index, slot] = TurntableHelper::GetRandomReward(wheel);
        ASSERT_NE(slot, nullptr);
        // The draw returns a pointer into the wheel's own Rewards, not to a copy, so it is valid
        // only as long as the wheel's list is.
        EXPECT_EQ(slot, &wheel.Rewards[static_cast<size_t>(index)]);
        ++landed[index];
    }
    EXPECT_EQ(landed[1], 0);
    EXPECT_NEAR(landed[0], 1000, 120) << "weight 1 of 4";
    EXPECT_NEAR(landed[2], 3000, 120) << "weight 3 of 4";
    DocTurntable empty{};
    empty.Rewards = {WheelSlot(TurntableRewardType::Money, 1, 0)};
    // With all weights at zero nothing can be drawn; the null slot is the sign a caller has to
    // check.
    EXPECT_EQ(TurntableHelper::GetRandomReward(empty).second, nullptr);
}

TEST_F(WheelLoginModelTest, ASlotPaysMoneyAtTheIncomeOfThePayoutDiamondsTruncatedAndMultipliersNothing) {
    // expected is what AddReward returns and diamonds what the wallet gains; they differ for a
    // multiplier, which returns 3 and pays nothing.
    struct Case {
        const char* name;
        DocTurntableRewardProbability slot;
        float times;
        bool money;
        double expected;  // for money: times the income per second
        double diamonds;
    };
    // In the row with 1.5, 5 x 1.5 = 7.5 has to be cut to 7 before it reaches the wallet, whose
    // own rounding to even would make it 8.
    for (const Case& c : std::vector<Case>{
             {"money", WheelSlot(TurntableRewardType::Money, 30, 1), 1, true, 30, 0},
             {"money redoubled", WheelSlot(TurntableRewardType::Money, 30, 1), 2, true, 60, 0},
             {"diamonds", WheelSlot(TurntableRewardType::Diamond, 5, 1), 1, false, 5, 5},
             {"diamonds times 1.5 truncated", WheelSlot(TurntableRewardType::Diamond, 5, 1), 1.5f, false, 7, 7},
             {"a multiplier returns its count", WheelSlot(TurntableRewardType::Redouble, 3, 1), 1, false, 3, 0},
             {"nothing", WheelSlot(TurntableRewardType::None, 4, 1), 1, false, 0, 0},
             {"a prop", WheelSlot(TurntableRewardType::Prop, 1, 1), 1, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        // Read anew for each row, because the rows before have already paid into the same wallet.
        const double money = wallet_->money, diamonds = wallet_->diamond, income = Income();
        // At an income of 0 the money rows would pass whatever the slot's count.
        ASSERT_GT(income, 0);
        const double paid = TurntableHelper::AddReward(scene_.get(), c.slot, c.times);
        EXPECT_DOUBLE_EQ(paid, c.money ? c.expected * income : c.expected);
        // AddReward returns the unrounded amount, so it can differ from the change in the balance
        // by up to half a unit.
        EXPECT_DOUBLE_EQ(wallet_->money - money, c.money ? std::nearbyint(paid) : 0) << "the wallet rounds";
        EXPECT_EQ(wallet_->diamond - diamonds, c.diamonds);
    }
    // The income of the moment of the payout, not of the spin.
    const double before = Income();
    Table(101)->level = 10;
    // If the level left the income unchanged, the next check could not tell a payout at the new
    // rate from one at the old.
    ASSERT_NE(Income(), before);
    EXPECT_DOUBLE_EQ(TurntableHelper::AddReward(scene_.get(), WheelSlot(TurntableRewardType::Money, 30, 1), 1), 30 * Income());
    // A slot of an unknown type pays nothing.
    DocTurntableRewardProbability unknown = WheelSlot(TurntableRewardType::Money, 30, 1);
    // The cast gives a value AddReward does not handle; it has to throw before the wallet is
    // touched.
    unknown.Reward.Type = static_cast<TurntableRewardType>(7);
    const double money = wallet_->money;
    EXPECT_THROW(TurntableHelper::AddReward(scene_.get(), unknown, 1), ArgumentOutOfRangeException);
    EXPECT_EQ(wallet_->money, money);
}

TEST_F(WheelLoginModelTest, SpinsAreFreeThenForAnAdThenRefusedAndAdRemovalFreesThemAll) {
    TurntableComponent* wheels = Wheels();
    wheels->hasUnlock = true;
    using A = TurntableAdmission;
    struct Case {
        int dailyTimes;
        bool adsRemoved;
        A lucky;
        A redouble;
    };
    // A lucky spin is free below the free count, a redouble also at it: with one free spin,
    // dailyTimes 1 gives Ad for the lucky wheel and Free for the redouble. Ad removal works like a
    // free count of 3, so at 3 the lucky spin is refused while the redouble still passes.
    for (const Case& c : std::vector<Case>{{0, false, A::Free, A::Free},
                                           {1, false, A::Ad, A::Free},  // the redouble after the free spin
                                           {2, false, A::Ad, A::Ad},
                                           {3, false, A::Refused, A::Refused},
                                           {2, true, A::Free, A::Free},
                                           // The free rule comes first: one redouble more is free.
                                           {3, true, A::Refused, A::Free}}) {
        SCOPED_TRACE(std::to_string(c.dailyTimes) + (c.adsRemoved ? " ads removed" : ""));
        // The flag is set before the event, so that a handler reading it finds the row's value.
        // Both directions are published because the rows share one component and its ad state
        // carries over.
        ads_->isRemoveAll = c.adsRemoved;
        if (c.adsRemoved) {
            PublishInScene(scene_.get(), RemoveAdAllEvent{});
        } else {
            PublishInScene(scene_.get(), EnableAdAllEvent{});
        }
        // Set after the event, so that the admission sees the row's own count.
        wheels->dailyTimes = c.dailyTimes;
        EXPECT_EQ(TurntableComponentSystem::LuckyAdmission(wheels), c.lucky);
        EXPECT_EQ(TurntableComponentSystem::RedoubleAdmission(wheels), c.redouble);
        // Measured against the daily limit alone: at 3 it is false even with ads removed, when a
        // redouble is still admitted.
        EXPECT_EQ(TurntableComponentSystem::HasSpinsLeft(wheels), c.dailyTimes < 3);
    }
    // The last row left dailyTimes at 3, so the 0 comes from the reset.
    PublishInScene(scene_.get(), DailyMidnightResetEvent{});
    EXPECT_EQ(wheels->dailyTimes, 0);
}

TEST_F(WheelLoginModelTest, APrizeDrawnBeforeTheGameClosedIsPaidOnceAtTheNextStart) {
    TurntableComponent* wheels = Wheels();
    wheels->luckyTurntable->rewardIndex = 2;  // 5 diamonds
    // Marks a prize as drawn but not yet paid. The flag has to come through the save, as the
    // start-up pays by it.
    wheels->luckyTurntable->isPaying = true;
    wheels->dailyTimes = 1;
    wheels_ = SaveAndLoad(wheels_);
    const double diamonds = wallet_->diamond;
    TurntableStartUp::Run(scene_.get());
    // The second run has to find the flag cleared; otherwise the wallet would gain 10 instead of
    // 5.
    TurntableStartUp::Run(scene_.get());
    EXPECT_EQ(wallet_->diamond - diamonds, 5);
    EXPECT_FALSE(wheels_->luckyTurntable->isPaying);
    // The amount paid is kept on the wheel, where a redouble can multiply it.
    EXPECT_EQ(wheels_->luckyTurntable->rewardTotalCount, 5);
    // Paying a saved prize does not count as another spin.
    EXPECT_EQ(wheels_->dailyTimes, 1);

    // A redouble drawn before the close pays the lucky prize again, times its slot (index 5: 5 times).
    wheels_->redoubleTurntable->rewardIndex = 5;
    wheels_->redoubleTurntable->isPaying = true;
    wheels_ = SaveAndLoad(wheels_);
    TurntableStartUp::Run(scene_.get());
    TurntableStartUp::Run(scene_.get());
    // The redouble adds 5 x 5 = 25 to the first 5, so the lucky wheel's prize has to come through
    // the second save as well.
    EXPECT_EQ(wallet_->diamond - diamonds, 5 + 25);
    EXPECT_FALSE(wheels_->redoubleTurntable->isPaying);
}

// --- the login chain ---------------------------------------------------------------------------------------

TEST_F(WheelLoginModelTest, AClaimedDayEndsAtTheNextRefreshHour) {
    struct Case {
        const char* name;
        int64_t claimAt;
        int64_t endsAt;
    };
    // The refresh hour is 05:00. A claim exactly at the hour must belong to the next day, or it
    // would end the moment it was made.
    for (const Case& c : std::vector<Case>{{"before the hour: the same day", kWheelTuesday + 3 * kWheelHourMs, kWheelTuesday + 5 * kWheelHourMs},
                                           {"at the hour: the next day", kWheelTuesday + 5 * kWheelHourMs, kWheelTuesday + kWheelLoginDayMs + 5 * kWheelHourMs},
                                           {"after it: the next day", kWheelTuesday + 10 * kWheelHourMs, kWheelTuesday + kWheelLoginDayMs + 5 * kWheelHourMs}}) {
        SCOPED_TRACE(c.name);
        // Removing the component and dropping the Ref gives each row a new chain, created at the
        // row's own time. The clock also goes back between rows: from Wednesday 05:00 to Tuesday
        // 10:00 before the last one.
        scene_->RemoveComponent<DailyLoginComponent>();
        chain_ = nullptr;
        At(c.claimAt);
        DailyLoginHelper::ClaimReward(Day(11));
        EXPECT_EQ(Day(11)->expiredTimeStamp, c.endsAt);
        EXPECT_FALSE(DailyLoginComponentSystem::HasRedDot(Chain()));
        // One millisecond before the stamp the day still runs; at the stamp itself it is over and
        // day 12 can be claimed.
        At(c.endsAt - 1);
        EXPECT_EQ(Chain()->currentDailyLoginReward, 11);
        At(c.endsAt);
        EXPECT_EQ(Chain()->currentDailyLoginReward, 12);
        EXPECT_TRUE(DailyLoginComponentSystem::HasRedDot(Chain()));
    }
}

// At -3:30 the stamps reckon the day at -3: the midnight refresh the game's table sets falls at 23:30 local.
// A day claimed in the half hour after it still runs until the next one, not a moment.
TEST_F(WheelLoginModelTest, AClaimedDayInAHalfHourWestZoneEndsAtTheNextRefreshNotAtOnce) {
    // Differs from the SetUp config in the refresh hour alone. The tables have to be loaded again
    // before the chain is first created below.
    DocDailyLoginConfig login{};
    login.DailyLoginFeatureId = 2, login.DailyLoginStartId = 11, login.RefreshTime = 0;
    files_[std::string(TbDailyLoginConfig::kFileKey)] = testing::SingleRowFile(login);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    // In POSIX notation a positive offset lies west of UTC, so NST3:30 means UTC-3:30.
    test::ClockScope zone(kWheelTuesday + 12 * kWheelHourMs, "NST3:30");
    TimeInfo::Instance()->TimeZone(StandardZoneHours());
    // The fixture's At() moves clock_; in this test the clock of zone has to be moved instead.
    auto at = [&zone, this](int64_t now) {
        zone.Clock().Set(now);
        Frame(0);
    };
    // Tuesday 22:00 and 23:45 local; the refreshes at 23:30 local on Tuesday and on Wednesday.
    const int64_t tuesdayLocal = kWheelTuesday + 3 * kWheelHourMs + 30 * 60000;
    // Midnight at -3 is 03:00 UTC, half an hour before local midnight at 03:30 UTC, so the refresh
    // of Tuesday evening falls on Wednesday 03:00 UTC.
    const int64_t tuesdayRefresh = kWheelTuesday + kWheelLoginDayMs + 3 * kWheelHourMs;
    struct Case {
        const char* name;
        int64_t claimAt;
        int64_t endsAt;
    };
    // In UTC the first claim is made on Wednesday at 01:30, ninety minutes before the refresh. The
    // second comes at 03:15, a quarter of an hour after it, and so runs until Thursday 03:00.
    for (const Case& c :
         std::vector<Case>{{"before 23:30: that evening", tuesdayLocal + 22 * kWheelHourMs, tuesdayRefresh},
                           {"after it: the next evening", tuesdayLocal + 23 * kWheelHourMs + 45 * 60000,
                            tuesdayRefresh + kWheelLoginDayMs}}) {
        SCOPED_TRACE(c.name);
        scene_->RemoveComponent<DailyLoginComponent>();
        chain_ = nullptr;
        at(c.claimAt);
        DailyLoginHelper::ClaimReward(Day(11));
        EXPECT_EQ(Day(11)->expiredTimeStamp, c.endsAt);
        // A frame one second after the claim: an end stamp already in the past would move the
        // chain on here, and the check for day 11 below would fail.
        at(c.claimAt + 1000);
        at(c.endsAt - 1);
        EXPECT_EQ(Chain()->currentDailyLoginReward, 11);
        at(c.endsAt);
        EXPECT_EQ(Chain()->currentDailyLoginReward, 12);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(WheelLoginModelTest, AWeekAwayMovesTheChainOnByOneDayAndTheLastDayStartsItAgain) {
    At(kWheelTuesday + 10 * kWheelHourMs);
    DailyLoginHelper::ClaimReward(Day(11));
    // Moves the chain from 11 to 12 without waiting for the hour, so day 12 is claimed on the same
    // Tuesday. Its end, Wednesday 05:00, is long past after the week away.
    DailyLoginSystem::FinishAction(Day(11));
    DailyLoginHelper::ClaimReward(Day(12));
    chain_ = SaveAndLoad(chain_);
    Chain()->GetComponent<FeatureComponent>()->unlock = false;
    At(kWheelTuesday + 7 * kWheelLoginDayMs);
    DailyLoginHelper::CheckChildExpired(Chain());
    EXPECT_EQ(Chain()->currentDailyLoginReward, 12) << "the gate is closed: nothing moves";
    Chain()->GetComponent<FeatureComponent>()->unlock = true;
    // The first check ends day 12 and moves on to 13. Day 13 is unclaimed, so the second check has
    // nothing to end, however many days have gone by.
    DailyLoginHelper::CheckChildExpired(Chain());
    DailyLoginHelper::CheckChildExpired(Chain());
    EXPECT_EQ(Chain()->currentDailyLoginReward, 13);
    EXPECT_TRUE(DailyLoginComponentSystem::HasRedDot(Chain()));
    EXPECT_FLOAT_EQ(DailyLoginComponentSystem::GetProgress(Chain()), 2.0f / 4.0f);

    // A claimed day read back before its end is armed again and ends at its hour.
    Day(13)->hasCollect = true;
    // hasCollect was set by hand above because ClaimReward throws for day 13 over its hammer coin.
    DailyLoginSystem::FinishAction(Day(13));
    DailyLoginHelper::ClaimReward(Day(14));
    chain_ = SaveAndLoad(chain_);
    // Day 14 was claimed at 00:00 and ends at 05:00 the same day, which is still ahead, so the
    // check leaves it in place.
    DailyLoginHelper::CheckChildExpired(Chain());
    EXPECT_EQ(Chain()->currentDailyLoginReward, 14);
    // Drops the counts of the earlier days, so that those below belong to the end of day 14 alone.
    WheelLoginEventsSeen().clear();
    At(Day(14)->expiredTimeStamp);
    EXPECT_EQ(Chain()->currentDailyLoginReward, 11);
    EXPECT_EQ(DailyLoginComponentSystem::GetProgress(Chain()), 0.0f);
    EXPECT_EQ(WheelLoginEventsSeen()["reset"], 1);
    EXPECT_EQ(WheelLoginEventsSeen()["finish"], 0) << "the last day names no next day";
}

// A save whose current day is none of the chain's would have nothing to claim and nothing to end, for good.
TEST_F(WheelLoginModelTest, ASavedCurrentDayTheChainDoesNotHoldStartsTheChainAgain) {
    At(kWheelTuesday + 10 * kWheelHourMs);
    DailyLoginHelper::ClaimReward(Day(11));
    DailyLoginSystem::FinishAction(Day(11));
    DailyLoginHelper::ClaimReward(Day(12));
    // 99 is none of the ids 11 to 14. Days 11 and 12 are already claimed, so starting again must
    // also clear their marks for the progress to read 0.
    Chain()->currentDailyLoginReward = 99;
    chain_ = SaveAndLoad(chain_);
    DailyLoginHelper::CheckChildExpired(Chain());
    EXPECT_EQ(Chain()->currentDailyLoginReward, 11);
    EXPECT_TRUE(DailyLoginComponentSystem::HasRedDot(Chain()));
    EXPECT_EQ(DailyLoginComponentSystem::GetProgress(Chain()), 0.0f);
    const double money = wallet_->money;
    // Day 11 was paid once before the save; after the restart it counts as unclaimed and pays its
    // 500 again.
    DailyLoginHelper::ClaimReward(DailyLoginComponentSystem::Current(Chain()));
    EXPECT_DOUBLE_EQ(wallet_->money - money, 500);
    // The new claim has set a new end, and from there the chain moves on as usual.
    At(Day(11)->expiredTimeStamp);
    EXPECT_EQ(Chain()->currentDailyLoginReward, 12);
}

TEST_F(WheelLoginModelTest, TheChainPaysItsOwnRuleAndAFailedClaimPaysNothingEvenWhenRetried) {
    const double money = wallet_->money, diamonds = wallet_->diamond;
    DailyLoginHelper::ClaimReward(Day(11));
    EXPECT_DOUBLE_EQ(wallet_->money - money, 500) << "5 x 10^2 money";
    DailyLoginHelper::ClaimReward(Day(11));
    EXPECT_DOUBLE_EQ(wallet_->money - money, 500) << "a claimed day pays nothing more";
    // The chain still stands at day 11: ClaimReward pays the day it is given. RewardHelper would
    // read the same entry as 5 x 10^2 = 500 diamonds.
    DailyLoginHelper::ClaimReward(Day(12));
    EXPECT_EQ(wallet_->diamond - diamonds, 5) << "diamonds: Param is not applied";

    // Day 13 pays 7 money, then a kind the chain cannot pay: nothing is paid and the day stays open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Paying the rewards in order until one fails would add 7 money at each attempt. The day
        // must not be marked as collected either, or the second attempt would return quietly as
        // for a claimed day instead of throwing.
        EXPECT_THROW(DailyLoginHelper::ClaimReward(Day(13)), ArgumentOutOfRangeException);
        EXPECT_DOUBLE_EQ(wallet_->money - money, 500);
        EXPECT_FALSE(Day(13)->hasCollect);
    }
}

}  // namespace
}  // namespace forge
