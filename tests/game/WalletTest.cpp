/*
 * Checks how money, diamonds, hammer coins, world sales and rewards reach the player's balances,
 * and which events the changes publish. Tests start from a new game with an emptied event trace,
 * call the static wallet or reward functions, then compare the balances and the trace. A sale
 * first raises the world's saleMoney, and collecting it moves the sum into the wallet. Reward
 * entries go through RewardHelper, which pays the wallet or the battle field's props. The trace is
 * shared state, so a test clears it before a later step whose exact events it compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattlePropHelper.h"
#include "game/save/RewardHelper.h"
#include "runtime/util/RandomGenerator.h"
#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Wallet = PlayerInfoComponentSystem;
using Trace = std::vector<std::string>;

class WalletTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
        // Cleared last, so that events from starting the game do not count in the exact sizes and
        // indexes the tests compare.
        test::EventTrace().clear();
    }
};

TEST_F(WalletTest, ANewGameStartsWithTheOriginMoneyAndEverySwitchOn) {
    EXPECT_EQ(wallet_->money, 100);
    EXPECT_EQ(wallet_->diamond, 0);
    EXPECT_EQ(wallet_->hammerCoin, 0);
    EXPECT_EQ(wallet_->languageType, LanguageType::English);
    EXPECT_EQ(wallet_->lastLoginTime, test::kFixtureNow / 1000);
    EXPECT_TRUE(wallet_->musicOn && wallet_->soundOn && wallet_->vibrationOn);
    EXPECT_TRUE(wallet_->isFirstCanGetMoney && wallet_->isFirstCanUpgradeForgeTable);
    EXPECT_FALSE(wallet_->hasRate);
}

TEST_F(WalletTest, AmountsAreRoundedTiesToEvenAndBalancesFloorAtZero) {
    struct Case {
        double start, add, result;
    };
    // An amount halfway between two whole numbers goes to the even one: 2.5 adds 2, 3.5 adds 4,
    // and 10 - 3.5 leaves 6. A NaN amount leaves the balance as it was, while infinity minus
    // infinity, itself NaN, ends at 0.
    for (Case c : {Case{0, 2.5, 2}, Case{0, 3.5, 4}, Case{10, -2.5, 8}, Case{10, -3.5, 6}, Case{100, -150, 0},
                   Case{7, 0.4, 7}, Case{7, std::nan(""), 7}, Case{INFINITY, -INFINITY, 0}}) {
        wallet_->money = c.start;
        Wallet::AddMoney(wallet_, c.add);
        EXPECT_EQ(wallet_->money, c.result) << c.start << " + " << c.add;
    }
    Wallet::AddDiamond(wallet_, -1);
    Wallet::AddHammerCoin(wallet_, 4.5);
    EXPECT_EQ(wallet_->diamond, 0);
    EXPECT_EQ(wallet_->hammerCoin, 4);
    // Every change publishes, also one that changes nothing.
    EXPECT_EQ(test::EventTrace().size(), 10u);
    // Entries 0 to 7 come from the eight money cases, so the diamond change is entry 8.
    EXPECT_EQ(test::EventTrace()[8], "DiamondRefreshEvent");
    // Setting a balance does not round, unlike adding to it.
    Wallet::SetMoney(wallet_, 12.75);
    EXPECT_EQ(wallet_->money, 12.75);
}

TEST_F(WalletTest, SalesWaitInTheWorldUntilCollected) {
    World* world = WorldOf(1);
    // 1233.5 goes to the even 1234, and the 0.4 after it rounds to nothing but still publishes.
    Wallet::AddSaleMoney(wallet_, world, 1233.5);
    Wallet::AddSaleMoney(wallet_, world, 0.4);
    EXPECT_EQ(world->saleMoney, 1234);
    EXPECT_EQ(test::EventTrace(), (Trace{"SaleMoneyRefreshEvent 0 0", "SaleMoneyRefreshEvent 0 0"}));

    test::EventTrace().clear();
    Wallet::AddMoneyFromSaleMoney(wallet_, world);
    EXPECT_EQ(wallet_->money, 1334);
    EXPECT_EQ(world->saleMoney, 0);
    EXPECT_FALSE(wallet_->isFirstCanGetMoney);
    // The first number is the sum collected, 1234 here; the plain sales above showed 0.
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent", "SaleMoneyRefreshEvent 1234 0"}));

    // Nothing pending: both events all the same.
    test::EventTrace().clear();
    Wallet::AddMoneyFromSaleMoney(wallet_, world);
    EXPECT_EQ(wallet_->money, 1334);
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent", "SaleMoneyRefreshEvent 0 0"}));
}

TEST_F(WalletTest, BalancesStayFiniteAtTheLargestAmount) {
    // The save keeps only finite amounts: a gain past the range of a double (the price of a world far into
    // its resets) fills the balance to the largest one, and paying an infinite price from it leaves 0.
    const double most = std::numeric_limits<double>::max();
    wallet_->money = most;
    Wallet::AddMoney(wallet_, most);
    EXPECT_EQ(wallet_->money, most);
    Wallet::AddMoney(wallet_, -INFINITY);
    EXPECT_EQ(wallet_->money, 0);
    World* world = WorldOf(1);
    Wallet::AddSaleMoney(wallet_, world, INFINITY);
    EXPECT_EQ(world->saleMoney, most);
    Wallet::AddMoneyFromSaleMoney(wallet_, world);
    EXPECT_EQ(wallet_->money, most);
    EXPECT_EQ(world->saleMoney, 0);
}

DocReward Reward(ERewardType type, int count, int param) {
    DocReward r;
    r.Type = type;
    r.Count = count;
    r.Param = param;
    return r;
}

TEST_F(WalletTest, RewardsPayCountTimesTenToTheParam) {
    // A battle prop reward lands in the battle field's prop store: Param is the prop row, Count how many.
    BattlePropComponent* props = scene_->AddComponent<BattleFieldComponent>()->GetComponent<BattlePropComponent>();
    // Money pays 15 x 10^3 = 15000 on top of the starting 100, diamonds 7 x 10^0 = 7. The None
    // entry pays nothing, yet it counts among the 4 of the closing event, which the last argument
    // switches on.
    RewardHelper::GetRewards(scene_,
                             {Reward(ERewardType::Money, 15, 3), Reward(ERewardType::Diamond, 7, 0),
                              Reward(ERewardType::Prop, 2, 1), Reward(ERewardType::None, 5, 5)},
                             true);
    EXPECT_EQ(wallet_->money, 100 + 15000);
    EXPECT_EQ(wallet_->diamond, 7);
    EXPECT_EQ(BattlePropComponentSystem::Count(props, 1), 2);
    EXPECT_EQ(test::EventTrace().back(), "RewardsEvent 4");

    // Hammer coins are granted by their features' own rules: the entries before it are paid, nothing is
    // published.
    test::EventTrace().clear();
    EXPECT_THROW(
        RewardHelper::GetRewards(
            scene_, {Reward(ERewardType::Diamond, 1, 0), Reward(ERewardType::HammerCoin, 1, 0)}, true),
        ArgumentOutOfRangeException);
    // 7 + 1: the diamond paid before the throw is not taken back.
    EXPECT_EQ(wallet_->diamond, 8);
    EXPECT_EQ(test::EventTrace(), (Trace{"DiamondRefreshEvent"}));

    test::EventTrace().clear();
    RewardHelper::GetRewards(scene_, {Reward(ERewardType::Money, 1, 0)}, false);
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent"}));
}

// A prop count that a save edited by hand left at the top of its range stays there when more are won.
TEST_F(WalletTest, APropCountAtTheTopOfItsRangeStaysThere) {
    BattlePropComponent* props =
        scene_->AddComponent<BattleFieldComponent>()->GetComponent<BattlePropComponent>();
    RewardHelper::GetRewards(scene_, {Reward(ERewardType::Prop, 1, 1)}, true);
    // The result of Get is dereferenced here, so a prop of row 1 is won first.
    BattlePropComponentSystem::Get(props, 1)->GetComponent<BattlePropCountComponent>()->count =
        std::numeric_limits<int32_t>::max();
    RewardHelper::GetRewards(scene_, {Reward(ERewardType::Prop, 2, 1)}, true);
    EXPECT_EQ(BattlePropComponentSystem::Count(props, 1), std::numeric_limits<int32_t>::max());
}

TEST_F(WalletTest, WeightedDrawsNeverPickAZeroWeight) {
    // The fixed seed makes the counts repeatable. With weights 1, 0 and 3, 400 draws average 100,
    // 0 and 300, so the bounds below leave wide room.
    RandomGenerator::Seed(7);
    std::vector<int> drawn(3);
    for (int i = 0; i < 400; ++i)
        ++drawn[static_cast<size_t>(ProbabilityHelper::GetWeightedRandom({{0, 1}, {1, 0}, {2, 3}}))];
    EXPECT_EQ(drawn[1], 0);
    EXPECT_GT(drawn[0], 50);
    EXPECT_GT(drawn[2], drawn[0]);
    // Without a positive weight there is no pick, reported as -1; a caller must test for it before
    // using the result as an index.
    EXPECT_EQ(ProbabilityHelper::GetWeightedRandom({}), -1);
    EXPECT_EQ(ProbabilityHelper::GetWeightedRandom({{4, 0}, {5, 0}}), -1);

    DocRewardProbability weighted;
    weighted.Reward = Reward(ERewardType::Diamond, 3, 1);
    // A lone entry with a positive weight is certain to be drawn: 3 x 10^1 = 30 diamonds.
    weighted.Probability = 2;
    RewardHelper::GetWeightedRandomReward(scene_, {weighted});
    EXPECT_EQ(wallet_->diamond, 30);
    EXPECT_EQ(test::EventTrace().back(), "RewardsEvent 1");
    weighted.Probability = 0;
    // Where the bare draw answers -1, the reward call throws and pays nothing.
    EXPECT_THROW(RewardHelper::GetWeightedRandomReward(scene_, {weighted}), ArgumentOutOfRangeException);
    EXPECT_THROW(RewardHelper::GetWeightedRandomReward(scene_, {}), ArgumentOutOfRangeException);
    EXPECT_EQ(wallet_->diamond, 30);
}

}  // namespace
}  // namespace forge
