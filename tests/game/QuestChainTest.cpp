// The quest chain on the fixture game: which quest is active, what it counts, the play-time counter and the
// claim. The chain's rows are made per test; the gate opens when table 101 reaches level 2.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/QuestSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/events/EventSystem.h"
#include "shops/model/ResearchComponent.h"
#include "shops/racks/WeaponRackViews.h"
#include "store/model/AdComponent.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

// Builds a row that differs from the others only in what a case passes in. The reward numbers are
// fixed, and Count is not the sum paid: the claim test sees a Money reward of Count 5 add 50 to
// the wallet.
DocQuest QuestRow(int id, int next, QuestType type, int count, int param = 0, ERewardType reward = ERewardType::Money) {
    DocQuest row;
    row.Id = id;
    row.NextId = next;
    row.Type = type;
    row.Info = "quest";
    row.Count = count;
    row.Param = param;
    row.Reward.Type = reward;
    row.Reward.Count = 5;
    row.Reward.Param = 1;
    return row;
}

// The fixture keeps quests_ unset until MakeChain has run, so a test calls that before Progress,
// which reads through it.
class QuestChainTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
        ads_ = scene_->AddComponent<AdComponent>();
    }

    // A chain of these rows from `first`, behind a gate of table 101 at level 2; open unless asked.
    QuestComponent* MakeChain(const std::vector<DocQuest>& rows, int first, bool open = true) {
        // The gate's two conditions are the table id and the level, the same pair that is handed
        // to Activate below. QuestFeatureId must equal this row's Id, or the chain would not hang
        // on this gate.
        DocFeature gate;
        gate.Id = 1;
        gate.Condition1 = 101;
        gate.Condition2 = 2;
        DocQuestConfig config;
        config.QuestFeatureId = 1;
        config.FirstQuest = first;
        files_[std::string(TbFeature::kFileKey)] = testing::KeyedFile(std::vector<DocFeature>{gate});
        files_[std::string(TbQuest::kFileKey)] = testing::KeyedFile(rows);
        files_[std::string(TbQuestConfig::kFileKey)] = testing::SingleRowFile(config);
        // Tables are built anew from files_, in which only the three quest entries were replaced,
        // so the other entries stay as the fixture set them. This comes before the component is
        // added, so that the new component meets the new rows.
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        // A test may call MakeChain repeatedly, as the table of cases does, so the component of
        // the previous chain goes first and no progress carries over.
        scene_->RemoveComponent<QuestComponent>();
        quests_ = scene_->AddComponent<QuestComponent>();
        if (open) {
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns a pointer.
            EXPECT_TRUE(QuestComponentSystem::Activate(quests_, 101, 2));
        }
        return quests_.get();
    }
    // Sends the event through the event system instead of calling the quest code, so the handlers
    // and their filters are tested as well.
    template <class E>
    void Publish(const E& e) {
        EventSystem::Instance()->Publish(scene_.get(), e);
    }
    // Table 101 forges one item.
    void ForgeOne() {
        WorldSystem::UnlockFirst(WorldOf(1));
        auto* producing = Table(101)->GetComponent<ForgingTableProducingComponent>();
        ForgingTableProducingComponentSystem::StartNewForging(producing);
        // Time for one item but not two: five strokes of 920 ms finish the first at 4600 ms, and
        // the second would need until 9200 ms. StopForging then drops the one begun.
        Run(5000);
        ForgingTableProducingComponentSystem::StopForging(producing);
    }
    // Gives ResearchUnlockEvent a real item to carry. The item itself stays locked, since only the
    // event matters to the quest.
    Research* AResearch() {
        auto* research = WorldOf(1)->GetComponent<ResearchComponent>();
        return ResearchComponentSystem::GetPage(research, ResearchPageType::One)->researchList.front().get();
    }
    // The result of Get is used unchecked, so the id must belong to a row of the current chain.
    int Progress(int id) { return QuestComponentSystem::Get(quests_, id)->progress; }
    int ActiveId() {
        Quest* quest = QuestHelper::GetCurQuest(scene_.get());
        // 0 stands for no active quest, which works because the rows here have ids from 1 up.
        return quest ? quest->configId : 0;
    }

    Ref<QuestComponent> quests_;
    Ref<AdComponent> ads_;
};

TEST_F(QuestChainTest, OnlyTheActiveQuestCountsTheEventsOfItsKindWhileTheGateIsOpen) {
    const struct {
        const char* what;
        DocQuest quest;
        // The lambdas are handed the fixture when they run, so an event finds the tables and
        // components as they are after MakeChain.
        std::function<void(QuestChainTest&)> event;
        // Expected progress of quest 1 after one event: 1 if it counts, 0 if the kind, table or
        // gate does not fit, and 3, the full Count, once ads are removed.
        int progress;
        bool gateOpen = true;
    } cases[] = {
        {"a level", QuestRow(1, 2, QuestType::Upgrade, 5), [](auto& t) { t.Publish(ForgingTableLevelUpgradeEvent{true, t.Table(101)}); }, 1},
        {"a forged item", QuestRow(1, 2, QuestType::ForgeWeapon, 5), [](auto& t) { t.ForgeOne(); }, 1},
        {"a sale", QuestRow(1, 2, QuestType::SellWeapon, 5), [](auto& t) { t.Publish(SellWeaponEvent{}); }, 1},
        {"a level, for a sales quest", QuestRow(1, 2, QuestType::SellWeapon, 5), [](auto& t) { t.Publish(ForgingTableLevelUpgradeEvent{true, t.Table(101)}); }, 0},
        {"research", QuestRow(1, 2, QuestType::Research, 5), [](auto& t) { t.Publish(ResearchUnlockEvent{t.AResearch()}); }, 1},
        {"the table asked for", QuestRow(1, 2, QuestType::Unlock, 1, 102), [](auto& t) { t.Publish(ForgingTableUnlockEvent{t.Table(102)}); }, 1},
        {"another table", QuestRow(1, 2, QuestType::Unlock, 1, 102), [](auto& t) { t.Publish(ForgingTableUnlockEvent{t.Table(201)}); }, 0},
        {"an ad watched", QuestRow(1, 2, QuestType::WatchAd, 3), [](auto& t) { t.Publish(QuestAdWatchedEvent{}); }, 1},
        {"an ad granted with ads removed", QuestRow(1, 2, QuestType::WatchAd, 3),
         [](auto& t) { t.ads_->isRemoveAll = true; t.Publish(QuestAdWatchedEvent{}); }, 3},
        {"ads bought off", QuestRow(1, 2, QuestType::WatchAd, 3), [](auto& t) { t.Publish(RemoveAdAllEvent{}); }, 3},
        {"ads bought off, for a level quest", QuestRow(1, 2, QuestType::Upgrade, 3), [](auto& t) { t.Publish(RemoveAdAllEvent{}); }, 0},
        {"a level behind the closed gate", QuestRow(1, 2, QuestType::Upgrade, 5), [](auto& t) { t.Publish(ForgingTableLevelUpgradeEvent{true, t.Table(101)}); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One case sets this flag, and ads_ outlives the loop pass, so it is cleared to keep the
        // cases independent.
        ads_->isRemoveAll = false;
        // The quest after it is of the same kind: what the active one does not take is not kept for it.
        DocQuest next = c.quest;
        next.Id = 2;
        // NextId 0 ends the chain.
        next.NextId = 0;
        MakeChain({c.quest, next}, 1, c.gateOpen);
        EXPECT_EQ(ActiveId(), c.gateOpen ? 1 : 0);
        c.event(*this);
        // The quests exist behind the closed gate too, so their progress can be read there; it
        // just stays at 0.
        EXPECT_EQ(Progress(1), c.progress);
        EXPECT_EQ(Progress(2), 0);
    }
}

TEST_F(QuestChainTest, AnUnlockQuestWhoseTableIsBoughtShowsDoneAtItsStartAndProgressStopsAtTheTarget) {
    // The flag is set directly, with no unlock event, and before the chain is made. The progress
    // of 1 can therefore only come from looking at the table when the quest starts.
    Table(102)->isUnlock = true;
    MakeChain({QuestRow(1, 2, QuestType::Unlock, 1, 102), QuestRow(2, 0, QuestType::SellWeapon, 2)}, 1);
    EXPECT_EQ(Progress(1), 1);
    EXPECT_TRUE(QuestHelper::GetQuestReward(scene_.get(), 1));
    // The claim above made quest 2 active. Five sales against a Count of 2 leave it at 2.
    for (int i = 0; i < 5; ++i) Publish(SellWeaponEvent{});
    EXPECT_EQ(Progress(2), 2);
}

// Rows chained 3 -> 1 -> 2 are played by id. A claim pays once and moves on; a grant that fails (hammer coins
// are granted by their own rules) leaves the quest finished, unpaid and claimable, and the chain where it was.
TEST_F(QuestChainTest, ClaimsPayOnceInIdOrderAndAFailingGrantLeavesTheQuestClaimable) {
    MakeChain({QuestRow(3, 1, QuestType::Upgrade, 1), QuestRow(1, 2, QuestType::Upgrade, 1),
               QuestRow(2, 0, QuestType::Upgrade, 1, 0, ERewardType::HammerCoin)},
              3);
    // All three rows become quests at once; being active is a separate matter. The chain starts at
    // row 3, yet quest 1 is the active one.
    ASSERT_EQ(quests_->childDict.size(), 3u);
    EXPECT_EQ(ActiveId(), 1);
    EXPECT_FALSE(QuestHelper::GetQuestReward(scene_.get(), 1)) << "not finished yet";

    const double before = wallet_->money;
    // One level finishes only quest 1. Quest 2 is of the same kind but not yet active, so it needs
    // an event of its own after the claim.
    Publish(ForgingTableLevelUpgradeEvent{true, Table(101)});
    EXPECT_TRUE(QuestComponentSystem::HasRedDot(quests_));
    EXPECT_TRUE(QuestHelper::GetQuestReward(scene_.get(), 1));
    EXPECT_DOUBLE_EQ(wallet_->money, before + 50);
    EXPECT_FALSE(QuestHelper::GetQuestReward(scene_.get(), 1)) << "paid already";
    EXPECT_DOUBLE_EQ(wallet_->money, before + 50);
    EXPECT_EQ(ActiveId(), 2);

    Publish(ForgingTableLevelUpgradeEvent{true, Table(101)});
    EXPECT_FALSE(QuestHelper::GetQuestReward(scene_.get(), 2));
    Quest* failed = QuestComponentSystem::Get(quests_, 2);
    EXPECT_FALSE(failed->isGetReward);
    EXPECT_TRUE(QuestQuery::CanGetReward(failed)) << "still claimable";
    EXPECT_EQ(ActiveId(), 2) << "the chain waits on it";
    // Exactly one error in the whole test: the failed grant logs it, while the two refused claims
    // on quest 1 log none.
    EXPECT_EQ(log_.Texts(eng::LogLevel::Error).size(), 1u);
    // Three quests less the paid one leaves two.
    EXPECT_EQ(quests_->availableList.size(), 2u);
}

TEST_F(QuestChainTest, PlayTimeCountsSecondsOfRunningGameTimeOnly) {
    MakeChain({QuestRow(1, 0, QuestType::GameTime, 300)}, 1);
    Run(90'000);
    EXPECT_EQ(Progress(1), 90);
    TimeScaleComponent* time = scene_->GetComponent<TimeScaleComponent>();
    TimeScaleComponentSystem::Pause(time);
    Run(30'000);
    EXPECT_EQ(Progress(1), 90) << "paused, as during a full-screen ad";
    TimeScaleComponentSystem::Restart(time);
    // 90 s already counted plus 300 s would make 390, so the cap at 300 is really reached.
    Run(300'000);
    EXPECT_EQ(Progress(1), 300) << "stops at the target";
    EXPECT_TRUE(QuestQuery::IsFinish(QuestComponentSystem::Get(quests_, 1)));
}

}  // namespace
}  // namespace forge
