#pragma once
// A new game started through the whole start-up with this build's tables and content, on the headless
// driver, and the lookups the world and wallet tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/WorldViews.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "platform/services/Services.h"
#include "tests/common/StartUpFixture.h"
#include "tests/common/TempFolder.h"

namespace forge::test {

// The game's start-up with this build's tables and the player's files in a folder of the test, kept across a
// restart within the test.
class GameStartUpFixture : public StartUpTest {
protected:
    bool BuiltTables() const override;
    void SetUp() override;
    void TearDown() override;

    eng::testing::TempFolder folder_;
};

class NewGameTest : public GameStartUpFixture {
protected:
    void StartGame();
    // Starts the game over a save of an earlier build, tests/game/fixtures/<fixture>/SaveFile1.data in slot
    // 1, with the clock a minute after it was written (its PlayerInfoComponent.lastLoginTime, Unix seconds).
    void StartFromFixtureSave(const std::string& fixture, int64_t writtenAtSeconds);

    World* WorldOf(int id);
    ProductionLine* Line(int world, int line);
    eng::Node* FloorObject(int world, int line);
    ForgingTableViewComponent* TableView(int id);
    eng::Node* Environment(int world);

    // Every line and table of the world bought (the wallet pays), as a world reset requires.
    void UnlockEverything(World* world);

    // The first table at work, as the unlock window's confirm button sets it.
    ForgingTableProducingComponent* StartFirstTable();

    Scene* game_ = nullptr;
    WorldComponent* worlds_ = nullptr;
};

}  // namespace forge::test
