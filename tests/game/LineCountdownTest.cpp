#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Lines = ProductionLineSystem;
using Trace = std::vector<std::string>;

class LineCountdownTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
        wallet_->money = 1e6;
        WorldSystem::UnlockFirst(WorldOf(1));
        ForgingTableSystem::Unlock(Table(102));
        line_ = Line(1, 2);
        test::EventTrace().clear();
    }
    void TearDown() override {
        line_ = nullptr;
        GameTest::TearDown();
    }
    Ref<ProductionLine> line_;
};

TEST_F(LineCountdownTest, ABoughtLineOpensAfterItsCountdownOfUnscaledGameTime) {
    ASSERT_TRUE(Lines::Unlock(line_));
    EXPECT_EQ(wallet_->money, 1e6 - 400 - 5000);
    EXPECT_FALSE(line_->isUnlock);
    EXPECT_EQ(line_->unlockCostTime, 300);
    // Bought once: during the countdown it cannot be bought again.
    EXPECT_FALSE(Lines::CanUnlock(line_));
    EXPECT_FALSE(Lines::Unlock(line_));

    Run(150000 + 10, 100);
    EXPECT_EQ(line_->unlockCostTime, 150);
    EXPECT_TRUE(Lines::CheckUnlockGemNumber(line_));
    EXPECT_EQ(line_->unlockCostGem, 10 - 2 * 3);
    EXPECT_FALSE(Lines::CheckUnlockGemNumber(line_));

    Run(150000, 100);
    EXPECT_TRUE(line_->isUnlock);
    EXPECT_EQ(line_->unlockCostTime, 0);
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent", "ProductionLineUnlockEvent 2",
                                         "SecondProductionLineUnlockEvent 2"}));
    // The countdown timer went with the opening.
    Run(5000, 100);
    EXPECT_EQ(line_->unlockCostTime, 0);
}

// A world reset buys the world's first line before its floor is built again, and the new floor resumes the
// countdown it finds running: the line keeps one timer, so the wait is neither halved nor counted on after
// the opening.
TEST_F(LineCountdownTest, ACountdownResumedWhileItRunsKeepsItsOneTimer) {
    ASSERT_TRUE(Lines::Unlock(line_));
    EXPECT_TRUE(Lines::CheckUnlockTimer(line_));
    Run(150000 + 10, 100);
    EXPECT_EQ(line_->unlockCostTime, 150);
    EXPECT_FALSE(line_->isUnlock);
    Run(150000, 100);
    EXPECT_TRUE(line_->isUnlock);
    Run(5000, 100);
    EXPECT_EQ(line_->unlockCostTime, 0);
}

TEST_F(LineCountdownTest, TheDiamondSkipNeverPaysThePlayer) {
    ASSERT_TRUE(Lines::Unlock(line_));
    // Four whole minutes in, 10 - 4 * 3 would be -2 diamonds.
    Run(240000 + 10, 100);
    Lines::CheckUnlockGemNumber(line_);
    EXPECT_EQ(line_->unlockCostGem, 0);
    wallet_->diamond = 7;
    EXPECT_TRUE(Lines::UnlockByGem(line_));
    EXPECT_EQ(wallet_->diamond, 7);
    EXPECT_TRUE(line_->isUnlock);

    // An ad reward that arrives after the line opened does not count it twice.
    Lines::DoUnlock(line_);
    EXPECT_EQ(line_->GetParent<ProductionLineComponent>()->UnlockChildIndex, 2);
}

// A countdown read from a save may hold more seconds than the line's configured one (an edited file, or
// a later build that shortened it): the minutes "elapsed" are then negative and the price rises above the
// full one, but it stops at the largest diamond count instead of wrapping below 0.
TEST_F(LineCountdownTest, ACountdownLongerThanConfiguredNeverPaysThePlayer) {
    struct Case {
        float secondsLeft;
        int32_t price;
    };
    const std::vector<Case> cases = {
        {300 + 120, 10 + 2 * 3},
        {1e30f, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        line_->unlockCostTime = c.secondsLeft;
        Lines::CheckUnlockGemNumber(line_);
        EXPECT_EQ(line_->unlockCostGem, c.price);
    }
    wallet_->diamond = 1000;
    EXPECT_FALSE(Lines::UnlockByGem(line_));
    EXPECT_EQ(wallet_->diamond, 1000);
    EXPECT_FALSE(line_->isUnlock);
}

TEST_F(LineCountdownTest, SkippingWithDiamondsPaysThePriceOfTheRest) {
    ASSERT_TRUE(Lines::Unlock(line_));
    Run(61000, 100);
    Lines::CheckUnlockGemNumber(line_);
    EXPECT_EQ(line_->unlockCostGem, 7);
    wallet_->diamond = 6;
    EXPECT_FALSE(Lines::UnlockByGem(line_));
    wallet_->diamond = 9;
    EXPECT_TRUE(Lines::UnlockByGem(line_));
    EXPECT_EQ(wallet_->diamond, 2);
    EXPECT_TRUE(line_->isUnlock);
}

}  // namespace
}  // namespace forge
