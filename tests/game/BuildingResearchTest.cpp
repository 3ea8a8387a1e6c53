// The upgrade trees of the village's buildings: lines that move on in place, the last row kept and never
// bought, the sums the buildings read, the red dot, purchases that are refused or fail without taking a
// diamond, bad rows stopping the load with their place named, and bought steps that reach the buildings at
// once and after a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/BuildingResearchSystem.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/VillageSystem.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/AEvent.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

int& SeatRefreshesSeen() {
    static int count = 0;
    return count;
}

FORGE_EVENT(TavernCustomerCountRefreshEventBuildingResearchTest, SceneType::Client,
            TavernCustomerCountRefreshEvent) {
    ++SeatRefreshesSeen();
    co_return;
}

DocWeaponShopResearch ShopStep(int id, int next, WeaponShopResearchType type, int cost, float value) {
    DocWeaponShopResearch r{};
    r.Id = id, r.NextId = next, r.Name = "n", r.Desc = "d", r.UpgradeCost = cost, r.Value = value,
    r.IconPath = "i";
    r.Type = type;
    return r;
}

constexpr auto kIncome = WeaponShopResearchType::IncomeIncrease;
constexpr auto kCustomer = WeaponShopResearchType::CustomerSpawnIntervalShortened;

// The weapon shop's lines: income 101 → 102 → 103 (last, its Value never counts) and customers 111 → 112 →
// 113, whose two steps together shorten the interval past zero. No delivery line. The tavern has one seat
// step (201 → 202), the repair shop one speed step (301 → 302).
std::vector<DocWeaponShopResearch> ShopSteps() {
    return {ShopStep(101, 102, kIncome, 10, 0.25f),  ShopStep(102, 103, kIncome, 20, 0.5f),
            ShopStep(103, 0, kIncome, 0, 9),         ShopStep(111, 112, kCustomer, 10, 0.6f),
            ShopStep(112, 113, kCustomer, 10, 0.6f), ShopStep(113, 0, kCustomer, 0, 9)};
}

class BuildingResearchTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        DocWeaponShopConfig shop{};
        shop.IncomeBase = 100, shop.CustomerSpawnIntervalBase = 10, shop.DeliverySpawnIntervalBase = 20;
        files_[std::string(TbWeaponShopConfig::kFileKey)] = testing::SingleRowFile(shop);
        DocTavernConfig tavern{};
        tavern.MaxCustomer = 3, tavern.CustomerStayTime = 20, tavern.CustomerSpawnIntervalBase = 3;
        files_[std::string(TbTavernConfig::kFileKey)] = testing::SingleRowFile(tavern);
        DocRepairShopConfig repair{};
        repair.RepairIncomeBase = 150, repair.RepairSpeedBase = 2, repair.RepairTableId = 101;
        files_[std::string(TbRepairShopConfig::kFileKey)] = testing::SingleRowFile(repair);
        DocTavernResearch seat{};
        seat.Id = 201, seat.NextId = 202, seat.UpgradeCost = 5, seat.Value = 1,
        seat.Type = TavernResearchType::AddNewLocation;
        DocTavernResearch seatLast = seat;
        seatLast.Id = 202, seatLast.NextId = 0, seatLast.Value = 0;
        files_[std::string(TbTavernResearch::kFileKey)] =
            testing::KeyedFile(std::vector<DocTavernResearch>{seat, seatLast});
        DocRepairShopResearch speed{};
        speed.Id = 301, speed.NextId = 302, speed.UpgradeCost = 5, speed.Value = 0.5f,
        speed.Type = RepairShopResearchType::Speed;
        DocRepairShopResearch speedLast = speed;
        speedLast.Id = 302, speedLast.NextId = 0, speedLast.Value = 0;
        files_[std::string(TbRepairShopResearch::kFileKey)] =
            testing::KeyedFile(std::vector<DocRepairShopResearch>{speed, speedLast});
        UseShopSteps(ShopSteps());
        NewGame();
        BsonHelper::Init();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
        village_ = scene_->AddComponent<VillageComponent>();
        Shop()->isUnlock = true;
        SeatRefreshesSeen() = 0;
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        GameTest::TearDown();
    }

    void UseShopSteps(const std::vector<DocWeaponShopResearch>& rows) {
        files_[std::string(TbWeaponShopResearch::kFileKey)] = testing::KeyedFile(rows);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    }

    WeaponShopComponent* Shop() { return village_->GetComponent<WeaponShopComponent>(); }
    WeaponShopResearchComponent* Tree() { return WeaponShopComponentSystem::Research(Shop()); }
    WeaponShopResearch* Node(int id) { return WeaponShopResearchComponentSystem::GetChild(Tree(), id); }
    std::vector<int32_t> Current() {
        std::vector<int32_t> out;
        for (const auto& node : Tree()->childToUpgradeList) out.push_back(node->configId);
        return out;
    }
    bool Buy(int id) { return BuildingResearchSystem::UpgradeChild(Tree(), Node(id)); }

    // The village written and read back, as a restart does.
    void Restart() {
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*village_);
        scene_->RemoveComponent<VillageComponent>();
        village_ = BsonHelper::Deserialize<VillageComponent>(saved);
        ASSERT_TRUE(village_);
        scene_->AddComponent(village_.get());
    }

    Ref<VillageComponent> village_;
    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(BuildingResearchTest, ALineMovesOnInPlaceAndItsLastRowStaysAndIsNeverBought) {
    wallet_->diamond = 100;
    EXPECT_EQ(Current(), (std::vector<int32_t>{101, 111}));
    ASSERT_TRUE(Buy(111));
    EXPECT_EQ(Current(), (std::vector<int32_t>{101, 112}));
    ASSERT_TRUE(Buy(112));
    EXPECT_EQ(Current(), (std::vector<int32_t>{101, 113})) << "the last row takes the finished line's place";
    EXPECT_FALSE(BuildingResearchSystem::CanLevelUp(Node(113)));
    EXPECT_FALSE(Buy(113));
    EXPECT_FALSE(Node(113)->isUpgrade);
    EXPECT_EQ(wallet_->diamond, 80);
    ASSERT_TRUE(Buy(101));
    EXPECT_EQ(Current(), (std::vector<int32_t>{102, 113}));
    std::vector<std::string> sent;
    for (const auto& e : analytics_->Sent()) sent.push_back(e.name + " " + std::to_string(e.values.at(0)));
    EXPECT_EQ(sent, (std::vector<std::string>{"KDV_Ad_Reward_13 111", "KDV_Ad_Reward_13 112",
                                              "KDV_Ad_Reward_12 101"}));
}

// A game update that puts a new step into a line the player has gone past: the saved steps stay bought, the
// new one is on offer, and buying it moves the line on to its first step not yet bought, not to one bought
// before the update.
TEST_F(BuildingResearchTest, AStepAddedInsideABoughtLineLeadsOnToTheFirstStepNotBought) {
    wallet_->diamond = 100;
    ASSERT_TRUE(Buy(101));
    ASSERT_TRUE(Buy(102));
    std::vector<DocWeaponShopResearch> updated = ShopSteps();
    updated[0].NextId = 104;
    updated.insert(updated.begin() + 1, ShopStep(104, 102, kIncome, 5, 0.1f));
    UseShopSteps(updated);
    Restart();
    EXPECT_EQ(Current(), (std::vector<int32_t>{104, 111}));
    ASSERT_TRUE(Buy(104));
    EXPECT_EQ(Current(), (std::vector<int32_t>{103, 111})) << "the line is complete: its last row shows";
    EXPECT_FLOAT_EQ(WeaponShopResearchComponentSystem::GetTypeValueSum(Tree(), kIncome), 0.85f);
}

// What the shop reads from the sums: the income factor and the customer interval, which never falls below
// its floor however far the bought steps would shorten it.
TEST_F(BuildingResearchTest, TheSumsCountOnlyBoughtRowsPerType) {
    struct Case {
        std::vector<int> bought;
        float income, customer;
        double money;
        float interval;
    };
    const Case cases[] = {
        {{}, 0, 0, 100, 10},
        {{101}, 0.25f, 0, 125, 10},
        {{101, 102}, 0.75f, 0, 175, 10},
        {{111}, 0, 0.6f, 100, 4},
        {{111, 112}, 0, 1.2f, 100, WeaponShopComponentSystem::kMinSpawnIntervalSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bought));
        for (int id : {101, 102, 103, 111, 112, 113}) Node(id)->isUpgrade = false;
        for (int id : c.bought) Node(id)->isUpgrade = true;
        EXPECT_FLOAT_EQ(WeaponShopResearchComponentSystem::GetTypeValueSum(Tree(), kIncome), c.income);
        EXPECT_FLOAT_EQ(WeaponShopResearchComponentSystem::GetTypeValueSum(Tree(), kCustomer), c.customer);
        EXPECT_EQ(WeaponShopResearchComponentSystem::GetTypeValueSum(
                      Tree(), WeaponShopResearchType::DeliverySpawnIntervalShortened),
                  0);
        Shop()->money = 0;
        EXPECT_DOUBLE_EQ(WeaponShopComponentSystem::GetMoney(Shop()), c.money);
        EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetCustomerSpawnInterval(Shop()), c.interval);
        EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetDeliverySpawnInterval(Shop()), 20);
    }
}

// The red dot and a refused purchase: diamonds exactly the cost allow it, one less does not, a locked shop
// shows no dot; a refused purchase takes nothing and leaves the line as it was.
TEST_F(BuildingResearchTest, TheRedDotFollowsTheDiamondsAndARefusedPurchaseTakesNothing) {
    struct Case {
        const char* what;
        double diamonds;
        bool unlocked;
        bool dot, bought;
    };
    const Case cases[] = {
        {"exactly the cost", 10, true, true, true},
        {"one diamond short", 9, true, false, false},
        {"a locked shop", 10, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_->RemoveComponent<VillageComponent>();
        village_ = scene_->AddComponent<VillageComponent>();
        Shop()->isUnlock = c.unlocked;
        wallet_->diamond = c.diamonds;
        EXPECT_EQ(WeaponShopComponentSystem::HasRedDot(Shop()), c.dot);
        EXPECT_EQ(VillageComponentSystem::HasRedDot(village_.get()), c.dot);
        EXPECT_EQ(Buy(101), c.bought);
        EXPECT_EQ(wallet_->diamond, c.bought ? c.diamonds - 10 : c.diamonds);
        EXPECT_EQ(Node(101)->isUpgrade, c.bought);
        EXPECT_EQ(Current(), c.bought ? (std::vector<int32_t>{102, 111}) : (std::vector<int32_t>{101, 111}));
    }
}

// A row whose type the building does not know (the table changed under a built tree) fails before anything
// is paid or marked.
TEST_F(BuildingResearchTest, AStepThatFailsTakesNoDiamond) {
    wallet_->diamond = 50;
    std::vector<DocWeaponShopResearch> rows = ShopSteps();
    rows[0].Type = static_cast<WeaponShopResearchType>(7);
    UseShopSteps(rows);
    EXPECT_THROW(Buy(101), ArgumentOutOfRangeException);
    EXPECT_EQ(wallet_->diamond, 50);
    EXPECT_FALSE(Node(101)->isUpgrade);
    EXPECT_TRUE(analytics_->Sent().empty());
}

// A bad row stops the tree's build, new or loaded: the failure is logged naming the table, the row and the
// field, and the tree offers nothing.
TEST_F(BuildingResearchTest, ABadRowFailsAtLoadNamingTheTableRowAndField) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<DocWeaponShopResearch>&);
        bool fromSave;
        const char* where;
    };
    const Case cases[] = {
        {"an unknown type", [](auto& rows) { rows[1].Type = static_cast<WeaponShopResearchType>(5); }, false,
         "table tbweaponshopresearch, row index 1, field Type"},
        {"a next row that is missing", [](auto& rows) { rows[3].NextId = 999; }, false,
         "table tbweaponshopresearch, row index 3, field NextId"},
        {"a next row of another type", [](auto& rows) { rows[0].NextId = 112; }, false,
         "table tbweaponshopresearch, row index 0, field NextId"},
        {"a line out of order", [](auto& rows) { std::swap(rows[0], rows[1]); }, false,
         "table tbweaponshopresearch, row index 1, field Id"},
        {"a saved row the table lost",
         [](auto& rows) {
             rows.erase(rows.begin() + 2);
             rows[1].NextId = 0;
         },
         true, "table tbweaponshopresearch, row Id 103, field configId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseShopSteps(ShopSteps());
        scene_->RemoveComponent<VillageComponent>();
        village_ = scene_->AddComponent<VillageComponent>();
        const std::vector<uint8_t> saved = BsonHelper::Serialize(*village_);
        scene_->RemoveComponent<VillageComponent>();
        std::vector<DocWeaponShopResearch> rows = ShopSteps();
        c.spoil(rows);
        UseShopSteps(rows);
        log_.Clear();
        if (c.fromSave) {
            village_ = BsonHelper::Deserialize<VillageComponent>(saved);
            scene_->AddComponent(village_.get());
        } else {
            village_ = scene_->AddComponent<VillageComponent>();
        }
        const std::vector<std::string> errors = log_.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
        // The failed tree offers nothing, so nothing can be paid for.
        wallet_->diamond = 100;
        Shop()->isUnlock = true;
        EXPECT_TRUE(Current().empty());
        EXPECT_FALSE(WeaponShopComponentSystem::HasRedDot(Shop()));
        UseShopSteps(ShopSteps());
        scene_->RemoveComponent<VillageComponent>();
        village_ = scene_->AddComponent<VillageComponent>();
    }
}

// A seat step redraws the tavern's counter and a speed step the repair table at once; a restart keeps every
// bought step, and a tree saved before it had nodes gains every row, none bought.
TEST_F(BuildingResearchTest, BoughtStepsReachTheBuildingsAtOnceAndAfterARestart) {
    wallet_->diamond = 100;
    auto* tavern = village_->GetComponent<TavernComponent>();
    auto* repair = village_->GetComponent<RepairShopComponent>();
    ASSERT_TRUE(BuildingResearchSystem::UpgradeChild(
        TavernComponentSystem::Research(tavern),
        TavernResearchComponentSystem::GetChild(TavernComponentSystem::Research(tavern), 201)));
    EXPECT_EQ(SeatRefreshesSeen(), 1);
    EXPECT_EQ(TavernComponentSystem::CustomerCountText(tavern), "0 / 4");
    ASSERT_TRUE(BuildingResearchSystem::UpgradeChild(
        RepairShopComponentSystem::Research(repair),
        RepairShopResearchComponentSystem::GetChild(RepairShopComponentSystem::Research(repair), 301)));
    auto* producing =
        RepairShopComponentSystem::RepairTable(repair)->GetComponent<ForgingTableProducingComponent>();
    EXPECT_FLOAT_EQ(producing->speed, 3);
    ASSERT_TRUE(Buy(111));
    ASSERT_TRUE(Buy(101));
    EXPECT_EQ(wallet_->diamond, 70);

    Restart();
    tavern = village_->GetComponent<TavernComponent>();
    repair = village_->GetComponent<RepairShopComponent>();
    EXPECT_EQ(Current(), (std::vector<int32_t>{102, 112}));
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetCustomerSpawnInterval(Shop()), 4);
    EXPECT_EQ(TavernComponentSystem::CustomerCountText(tavern), "0 / 4");
    EXPECT_FLOAT_EQ(RepairShopComponentSystem::GetRepairSpeed(repair), 3);
    EXPECT_EQ(TavernResearchComponentSystem::GetChild(TavernComponentSystem::Research(tavern), 202),
              TavernComponentSystem::Research(tavern)->childToUpgradeList.at(0).get());

    // As earlier builds wrote it: the shop's tree without nodes.
    std::vector<Ref<Entity>> nodes;
    for (auto& [id, child] : Tree()->Children()) nodes.push_back(child);
    for (auto& node : nodes) node->Dispose();
    Restart();
    EXPECT_EQ(Current(), (std::vector<int32_t>{101, 111}));
    EXPECT_EQ(WeaponShopResearchComponentSystem::GetTypeValueSum(Tree(), kCustomer), 0);
}

}  // namespace
}  // namespace forge
