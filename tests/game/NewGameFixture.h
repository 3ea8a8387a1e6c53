#pragma once
// A new game started through the whole start-up with this build's tables and content, on the headless
// driver, and the lookups the world and wallet tests share.

#include <gtest/gtest.h>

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
#include "tests/platform/services/TempFolder.h"

namespace forge::test {

// The game's start-up with this build's tables and the player's files in a folder of the test, kept across a
// restart within the test.
class GameStartUpFixture : public StartUpTest {
protected:
    bool BuiltTables() const override { return true; }
    void SetUp() override {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        StartUpTest::SetUp();
    }
    void TearDown() override {
        StartUpTest::TearDown();
        eng::SetFiles(nullptr);
    }

    eng::testing::TempFolder folder_;
};

class NewGameTest : public GameStartUpFixture {
protected:
    void StartGame() {
        entry_.Start();
        driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, 600);
        ASSERT_EQ(Entry::State(), EntryState::Finished);
        ASSERT_TRUE(Errors().empty()) << Errors().front();
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
        worlds_ = game_->GetComponent<WorldComponent>();
        ASSERT_NE(worlds_, nullptr);
        // The first table's unlock at the end of the start-up still builds its face.
        driver_->Step(10);
    }

    World* WorldOf(int id) { return WorldComponentSystem::GetWorld(worlds_, id); }
    ProductionLine* Line(int world, int line) {
        return ProductionLineComponentSystem::GetChildFromDict(WorldOf(world)->GetComponent<ProductionLineComponent>(), line);
    }
    eng::Node* FloorObject(int world, int line) {
        auto* floor = ProductionLineViewComponentSystem::Of(Line(world, line));
        return floor ? floor->templateObjTransform.Get() : nullptr;
    }
    ForgingTableViewComponent* TableView(int id) { return ForgingTableViewComponentSystem::Of(ForgingTableHelper::Get(game_, id)); }
    eng::Node* Environment(int world) {
        auto* view = WorldOf(world)->GetComponent<WorldViewComponent>();
        return view ? view->environmentObjTransform.Get() : nullptr;
    }

    // Every line and table of the world bought (the wallet pays), as a world reset requires.
    void UnlockEverything(World* world) {
        std::vector<Ref<ProductionLine>> chain;
        for (auto& [id, line] : world->GetComponent<ProductionLineComponent>()->childWithConfigIdDict) chain.push_back(line);
        for (Ref<ProductionLine>& line : chain) {
            if (!line->isUnlock) ProductionLineSystem::DoUnlock(line);
            std::vector<Ref<ForgingTable>> tables;
            for (auto& [id, table] : line->GetComponent<ForgingTableComponent>()->childWithConfigIdDict) tables.push_back(table);
            for (Ref<ForgingTable>& table : tables) {
                if (!table->isUnlock) {
                    EXPECT_TRUE(ForgingTableSystem::Unlock(table)) << table->configId;
                }
            }
        }
    }

    // The first table at work, as the unlock window's confirm button sets it.
    ForgingTableProducingComponent* StartFirstTable() {
        auto* producing = ForgingTableHelper::Get(game_, 1)->GetComponent<ForgingTableProducingComponent>();
        ForgingTableProducingComponentSystem::StartNewForging(producing);
        return producing;
    }

    Scene* game_ = nullptr;
    WorldComponent* worlds_ = nullptr;
};

}  // namespace forge::test
