// The village and its buildings as saved state: what a new village holds, what an older save gains when it
// is read, the unlocks for diamonds and for free (the tavern's along its chain), the tills, the weapon
// shop's intervals, the tavern's seats and stay bar and the repair shop's pay.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/VillageSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"
#include "tests/common/TableFixtures.h"

namespace forge {
namespace {

// Runs the village's buildings against config rows built in memory and checks flags, tills, wallet
// and published events after each step. SetUp writes the rows, builds the tables from them and
// starts a new game; a test then adds the village to the scene itself and calls the component
// systems on it. Two event handlers record shop unlocks and incomes in function statics, which
// outlive a test and so are cleared in SetUp. The save tests write a village to bytes, take it off
// the scene, and add the copy read back in its place.
int& ShopUnlocksSeen() {
    static int count = 0;
    return count;
}
// Amounts in the order they were published, so a test can tell two sales of 100 from one of 200.
std::vector<double>& ShopIncomesSeen() {
    static std::vector<double> seen;
    return seen;
}

// Counts publications rather than unlocked shops, which is how a second unlock of the same shop
// would show up. The co_return makes the body a coroutine that ends without waiting.
FORGE_EVENT(WeaponShopUnlockEventVillageModelTest, SceneType::Client, WeaponShopUnlockEvent) {
    ++ShopUnlocksSeen();
    co_return;
}
// A sale arrives here with its own amount and a collect with 0, so the list is not a running total
// of the till.
FORGE_EVENT(WeaponShopIncomeRefreshEventVillageModelTest, SceneType::Client, WeaponShopIncomeRefreshEvent) {
    ShopIncomesSeen().push_back(a.money);
    co_return;
}

// The fixture game with a weapon shop row (50 diamonds, 100 a sale) and gates that open at table 101 level 2
// (the village, row 4) and level 3 (the shop, row 12).
class VillageModelTest : public test::GameTest {
protected:
    // The order matters: the rows must be in files_ before Tables is built from it, and the tables
    // must be in place before NewGame runs on them.
    void SetUp() override {
        GameTest::SetUp();
        DocWeaponShopConfig shop{};
        shop.UnlockCost = 50;
        shop.IncomeBase = 100;
        shop.CustomerSpawnIntervalBase = 10;
        shop.DeliverySpawnIntervalBase = 20;
        shop.ShopRackMaxItemCount = 8;
        // Has to match shopGate.Id below, since the shop's gate takes its configId from here.
        shop.WeaponShopFeatureId = 12;
        files_[std::string(TbWeaponShopConfig::kFileKey)] = testing::SingleRowFile(shop);
        DocFeature village{};
        village.Id = 4, village.Condition1 = 101, village.Condition2 = 2;
        DocFeature shopGate{};
        shopGate.Id = 12, shopGate.Condition1 = 101, shopGate.Condition2 = 3;
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{village, shopGate});
        DocTavernConfig tavern{};
        // With the repair shop's 100, the four steps of the chain cost 100, 40, 60 and 80. No two
        // are equal, so a step charging another step's price would fail the wallet checks.
        tavern.UnlockCost = 80, tavern.FirstFenceUnlockCost = 40, tavern.SecondFenceUnlockCost = 60;
        // 2.9 is chosen to tell cutting from rounding: the spawn interval is expected to be 2,
        // where rounding would give 3.
        tavern.MaxCustomer = 3, tavern.CustomerStayTime = 20, tavern.CustomerSpawnIntervalBase = 2.9f;
        tavern.IncomeMul = 5;
        files_[std::string(TbTavernConfig::kFileKey)] = testing::SingleRowFile(tavern);
        DocRepairShopConfig repair{};
        repair.RepairShopUnlockGemCost = 100, repair.RepairIncomeBase = 150, repair.RepairSpeedBase = 2;
        // Table 101 is also the one the older-save test adds to the repair shop by hand.
        repair.RepairGemBase = 3, repair.RepairTableId = 101;
        files_[std::string(TbRepairShopConfig::kFileKey)] = testing::SingleRowFile(repair);
        // Starts from the fixture's own row, so the other universal values stay as the rest of the
        // game fixture expects them.
        UniversalConfig universal = test::GameUniversalConfig();
        universal.VillageFeatureId = 4;
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(universal);
        // Assigning here destroys the previous tables, so a row reference taken before this line
        // must not be used after it.
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        // Cleared after NewGame, so nothing published while the game was being set up counts
        // towards a test.
        ShopUnlocksSeen() = 0;
        ShopIncomesSeen().clear();
    }

    // Looked up on each call instead of being kept, because the save tests swap the village and a
    // stored pointer would outlive its shop. village_ must be set first.
    WeaponShopComponent* Shop() { return village_->GetComponent<WeaponShopComponent>(); }
    // Sets the gate's flag directly, so a test need not raise table 101 to level 3.
    void OpenShopGate() { Shop()->GetComponent<FeatureComponent>()->unlock = true; }

    // Empty until a test adds a village; the fixture does not create one.
    Ref<VillageComponent> village_;
};

TEST_F(VillageModelTest, ANewVillageHoldsThreeLockedBuildingsBehindTheirGates) {
    village_ = scene_->AddComponent<VillageComponent>();
    EXPECT_FALSE(village_->isShow);
    // An ASSERT, since the next line goes through the pointer.
    ASSERT_NE(village_->GetComponent<FeatureComponent>(), nullptr);
    EXPECT_EQ(village_->GetComponent<FeatureComponent>()->configId, 4);
    EXPECT_FALSE(VillageComponentSystem::IsUnlock(village_.get()));
    ASSERT_NE(village_->GetComponent<RepairShopComponent>(), nullptr);
    ASSERT_NE(village_->GetComponent<TavernComponent>(), nullptr);
    ASSERT_NE(Shop(), nullptr);
    EXPECT_FALSE(Shop()->isUnlock);
    EXPECT_EQ(Shop()->GetComponent<FeatureComponent>()->configId, 12);
    EXPECT_NE(Shop()->GetComponent<WeaponShopResearchComponent>(), nullptr);
}

// Today's saves hold an empty village; a village may lack any of its parts. Each is filled in, fresh and
// locked, when the save is read, and what was saved stays.
TEST_F(VillageModelTest, AVillageReadBackGainsEveryPartItLacks) {
    BsonHelper::Init();
    // The first two sets remove whole buildings, the fourth removes parts inside a shop that
    // stays, and the empty set checks that a complete village comes back unharmed.
    const std::vector<std::set<std::string>> removed = {
        {"gate", "repair", "shop", "tavern"}, {"shop", "tavern"}, {"repair"}, {"shopGate", "research"}, {}};
    for (const auto& gone : removed) {
        SCOPED_TRACE(std::to_string(gone.size()) + " parts removed");
        village_ = scene_->AddComponent<VillageComponent>();
        // A marker to follow through the save: it must survive unless the shop itself is removed.
        Shop()->money = 250;
        if (gone.count("gate")) village_->RemoveComponent<FeatureComponent>();
        if (gone.count("repair")) village_->RemoveComponent<RepairShopComponent>();
        // The shop's own parts go before the shop does, as Shop() has nothing to return once it is
        // removed.
        if (gone.count("shopGate")) Shop()->RemoveComponent<FeatureComponent>();
        if (gone.count("research")) Shop()->RemoveComponent<WeaponShopResearchComponent>();
        if (gone.count("shop")) village_->RemoveComponent<WeaponShopComponent>();
        if (gone.count("tavern")) village_->RemoveComponent<TavernComponent>();

        // The bytes must be taken while the village is still whole on the scene; the next line
        // removes it.
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*village_);
        scene_->RemoveComponent<VillageComponent>();
        // The Ref keeps the village alive between being read and being added to the scene.
        Ref<VillageComponent> loaded = BsonHelper::Deserialize<VillageComponent>(saved);
        ASSERT_TRUE(loaded);
        scene_->AddComponent(loaded.get());
        village_ = loaded;

        EXPECT_NE(village_->GetComponent<FeatureComponent>(), nullptr);
        EXPECT_NE(village_->GetComponent<RepairShopComponent>(), nullptr);
        EXPECT_NE(village_->GetComponent<TavernComponent>(), nullptr);
        ASSERT_NE(Shop(), nullptr);
        EXPECT_NE(Shop()->GetComponent<FeatureComponent>(), nullptr);
        EXPECT_NE(Shop()->GetComponent<WeaponShopResearchComponent>(), nullptr);
        // A shop filled in by the load starts with an empty till, while a saved one keeps its 250
        // even when its gate and research had to be added.
        EXPECT_EQ(Shop()->money, gone.count("shop") ? 0 : 250);
        scene_->RemoveComponent<VillageComponent>();
    }
}

// The cases share one village, so the flag, gate, event count and diamonds are set again at the
// start of each.
TEST_F(VillageModelTest, TheShopUnlocksForItsDiamondsOnlyWhenItsGateIsOpen) {
    village_ = scene_->AddComponent<VillageComponent>();
    struct Case {
        const char* name;
        bool gate;
        double diamonds;
        bool unlocks;
        double left;
    };
    // The closed gate comes with 80 diamonds, more than the cost of 50, so that refusal can only
    // come from the gate. 49 and 50 sit on either side of the price.
    const Case cases[] = {{"gate closed", false, 80, false, 80},
                          {"one short", true, 49, false, 49},
                          {"exactly the cost", true, 50, true, 0},
                          {"more than enough", true, 70, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shop()->isUnlock = false;
        Shop()->GetComponent<FeatureComponent>()->unlock = c.gate;
        ShopUnlocksSeen() = 0;
        PlayerInfoComponentSystem::SetDiamond(wallet_.get(), c.diamonds);
        // Asked before the purchase, so it must foretell the result. No wallet here reaches the
        // repair shop's 100, and the tavern's steps wait behind that shop, so the dot can only be
        // answering for the weapon shop.
        EXPECT_EQ(VillageComponentSystem::HasBlueDot(village_.get()), c.unlocks);
        EXPECT_EQ(WeaponShopComponentSystem::Unlock(Shop()), c.unlocks);
        EXPECT_EQ(Shop()->isUnlock, c.unlocks);
        EXPECT_EQ(wallet_->diamond, c.left);
        EXPECT_EQ(ShopUnlocksSeen(), c.unlocks ? 1 : 0);
        EXPECT_FALSE(VillageComponentSystem::HasBlueDot(village_.get()));
        EXPECT_FALSE(WeaponShopComponentSystem::Unlock(Shop())) << "never twice";
    }
}

TEST_F(VillageModelTest, AFreeUnlockPaysNothingAndASecondOneChangesNothing) {
    village_ = scene_->AddComponent<VillageComponent>();
    OpenShopGate();
    // 80 would cover the cost of 50, so an untouched wallet shows that DoUnlock does not charge,
    // not that it could not.
    PlayerInfoComponentSystem::SetDiamond(wallet_.get(), 80);
    WeaponShopComponentSystem::DoUnlock(Shop());
    WeaponShopComponentSystem::DoUnlock(Shop());
    EXPECT_TRUE(Shop()->isUnlock);
    EXPECT_EQ(wallet_->diamond, 80);
    EXPECT_EQ(ShopUnlocksSeen(), 1) << "a repeated reward would start the loops twice";
}

TEST_F(VillageModelTest, SalesFillTheTillAndACollectEmptiesItIntoTheWallet) {
    village_ = scene_->AddComponent<VillageComponent>();
    WeaponShopComponentSystem::DoUnlock(Shop());
    EXPECT_FALSE(WeaponShopComponentSystem::CanCollect(Shop()));
    // The pair says whether money was moved, then whether diamonds were. The weapon shop's second
    // value stays false here, while the repair shop's collect further down gives true for both.
    EXPECT_EQ(WeaponShopComponentSystem::Collect(Shop()), (std::pair<bool, bool>{false, false}));
    EXPECT_TRUE(ShopIncomesSeen().empty()) << "an empty till publishes nothing";

    // Starting from 7 tells adding from overwriting: the collect must leave 7 + 200 = 207.
    PlayerInfoComponentSystem::SetMoney(wallet_.get(), 7);
    // Two sales at IncomeBase 100 bring the till to 200, but each event carries its own 100.
    WeaponShopComponentSystem::CalculateIncome(Shop());
    WeaponShopComponentSystem::CalculateIncome(Shop());
    EXPECT_EQ(Shop()->money, 200);
    EXPECT_EQ(ShopIncomesSeen(), (std::vector<double>{100, 100}));
    EXPECT_EQ(wallet_->money, 7) << "the till is not the wallet";

    EXPECT_EQ(WeaponShopComponentSystem::Collect(Shop()), (std::pair<bool, bool>{true, false}));
    EXPECT_EQ(wallet_->money, 207);
    EXPECT_EQ(Shop()->money, 0);
    EXPECT_EQ(ShopIncomesSeen().back(), 0) << "a collect announces the empty till";
    EXPECT_FALSE(WeaponShopComponentSystem::CanCollect(Shop()));
}

TEST_F(VillageModelTest, IntervalsShortenWithUpgradesButNeverReachZero) {
    village_ = scene_->AddComponent<VillageComponent>();
    // With no upgrades bought, the intervals are the row's base values unchanged.
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetCustomerSpawnInterval(Shop()), 10);
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetDeliverySpawnInterval(Shop()), 20);
    struct Case {
        float base, shortened, seconds;
    };
    // Taken from the code under test, so the cases keep holding if the minimum is tuned within the
    // range they cover.
    const float floor = WeaponShopComponentSystem::kMinSpawnIntervalSeconds;
    // The second value is the fraction taken off the base: 0.5 of 10 leaves 5. 0.96 would leave
    // 0.4, 1 would leave 0 and 3 would leave -20, and all three are raised to the minimum.
    for (const Case& c : {Case{10, 0, 10}, Case{10, 0.5f, 5}, Case{10, 0.96f, floor}, Case{10, 1, floor}, Case{10, 3, floor}})
        EXPECT_FLOAT_EQ(WeaponShopComponentSystem::ClampedInterval(c.base, c.shortened), c.seconds) << c.shortened;
}

// A free function taking the village, so the lambdas in the chain below can call it without
// capturing the fixture.
RepairShopComponent* Repair(VillageComponent* village) { return village->GetComponent<RepairShopComponent>(); }
TavernComponent* Tavern(VillageComponent* village) { return village->GetComponent<TavernComponent>(); }

// Repair shop, first fence, second fence, tavern: each step is refused, paid or free, until the one before
// it is done, and the blue dot calls exactly when the step at hand is affordable.
TEST_F(VillageModelTest, TheTavernsChainRefusesEveryStepWhoseStepBeforeIsMissing) {
    village_ = scene_->AddComponent<VillageComponent>();
    // Opened by hand, as in OpenShopGate, so that the village's gate does not stand in the way of
    // the chain.
    village_->GetComponent<FeatureComponent>()->unlock = true;
    RepairShopComponent* repair = Repair(village_.get());
    TavernComponent* tavern = Tavern(village_.get());
    // More than the 280 the whole chain costs, so the refusals below come from the order and not
    // from the price.
    PlayerInfoComponentSystem::SetDiamond(wallet_.get(), 1000);
    // Out of order, nothing goes: neither for diamonds nor as an ad's reward.
    EXPECT_FALSE(TavernComponentSystem::UnlockSecondFence(tavern));
    EXPECT_FALSE(TavernComponentSystem::UnlockFirstFence(tavern));
    EXPECT_FALSE(TavernComponentSystem::Unlock(tavern));
    // The free path returns nothing, so its refusal is read from the flags afterwards.
    TavernComponentSystem::DoFirstFenceUnlock(tavern);
    TavernComponentSystem::DoSecondFenceUnlock(tavern);
    TavernComponentSystem::DoUnlock(tavern);
    EXPECT_FALSE(tavern->isFirstFenceUnlock || tavern->isSecondFenceUnlock || tavern->isUnlock);
    EXPECT_EQ(wallet_->diamond, 1000);

    struct Step {
        const char* name;
        // A plain function pointer, which a lambda converts to only when it captures nothing; the
        // village is therefore passed in.
        bool (*buy)(VillageComponent*);
        int32_t cost;
    };
    const Step chain[] = {
        {"repair shop", [](VillageComponent* v) { return RepairShopComponentSystem::Unlock(Repair(v)); }, 100},
        {"first fence", [](VillageComponent* v) { return TavernComponentSystem::UnlockFirstFence(Tavern(v)); }, 40},
        {"second fence", [](VillageComponent* v) { return TavernComponentSystem::UnlockSecondFence(Tavern(v)); }, 60},
        {"tavern", [](VillageComponent* v) { return TavernComponentSystem::Unlock(Tavern(v)); }, 80},
    };
    // Each pass leaves its step done, which is what lets the next one be bought; the array's order
    // is the chain's order.
    for (const Step& step : chain) {
        SCOPED_TRACE(step.name);
        // One short of the price, such as 99 for the repair shop. That would cover the weapon
        // shop's 50, but its gate is still closed, so it must not light the dot.
        PlayerInfoComponentSystem::SetDiamond(wallet_.get(), step.cost - 1);
        EXPECT_FALSE(VillageComponentSystem::HasBlueDot(village_.get()));
        EXPECT_FALSE(step.buy(village_.get()));
        PlayerInfoComponentSystem::SetDiamond(wallet_.get(), step.cost);
        EXPECT_TRUE(VillageComponentSystem::HasBlueDot(village_.get()));
        EXPECT_TRUE(step.buy(village_.get()));
        EXPECT_EQ(wallet_->diamond, 0);
        EXPECT_FALSE(step.buy(village_.get())) << "never twice";
    }
    EXPECT_TRUE(repair->isUnlock && tavern->isFirstFenceUnlock && tavern->isSecondFenceUnlock && tavern->isUnlock);
    // The weapon shop is in fact still locked here, but behind its closed gate, so even 1000
    // diamonds must not light the dot for it.
    PlayerInfoComponentSystem::SetDiamond(wallet_.get(), 1000);
    EXPECT_FALSE(VillageComponentSystem::HasBlueDot(village_.get())) << "nothing is left to unlock";
}

TEST_F(VillageModelTest, TheStayBarNeverLeavesItsRangeAndTheSeatsPrintShortest) {
    struct Case {
        float elapsed, stay, fill;
    };
    // The fill is the share of the stay that is left: 5 of 20 gives 1 - 0.25 = 0.75. At 25 of 20
    // it would be -0.25 and is held at 0. A stay of 0 or less gives 0, so 0 of 0 does not become
    // NaN.
    for (const Case& c : {Case{0, 20, 1}, Case{5, 20, 0.75f}, Case{20, 20, 0}, Case{25, 20, 0}, Case{0, 0, 0}, Case{1, 0, 0},
                          Case{1, -3, 0}}) {
        const float fill = TavernComponentSystem::StayFill(c.elapsed, c.stay);
        EXPECT_FLOAT_EQ(fill, c.fill) << c.elapsed << " of " << c.stay;
    }
    village_ = scene_->AddComponent<VillageComponent>();
    TavernComponent* tavern = Tavern(village_.get());
    EXPECT_EQ(TavernComponentSystem::GetCustomerSpawnInterval(tavern), 2) << "whole seconds";
    // Set by hand against the row's MaxCustomer of 3: two leave a seat, three fill the tavern.
    tavern->customereCount = 2;
    EXPECT_EQ(TavernComponentSystem::CustomerCountText(tavern), "2 / 3");
    EXPECT_FALSE(TavernComponentSystem::IsNoSeat(tavern));
    tavern->customereCount = 3;
    EXPECT_TRUE(TavernComponentSystem::IsNoSeat(tavern));
}

// The tavern pays from the whole income per second, which a world reset far enough grows without bound: the
// till then holds the largest amount rather than one no save can be read back with.
TEST_F(VillageModelTest, ATavernPayoutBeyondAnyAmountFillsTheTillToItsTop) {
    village_ = scene_->AddComponent<VillageComponent>();
    TavernComponent* tavern = Tavern(village_.get());
    WorldSystem::UnlockFirst(WorldOf(1));
    // Enough resets to push the income per second past what a double can hold.
    WorldOf(1)->resetTimes = 1000;
    TavernComponentSystem::CalculateIncome(tavern);
    // max() is the largest finite double, so a till that had run over to infinity would fail here.
    EXPECT_EQ(tavern->money, std::numeric_limits<double>::max());
    // A second payout onto a full till checks that the sum is capped too, not just the single
    // payout.
    TavernComponentSystem::CalculateIncome(tavern);
    EXPECT_EQ(tavern->money, std::numeric_limits<double>::max());
    EXPECT_EQ(TavernComponentSystem::Collect(tavern), (std::pair<bool, bool>{true, false}));
    // The wallet has to be capped like the till: adding the full amount must leave it finite.
    EXPECT_EQ(wallet_->money, std::numeric_limits<double>::max());
}

// A repair pays RepairIncomeBase; a diamond chance of 1 wins every draw and one of 0 (practically) none.
TEST_F(VillageModelTest, RepairsPayTheirBaseAndTheDiamondDrawFollowsItsChance) {
    village_ = scene_->AddComponent<VillageComponent>();
    RepairShopComponent* repair = Repair(village_.get());
    // Edits the live row in place, so the next repair sees the new chance. SetUp builds new tables
    // for each test, so the change does not carry over.
    auto& row = const_cast<DocRepairShopConfig&>(GameTables().TbRepairShopConfig.Row());
    for (float chance : {1.0f, 0.0f}) {
        row.RepairGemProbabilityBase = chance;
        repair->money = 0;
        repair->gem = 0;
        // 200 repairs at 150 make 30000 money, and at a chance of 1 with 3 diamonds a win, 600
        // diamonds.
        for (int i = 0; i < 200; ++i) RepairShopComponentSystem::RepairComplete(repair);
        EXPECT_DOUBLE_EQ(repair->money, 200.0 * 150);
        if (chance == 1.0f) EXPECT_EQ(repair->gem, 200 * 3);
        else EXPECT_LE(repair->gem, 3) << "0 wins only on a draw of exactly 0";
        // Only the first pass has diamonds in the till for certain, so only there can the collect
        // be expected to report both kinds.
        if (chance != 1.0f) continue;
        // Read beforehand because the check is on what the collect adds, whatever the new game put
        // in the wallet.
        const double money = wallet_->money;
        const double diamonds = wallet_->diamond;
        EXPECT_EQ(RepairShopComponentSystem::Collect(repair), (std::pair<bool, bool>{true, true}));
        EXPECT_EQ(wallet_->money, money + 200.0 * 150);
        EXPECT_EQ(wallet_->diamond, diamonds + 600);
    }
    // A till already at the most it holds (an edited save) stays there.
    row.RepairGemProbabilityBase = 1.0f;
    // The diamond till is an int32_t, so adding the 3 of a sure win would overflow, which is
    // undefined for signed integers. The payout has to stop at the top instead.
    repair->gem = std::numeric_limits<int32_t>::max();
    RepairShopComponentSystem::RepairComplete(repair);
    EXPECT_EQ(repair->gem, std::numeric_limits<int32_t>::max());
    // One repair takes 1 / speed seconds, so the row's speed of 2 gives 0.5.
    EXPECT_FLOAT_EQ(RepairShopComponentSystem::GetRepairOnceTime(repair), 0.5f);
    row.RepairSpeedBase = 0;
    EXPECT_FLOAT_EQ(RepairShopComponentSystem::GetRepairOnceTime(repair), 1.0f) << "no division by a speed of 0";
}

// Saves of earlier builds hold a tavern and a repair shop with nothing in them, and a village saved while
// shown; a save may also hold repair tables. Each reads back with its gate and trees, exactly one new repair
// table, on a world, and with what was saved.
TEST_F(VillageModelTest, OlderBuildingsReadBackWholeWithOneRepairTable) {
    BsonHelper::Init();
    // No saved table must lead to one being made, one must not become two, and two must shrink to
    // one.
    for (int savedTables : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(savedTables) + " repair tables in the save");
        village_ = scene_->AddComponent<VillageComponent>();
        // Saved as shown on purpose: the village must come back hidden, unlike the till amounts
        // and the fence flag, which must be kept.
        village_->isShow = true;
        Tavern(village_.get())->money = 12;
        Tavern(village_.get())->isFirstFenceUnlock = true;
        Repair(village_.get())->gem = 4;
        // The children are copied out first because disposing one while walking Children() would
        // change the map under the loop. The Refs keep them valid until then.
        std::vector<Ref<Entity>> tables;
        for (auto& [id, child] : Repair(village_.get())->Children()) tables.push_back(child);
        for (auto& table : tables) table->Dispose();
        // Put in after the village's own tables were disposed, so the save holds exactly
        // savedTables of them.
        for (int i = 0; i < savedTables; ++i) ForgingTableFactory::NewChild(Repair(village_.get()), 101);
        // The other two passes keep the gate and trees, so both a bare save and a fuller one are
        // read back.
        if (savedTables == 0) {
            // As today's main writes them: no gate, no trees.
            Tavern(village_.get())->RemoveComponent<FeatureComponent>();
            Tavern(village_.get())->RemoveComponent<TavernResearchComponent>();
            Repair(village_.get())->RemoveComponent<RepairShopResearchComponent>();
        }
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*village_);
        scene_->RemoveComponent<VillageComponent>();
        Ref<VillageComponent> loaded = BsonHelper::Deserialize<VillageComponent>(saved);
        ASSERT_TRUE(loaded);
        scene_->AddComponent(loaded.get());
        village_ = loaded;
        EXPECT_FALSE(village_->isShow);
        TavernComponent* tavern = Tavern(village_.get());
        RepairShopComponent* repair = Repair(village_.get());
        EXPECT_NE(tavern->GetComponent<FeatureComponent>(), nullptr);
        EXPECT_NE(tavern->GetComponent<TavernResearchComponent>(), nullptr);
        EXPECT_NE(repair->GetComponent<RepairShopResearchComponent>(), nullptr);
        EXPECT_EQ(tavern->money, 12);
        EXPECT_TRUE(tavern->isFirstFenceUnlock);
        EXPECT_EQ(repair->gem, 4);
        int count = 0;
        // Counts just the children that are forging tables, so a child of another type would not
        // upset the result.
        for (auto& [id, child] : repair->Children()) count += dynamic_cast<ForgingTable*>(child.get()) ? 1 : 0;
        EXPECT_EQ(count, 1);
        // Stops here if no table is found, since the next line reads through the pointer.
        ASSERT_NE(RepairShopComponentSystem::RepairTable(repair), nullptr);
        EXPECT_FALSE(RepairShopComponentSystem::RepairTable(repair)->isUnlock);
        // Leaves the scene without a village, as the next pass adds a new one.
        scene_->RemoveComponent<VillageComponent>();
    }
}

}  // namespace
}  // namespace forge
