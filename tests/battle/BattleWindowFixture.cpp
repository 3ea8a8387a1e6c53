/*
 * Puts a fresh game into a known state for tests of the battle windows, then gives them short ways
 * to reach its models and its scene. SetUp builds the config tables from in-memory files and hangs
 * the wallet, ads, worlds and battle field on the client scene. The model helpers look things up
 * from that scene or from the components kept in fields, while the path helpers search the node
 * tree, so both work only after SetUp.
 */
#include "tests/battle/BattleWindowFixture.h"

#include <memory>

#include "battle/model/BattleWareHouseHelper.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/services/Services.h"
#include "runtime/serialize/BsonHelper.h"
#include "store/model/AdViewComponent.h"
#include "tests/common/GameFixture.h"

namespace forge::test {

void BattleWindowTest::TearDown() {
    UiTest::TearDown();
    StopKitAds();
}

void BattleWindowTest::SetUp() {
    UiTest::SetUp();
    // Must precede the AdViewComponent added below, which listens to the network installed at that
    // moment; a test that swaps networks has to remove and add it again.
    eng::SetAds(nullptr);  // a fresh ad network: nothing loaded, nothing scripted
    StartKitAds();
    files_ = GameTableFiles();
    AddBattleTables(files_);
    ConfigComponent* config = ConfigComponent::Instance();
    config->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    config->hasLoaded = true;
    BsonHelper::Init();
    client_->AddComponent<NumericalCalculationComponent>();
    wallet_ = client_->AddComponent<PlayerInfoComponent>();
    ads_ = client_->AddComponent<AdComponent>();
    ads_->AddComponent<AdViewComponent>();
    worlds_ = client_->AddComponent<WorldComponent>();
    field_ = AddBattleField(client_.get());
}

BattleChapter* BattleWindowTest::Chapter(int id) {
    return BattleChapterHelper::Get(client_.get(), id);
}

BattleStage* BattleWindowTest::Stage(int chapter, int stage) {
    return BattleStageComponentSystem::Get(Chapter(chapter)->GetComponent<BattleStageComponent>(), stage);
}

// A non-positive income is recorded as a failure, but the value is still returned and the test
// runs on.
double BattleWindowTest::StartIncome() {
    WorldSystem::UnlockFirst(WorldComponentSystem::GetWorld(worlds_, 1));
    const double income = NumericalCalculationComponentSystem::GetTotalIncomeInSecond(
        NumericalCalculationComponent::Instance());
    EXPECT_GT(income, 0);
    return income;
}

// No fight is played: once the chapter is entered, the stage is completed directly. The chapter
// must exist, since Stage dereferences it unchecked.
BattleStage* BattleWindowTest::WinStage(int chapter, int stage) {
    Await(BattleChapterHelper::EnterChapter(Chapter(chapter)), 50);
    BattleStage* won = Stage(chapter, stage);
    BattleStageSystem::Complete(won);
    return won;
}

bool BattleWindowTest::Shown(eng::Behaviour* element) {
    return element && element->GetNode().ActiveInHierarchy();
}
bool BattleWindowTest::Shown(eng::Node* element) {
    return element && element->ActiveInHierarchy();
}

eng::Node* BattleWindowTest::WidgetRoot(const std::string& name) {
    eng::Node* root = eng::Node::Create(name, Find("Global/UIRoot/NormalRoot"));
    eng::Node::Create("EG_Group", root);
    return root;
}

std::vector<std::filesystem::path> BattleWindowTest::ExtraCatalogs() const {
    return {SourceDir() / "tests" / "battle" / "fixtures" / "sprites.json"};
}

// The price is added to the balance, so even an empty wallet can pay. A failed ASSERT leaves only
// this helper, not the calling test.
void BattleWindowTest::BuyTable(int id) {
    ForgingTable* table = ForgingTableHelper::Get(client_.get(), id);
    ASSERT_TRUE(table);
    wallet_->money += ForgingTableSystem::GetUnlockCost(table);
    ASSERT_TRUE(ForgingTableSystem::Unlock(table));
}

BattleGrid* BattleWindowTest::Grid(int id) {
    return BattleGridHelper::GetBattleGrid(client_.get(), id);
}
WareHouseGrid* BattleWindowTest::Entry(int id) {
    return BattleWareHouseHelper::Get(client_.get(), id);
}

// A path that matches nothing reads as hidden, so a mistyped one also satisfies EXPECT_FALSE.
bool BattleWindowTest::Shown(const std::string& path) {
    eng::Node* n = Find(path);
    return n && n->ActiveInHierarchy();
}

std::string BattleWindowTest::TextAt(const std::string& path) {
    eng::Node* n = Find(path);
    auto* t = n ? n->Get<eng::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
}

void BattleWindowTest::Tap(const std::string& path) {
    driver_->Click(path);
}

}  // namespace forge::test
