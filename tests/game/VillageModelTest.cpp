// The village and its weapon shop as saved state: what a new village holds, what an older save gains when
// it is read, the shop's unlock for diamonds and for free, its till and its intervals.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/VillageSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"
#include "tests/common/TableFixtures.h"

namespace forge {
namespace {

int& ShopUnlocksSeen() {
    static int count = 0;
    return count;
}
std::vector<double>& ShopIncomesSeen() {
    static std::vector<double> seen;
    return seen;
}

FORGE_EVENT(WeaponShopUnlockEventVillageModelTest, SceneType::Client, WeaponShopUnlockEvent) {
    ++ShopUnlocksSeen();
    co_return;
}
FORGE_EVENT(WeaponShopIncomeRefreshEventVillageModelTest, SceneType::Client, WeaponShopIncomeRefreshEvent) {
    ShopIncomesSeen().push_back(a.money);
    co_return;
}

// The fixture game with a weapon shop row (50 diamonds, 100 a sale) and gates that open at table 101 level 2
// (the village, row 4) and level 3 (the shop, row 12).
class VillageModelTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        DocWeaponShopConfig shop{};
        shop.UnlockCost = 50;
        shop.IncomeBase = 100;
        shop.CustomerSpawnIntervalBase = 10;
        shop.DeliverySpawnIntervalBase = 20;
        shop.ShopRackMaxItemCount = 8;
        shop.WeaponShopFeatureId = 12;
        files_[std::string(TbWeaponShopConfig::kFileKey)] = testing::SingleRowFile(shop);
        DocFeature village{};
        village.Id = 4, village.Condition1 = 101, village.Condition2 = 2;
        DocFeature shopGate{};
        shopGate.Id = 12, shopGate.Condition1 = 101, shopGate.Condition2 = 3;
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{village, shopGate});
        UniversalConfig universal = test::GameUniversalConfig();
        universal.VillageFeatureId = 4;
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(universal);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        ShopUnlocksSeen() = 0;
        ShopIncomesSeen().clear();
    }

    WeaponShopComponent* Shop() { return village_->GetComponent<WeaponShopComponent>(); }
    void OpenShopGate() { Shop()->GetComponent<FeatureComponent>()->unlock = true; }

    Ref<VillageComponent> village_;
};

TEST_F(VillageModelTest, ANewVillageHoldsThreeLockedBuildingsBehindTheirGates) {
    village_ = scene_->AddComponent<VillageComponent>();
    EXPECT_FALSE(village_->isShow);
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
    const std::vector<std::set<std::string>> removed = {
        {"gate", "repair", "shop", "tavern"}, {"shop", "tavern"}, {"repair"}, {"shopGate", "research"}, {}};
    for (const auto& gone : removed) {
        SCOPED_TRACE(std::to_string(gone.size()) + " parts removed");
        village_ = scene_->AddComponent<VillageComponent>();
        Shop()->money = 250;
        if (gone.count("gate")) village_->RemoveComponent<FeatureComponent>();
        if (gone.count("repair")) village_->RemoveComponent<RepairShopComponent>();
        if (gone.count("shopGate")) Shop()->RemoveComponent<FeatureComponent>();
        if (gone.count("research")) Shop()->RemoveComponent<WeaponShopResearchComponent>();
        if (gone.count("shop")) village_->RemoveComponent<WeaponShopComponent>();
        if (gone.count("tavern")) village_->RemoveComponent<TavernComponent>();

        const std::vector<uint8_t> saved = BsonHelper::Serialize(*village_);
        scene_->RemoveComponent<VillageComponent>();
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
        EXPECT_EQ(Shop()->money, gone.count("shop") ? 0 : 250);
        scene_->RemoveComponent<VillageComponent>();
    }
}

TEST_F(VillageModelTest, TheShopUnlocksForItsDiamondsOnlyWhenItsGateIsOpen) {
    village_ = scene_->AddComponent<VillageComponent>();
    struct Case {
        const char* name;
        bool gate;
        double diamonds;
        bool unlocks;
        double left;
    };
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
    EXPECT_EQ(WeaponShopComponentSystem::Collect(Shop()), (std::pair<bool, bool>{false, false}));
    EXPECT_TRUE(ShopIncomesSeen().empty()) << "an empty till publishes nothing";

    PlayerInfoComponentSystem::SetMoney(wallet_.get(), 7);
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
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetCustomerSpawnInterval(Shop()), 10);
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetDeliverySpawnInterval(Shop()), 20);
    struct Case {
        float base, shortened, seconds;
    };
    const float floor = WeaponShopComponentSystem::kMinSpawnIntervalSeconds;
    for (const Case& c : {Case{10, 0, 10}, Case{10, 0.5f, 5}, Case{10, 0.96f, floor}, Case{10, 1, floor}, Case{10, 3, floor}})
        EXPECT_FLOAT_EQ(WeaponShopComponentSystem::ClampedInterval(c.base, c.shortened), c.seconds) << c.shortened;
}

}  // namespace
}  // namespace forge
