// A save written by a build from before the village and its buildings had gates, just after world 1 was
// reset, loaded through the game's start-up by this one. The load adds the gates closed, and each looks at
// the table its row names, all in world 1: the village's (table 5 at level 1) and its weapon shop's and
// tavern's (tables 5 and 6 at 10) found those tables locked again by the reset, and waited for a level-up,
// though worlds 2 and 3 had tables at level 100.
//
// The fixture fixtures/world-one-reset-save/SaveFile1.data was written on 2027-01-01 by the build of commit
// 1e933c6: `forge --headless --autoplay --seed 1` for 10800 s, then relaunched over its save for 600 s twice
// (seeds 2 and 3) and 330 s (seed 4), slot 1 as the last exit save left it: three worlds, world 1 reset a
// third time with tables 1-4 open (levels 63, 1, 1, 1), worlds 2 and 3 with every table open. Never re-make
// it to make this test pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "game/model/FeatureComponent.h"
#include "game/model/VillageSystem.h"
#include "game/ui/UIMain.h"
#include "shops/model/VillageComponent.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

// PlayerInfoComponent.lastLoginTime of the fixture: when it was written, in Unix seconds.
constexpr int64_t kWorldOneResetSaveWrittenAt = 1798808298;

class WorldOneResetSaveTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartFromFixtureSave("world-one-reset-save", kWorldOneResetSaveWrittenAt);
    }
};

TEST_F(WorldOneResetSaveTest, TheGatesTheLoadAddsOpenOnTheTablesOfTheOtherWorlds) {
    ASSERT_FALSE(ForgingTableHelper::Get(game_, 5)->isUnlock)
        << "world 1's table 5 is locked since the reset";
    VillageComponent* village = VillageComponentSystem::Of(game_);
    ASSERT_NE(village, nullptr);
    const std::pair<const char*, Entity*> gates[] = {
        {"village", village},
        {"weapon shop", village->GetComponent<WeaponShopComponent>()},
        {"tavern", village->GetComponent<TavernComponent>()},
    };
    for (const auto& [building, owner] : gates)
        EXPECT_TRUE(FeatureComponentSystem::IsUnlockOf(owner)) << building;
    EXPECT_TRUE(UIMainSystem::Of(game_)->View()->E_VillageButtonButton()->GetNode().ActiveInHierarchy())
        << "the main screen shows the village";

    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
