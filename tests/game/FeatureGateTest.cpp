// The feature gates and the fixed unlock flags: a gate opens once any table whose id is at least its
// table id reaches its level, answers true only on that call, and checks its own table when it is made.

#include <gtest/gtest.h>

#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

// Puts three known gate rows into the configuration before NewGame and before any gate exists,
// because a gate looks up its row as soon as it is added. owner_ holds one gate at a time.
class FeatureGateTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        std::vector<DocFeature> rows;
        auto add = [&](int id, int table, int level) {
            DocFeature f;
            f.Id = id;
            f.Condition1 = table;
            f.Condition2 = level;
            rows.push_back(f);
        };
        add(1, 5, 10);
        add(2, 101, 3);
        add(3, 999, 1);  // no such forging table
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(rows);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        owner_ = scene_->AddChild<Entity>();
    }

    // Each call replaces the gate on owner_, so its creation check runs afresh against the current
    // tables. A pointer from an earlier call no longer stands for the gate in use.
    FeatureComponent* Gate(int row) {
        owner_->RemoveComponent<FeatureComponent>();
        return owner_->AddComponent<FeatureComponent>(int32_t{row});
    }

    Ref<Entity> owner_;
};

TEST_F(FeatureGateTest, AGateOpensOnTheFirstOfferedTableAtOrPastBothConditions) {
    struct Case {
        int table, level;
        bool opens;
    };
    // Row 1 asks for table 5 at level 10. Table 7 at 10 passes on both counts, table 4 at 30 fails
    // on its id however high the level, and table 5 at 9 is one level short.
    for (const Case c : {Case{7, 10, true}, Case{5, 10, true}, Case{4, 30, false}, Case{5, 9, false}}) {
        FeatureComponent* gate = Gate(1);
        EXPECT_EQ(FeatureComponentSystem::CheckUnlock(gate, c.table, c.level), c.opens) << c.table << " at " << c.level;
        EXPECT_EQ(gate->unlock, c.opens);
    }
    FeatureComponent* gate = Gate(1);
    ASSERT_TRUE(FeatureComponentSystem::CheckUnlock(gate, 6, 12));
    EXPECT_FALSE(FeatureComponentSystem::CheckUnlock(gate, 6, 12)) << "only the opening call answers true";
    EXPECT_TRUE(FeatureComponentSystem::IsUnlock(gate));
}

TEST_F(FeatureGateTest, AGateWithoutItsRowIsOpenFromTheStartAndNeverReportsAnOpening) {
    // No row has id 42. The later offer of table 1000 at level 1000 would satisfy any row here,
    // yet it answers false because the gate is already open.
    FeatureComponent* gate = Gate(42);
    EXPECT_TRUE(gate->unlock);
    EXPECT_FALSE(FeatureComponentSystem::CheckUnlock(gate, 1000, 1000));
}

TEST_F(FeatureGateTest, ANewGateChecksTheTableItsRowNames) {
    EXPECT_FALSE(Gate(2)->unlock) << "table 101 is still locked";

    WorldSystem::UnlockFirst(WorldOf(1));
    ForgingTable* table = Table(101);
    // The level is written straight to the table and CheckUnlock is not called here, so only the
    // check made by a new gate can notice it. Row 2 needs level 3.
    table->level = 2;
    EXPECT_FALSE(Gate(2)->unlock);
    table->level = 3;
    EXPECT_TRUE(Gate(2)->unlock);

    // Capturing starts just before the gate is made, so the expected error comes from its
    // creation.
    test::LogCapture log;
    EXPECT_FALSE(Gate(3)->unlock) << "a row naming no forging table leaves the gate closed";
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(FeatureGateTest, AGateSavedClosedOpensWhenItsTableQualifiedMeanwhile) {
    BsonHelper::Init();
    // Saved while table 101 is still locked, so the stored flag is closed.
    const std::vector<uint8_t> saved = BsonHelper::Serialize(*Gate(2));
    WorldSystem::UnlockFirst(WorldOf(1));
    Table(101)->level = 3;
    owner_->RemoveComponent<FeatureComponent>();
    Ref<FeatureComponent> loaded = BsonHelper::Deserialize<FeatureComponent>(saved);
    ASSERT_TRUE(loaded);
    // Reading the bytes back restores the closed flag as saved; the table is checked only once the
    // gate joins an entity.
    EXPECT_FALSE(loaded->unlock);
    owner_->AddComponent(loaded.get());
    EXPECT_TRUE(loaded->unlock) << "the gate checks its table when it is read back";
    EXPECT_EQ(loaded->configId, 2);
}

TEST_F(FeatureGateTest, TheFirstSaleEverSetsItsFlagAndCurrencyFlagsNeedAPositiveBalance) {
    Ref<UnlockFeatureComponent> flags = scene_->AddComponent<UnlockFeatureComponent>();
    EXPECT_FALSE(flags->hasGetSaleMoney);
    EventSystem::Instance()->Publish(scene_.get(), AddSaleMoneyFromIncomeEvent{});
    EXPECT_TRUE(flags->hasGetSaleMoney);

    UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(flags.get(), 0);
    EXPECT_FALSE(flags->isCurrencyDiamondUnlock);
    UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(flags.get(), 1);
    // The balance falls back to 0 after the flag was set at 1.
    UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(flags.get(), 0);
    EXPECT_TRUE(flags->isCurrencyDiamondUnlock) << "a flag never closes again";
    // Half a coin is enough: the amount is not cut to whole coins before the comparison with zero.
    UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(flags.get(), 0.5);
    EXPECT_TRUE(flags->isCurrencyHammerCoinUnlock);
}

}  // namespace
}  // namespace forge
