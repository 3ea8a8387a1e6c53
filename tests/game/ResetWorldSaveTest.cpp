// A save written by an earlier build after world resets, loaded through the game's start-up by this one.
// That build saved a reset world's lines in the order their slots were reused: world 1's as 3, 1, 2 and
// world 2's as 6, 5, 4. Loaded in that order, the floors stood shuffled, the bottom floor kept the barrier at
// the head of its lift (it is switched off only when the next line opens) and the carts of the floors above
// piled up on it for good.
//
// The fixture fixtures/reset-world-save/SaveFile1.data is the save of bench/fixtures/game-3h, written on
// 2026-12-29 by the build of commit a112544 with bench/make-fixtures.sh (10800 s of autoplay with seed 1:
// three worlds of three open lines each, world 1 reset three times, world 2 twice, world 3 once). Never
// re-make it to make this test pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/views/ConveyorViewComponent.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

// PlayerInfoComponent.lastLoginTime of the fixture: when it was written, in Unix seconds.
constexpr int64_t kResetSaveWrittenAt = 1798595486;

class ResetWorldSaveTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartFromFixtureSave("reset-world-save", kResetSaveWrittenAt);
    }
};

TEST_F(ResetWorldSaveTest, FloorsStandInLineOrderWithOnlyTheTopBarrierUp) {
    for (int world : {1, 2, 3}) {
        SCOPED_TRACE("world " + std::to_string(world));
        std::vector<int32_t> order;
        for (auto& [id, line] : WorldOf(world)->GetComponent<ProductionLineComponent>()->childWithConfigIdDict)
            order.push_back(line->configId);
        const int first = 3 * world - 2;
        ASSERT_EQ(order, (std::vector<int32_t>{first, first + 1, first + 2}));
        for (int line = first; line < first + 3; ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            ASSERT_TRUE(Line(world, line)->isUnlock);
            eng::Node* floor = FloorObject(world, line);
            ASSERT_NE(floor, nullptr);
            // One floor spacing above the one before it.
            EXPECT_NEAR(floor->Position().y - FloorObject(world, first)->Position().y, 5.0f * (line - first), 1e-3f);
            auto* conveyor = ConveyorViewComponentSystem::Of(Line(world, line));
            ASSERT_NE(conveyor, nullptr);
            eng::Node* barrier = conveyor->colliderToClosePoint.Get();
            ASSERT_NE(barrier, nullptr);
            EXPECT_EQ(barrier->ActiveSelf(), line == first + 2) << "only the top floor, with no line above, keeps it";
        }
    }
}

}  // namespace
}  // namespace forge
