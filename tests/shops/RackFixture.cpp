/*
 * Builds the selling end of world 1 for the rack tests and takes it down again. RackTableFiles
 * overlays the game's tables with small ones of known numbers, and SetUp loads them before it adds
 * the components, unlocks the world and builds racks, customer group and chest from one
 * environment. Nothing is started there: each test calls Start on what it needs. Place makes an
 * item with NewItem and sends it through a rack's placement, which goes on only while the test
 * runs frames.
 */
#include "tests/shops/RackFixture.h"

namespace forge::test {

testing::TableFiles RackTableFiles() {
    testing::TableFiles files = GameTableFiles();
    UniversalConfig u = GameUniversalConfig();
    // These two values carry the customer tests: one to three wanted items, and 2 s between two
    // customers setting off.
    u.CustomerWantItemCountRange = {1, 3};
    u.CustomerSpawnDuration = 2.0f;
    files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
    std::vector<DocForgingTable> tables{
        TableRow(101, 1, 1, 102, 0, 1, 10, 5),
        TableRow(102, 1, 1, 0, 101, 1, 11, 3),
        TableRow(201, 1, 2, 0, 0, 2, 12, 4),
        TableRow(301, 2, 3, 302, 0, 1, 13, 5),
        TableRow(302, 2, 3, 0, 301, 1, 14, 5),
    };
    // Pairs of rack and point, both counted from 1, in the order of the rows above, so the two
    // lists must grow together. {3, 3} for table 102 becomes rack 3, point index 2; {2, 5} for
    // table 201 becomes index 4, one past a rack's last point.
    const int rack[][2] = {{1, 1}, {3, 3}, {2, 5}, {1, 1}, {1, 2}};
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].WeaponRackPlacePointIndexX = rack[i][0];
        tables[i].WeaponRackPlacePointIndexY = rack[i][1];
    }
    files[std::string(TbForgingTable::kFileKey)] = testing::KeyedFile(tables);

    // With a single body row and a single armour row, all customers share the same templates, and
    // the tests can expect one pooled node of each to serve them in turn.
    DocCustomer body;
    body.Id = 1;
    body.TemplatePath = "Customer_Slime_Red";
    files[std::string(TbCustomer::kFileKey)] = testing::KeyedFile(std::vector<DocCustomer>{body});
    DocCustomerArmor armor;
    armor.Id = 1;
    armor.TemplatePath = "CustomerArmor_Helmet";
    armor.FrontAnimationPath = "Armor_Front";
    armor.BackAnimationPath = "Armor_Back";
    files[std::string(TbCustomerArmor::kFileKey)] = testing::KeyedFile(std::vector<DocCustomerArmor>{armor});
    return files;
}

std::vector<std::filesystem::path> RackTest::ExtraCatalogs() const {
    return {SourceDir() / "tests" / "shops" / "fixtures" / "catalog.json"};
}
void RackTest::SetUp() {
    UiTest::SetUp();
    files_ = RackTableFiles();
    ConfigComponent* config = ConfigComponent::Instance();
    config->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    config->hasLoaded = true;
    Client()->AddComponent<NumericalCalculationComponent>();
    Client()->AddComponent<CameraComponent>();
    Client()->AddComponent<CanvasViewComponent>();
    features_ = Client()->AddComponent<UnlockFeatureComponent>();
    wallet_ = Client()->AddComponent<PlayerInfoComponent>();
    worlds_ = Client()->AddComponent<WorldComponent>();
    WorldSystem::UnlockFirst(WorldComponentSystem::GetWorld(worlds_, 1));
    world_ = WorldComponentSystem::GetWorld(worlds_, 1);

    environment_ = Await(AddressableContainerComponentSystem::InstantiateAsync(ClientAssets(), "Test_RackArea"));
    // A failed ASSERT returns from SetUp at once and gtest still calls TearDown, so TearDown must
    // cope with a worldView_ that was never set.
    ASSERT_TRUE(environment_);
    worldView_ = world_->AddComponent<TestWorldView>();
    rackSet_ = worldView_->AddComponent<WeaponRackComponentViewComponent>();
    WeaponRackComponentViewComponentSystem::Load(rackSet_, environment_.Get());
    chest_ = worldView_->AddComponent<TreasureChestViewComponent>();
    Await(TreasureChestViewComponentSystem::Load(chest_, environment_.Get()));
    // The group is not added here; by this point the rack set already owns it as a component.
    group_ = rackSet_->GetComponent<WeaponRackCustomerGroupViewComponent>();
}

void RackTest::TearDown() {
    // The world view goes first, as at a world reset: it ends every wait its racks, customers and chest
    // still hold; the loads still under way complete in the next frames and find it gone.
    if (worldView_) worldView_->Dispose();
    Step(3);
    items_.clear();
    group_ = nullptr;
    rackSet_ = nullptr;
    chest_ = nullptr;
    worldView_ = nullptr;
    world_ = nullptr;
    worlds_ = nullptr;
    wallet_ = nullptr;
    features_ = nullptr;
    UiTest::TearDown();
}

ForgingTable* RackTest::Table(int id) { return ForgingTableHelper::Get(Client(), id); }
// Both lookups use at(), so a rack or point that does not exist throws instead of giving null.
// Racks are keyed from 1, points from 0.
WeaponRackViewComponent* RackTest::Rack(int key) { return rackSet_->weaponRackViewDict.at(key).get(); }
WeaponRackPointViewComponent* RackTest::PointAt(int rack, int point) { return Rack(rack)->pointDict.at(point).get(); }

// A finished item of the table with a bare view, as it rides a cart.
Ref<ForgingTableItem> RackTest::NewItem(int tableId) {
    ForgingTable* table = Table(tableId);
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    // The item becomes a child of the producing component where the table has one, and of the
    // table itself otherwise.
    Entity* owner = producing ? static_cast<Entity*>(producing) : static_cast<Entity*>(table);
    Ref<ForgingTableItem> item = owner->AddChild<ForgingTableItem>(table->itemId);
    item->parentForgingTable = table;
    auto view = item->AddComponent<ForgingItemViewComponent>();
    eng::Node* root = eng::Node::Create("item");
    view->templateObjTransform = root;
    view->itemObject = eng::Node::Create("物品", root);
    view->groundItemObject = eng::Node::Create("物品底", root);
    // Kept in order of creation, so items_[i] is the i-th item a test made, and its state can
    // still be read after it was sold or disposed.
    items_.push_back(item);
    return item;
}

// Places an item as a rack's catch does (without a cart).
void RackTest::Place(int tableId, int catchingRack) {
    // The catching rack only takes the item in; the point comes from the item's table. The task is
    // detached, so the item is not on its point when Place returns: the tests run 420 ms to get
    // past the placement wait.
    WeaponRackViewComponentSystem::AddNewItem(Rack(catchingRack), NewItem(tableId),
                                              std::make_shared<CoCancellationToken>())
        .StartDetached();
}

// Frames of 20 ms until `ms` have passed.
void RackTest::RunMs(int ms) { Step((ms + 19) / 20); }


}  // namespace forge::test
