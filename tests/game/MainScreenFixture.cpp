/*
 * Builds the scene in a fixed order: ads first, then the tables, then the game's components, and
 * last the world scene with its camera. EditTables is called before the tables are built, so a
 * test class changes the configuration there and adds its own components after this SetUp returns.
 */
#include "tests/game/MainScreenFixture.h"
#include "platform/services/Services.h"

namespace forge::test {

// The kit's ads stop after the base teardown, so they are still running while it works.
void WindowTest::TearDown() {
    UiTest::TearDown();
    StopKitAds();
}

void WindowTest::SetUp() {
    UiTest::SetUp();
    eng::SetAds(nullptr);  // a fresh ad network: nothing loaded, nothing scripted
    StartKitAds();
    files_ = GameTableFiles();
    EditTables(files_);
    ConfigComponent* config = ConfigComponent::Instance();
    config->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    config->hasLoaded = true;
    client_->AddComponent<NumericalCalculationComponent>();
    wallet_ = client_->AddComponent<PlayerInfoComponent>();
    flags_ = client_->AddComponent<UnlockFeatureComponent>();
    flags_->AddComponent<UnlockFeatureViewComponent>();
    ads_ = client_->AddComponent<AdComponent>();
    ads_->AddComponent<AdViewComponent>();
    client_->AddComponent<DoubleIncomeComponent>();
    client_->AddComponent<TransportSpeedUpComponent>();
    client_->AddComponent<InGameStoreComponent>();
    worlds_ = client_->AddComponent<WorldComponent>();
    // A main camera that pans, from the interface fixtures.
    eng::AssetHandle scene = Assets().LoadScene("Test_World", eng::SceneLoadMode::Additive);
    scene.WaitForCompletion();
    // A failed load leaves SetUp here, with cameras_ still empty.
    ASSERT_EQ(scene.Status(), eng::AssetStatus::Succeeded) << scene.Error();
    Step();
    cameras_ = client_->AddComponent<CameraComponent>();
}


bool WindowTest::CameraCanMove() { return CameraHelper::TouchMove(client_.get())->CanMove(); }
void WindowTest::EditTables(testing::TableFiles&) {}
forge::World* WindowTest::WorldOf(int id) { return WorldComponentSystem::GetWorld(worlds_, id); }
ForgingTable* WindowTest::Table(int id) { return ForgingTableHelper::Get(client_.get(), id); }
// A null element counts as not shown, and so does one under a hidden parent.
bool WindowTest::Shown(eng::Behaviour* element) { return element && element->GetNode().ActiveInHierarchy(); }

}  // namespace forge::test
