// The unlock checks on a table bought or levelled up: the fixed rules fire on exactly their table at exactly
// their level, several on one event in their fixed order, the first starred table opens the currencies and
// the world progress at once, and the building gates send their analytics only when the check opens them.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/VillageSystem.h"
#include "live/UnlockFeatureViewComponent.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

UnlockFeatureStruct Rule(int table, int level) {
    UnlockFeatureStruct r;
    r.ConditionValue1 = table;
    r.ConditionValue2 = level;
    return r;
}

class UnlockCheckTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        UnlockFeatureConfig rules;
        rules.ResearchUnlockConditionValue = Rule(101, 2);
        rules.ResearchAdButtonUnlockConditionValue = Rule(101, 2);
        rules.RareItemUnlockConditionValue = Rule(102, 1);
        rules.TransportSpeedUpUnlockConditionValue = Rule(101, 3);
        rules.DoubleIncomeUnlockConditionValue = Rule(101, 3);
        rules.InGameStoreUnlockValue = Rule(102, 2);
        files_[std::string(TbUnlockFeatureConfig::kFileKey)] = testing::SingleRowFile(rules);
        DocFeature village;
        village.Id = 7;
        village.Condition1 = 101;
        village.Condition2 = 4;
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{village});
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        WorldSystem::UnlockFirst(WorldOf(1));
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        test::GameTest::TearDown();
    }

    // Fresh flags with their view, as start-up makes them.
    void NewFlags() {
        scene_->RemoveComponent<UnlockFeatureComponent>();
        flags_ = scene_->AddComponent<UnlockFeatureComponent>();
        view_ = flags_->AddComponent<UnlockFeatureViewComponent>();
    }
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        const UnlockFeatureComponent& f = *flags_;
        for (auto [name, set] : {std::pair{"research", f.isResearchUnlock}, {"researchAd", f.isResearchAdButtonUnlock},
                                 {"rare", f.isRareItemUnlock}, {"speedUp", f.isTransportSpeedUpUnlock},
                                 {"doubleIncome", f.isDoubleIncomeUnlock}, {"store", f.isInGameStoreUnlock},
                                 {"diamond", f.isCurrencyDiamondUnlock}, {"star", f.isCurrencyStarUnlock},
                                 {"worldProgress", f.isWorldProgressUnlock}})
            if (set) out.push_back(name);
        return out;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : analytics_->Sent()) out.push_back(e.name);
        return out;
    }

    Ref<UnlockFeatureComponent> flags_;
    Ref<UnlockFeatureViewComponent> view_;
    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(UnlockCheckTest, FixedRulesFireOnExactlyTheirTableAndLevel) {
    struct Case {
        int table, level;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {101, 1, {}},
        {101, 2, {"research", "researchAd"}},  // two rules on one event
        {102, 2, {"store"}},                   // the research level on another table
        {101, 4, {}},                          // past the level
        {101, 3, {"speedUp", "doubleIncome"}},
        {102, 1, {"rare"}},
        {101, 9, {}},
        {101, 10, {"diamond", "star", "worldProgress"}},  // the first star opens all three at once
        {102, 20, {"diamond", "star", "worldProgress"}},
    };
    for (const Case& c : cases) {
        NewFlags();
        ForgingTable* table = Table(c.table);
        table->level = c.level;
        UnlockFeatureViewComponentSystem::CheckUnlock(view_.get(), table);
        EXPECT_EQ(Opened(), c.opened) << c.table << " at " << c.level;
        table->level = 1;
    }
}

TEST_F(UnlockCheckTest, ABoughtTableIsCheckedAtItsStartingLevelThenCounted) {
    NewFlags();
    ForgingTable* table = Table(102);
    EventSystem::Instance()->Publish(scene_.get(), ForgingTableUnlockEvent{table});
    EXPECT_EQ(Opened(), (std::vector<std::string>{"rare"}));
    EXPECT_EQ(flags_->forgingTableUnlockCount, 1);
    table->level = 2;
    EventSystem::Instance()->Publish(scene_.get(), ForgingTableLevelUpgradeEvent{true, table, 1, false});
    EXPECT_EQ(Opened(), (std::vector<std::string>{"rare", "store"}));
    EXPECT_EQ(flags_->forgingTableUnlockCount, 1) << "a level-up is no purchase";
    // A count a save edited by hand left at the top of its range stays there.
    flags_->forgingTableUnlockCount = std::numeric_limits<int32_t>::max();
    EventSystem::Instance()->Publish(scene_.get(), ForgingTableUnlockEvent{table});
    EXPECT_EQ(flags_->forgingTableUnlockCount, std::numeric_limits<int32_t>::max());
}

TEST_F(UnlockCheckTest, BuildingGatesSendTheirEventsInOrderOnlyWhenTheCheckOpensThem) {
    NewFlags();
    // The village makes its gates and buildings itself; here every gate is tied to row 7 instead.
    Ref<VillageComponent> village = scene_->AddComponent<VillageComponent>();
    const auto retie = [](Entity* owner) {
        auto* gate = owner->GetComponent<FeatureComponent>();
        gate->configId = 7;
        gate->unlock = false;
    };
    retie(village.get());
    Ref<WeaponShopComponent> shop = village->GetComponent<WeaponShopComponent>();
    retie(shop.get());
    ForgingTable* table = Table(101);
    table->level = 3;
    UnlockFeatureViewComponentSystem::CheckUnlock(view_.get(), table);
    EXPECT_TRUE(Sent().empty());
    table->level = 4;
    UnlockFeatureViewComponentSystem::CheckUnlock(view_.get(), table);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"KDV_Ad_Reward_11", "KDV_Ad_Reward_16"}));
    UnlockFeatureViewComponentSystem::CheckUnlock(view_.get(), table);
    EXPECT_EQ(Sent().size(), 2u) << "once per save";

    // A gate made (or read back) after its table qualified opens by itself and sends nothing.
    analytics_->Clear();
    Ref<TavernComponent> tavern = village->GetComponent<TavernComponent>();
    tavern->RemoveComponent<FeatureComponent>();
    EXPECT_TRUE(tavern->AddComponent<FeatureComponent>(int32_t{7})->unlock);
    table->level = 5;
    UnlockFeatureViewComponentSystem::CheckUnlock(view_.get(), table);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace forge
