// The free prop box with a row that has nothing to draw: the opening is refused and nothing changes, where
// the weighted draw would otherwise have found no entry.

#include <gtest/gtest.h>

#include "store/StoreTrades.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

class StorePropBoxTest : public test::GameTest {};

TEST_F(StorePropBoxTest, ABoxWithNothingToDrawRefusesToOpen) {
    NewGame();
    scene_->AddComponent<InGameStoreComponent>();
    StorePropBox* drawable = InGameStoreHelper::PropBoxByIndex(scene_.get(), 0);
    StorePropBox* empty = InGameStoreHelper::PropBoxByIndex(scene_.get(), 1);
    ASSERT_NE(empty, nullptr);
    const double diamonds = wallet_->diamond;
    EXPECT_FALSE(StorePropBoxSystem::Get(empty));
    EXPECT_EQ(empty->count, 3);
    EXPECT_EQ(empty->cdTimerId, 0);
    EXPECT_EQ(log_.Errors().size(), 1u);
    log_.Clear();
    EXPECT_TRUE(StorePropBoxSystem::Get(drawable));
    EXPECT_EQ(wallet_->diamond, diamonds + 1);
    EXPECT_EQ(drawable->count, 2);
    EXPECT_GT(drawable->cdTimerId, 0);
}

}  // namespace
}  // namespace forge
