/*
 * Brings a whole game up for a test and hands out its worlds, lines, tables and views.
 * GameStartUpFixture puts the file store over the test's folder before the base set-up runs.
 * StartGame then runs the start-up to its end and fills game_ and worlds_, which the lookups read,
 * so they work only after it has succeeded. StartFromFixtureSave takes the same path with a save
 * placed in that folder first.
 */
#include "tests/common/NewGameFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "publisher/ads/AdManager.h"

namespace forge::test {

bool GameStartUpFixture::BuiltTables() const { return true; }

void GameStartUpFixture::SetUp() {
    eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
    eng::SetAds(nullptr);  // a fresh ad network: nothing loaded, nothing scripted
    kit::ResetKitAds();    // and the kit's ad manager, started by the game's start-up
    StartUpTest::SetUp();
}

void GameStartUpFixture::TearDown() {
    // The base tear-down runs the last passes of the runtime, so the test's file store stays in
    // place until they are done.
    StartUpTest::TearDown();
    eng::SetFiles(nullptr);
}

void NewGameTest::StartGame() {
    entry_.Start();
    // The wait ends on a failed start-up too, or after 600 frames, so the state is checked next.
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

void NewGameTest::StartFromFixtureSave(const std::string& fixture, int64_t writtenAtSeconds) {
    std::ifstream in(
        std::filesystem::path(FORGE_TEST_SOURCE_DIR) / "tests/game/fixtures" / fixture / "SaveFile1.data",
        std::ios::binary);
    const std::string save{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(save.empty()) << "the " << fixture << " save fixture is missing";
    folder_.WriteText("Save/SaveFile1.data", save);
    // The device clock counts milliseconds: a save written at second 1000 starts the game at (1000
    // + 60) * 1000 = 1060000.
    driver_->Clock().Set((writtenAtSeconds + 60) * 1000);
    StartGame();
}

World* NewGameTest::WorldOf(int id) { return WorldComponentSystem::GetWorld(worlds_, id); }

// The world must exist, as its pointer is used unchecked.
ProductionLine* NewGameTest::Line(int world, int line) {
    return ProductionLineComponentSystem::GetChildFromDict(WorldOf(world)->GetComponent<ProductionLineComponent>(), line);
}

eng::Node* NewGameTest::FloorObject(int world, int line) {
    auto* floor = ProductionLineViewComponentSystem::Of(Line(world, line));
    return floor ? floor->templateObjTransform.Get() : nullptr;
}

ForgingTableViewComponent* NewGameTest::TableView(int id) {
    return ForgingTableViewComponentSystem::Of(ForgingTableHelper::Get(game_, id));
}

eng::Node* NewGameTest::Environment(int world) {
    auto* view = WorldOf(world)->GetComponent<WorldViewComponent>();
    return view ? view->environmentObjTransform.Get() : nullptr;
}

void NewGameTest::UnlockEverything(World* world) {
    // The lines are copied out of the dictionary, so an unlock that adds children cannot disturb
    // the loop. The tables are gathered after DoUnlock and so include those it brings in.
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

ForgingTableProducingComponent* NewGameTest::StartFirstTable() {
    auto* producing = ForgingTableHelper::Get(game_, 1)->GetComponent<ForgingTableProducingComponent>();
    ForgingTableProducingComponentSystem::StartNewForging(producing);
    return producing;
}

}  // namespace forge::test
