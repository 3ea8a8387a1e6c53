// A game closed right after a rewarded ad earned its reward: the reward is in the save the quit writes,
// and the next start of the game has it.

#include <gtest/gtest.h>

#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "tests/e2e/GameSessionFixture.h"

namespace forge::test {
namespace {

class AdAtQuitTest : public GameSessionTest {
protected:
    double Diamonds() { return game_->GetComponent<PlayerInfoComponent>()->diamond; }
};

TEST_F(AdAtQuitTest, AGameClosedBeforeAnEarnedRewardArrivedKeepsTheReward) {
    constexpr double kReward = 1234;
    OpenGame(21);
    auto* network = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads());
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return network->IsRewardReady(); }, 10));
    const double before = Diamonds();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(game_), AdType::DiamondTradeAdItemReward,
        [this] {
            PlayerInfoComponentSystem::AddDiamond(game_->GetComponent<PlayerInfoComponent>(), kReward);
        },
        nullptr, false);
    ASSERT_TRUE(PlayUntil([&] { return network->Showing().has_value(); }, 1));
    // The ad runs its length and closes; its reward follows a moment later, and the game quits before that.
    ASSERT_TRUE(PlayUntil([&] { return !network->Showing(); }, 40));
    ASSERT_EQ(network->RewardedCompleted(), 1);
    ASSERT_EQ(Diamonds(), before) << "the reward is still on its way";
    session_.reset();

    OpenGame(21);
    EXPECT_EQ(Diamonds(), before + kReward);
}

}  // namespace
}  // namespace forge::test
