// The daily forging event on a small chain of its own: the saved tree and its load, strikes and the chain,
// the midnight reset, claims and the pass (also one longer than the window's slots), the hammer's
// whole-coin cost, and the automatic forge's one-second timer with the interstitial countdown it holds.
//
// Items 1 (10 progress) -> 2 (20) -> 3 (30, its second reward of a type nobody pays). Hammer levels 1..3
// strike 4/6/8 and blow 1/2/3. Pass levels 1 (3 experience) -> 2 (1). Automatic forge: 60 s runs, a blow
// every 5 s, offered once item 2 is half done. Strikes and blows wind up for 200 ms. The last test plays the
// shipped chain and pass instead, a day at a time.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/save/PeriodicResetComponent.h"
#include "live/DailyForgeSystem.h"
#include "live/DailyForgeWindows.h"
#include "live/model/DailyForgeEvents.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/events/AEvent.h"
#include "runtime/serialize/BsonHelper.h"
#include "store/AdInterstitial.h"
#include "store/StoreStartUp.h"
#include "store/windows/UIPurchaseBP.h"
#include "tests/game/MainScreenFixture.h"

namespace forge {
namespace {

// A static inside the function, handed out by reference, gives the event handlers and the tests
// one shared counter, since the handlers have no access to the fixture. It lives as long as the
// process, so SetUp must set it back to zero before each test.
int& AutoBlowsAnnounced() {
    static int n = 0;
    return n;
}
// Holds the start and stop of automatic runs in the order they were announced, so a test can
// compare whole sequences. Like the counter above, it outlives a test and is cleared in SetUp.
std::vector<std::string>& ForgeRunEvents() {
    static std::vector<std::string> events;
    return events;
}

// Counts announcements, not progress: a blow that an open window drops during a wind-up is counted
// too, and so is an event a test publishes by hand.
FORGE_EVENT(DailyForgeAutoForgeEventTestCount, SceneType::Client, DailyForgeAutoForgeEvent) {
    ++AutoBlowsAnnounced();
    co_return;
}
FORGE_EVENT(DailyForgeAutoForgeActionStartEventTestRecord, SceneType::Client, DailyForgeAutoForgeActionStartEvent) {
    ForgeRunEvents().push_back("start");
    co_return;
}
FORGE_EVENT(DailyForgeAutoForgeActionStopEventTestRecord, SceneType::Client, DailyForgeAutoForgeActionStopEvent) {
    ForgeRunEvents().push_back("stop");
    co_return;
}

// Each reward gets the same Id of 1, so the tables below differ only in type and count, and the
// tests check payment through the wallet balances.
DocReward ForgeReward(ERewardType type, int count) {
    DocReward r;
    r.Id = 1;
    r.Type = type;
    r.Count = count;
    return r;
}

// Runs the event on small tables whose numbers can be followed by hand. Most tests act on the
// model through the helpers below and read the result back from the component tree; the window
// tests add clicks and frames on top of the same data.
class DailyForgeTest : public test::WindowTest {
protected:
    // Writes each table as a whole file under its key, so a subclass can call this and then
    // replace a single key. coefficient_ is read here, which means a subclass has to set it before
    // the tables are made.
    void EditTables(testing::TableFiles& files) override {
        DocDailyForgingConfig c;
        c.DailyForgingFeatureId = 0;
        c.DailyForgingStartId = 1;
        c.DailyForgingBattlePassStartId = 1;
        c.ForgingHammerMaxLevel = 3;
        // With a coefficient of 1 the tests expect an upgrade from level 1 to cost 10.5 and from
        // level 2 to cost 20.5. A coefficient of 0.8 brings the first down to 10.4. Both fractions
        // matter to the whole-coin tests, so changing any of these three values changes their
        // expected numbers.
        c.BaseCost = 10;
        c.CostAdjustRatio = 1;
        c.Coefficient = coefficient_;
        // Key 2 is the item and 0.5 the share of its need: item 2 needs 20, so the automatic forge
        // is offered from a progress of 10.
        c.AutoForgeFeature.Insert(2, 0.5f);
        // Duration and interval are in seconds, while the wind-up times below and actionRestTime
        // are in milliseconds. One run is 60 / 5 = 12 blows and puts 60000 into actionRestTime.
        c.AutoForgeDuration = 60;
        c.AutoForgeInterval = 5;
        // At 20 ms a frame, 200 ms is 10 frames; waits of 12 frames or of up to 30 in the tests
        // are sized on this.
        c.ForgePreSwingTime = 200;
        c.AutoForgePreSwingTime = 200;
        c.UIProgressSpeed = 5;
        c.GuideFingerDuration = 5;
        files[std::string(TbDailyForgingConfig::kFileKey)] = testing::SingleRowFile(c);
        // A next id of 0 ends the chain, so the item that has it stays current after it is
        // completed.
        auto item = [](int id, int next, float progress, std::vector<DocReward> rewards) {
            DocDailyForging row;
            row.Id = id;
            row.NextId = next;
            row.Progress = progress;
            row.Rewards = std::move(rewards);
            return row;
        };
        // In item 3 the payable diamonds come before the entry that cannot be paid. An
        // implementation that paid entry by entry would hand out the 2 diamonds before failing,
        // and that order lets the test notice it.
        files[std::string(TbDailyForging::kFileKey)] = testing::KeyedFile(std::vector<DocDailyForging>{
            item(1, 2, 10, {ForgeReward(ERewardType::Diamond, 5), ForgeReward(ERewardType::HammerCoin, 3)}),
            item(2, 3, 20, {ForgeReward(ERewardType::Diamond, 1)}),
            item(3, 0, 30, {ForgeReward(ERewardType::Diamond, 2), ForgeReward(static_cast<ERewardType>(9), 1)})});
        auto hammer = [](int level, float progress, float autoProgress) {
            DocLevelProgress row;
            row.Id = level;
            row.Progress = progress;
            row.AutoProgress = autoProgress;
            return row;
        };
        // One row for each level up to ForgingHammerMaxLevel, which is 3 above; the two have to be
        // changed together.
        files[std::string(TbLevelProgress::kFileKey)] =
            testing::KeyedFile(std::vector<DocLevelProgress>{hammer(1, 4, 1), hammer(2, 6, 2), hammer(3, 8, 3)});
        auto level = [](int id, int next, float exp, DocReward reward) {
            DocDailyForgingBattlePass row;
            row.Id = id;
            row.NextId = next;
            row.Level = id;
            row.Exp = exp;
            row.Rewards = {reward};
            return row;
        };
        // The two levels need 3 + 1 = 4 experience in all. At one experience for each claimed
        // item, three claims fill level 1 and the fourth fills level 2.
        files[std::string(TbDailyForgingBattlePass::kFileKey)] = testing::KeyedFile(std::vector<DocDailyForgingBattlePass>{
            level(1, 2, 3, ForgeReward(ERewardType::Diamond, 7)), level(2, 0, 1, ForgeReward(ERewardType::HammerCoin, 2))});
        auto product = [](int id, const char* productId) {
            store::DocDailyForgePurchase row;
            row.Id = id;
            row.ProductId = productId;
            return row;
        };
        // Two products, so that the pass has to pick its own: a new event's trade is expected to
        // carry configId 2, not the first row.
        files[std::string(store::TbDailyForgePurchase::kFileKey)] = testing::KeyedFile(
            std::vector<store::DocDailyForgePurchase>{product(1, "tarnvok_iap17"), product(2, "tarnvok_iap18")});
    }
    // The base set-up comes first because client_ and ads_ are used right after it. The recorders
    // are cleared last, so nothing announced while the component was being added counts toward a
    // test.
    void SetUp() override {
        WindowTest::SetUp();
        BsonHelper::Init();
        // The automatic forge puts its keys into this component's lock list while it runs;
        // LockKeys reads the list from here.
        loop_ = ads_->AddComponent<AdInterstitialLoopComponent>();
        forge_ = client_->AddComponent<DailyForgingComponent>();
        AutoBlowsAnnounced() = 0;
        ForgeRunEvents().clear();
    }

    DailyForgingItem* Item(int id) { return DailyForgingModel::Get(forge_.get(), id); }
    ForgingHammerComponent* Hammer() { return forge_->GetComponent<ForgingHammerComponent>(); }
    DailyForgingBattlePassComponent* Pass() { return forge_->GetComponent<DailyForgingBattlePassComponent>(); }
    // Dereferences the lookup without a check, so the id must be one the pass table holds: 1 or 2
    // here, up to 12 in the long-pass fixture.
    DailyForgingBattlePass* Level(int id) { return Pass()->childDict.Find(id)->get(); }
    DailyForgeBattlePassTradeComponent* Trade() { return forge_->GetComponent<DailyForgeBattlePassTradeComponent>(); }
    // Goes straight to the current item, past the hammer's strength and the window's wind-up. The
    // current item is looked up on each call, so after a completing strike the next one lands on
    // the following item.
    void Strike(float progress) { DailyForgingItemSystem::AddProgress(DailyForgingModel::GetCurrent(forge_.get()), progress); }
    // The driver runs 50 frames to a second, 20 ms each.
    void Seconds(int seconds) { Step(seconds * 50); }
    // The event written to the save and read back, as a restart does.
    void Reload() {
        // The bytes are taken while the component is still on the client. Afterwards forge_ points
        // to a new tree, so an item or level pointer fetched before the call must not be used
        // again; the helpers above look theirs up afresh.
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*forge_);
        client_->RemoveComponent<DailyForgingComponent>();
        forge_ = BsonHelper::Deserialize<DailyForgingComponent>(saved);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(forge_);
        client_->AddComponent(forge_.get());
    }
    // Zero means that nothing holds the interstitial countdown; a running automatic forge is
    // expected to hold exactly one key, however many grants it got.
    size_t LockKeys() { return loop_->spawnLockKeyList.size(); }
    // Shared by two fixtures that differ only in coefficient_, so the same wallet cases run
    // against two different costs.
    void CheckWholeCoinUpgrades(double cost);

    float coefficient_ = 1;
    Ref<AdInterstitialLoopComponent> loop_;
    Ref<DailyForgingComponent> forge_;
};

TEST_F(DailyForgeTest, ANewEventAndItsSaveRoundTripKeepTheTreeAndRebuildTheNeedsFromTheTables) {
    EXPECT_EQ(forge_->currentId, 1);
    EXPECT_TRUE(forge_->isFirstDailyForging);
    EXPECT_EQ(Hammer()->level, 1);
    EXPECT_EQ(Pass()->currentId, 1);
    EXPECT_EQ(Trade()->configId, 2);
    EXPECT_FALSE(Trade()->hasPurchase);
    EXPECT_NE(forge_->GetComponent<FeatureComponent>(), nullptr);
    // The chain is built in full at creation, with a child for each row, and iterating the
    // dictionary yields the ids in ascending order.
    std::vector<int32_t> chain;
    for (auto& [id, item] : forge_->childDict) chain.push_back(id);
    EXPECT_EQ(chain, (std::vector<int32_t>{1, 2, 3}));

    // 12 against a need of 10 completes item 1, so the 7 lands on item 2. The lines that follow
    // move further fields off their starting values, because a field the save lost would otherwise
    // come back as its default and go unnoticed.
    Strike(12);
    Strike(7);
    wallet_->hammerCoin = 100;
    ASSERT_TRUE(ForgingHammerComponentSystem::LevelUpgrade(Hammer()));
    DailyForgingBattlePassSystem::AddExp(Level(1), 2);
    DailyForgeBattlePassTradeComponentSystem::Purchase(Trade());
    forge_->isFirstDailyForging = false;
    // Time is left but no timer was started, so the reload shows that the rest time is saved while
    // the timer id comes back as 0.
    forge_->actionRestTime = 4000;
    Reload();

    EXPECT_EQ(forge_->currentId, 2);
    EXPECT_TRUE(Item(1)->isCompleted);
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 12);
    EXPECT_FLOAT_EQ(Item(2)->currentProgress, 7);
    EXPECT_FLOAT_EQ(Item(2)->totalProgress, 20) << "rebuilt from the row";
    EXPECT_EQ(Hammer()->level, 2);
    EXPECT_FLOAT_EQ(Level(1)->currentExp, 2);
    EXPECT_FLOAT_EQ(Level(1)->totalExp, 3);
    EXPECT_TRUE(Trade()->hasPurchase);
    EXPECT_FALSE(forge_->isFirstDailyForging);
    EXPECT_FLOAT_EQ(forge_->actionRestTime, 4000);
    EXPECT_EQ(forge_->actionTimerId, 0) << "the timer is the start-up's to restart";
}

TEST_F(DailyForgeTest, AHollowComponentOfEarlierBuildsGainsTheWholeTreeWhenLoaded) {
    // SetUp has already put a full component on the client; it has to go before the hollow one can
    // take its place.
    client_->RemoveComponent<DailyForgingComponent>();
    // An earlier build's component: no field and no child at all.
    forge_ = BsonHelper::FromJson<DailyForgingComponent>(R"({"_t": "DailyForgingComponent"})");
    ASSERT_TRUE(forge_);
    client_->AddComponent(forge_.get());
    EXPECT_EQ(forge_->currentId, 1);
    EXPECT_EQ(forge_->childDict.Count(), 3u);
    EXPECT_EQ(Pass()->childDict.Count(), 2u);
    EXPECT_EQ(Hammer()->level, 1);
    EXPECT_FALSE(Trade()->hasPurchase);
}

TEST_F(DailyForgeTest, AStrikeThatOvershootsCompletesTheItemAndTheSurplusStaysOnIt) {
    // 4 + 9 = 13 against a need of 10: the item completes and keeps all 13.
    Strike(4);
    Strike(9);
    EXPECT_TRUE(Item(1)->isCompleted);
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 13);
    EXPECT_EQ(forge_->currentId, 2);
    EXPECT_FLOAT_EQ(Item(2)->currentProgress, 0) << "no surplus carried";
    EXPECT_FALSE(forge_->canShowAutoForge);
    // 10 of 20 is exactly the configured half, so the bound counts as reached.
    Strike(10);
    EXPECT_TRUE(forge_->canShowAutoForge) << "item 2 is half done";
    Strike(10);
    // Item 2 reached 20 with the strike before, so this one falls on item 3 and meets its need of
    // 30 exactly.
    Strike(30);
    EXPECT_EQ(forge_->currentId, 3) << "the last item stays current";
    EXPECT_TRUE(Item(3)->isCompleted);
    // currentId still names item 3 here, so it cannot tell whether anything is left to forge.
    // HasForgeItem can, and the play-through loops at the end of the file rely on it.
    EXPECT_FALSE(DailyForgingModel::HasForgeItem(forge_.get()));
    EXPECT_FALSE(DailyForgingModel::HasItem(forge_.get()));
}

TEST_F(DailyForgeTest, TheMidnightResetRestartsTheChainAndKeepsTheHammerThePassAndTheAutomaticForge) {
    wallet_->hammerCoin = 100;
    ASSERT_TRUE(ForgingHammerComponentSystem::LevelUpgrade(Hammer()));
    // Completes item 1 so that its claim can give the pass one experience; that point is what
    // Level(1) must still hold after the reset.
    Strike(10);
    ASSERT_TRUE(DailyForgingItemSystem::ClaimReward(Item(1)));
    // 15 of 20 on item 2 is past the half, so the automatic forge is offered. The reset empties
    // the item but must not take the offer back.
    Strike(15);
    DailyForgeBattlePassTradeComponentSystem::Purchase(Trade());
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    ASSERT_TRUE(forge_->canShowAutoForge);
    // Two seconds off a fresh run of 60000 ms leave the 58000 expected below, still short of the
    // first blow at five seconds.
    Seconds(2);

    EventSystem::Instance()->Publish(client_.get(), DailyMidnightResetEvent{});
    EXPECT_EQ(forge_->currentId, 1);
    // The collected mark is cleared with the progress; otherwise an item could be forged again the
    // next day but not claimed.
    for (auto& [id, item] : forge_->childDict) {
        EXPECT_FALSE(item->isCompleted) << id;
        EXPECT_FALSE(item->hasCollect) << id;
        EXPECT_EQ(item->currentProgress, 0) << id;
    }
    EXPECT_EQ(Hammer()->level, 2);
    EXPECT_FLOAT_EQ(Level(1)->currentExp, 1);
    EXPECT_TRUE(Trade()->hasPurchase);
    EXPECT_TRUE(forge_->canShowAutoForge);
    EXPECT_NE(forge_->actionTimerId, 0) << "the run goes on";
    EXPECT_FLOAT_EQ(forge_->actionRestTime, 58000);
}

TEST_F(DailyForgeTest, EachClaimGivesThePassOneExperienceAndItsLevelsPayOnceTheOwnProductIsBought) {
    // Each midnight reset makes item 1 forgeable and claimable again, so a single item can supply
    // all four claims.
    for (int round = 0; round < 4; ++round) {
        Strike(10);
        ASSERT_TRUE(DailyForgingItemSystem::ClaimReward(Item(1))) << round;
        EXPECT_FALSE(DailyForgingItemSystem::ClaimReward(Item(1))) << "once";
        EventSystem::Instance()->Publish(client_.get(), DailyMidnightResetEvent{});
    }
    EXPECT_EQ(wallet_->diamond, 4 * 5);
    EXPECT_EQ(wallet_->hammerCoin, 4 * 3);
    EXPECT_TRUE(Level(1)->isCompleted) << "three claims fill level 1";
    EXPECT_FLOAT_EQ(Level(1)->currentExp, 3);
    EXPECT_TRUE(Level(2)->isCompleted) << "the fourth counts on level 2";
    EXPECT_EQ(Pass()->currentId, 2);
    // The progress is summed over both levels: 3 + 1 gathered out of 3 + 1 needed, not the current
    // level's 1 of 1.
    const auto [exp, total] = DailyForgingModel::GetBpProgress(Pass());
    EXPECT_FLOAT_EQ(exp, 4);
    EXPECT_FLOAT_EQ(total, 4);

    EXPECT_FALSE(DailyForgingBattlePassSystem::ClaimReward(Level(1))) << "not before the pass is bought";
    // The store grants the pass's own product (tests/store); here the grant itself.
    DailyForgeBattlePassTradeComponentSystem::Purchase(Trade());
    EXPECT_TRUE(Trade()->hasPurchase);
    // The four item claims have already put 20 diamonds in the wallet, so the pass reward of 7 is
    // measured from this balance.
    const double diamonds = wallet_->diamond;
    EXPECT_TRUE(DailyForgingBattlePassSystem::ClaimReward(Level(1)));
    EXPECT_FALSE(DailyForgingBattlePassSystem::ClaimReward(Level(1)));
    EXPECT_EQ(wallet_->diamond, diamonds + 7);
    EXPECT_TRUE(Level(1)->hasCollect);
}

// Levels 1 (needs 3) and 2 (needs 1, the last): how the load leaves what a save holds on them.
TEST_F(DailyForgeTest, TheLoadSpreadsPointsALevelHoldsBeyondItsNeedAsTheyWouldHaveCome) {
    struct LevelState {
        float exp;
        bool completed;
        bool collected;
    };
    // The arrays are indexed by level id minus one. In every case the points of the two levels add
    // up to the same sum before and after the load: 5 + 0 becomes 3 + 2, and 4 + 0 becomes 3 + 1.
    const struct {
        const char* what;
        LevelState saved[2];
        int32_t savedCurrent;
        LevelState loaded[2];
        int32_t loadedCurrent;
    } cases[] = {
        {"below the need: as saved",
         {{2, false, false}, {0, false, false}},
         1,
         {{2, false, false}, {0, false, false}},
         1},
        {"a need lowered under the points: both levels fill, the last keeps the rest",
         {{5, false, false}, {0, false, false}},
         1,
         {{3, true, false}, {2, true, false}},
         2},
        {"exactly the need: complete, the next level current",
         {{3, false, false}, {0, false, false}},
         1,
         {{3, true, false}, {0, false, false}},
         2},
        {"a collected level's surplus fills the next, which stays to be claimed",
         {{4, true, true}, {0, false, false}},
         2,
         {{3, true, true}, {1, true, false}},
         2},
        {"the last level's pile: as saved",
         {{3, true, true}, {6, true, false}},
         2,
         {{3, true, true}, {6, true, false}},
         2},
    };
    // The cases share one event, so each overwrites the points, both flags and the current id of
    // both levels before it saves. Nothing from the case before can leak in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : {1, 2}) {
            Level(id)->currentExp = c.saved[id - 1].exp;
            Level(id)->isCompleted = c.saved[id - 1].completed;
            Level(id)->hasCollect = c.saved[id - 1].collected;
        }
        Pass()->currentId = c.savedCurrent;
        Reload();
        for (int id : {1, 2}) {
            EXPECT_FLOAT_EQ(Level(id)->currentExp, c.loaded[id - 1].exp) << "level " << id;
            EXPECT_EQ(Level(id)->isCompleted, c.loaded[id - 1].completed) << "level " << id;
            EXPECT_EQ(Level(id)->hasCollect, c.loaded[id - 1].collected) << "level " << id;
        }
        EXPECT_EQ(Pass()->currentId, c.loadedCurrent);
    }
}

// A save whose current item or pass level is none of the chain's would take no strike or point, for good.
TEST_F(DailyForgeTest, ASavedCurrentIdTheChainDoesNotHoldGoesOnAtTheFirstEntryStillToComplete) {
    // 99 is in neither table, so the load has to find the place from the completed flags alone.
    // With one entry completed, both the item chain and the pass go on at 2.
    const struct {
        const char* what;
        int completedItems;
        int32_t loadedItem;
        int completedLevels;
        int32_t loadedLevel;
    } cases[] = {
        {"nothing completed: the first", 0, 1, 0, 1},
        {"the first completed: the second", 1, 2, 1, 2},
        {"all completed: the last stays current", 3, 3, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks the leading entries as completed: a count of 1 marks id 1 only, a count of 3 all
        // three items.
        for (int id : {1, 2, 3}) Item(id)->isCompleted = id <= c.completedItems;
        for (int id : {1, 2}) Level(id)->isCompleted = id <= c.completedLevels;
        forge_->currentId = 99;
        Pass()->currentId = 99;
        Reload();
        EXPECT_EQ(forge_->currentId, c.loadedItem);
        EXPECT_EQ(Pass()->currentId, c.loadedLevel);
    }
    // The chain takes strikes and points again.
    for (int id : {1, 2, 3}) Item(id)->isCompleted = false;
    // The last case left every entry completed. The flags are cleared so that entry 1 is again the
    // first one open, and the points so that the single point added below can be read exactly.
    for (int id : {1, 2}) Level(id)->isCompleted = false, Level(id)->currentExp = 0;
    forge_->currentId = 99;
    Pass()->currentId = 99;
    Reload();
    // Strike hands the current item on without checking it, so the test must stop here if the load
    // found none.
    ASSERT_NE(DailyForgingModel::GetCurrent(forge_.get()), nullptr);
    Strike(10);
    EXPECT_TRUE(Item(1)->isCompleted);
    // Added through the pass rather than on a level, so the point arrives at level 1 only if the
    // current id was repaired.
    DailyForgingBattlePassComponentSystem::AddExp(Pass(), 1);
    EXPECT_FLOAT_EQ(Level(1)->currentExp, 1);
}

TEST_F(DailyForgeTest, ARewardListThatCannotBePaidPaysNothingAndARetryDoesNotPayTwice) {
    Strike(10);
    Strike(20);
    Strike(30);
    // The question is answered with yes even though the list cannot be paid: it does not foretell
    // that the claim will succeed. Callers have to look at what ClaimReward returns.
    ASSERT_TRUE(DailyForgingModel::CanClaimReward(Item(3)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(DailyForgingItemSystem::ClaimReward(Item(3)));
        EXPECT_EQ(wallet_->diamond, 0) << "the diamonds before the bad entry are not paid either";
        EXPECT_FALSE(Item(3)->hasCollect);
    }
    // The pass earns its point only from a claim that went through, so failed attempts cannot be
    // repeated to fill it.
    EXPECT_FLOAT_EQ(Level(1)->currentExp, 0);
}

// Costs of 10.4 and 10.5: ten coins are not enough for either, eleven are, and eleven are taken.
void DailyForgeTest::CheckWholeCoinUpgrades(double cost) {
    // The coefficient is a float, and 0.8 has no exact binary form, so the cost is compared within
    // a tolerance.
    EXPECT_NEAR(ForgingHammerComponentSystem::GetLevelUpgradeCost(Hammer()), cost, 1e-6);
    struct Case {
        double wallet;
        bool upgrades;
        double left;
    };
    // One coin short, exactly enough, one to spare. The last case upgrades, so the hammer is left
    // at level 2, and the test for 10.5 goes on from there.
    for (const Case& c : {Case{10, false, 10}, Case{11, true, 0}, Case{12, true, 1}}) {
        Hammer()->level = 1;
        wallet_->hammerCoin = c.wallet;
        // Asked before the upgrade, which changes both the wallet and the level; the two answers
        // must agree for each balance.
        EXPECT_EQ(ForgingHammerComponentSystem::CanLevelUpgrade(Hammer()), c.upgrades) << c.wallet;
        EXPECT_EQ(ForgingHammerComponentSystem::LevelUpgrade(Hammer()), c.upgrades) << c.wallet;
        EXPECT_EQ(wallet_->hammerCoin, c.left) << c.wallet;
        EXPECT_EQ(Hammer()->level, c.upgrades ? 2 : 1) << c.wallet;
    }
}

class DailyForgeLowCostTest : public DailyForgeTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the value is in place in time
    // for EditTables.
    DailyForgeLowCostTest() { coefficient_ = 0.8f; }
};

// 10.4 tells rounding up from rounding to the nearest: the nearest whole number would be 10, and a
// wallet of 10 would then be enough.
TEST_F(DailyForgeLowCostTest, ACostOf10Point4NeedsAndTakesElevenCoins) { CheckWholeCoinUpgrades(10.4); }

TEST_F(DailyForgeTest, ACostOf10Point5NeedsAndTakesElevenCoinsAndTheLastLevelStays) {
    CheckWholeCoinUpgrades(10.5);
    // The next level costs BaseCost more; the last level cannot be passed, whatever the wallet holds.
    EXPECT_DOUBLE_EQ(ForgingHammerComponentSystem::GetLevelUpgradeCost(Hammer()), 20.5);
    wallet_->hammerCoin = 1000;
    // The cost of 20.5 takes 21 of the 1000 coins, so the refusal at level 3 that follows is down
    // to the level and not to the balance.
    EXPECT_TRUE(ForgingHammerComponentSystem::LevelUpgrade(Hammer()));
    EXPECT_EQ(Hammer()->level, 3);
    EXPECT_FALSE(ForgingHammerComponentSystem::CanLevelUpgrade(Hammer()));
    EXPECT_FALSE(ForgingHammerComponentSystem::LevelUpgrade(Hammer()));
    EXPECT_FLOAT_EQ(ForgingHammerComponentSystem::GetOnceProgress(Hammer()), 8);
}

TEST_F(DailyForgeTest, ARunOfSixtySecondsAtIntervalFiveGivesTwelveBlowsAndGivesTheLockBack) {
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    EXPECT_EQ(LockKeys(), 1u);
    // Half of the first run is over when the second grant comes. Together they last 120 s, which
    // gives 24 blows between one start and one stop; the 100 s below run ten seconds past the end.
    Seconds(30);
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    EXPECT_EQ(LockKeys(), 1u) << "a second grant extends the run";
    Seconds(100);
    EXPECT_EQ(AutoBlowsAnnounced(), 24);
    EXPECT_EQ(ForgeRunEvents(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(LockKeys(), 0u);
    EXPECT_EQ(forge_->actionTimerId, 0);
    // With the window closed the model strikes: 10 blows finish item 1, the rest land on item 2.
    EXPECT_TRUE(Item(1)->isCompleted);
    // A level 1 hammer adds 1 for each automatic blow: 10 of the 24 complete item 1, and the other
    // 14 stay on item 2.
    EXPECT_FLOAT_EQ(Item(2)->currentProgress, 14);

    ForgeRunEvents().clear();
    AutoBlowsAnnounced() = 0;
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    // Blows fall at 5, 10 and so on up to 55 seconds, which makes 11. The twelfth is due at 60,
    // the moment the run ends, so a timer that stopped before striking would lose it.
    Seconds(58);
    EXPECT_EQ(AutoBlowsAnnounced(), 11);
    Seconds(3);
    EXPECT_EQ(AutoBlowsAnnounced(), 12) << "the last blow in the run's final tick";
    EXPECT_EQ(forge_->actionTimerId, 0);
    EXPECT_EQ(LockKeys(), 0u);
}

TEST_F(DailyForgeTest, ABoughtForgeLoopsAndBothItAndATimeBankResumeAfterAReload) {
    // Buying twice must not start a second timer beside the first; the single lock key and the
    // blow count below would both show one.
    DailyForgingComponentSystem::Purchase(forge_.get());
    DailyForgingComponentSystem::Purchase(forge_.get());
    Seconds(1);
    EXPECT_EQ(ForgeRunEvents(), (std::vector<std::string>{"start", "stop", "start"})) << "the empty run ends, a full one starts";
    // 124 seconds in all. The three events so far are followed by a stop and a start after each
    // full run, 3 + 2 + 2 = 7, and two full runs give 2 * 12 = 24 blows.
    Seconds(123);
    EXPECT_EQ(ForgeRunEvents().size(), 7u);
    EXPECT_EQ(LockKeys(), 1u) << "one key while it runs";
    EXPECT_EQ(AutoBlowsAnnounced(), 24);

    DailyForgingComponentSystem::StopActionTimer(forge_.get());
    EXPECT_EQ(LockKeys(), 0u);
    Reload();
    // The load brings back the purchase and the rest time but no timer. This call is what starts
    // the forge again, and it takes a new lock key with it.
    DailyForgingComponentSystem::CheckPurchaseStartAction(forge_.get());
    EXPECT_NE(forge_->actionTimerId, 0);
    EXPECT_EQ(LockKeys(), 1u);
    DailyForgingComponentSystem::StopActionTimer(forge_.get());

    // The same resume without the purchase, from saved time alone: 7 seconds hold one blow at the
    // fifth second, and then the run ends for good.
    forge_->autoForgePurchase = false;
    forge_->actionRestTime = 7000;
    Reload();
    DailyForgingComponentSystem::CheckPurchaseStartAction(forge_.get());
    AutoBlowsAnnounced() = 0;
    Seconds(10);
    EXPECT_EQ(AutoBlowsAnnounced(), 1) << "the interval counts again from the reload";
    EXPECT_EQ(forge_->actionTimerId, 0);
    EXPECT_EQ(LockKeys(), 0u);
}

// --- the windows -------------------------------------------------------------------------------------------

TEST_F(DailyForgeTest, AStrikeIsRefusedInItsWindUpAndAnAutomaticBlowThenIsLostWhileTheClosedWindowLetsTheModelStrike) {
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    // The window makes one row for each item and one for each pass level of the tables.
    ASSERT_EQ(window->esForgeRewardItems.size(), 3u);
    ASSERT_EQ(window->esBpRewardItems.size(), 2u);
    eng::Node& bed = window->View()->E_ForegeBedButton()->GetNode();
    driver_->Click(bed);
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 4) << "the progress is added at the tap";
    driver_->Click(bed);
    // Published by hand, so the blow falls inside the wind-up for certain, without waiting for the
    // forge's own timer.
    EventSystem::Instance()->Publish(client_.get(), DailyForgeAutoForgeEvent{forge_});
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 4) << "a second tap and a blow in the wind-up are lost";
    // The wind-up lasts 10 frames; the limit of 30 keeps a wind-up that never ends from hanging
    // the test.
    RunUntil([&] { return !window->isForge; }, 30);
    EventSystem::Instance()->Publish(client_.get(), DailyForgeAutoForgeEvent{forge_});
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 5);
    // No wait comes between the automatic blow and this tap, so a blow must not shut the bed for
    // the player: 5 + 4 = 9.
    driver_->Click(bed);
    EXPECT_FLOAT_EQ(Item(1)->currentProgress, 9) << "a tap after the wind-up strikes again";
    // The bar moves gradually toward 9 of 10, which is 0.9; a little over a second brings it past
    // 0.85.
    Step(60);
    EXPECT_GT(window->currentProgress, 0.85f) << "the bar has moved toward the item's progress";

    // 9 + 4 = 13 completes item 1, and the window has to show item 2 at once, before any frame has
    // run.
    driver_->Click(bed);
    ASSERT_TRUE(Item(1)->isCompleted);
    EXPECT_EQ(window->data->configId, 2) << "the bed moved on";
    ESForgeRewardItem* row = window->esForgeRewardItems.front().get();
    EXPECT_TRUE(Shown(row->View()->E_BgButton()));
    EXPECT_TRUE(row->View()->EG_Unlock()->ActiveInHierarchy());
    driver_->Click(row->View()->E_BgButton()->GetNode());
    EXPECT_EQ(wallet_->diamond, 5);
    EXPECT_TRUE(row->View()->EG_AlreadyGained()->ActiveInHierarchy());

    UIComponentSystem::HideWindow<UIDailyForge>(UI());
    Step();
    EventSystem::Instance()->Publish(client_.get(), DailyForgeAutoForgeEvent{forge_});
    EXPECT_FLOAT_EQ(Item(2)->currentProgress, 1) << "with the window closed the model strikes";
}

TEST_F(DailyForgeTest, TheHammerWindowShowsTheGreyPriceThenTheGreenOneAndTheMaximum) {
    flags_->isCurrencyHammerCoinUnlock = true;
    // The price is 10.5, paid as 11, so 10 coins are one short although the two differ by only
    // half a coin.
    wallet_->hammerCoin = 10;
    UIHummerUpgrade* window = Open<UIHummerUpgrade>();
    ASSERT_NE(window, nullptr);
    // This pointer is used again after the window is hidden and reopened. Hiding keeps the view,
    // so it stays valid; closing the window would unload it.
    UIHummerUpgradeViewComponent* view = window->View();
    EXPECT_TRUE(Shown(view->E_ForgeCoinGrayBtnButton()));
    EXPECT_FALSE(Shown(view->E_ForgeCoinBtnButton()));
    EXPECT_EQ(view->E_MoneyGrayTextText()->text, "11") << "the coins the upgrade takes";
    PlayerInfoComponentSystem::AddHammerCoin(wallet_.get(), 100);
    EXPECT_TRUE(Shown(view->E_ForgeCoinGrayBtnButton())) << "the balance alone does not refresh the window";
    UIComponentSystem::HideWindow<UIHummerUpgrade>(UI());
    window = Open<UIHummerUpgrade>();
    ASSERT_TRUE(Shown(view->E_ForgeCoinBtnButton()));
    driver_->Click(view->E_ForgeCoinBtnButton()->GetNode());
    EXPECT_EQ(Hammer()->level, 2);
    // The first upgrade took 11 of the 110 coins. The next costs 20.5, shown as 21, and the
    // remaining 99 cover it.
    EXPECT_EQ(view->E_MoneyTextText()->text, "21");
    driver_->Click(view->E_ForgeCoinBtnButton()->GetNode());
    EXPECT_EQ(Hammer()->level, 3);
    EXPECT_TRUE(Shown(view->E_MaxButton())) << "the level-up refreshes the open window";
    EXPECT_FALSE(Shown(view->E_ForgeCoinBtnButton()));
    EXPECT_FALSE(Shown(view->E_ForgeCoinGrayBtnButton()));
}

TEST_F(DailyForgeTest, WithAdsRemovedTheOfferGivesItsRunByTheFreeButtonOncePerShowing) {
    ads_->isRemoveAll = true;
    UIAutoForge* window = Open<UIAutoForge>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Shown(window->View()->E_AdButton()));
    ASSERT_TRUE(Shown(window->View()->E_GetButton()));
    EXPECT_EQ(window->View()->E_TimeTextText()->text, "1m");
    // The handler is called directly because the first call already hides the window and a second
    // click could not reach the button. The second call stands for a double tap and must not add
    // another 60000 ms.
    UIAutoForgeSystem::OnGet(window);
    UIAutoForgeSystem::OnGet(window);
    EXPECT_FLOAT_EQ(forge_->actionRestTime, 60000) << "one run";
    EXPECT_FALSE(Visible<UIAutoForge>());
    EXPECT_EQ(LockKeys(), 1u);
}

// A timed ad removal running out while the offer is open turns its free button back into the ad button, and
// ads bought off turn it free again: a tap never gives a run the shown button does not offer.
TEST_F(DailyForgeTest, AnOpenOffersButtonFollowsTheAdState) {
    ads_->isRemoveAll = true;
    UIAutoForge* window = Open<UIAutoForge>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Shown(window->View()->E_GetButton()));
    // The window is neither hidden nor reopened between these changes, so it has to react to the
    // ad state itself.
    AdComponentSystem::EnableAllAds(ads_.get());
    EXPECT_FALSE(Shown(window->View()->E_GetButton()));
    ASSERT_TRUE(Shown(window->View()->E_AdButton()));
    driver_->Click(window->View()->E_AdButton()->GetNode());
    EXPECT_FLOAT_EQ(forge_->actionRestTime, 0) << "no ad was watched: no run";
    EXPECT_TRUE(Visible<UIAutoForge>());
    AdComponentSystem::RemoveAllAds(ads_.get());
    EXPECT_FALSE(Shown(window->View()->E_AdButton()));
    ASSERT_TRUE(Shown(window->View()->E_GetButton()));
    driver_->Click(window->View()->E_GetButton()->GetNode());
    EXPECT_FLOAT_EQ(forge_->actionRestTime, 60000) << "one run";
    EXPECT_FALSE(Visible<UIAutoForge>());
}

// Each window of the event closes by a button marked with its cross, clear of the window's title.
TEST_F(DailyForgeTest, EveryCloseButtonShowsItsCrossClearOfTheTitle) {
    // Two opposite corners give the rectangle as left, bottom, right and top; the overlap check
    // below relies on that order.
    const auto box = [](eng::Node& node) {
        const auto c = eng::GetWorldCorners(node);
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    // The ASSERTs leave only this lambda, so a window that fails does not keep the others from
    // being checked. A null title skips the overlap part.
    const auto check = [&](eng::Node* root, eng::Button* close, const char* title) {
        ASSERT_TRUE(root && close);
        const eng::Text* cross = close->GetNode().GetInChildren<eng::Text>();
        ASSERT_NE(cross, nullptr) << "a bare square";
        EXPECT_EQ(cross->text, "X");
        EXPECT_TRUE(cross->GetNode().ActiveInHierarchy());
        if (!title) return;
        const auto a = box(close->GetNode()), b = box(*root->Find(title));
        // Two rectangles are clear of each other when one lies wholly to the left, right, below or
        // above the other. Touching edges count as clear.
        EXPECT_TRUE(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1]) << "over the title";
    };
    {
        SCOPED_TRACE("automatic forge");
        UIAutoForge* window = Open<UIAutoForge>();
        check(window->View()->uiTransform.Get(), window->View()->E_CloseBtnButton(), "Panel/Bg/TitleBg");
    }
    {
        SCOPED_TRACE("hammer");
        UIHummerUpgrade* window = Open<UIHummerUpgrade>();
        check(window->View()->uiTransform.Get(), window->View()->E_CloseBtnButton(), "E_Bg/E_Title");
    }
    {
        SCOPED_TRACE("pass purchase");
        UIPurchaseBP* window = Open<UIPurchaseBP>();
        check(window->View()->uiTransform.Get(), window->View()->E_CloseButtonButton(), "Panel/Bg/TitleBg");
    }
    {
        SCOPED_TRACE("daily forge");
        UIDailyForge* window = Open<UIDailyForge>();
        check(window->View()->uiTransform.Get(), window->View()->E_CloseBtnButton(), nullptr);
    }
}

// --- the effects and the pointers --------------------------------------------------------------------------

class DailyForgeEffectsTest : public DailyForgeTest {
protected:
    // Turns milliseconds into frames of 20 ms, so 500 + 700 becomes 60. Waits built on it add two
    // frames of slack for the first and last step.
    static int Frames(int ms) { return ms / 20; }
    // The objects of that name flying on the top-most layer now.
    std::vector<eng::Node*> Flying(const char* name) {
        // Takes the active direct children only, so pieces that have been switched off do not
        // count. The result is a snapshot: the nodes in it can be followed later, after they have
        // gone back to their pool.
        std::vector<eng::Node*> found;
        for (eng::Node* child : UI()->OtherRoot->Children())
            if (child->Name() == name && child->ActiveSelf()) found.push_back(child);
        return found;
    }
    static float Distance(eng::Node* a, eng::Behaviour* b) {
        return (a->Position() - b->GetNode().Position()).Length();
    }
    // Waits out the previous wind-up first, because a tap during it would be dropped and the
    // expected progress would be short by one strike.
    void Tap(UIDailyForge* window) {
        RunUntil([&] { return !window->isForge; }, 30);
        driver_->Click(window->View()->E_ForegeBedButton()->GetNode());
    }
};

TEST_F(DailyForgeEffectsTest, ACompletedItemFliesToItsRowAClaimSendsFiveStarsAndNeitherLeavesAnythingBehind) {
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    const int before = UI()->OtherRoot->ChildCount();
    ESForgeRewardItem* row = window->esForgeRewardItems.front().get();
    // 8 + 4 reaches the need of 10 with a single tap.
    Item(1)->currentProgress = 8;
    Tap(window);
    ASSERT_TRUE(Item(1)->isCompleted);
    Step(3);
    const std::vector<eng::Node*> items = Flying("飞锻造武器");
    ASSERT_EQ(items.size(), 1u);
    eng::Node* item = items.front();
    EXPECT_NEAR(Distance(item, window->View()->E_ForgeItemImage()), 0.0f, 0.01f) << "it rises from the bed";
    // 500 ms on the bed and 700 ms of flight bring the item to its row; it rests there for another
    // 500 ms before it is taken away, and only then do the row's stars play.
    Step(Frames(500 + 700) + 2);
    EXPECT_NEAR(Distance(item, row->View()->E_ForgeItemImage()), 0.0f, 0.01f) << "and lands on its row";
    EXPECT_FALSE(row->View()->EG_Star()->ActiveSelf());
    Step(Frames(500) + 2);
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_TRUE(row->View()->EG_Star()->ActiveSelf()) << "the row plays its stars once the item is home";
    // The count is back to what it was, so the item has left this layer and was not merely
    // switched off on it.
    EXPECT_EQ(UI()->OtherRoot->ChildCount(), before);

    driver_->Click(row->View()->E_BgButton()->GetNode());
    Step(2);
    const std::vector<eng::Node*> stars = Flying("星星图");
    ASSERT_EQ(stars.size(), 5u);
    Step(Frames(800 + 700) + 2);
    for (eng::Node* star : stars) EXPECT_NEAR(Distance(star, window->View()->E_StarIconImage()), 0.0f, 0.01f);
    Step(Frames(500) + 2);
    EXPECT_TRUE(Flying("星星图").empty());
    EXPECT_EQ(UI()->OtherRoot->ChildCount(), before) << "stars and diamonds are back in their pools";

    // Behind a closed window the model completes the item and nothing flies.
    UIComponentSystem::HideWindow<UIDailyForge>(UI());
    Step();
    // One automatic blow adds 1, just enough for the need of 20.
    Item(2)->currentProgress = 19;
    EventSystem::Instance()->Publish(client_.get(), DailyForgeAutoForgeEvent{forge_});
    ASSERT_TRUE(Item(2)->isCompleted);
    Step(3);
    EXPECT_TRUE(Flying("飞锻造武器").empty());

    // A flight cut short by the window's unloading hands its item back all the same.
    window = Open<UIDailyForge>();
    Item(3)->currentProgress = 29;
    Tap(window);
    Step(3);
    ASSERT_EQ(Flying("飞锻造武器").size(), 1u);
    // Closing unloads the window, unlike the hiding above, and it comes three frames into the
    // flight. The item must still leave the layer although nothing is left for it to land on.
    UIComponentSystem::CloseWindow<UIDailyForge>(UI());
    Step(3);
    EXPECT_TRUE(Flying("飞锻造武器").empty());
    EXPECT_EQ(UI()->OtherRoot->ChildCount(), before);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DailyForgeEffectsTest, TheFirstVisitPointerEndsAtAStrikeTheIdleHintFollowsIdleTimeAndTheFirstRewardIsPointedAt) {
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    Step(3);
    ASSERT_NE(window->esGuideFinger.get(), nullptr);
    EXPECT_TRUE(window->guideObj->ActiveInHierarchy()) << "the first visit points at the bed";
    ESGuideFinger* hint = window->View()->ES_GuideFinger();
    ASSERT_NE(hint, nullptr);
    // Six seconds pass the idle limit of five. hasGuide says that the hint is due and isShow that
    // it is visible; the first visit's pointer holds back only the second.
    Seconds(6);
    EXPECT_TRUE(window->hasGuide);
    EXPECT_FALSE(hint->isShow) << "no idle hint during the first visit";

    Tap(window);
    EXPECT_FALSE(forge_->isFirstDailyForging);
    EXPECT_FALSE(window->guideObj->ActiveSelf());
    // The idle count starts again when the wind-up ends, not at the tap, so the four and two
    // seconds below are measured from here.
    Step(Frames(200) + 2);
    EXPECT_FALSE(window->hasGuide) << "the wind-up's end takes the due hint back";
    Seconds(4);
    EXPECT_FALSE(hint->isShow);
    Seconds(2);
    ASSERT_TRUE(hint->isShow) << "five idle seconds";
    EXPECT_TRUE(hint->GetComponent<ESGuideFingerViewComponent>()->uiTransform->ActiveInHierarchy());
    Tap(window);
    EXPECT_TRUE(hint->isShow) << "shown until the wind-up ends";
    Step(Frames(200) + 2);
    EXPECT_FALSE(hint->isShow);

    // Item 1 is done: its row points at the reward until it is claimed; no other row has a pointer.
    Tap(window);
    ASSERT_TRUE(Item(1)->isCompleted);
    // The two earlier taps and the one just made gave 3 * 4 = 12 and completed item 1. Here 19 + 4
    // completes item 2, which shows that a second finished row gets no pointer of its own.
    Item(2)->currentProgress = 19;
    Tap(window);
    ASSERT_TRUE(Item(2)->isCompleted);
    Step(3);
    ESForgeRewardItem* first = window->esForgeRewardItems[0].get();
    ASSERT_NE(first->esGuideFinger.get(), nullptr);
    EXPECT_TRUE(first->guideObj->ActiveInHierarchy());
    EXPECT_EQ(window->esForgeRewardItems[1]->esGuideFinger.get(), nullptr);
    driver_->Click(first->View()->E_BgButton()->GetNode());
    EXPECT_FALSE(first->guideObj->ActiveSelf());

    // While automatic-forge time is left the idle hint stays away.
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    Seconds(6);
    EXPECT_TRUE(window->hasGuide);
    EXPECT_FALSE(hint->isShow);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A pass longer than the layout's ten slots: twelve levels of one experience each, the n-th paying n
// diamonds.
class DailyForgeLongPassTest : public DailyForgeTest {
protected:
    void EditTables(testing::TableFiles& files) override {
        // The base fills every table first; only the pass file is then replaced under the same
        // key, so the chain and the hammer stay as in the other tests.
        DailyForgeTest::EditTables(files);
        std::vector<DocDailyForgingBattlePass> levels;
        for (int id = 1; id <= 12; ++id) {
            DocDailyForgingBattlePass row;
            row.Id = id;
            row.NextId = id < 12 ? id + 1 : 0;
            row.Level = id;
            row.Exp = 1;
            // Each level pays a different amount, so the wallet tells which level was claimed.
            row.Rewards = {ForgeReward(ERewardType::Diamond, id)};
            levels.push_back(row);
        }
        files[std::string(TbDailyForgingBattlePass::kFileKey)] = testing::KeyedFile(levels);
    }
};

TEST_F(DailyForgeEffectsTest, AWindowShownAgainCountsIdleTimeAndItsButtonCountsARunDown) {
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    UIComponentSystem::HideWindow<UIDailyForge>(UI());
    Seconds(2);
    window = Open<UIDailyForge>();
    Seconds(6);
    EXPECT_TRUE(window->hasGuide) << "the idle time counts once the window shows again";

    ESAutoForgeBtn* button = window->View()->ESAutoForgeBtn();
    ASSERT_NE(button, nullptr);
    eng::Text* countdown = button->View()->E_TimeInfoTextText();
    ASSERT_NE(countdown, nullptr);
    Seconds(1);  // no run: nothing to count down
    DailyForgingComponentSystem::ClaimAdReward(forge_.get());
    Step(2);
    // Only a change of the text is checked, not its wording, so the display format may change
    // without breaking the test.
    const std::string started = countdown->text;
    EXPECT_FALSE(started.empty()) << "a run that starts with the window shown is counted down";
    Seconds(3);
    EXPECT_NE(countdown->text, started);

    UIComponentSystem::HideWindow<UIDailyForge>(UI());
    Seconds(2);
    window = Open<UIDailyForge>();
    // The countdown is fetched again from the reopened window instead of reusing the earlier
    // pointer.
    countdown = window->View()->ESAutoForgeBtn()->View()->E_TimeInfoTextText();
    Step(2);
    const std::string reopened = countdown->text;
    Seconds(2);
    EXPECT_NE(countdown->text, reopened) << "shown again during the run, the button counts on";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DailyForgeLongPassTest, EveryLevelHasItsRowsWhichTheScrollBringsIntoViewToBeClaimed) {
    // One point for each level: each call fills the current level and moves on, so all twelve are
    // complete before the window opens.
    for (int i = 0; i < 12; ++i) DailyForgingBattlePassComponentSystem::AddExp(Pass(), 1);
    DailyForgeBattlePassTradeComponentSystem::Purchase(Trade());
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->esBpRewardItems.size(), 12u);
    ASSERT_EQ(window->esBpLevels.size(), 12u);
    EXPECT_EQ(window->esBpLevels.back()->View()->E_LevelText()->text, "12");
    UIDailyForgeViewComponent* view = window->View();
    EXPECT_FLOAT_EQ(eng::GetRectSize(*view->ES_Progress()->View()->uiTransform).x,
                    eng::GetRectSize(*view->EG_BPReward()).x)
        << "the pass bar spans every level it sums";
    eng::Node& bar = *view->ES_Progress()->View()->uiTransform;
    eng::Node& star = view->E_StarIconImage()->GetNode();
    EXPECT_FLOAT_EQ(
        eng::GetAnchoredPosition(bar).x + eng::GetRectSize(bar).x - eng::GetAnchoredPosition(star).x, 30.0f)
        << "the star stays at the bar's end, as the layout sets it";

    ESBPRewardItem* first = window->esBpRewardItems.front().get();
    ESBPRewardItem* last = window->esBpRewardItems.back().get();
    eng::Node& lastRow = last->View()->E_BgButton()->GetNode();
    EXPECT_FALSE(driver_->TryClick(lastRow)) << "out of view at first";
    // Dragging from the tenth row's place to the first's moves the content by nine rows, enough to
    // bring the twelfth into view. Both points are worked out before the drag, and the test stops
    // if either row cannot be clicked.
    const auto from = driver_->ClickPoint(window->esBpRewardItems[9]->View()->E_BgButton()->GetNode());
    const auto to = driver_->ClickPoint(first->View()->E_BgButton()->GetNode());
    ASSERT_TRUE(from && to);
    driver_->Drag(*from, *to);
    Step(50);
    ASSERT_TRUE(driver_->TryClick(lastRow)) << "scrolled into view";
    EXPECT_TRUE(Level(12)->hasCollect);
    // Exactly 12 diamonds means that level 12 was paid and that the drag claimed none of the rows
    // it passed over.
    EXPECT_EQ(wallet_->diamond, 12);
    EXPECT_TRUE(last->View()->EG_AlreadyGained()->ActiveInHierarchy());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DailyForgeTest, ThePassResetEmptiesEveryLevelKeepsItsCurrentLevelAndTheOpenWindowReadsItAgain) {
    for (int i = 0; i < 4; ++i) DailyForgingBattlePassComponentSystem::AddExp(Pass(), 1);
    ASSERT_TRUE(Level(2)->isCompleted);
    DailyForgeBattlePassTradeComponentSystem::Purchase(Trade());
    ASSERT_TRUE(DailyForgingBattlePassSystem::ClaimReward(Level(1)));
    UIDailyForge* window = Open<UIDailyForge>();
    ASSERT_NE(window, nullptr);
    ESBPRewardItemViewComponent* row = window->esBpRewardItems.front()->View();
    ASSERT_TRUE(row->EG_AlreadyGained()->ActiveSelf());
    // A wrong need is planted here, so the reset passes only if it reads the table row again and
    // does not just clear the points.
    Level(2)->totalExp = 99;
    DailyForgingBattlePassComponentSystem::Reset(Pass());
    for (int id : {1, 2}) {
        EXPECT_FLOAT_EQ(Level(id)->currentExp, 0) << id;
        EXPECT_FALSE(Level(id)->isCompleted) << id;
        EXPECT_FALSE(Level(id)->hasCollect) << id;
    }
    EXPECT_FLOAT_EQ(Level(2)->totalExp, 1) << "the need comes from the row again";
    EXPECT_EQ(Pass()->currentId, 2) << "the current level stays where it was";
    EXPECT_TRUE(Trade()->hasPurchase);
    // The pass is still bought, so the lock is back because the level is no longer complete. The
    // open window shows this without being reopened.
    EXPECT_TRUE(row->EG_Lock()->ActiveSelf());
    EXPECT_FALSE(row->EG_AlreadyGained()->ActiveSelf());
}

// The shipped chain, hammer and pass (this build's table files), played one visit a day: a number of taps,
// then the automatic runs once they are offered, every claim, the hammer levels the coins buy and, with the
// pass bought, its levels.
class ShippedDailyForgeTest : public test::WindowTest {
protected:
    // Copies the built tables byte for byte over the fixture's own. The folder comes from
    // FORGE_BINARY_DIR, or from the working directory when that is not set, and a missing file
    // stops the copying at that key.
    void EditTables(testing::TableFiles& files) override {
        const char* root = std::getenv("FORGE_BINARY_DIR");
        const std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "assets" / "tables";
        for (std::string_view key :
             {TbDailyForgingConfig::kFileKey, TbDailyForging::kFileKey, TbLevelProgress::kFileKey,
              TbDailyForgingBattlePass::kFileKey, store::TbDailyForgePurchase::kFileKey}) {
            std::ifstream in(dir / (std::string(key) + ".bytes"), std::ios::binary);
            ASSERT_TRUE(in) << key << " in " << dir;
            files[std::string(key)] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    void SetUp() override {
        WindowTest::SetUp();
        BsonHelper::Init();
    }
    // A new event with the pass bought, and an empty purse of hammer coins.
    void NewEvent() {
        // The first player finds no event yet, later ones replace the previous player's. The
        // hammer coins are emptied too, or the next player could buy levels with coins earned by
        // the last.
        if (forge_) client_->RemoveComponent<DailyForgingComponent>();
        wallet_->hammerCoin = 0;
        forge_ = client_->AddComponent<DailyForgingComponent>();
        DailyForgeBattlePassTradeComponentSystem::Purchase(
            forge_->GetComponent<DailyForgeBattlePassTradeComponent>());
    }

    void ClaimAndUpgrade() {
        // Claims that are not due return false and change nothing, so this can run after every
        // strike. The order matters: items pay coins and pass experience, the pass levels that
        // experience fills may pay more coins, and the hammer then spends them all.
        for (auto& [id, item] : forge_->childDict) DailyForgingItemSystem::ClaimReward(item.get());
        for (auto& [id, level] : forge_->GetComponent<DailyForgingBattlePassComponent>()->childDict)
            DailyForgingBattlePassSystem::ClaimReward(level.get());
        auto* hammer = forge_->GetComponent<ForgingHammerComponent>();
        // Ends when the coins run short or the last level is reached, since LevelUpgrade returns
        // false in both cases.
        while (ForgingHammerComponentSystem::LevelUpgrade(hammer)) {
        }
    }
    // One day's visit; the levels of the pass completed by its end.
    int PlayDay(int taps, int runs) {
        auto* hammer = forge_->GetComponent<ForgingHammerComponent>();
        for (int i = 0; i < taps && DailyForgingModel::HasForgeItem(forge_.get()); ++i) {
            // The hammer's strength is read anew for each tap, so a level bought after one tap
            // already counts for the next.
            DailyForgingItemSystem::AddProgress(DailyForgingModel::GetCurrent(forge_.get()),
                                                ForgingHammerComponentSystem::GetOnceProgress(hammer));
            ClaimAndUpgrade();
        }
        const auto& config = GameTables().TbDailyForgingConfig.Row();
        // Worked out after the taps, so an offer that today's taps opened is used today. Until the
        // offer is open the day has no automatic blows.
        const int blows =
            forge_->canShowAutoForge ? runs * config.AutoForgeDuration / config.AutoForgeInterval : 0;
        for (int i = 0; i < blows && DailyForgingModel::HasForgeItem(forge_.get()); ++i) {
            DailyForgingComponentSystem::AutoForge(forge_.get());
            ClaimAndUpgrade();
        }
        // The day ends with the reset, which empties the chain but keeps the pass, so the levels
        // can still be counted after it.
        EventSystem::Instance()->Publish(client_.get(), DailyMidnightResetEvent{});
        int completed = 0;
        for (auto& [id, level] : forge_->GetComponent<DailyForgingBattlePassComponent>()->childDict)
            completed += level->isCompleted ? 1 : 0;
        return completed;
    }

    // Null until NewEvent is called; SetUp makes no event.
    Ref<DailyForgingComponent> forge_;
};

// A bought pass pays on the first day, and its last level takes some weeks of daily play.
TEST_F(ShippedDailyForgeTest, ADailyVisitReachesTheFirstPassLevelOnDayOneAndTheLastWithinWeeks) {
    // Besides the taps and runs of a day, each player has the earliest and latest day on which the
    // last level may come, so the balance is held from both sides: neither too quick nor out of
    // reach.
    struct Player {
        const char* who;
        int taps, runs;
        int lastFrom, lastBy;  // the days the last level may come on
    };
    const Player players[] = {
        {"a visit of 300 taps and one automatic run", 300, 1, 14, 35},
        {"the whole chain every day", 100000, 3, 14, 28},
    };
    for (const Player& p : players) {
        SCOPED_TRACE(p.who);
        NewEvent();
        const size_t levels = forge_->GetComponent<DailyForgingBattlePassComponent>()->childDict.Count();
        // The visit checked next is day 1. The loop adds a day for each later visit that does not
        // finish the pass, and the increment after it counts the visit that did: finished on the
        // second visit, day is 2. If it never finishes, the loop stops at 100 and day becomes 101.
        int day = 1;
        EXPECT_GE(PlayDay(p.taps, p.runs), 1) << "the first level on the first day";
        while (static_cast<size_t>(PlayDay(p.taps, p.runs)) < levels && day < 100) ++day;
        ++day;
        EXPECT_GE(day, p.lastFrom) << "the last level came on day " << day;
        EXPECT_LE(day, p.lastBy) << "the last level came on day " << day << " (101: not within 100 days)";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
