#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponentSystem.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/RandomGenerator.h"
#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Producing = ForgingTableProducingComponentSystem;
using Trace = std::vector<std::string>;

// What the cycle handed out, and when on the frame clock.
struct Made {
    Ref<ForgingTableProducingComponent> by;
    Ref<ForgingTableItem> item;
    bool rare = false;
    int64_t startedAt = 0;
    int64_t completedAt = 0;
    int32_t strokes = 0;
};
std::vector<Made>& MadeItems() {
    static std::vector<Made> made;
    return made;
}
bool IsRare(ForgingTableItem* item) {
    return item->GetComponent<ForgingTableItemRareComponent>() != nullptr;
}

FORGE_EVENT(ForgingTableStartProducingEventKeep, SceneType::Client, ForgingTableStartProducingEvent) {
    MadeItems().push_back({a.data, a.itemData, IsRare(a.itemData), TimeInfo::Instance()->FrameTime, 0, 0});
    co_return;
}
FORGE_EVENT(ForgingTableHammerOnceEventKeep, SceneType::Client, ForgingTableHammerOnceEvent) {
    for (auto m = MadeItems().rbegin(); m != MadeItems().rend(); ++m) {
        if (m->by == a.data) {
            m->strokes = a.data->CurrentHammerCount;
            break;
        }
    }
    co_return;
}
FORGE_EVENT(ForgingTableCompleteEventKeep, SceneType::Client, ForgingTableCompleteEvent) {
    for (Made& m : MadeItems()) {
        if (m.item == a.itemData) m.completedAt = TimeInfo::Instance()->FrameTime;
    }
    co_return;
}

// A wait ends in the first 20 ms frame at or after its due time: the 909 ms stroke of a 1.1/s table takes
// 920 ms of frames, the 454 ms stroke of a rare item (twice as fast) 460 ms.
constexpr int64_t kStroke = 920, kRareStroke = 460;

class ProducingTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        Configure();
        NewGame();
        WorldSystem::UnlockFirst(WorldOf(1));
        producing_ = Table(101)->GetComponent<ForgingTableProducingComponent>();
        test::EventTrace().clear();
        MadeItems().clear();
    }
    void TearDown() override {
        MadeItems().clear();
        producing_ = nullptr;
        GameTest::TearDown();
    }
    // The item this table started last.
    Made Latest() const {
        for (auto m = MadeItems().rbegin(); m != MadeItems().rend(); ++m) {
            if (m->by == producing_) return *m;
        }
        return {};
    }
    // Changes the fixture's tables before the game starts.
    virtual void Configure() {}
    Ref<ForgingTableProducingComponent> producing_;
};

TEST_F(ProducingTest, ATableStrikesItsItemAndStartsTheNextAtOnce) {
    Producing::StartNewForging(producing_);
    Producing::StartNewForging(producing_);  // an item is on the anvil: nothing more
    EXPECT_EQ(test::EventTrace(),
              (Trace{"ForgingTableStartProducingEvent 10", "ForgingTableHammerOnceEvent 1/5"}));
    // 1.1 strokes a second: 909 ms a stroke, five strokes an item; the effect 40% into the stroke.
    EXPECT_EQ(producing_->playVfxTime, 363);
    Run(5 * kStroke - 20);
    EXPECT_EQ(producing_->CurrentHammerCount, 5);
    ASSERT_EQ(MadeItems().size(), 1u);
    Run(20);
    ASSERT_EQ(MadeItems().size(), 2u);
    EXPECT_EQ(MadeItems()[0].strokes, 5);
    EXPECT_EQ(producing_->CurrentItem, MadeItems()[1].item);
    EXPECT_EQ(producing_->CurrentHammerCount, 1);
    Trace tail(test::EventTrace().end() - 5, test::EventTrace().end());
    EXPECT_EQ(tail, (Trace{"ForgingTableHammerOnceEvent 5/5", "ForgingTableCompleteEvent 10",
                           "ForgingTableAfterCompleteEvent", "ForgingTableStartProducingEvent 10",
                           "ForgingTableHammerOnceEvent 1/5"}));

    // Stopping drops the item on the anvil; the next start begins a new one from the first stroke.
    Run(2 * kStroke);
    Ref<ForgingTableItem> dropped = producing_->CurrentItem;
    Producing::StopForging(producing_);
    EXPECT_TRUE(dropped->IsDisposed());
    EXPECT_FALSE(producing_->CurrentItem);
    EXPECT_EQ(test::EventTrace().back(), "ForgingTableStopProducingEvent");
    Run(5 * kStroke);
    EXPECT_EQ(MadeItems().size(), 2u);
    Producing::StartNewForging(producing_);
    EXPECT_EQ(producing_->CurrentHammerCount, 1);
    EXPECT_EQ(MadeItems().size(), 3u);
}

TEST_F(ProducingTest, RareItemsAreSlowerDearerAndCoolDownOnTheGameClock) {
    scene_->AddComponent<UnlockFeatureComponent>()->isRareItemUnlock = true;
    RandomGenerator::Seed(20260310);
    Producing::StartNewForging(producing_);
    // Until a rare item is on the anvil.
    for (int i = 0; i < 40 && !producing_->isRareItemCoolDown && !IsRare(producing_->CurrentItem); ++i) {
        Run(5 * kStroke);
    }
    ASSERT_TRUE(IsRare(producing_->CurrentItem)) << "no rare item with this seed";
    Made rare = Latest();
    int32_t rareId = rare.item->configId;
    EXPECT_TRUE(rareId == 20 || rareId == 21 || rareId == 22);

    // While it is forged, a sale is paid at the rare factor; the item is struck twice as often, twice as
    // fast.
    double income = NumericalCalculationComponentSystem::GetIncome(Numerical(), Table(101));
    EXPECT_EQ(income, 55);
    // Another table forges beside it, out of step, so the game clock always has a wait pending; an ad
    // pauses game time for 10 s in the middle of the item.
    wallet_->money = 400;
    ASSERT_TRUE(ForgingTableSystem::Unlock(Table(102)));
    Run(100);
    Producing::StartNewForging(Table(102)->GetComponent<ForgingTableProducingComponent>());
    auto* timeScale = scene_->GetComponent<TimeScaleComponent>();
    TimeScaleComponentSystem::Pause(timeScale);
    Run(10000);
    TimeScaleComponentSystem::Restart(timeScale);
    while (Latest().item == rare.item) Run(20);
    for (const Made& m : MadeItems()) {
        if (m.item == rare.item) rare = m;
    }
    EXPECT_EQ(rare.strokes, 10);
    EXPECT_EQ(rare.completedAt - rare.startedAt, 10000 + 10 * kRareStroke);
    EXPECT_TRUE(producing_->isRareItemCoolDown);

    // The cool-down lasts 30 s of game time from the completion (not 30 s of the wall clock, which is 10 s
    // ahead after the pause); no rare item starts meanwhile.
    Run(30000 - 100);
    EXPECT_TRUE(producing_->isRareItemCoolDown);
    Run(200);
    EXPECT_FALSE(producing_->isRareItemCoolDown);
    for (const Made& m : MadeItems()) {
        if (m.by == producing_ && m.startedAt > rare.completedAt - 20 &&
            m.startedAt < rare.completedAt + 30000) {
            EXPECT_FALSE(m.rare);
        }
    }
}

// Tables whose rare items have no cool-down (0 s, or a negative count taken as none).
class ProducingWithoutCoolDownTest : public ProducingTest, public ::testing::WithParamInterface<int32_t> {
    void Configure() override {
        UniversalConfig u = test::GameUniversalConfig();
        u.RareItemCooldownDuration = GetParam();
        files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    }
};

TEST_P(ProducingWithoutCoolDownTest, ARareItemLeavesTheNextFreeToRollRare) {
    scene_->AddComponent<UnlockFeatureComponent>()->isRareItemUnlock = true;
    RandomGenerator::Seed(20260310);
    Producing::StartNewForging(producing_);
    int rare = 0;
    for (int i = 0; i < 200 && rare < 2; ++i) {
        Run(5 * kStroke);
        rare = 0;
        for (const Made& m : MadeItems()) rare += m.rare && m.completedAt;
        EXPECT_FALSE(producing_->isRareItemCoolDown);
    }
    EXPECT_EQ(rare, 2);
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(NoneOrNegative, ProducingWithoutCoolDownTest, ::testing::Values(0, -5));

TEST_F(ProducingTest, EverySaleCreditsTheWorldAndCollectingPaysTheWallet) {
    scene_->AddComponent<UnlockFeatureComponent>()->isRareItemUnlock = true;
    RandomGenerator::Seed(5);
    Producing::StartNewForging(producing_);
    Run(120000);
    World* world = WorldOf(1);
    double credited = 0;
    int rareSold = 0;
    for (Made& m : MadeItems()) {
        if (!m.completedAt) continue;
        bool anvilRare = IsRare(producing_->CurrentItem);
        test::EventTrace().clear();
        double income = ForgingTableItemSystem::OnSale(m.item);
        // Priced by the item on the anvil now, not by the item sold.
        EXPECT_EQ(income, anvilRare ? 55 : 11);
        rareSold += m.rare;
        credited += income;
        EXPECT_EQ(test::EventTrace(), (Trace{"SaleMoneyRefreshEvent 0 0", "AddSaleMoneyFromIncomeEvent"}));
    }
    EXPECT_GT(rareSold, 0);
    EXPECT_EQ(world->saleMoney, credited);
    EXPECT_EQ(wallet_->money, 100);

    test::EventTrace().clear();
    PlayerInfoComponentSystem::AddMoneyFromSaleMoney(wallet_, world);
    EXPECT_EQ(wallet_->money, 100 + credited);
    EXPECT_EQ(world->saleMoney, 0);
    EXPECT_EQ(test::EventTrace(),
              (Trace{"MoneyRefreshEvent", CsFormat("SaleMoneyRefreshEvent {0} 0", credited)}));

    // An item whose table a world reset replaced earns nothing.
    Ref<ForgingTableItem> item = MadeItems().front().item;
    item->parentForgingTable->Dispose();
    EXPECT_EQ(ForgingTableItemSystem::OnSale(item), 0);
    EXPECT_EQ(world->saleMoney, 0);
}

TEST_F(ProducingTest, NoRareFindWhenEveryCandidateIsAlreadyForged) {
    scene_->AddComponent<UnlockFeatureComponent>()->isRareItemUnlock = true;
    Table(102)->itemId = 20;
    Table(201)->itemId = 21;
    Table(101)->itemId = 22;
    EXPECT_EQ(Producing::ChooseRareItemId(producing_), -1);
    Table(101)->itemId = 10;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Producing::ChooseRareItemId(producing_), 22);
}

}  // namespace
}  // namespace forge
