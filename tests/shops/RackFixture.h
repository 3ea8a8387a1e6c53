#pragma once
// One world's selling end on the headless engine: the fixture game's tables with customers and rack
// indices, a new game with world 1 unlocked, and a stand-in world view on world 1 that holds the rack set
// and the chest, built from a rack area laid out as the world environments lay theirs. Items are made on a
// table and given a bare view (a root with its "物品" and "物品底" parts) as the item views give them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigComponent.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/views/ForgingTableProducingViews.h"
#include "live/model/UnlockFeatureComponent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/TreasureChestViewComponent.h"
#include "shops/racks/WeaponRackViews.h"
#include "tests/game/GameFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"

namespace forge::test {

// Stands in for the world view that owns the racks and the chest.
class TestWorldView final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestWorldView, Entity)
};

// Customers want 1 to 3 items (1 while fewer than two tables are unlocked), walk 3 units a second and
// start at most every 2 s. Table 101 delivers to rack 1 point 0, table 102 to rack 3 point 2, table 201 to rack 2 point 4 (no such
// point: racks have four).
inline testing::TableFiles RackTableFiles() {
    testing::TableFiles files = GameTableFiles();
    UniversalConfig u = GameUniversalConfig();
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
    const int rack[][2] = {{1, 1}, {3, 3}, {2, 5}, {1, 1}, {1, 2}};
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].WeaponRackPlacePointIndexX = rack[i][0];
        tables[i].WeaponRackPlacePointIndexY = rack[i][1];
    }
    files[std::string(TbForgingTable::kFileKey)] = testing::KeyedFile(tables);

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

class RackTest : public UiTest {
protected:
    std::vector<std::filesystem::path> ExtraCatalogs() const override {
        return {SourceDir() / "tests" / "shops" / "fixtures" / "catalog.json"};
    }
    void SetUp() override {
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
        ASSERT_TRUE(environment_);
        worldView_ = world_->AddComponent<TestWorldView>();
        rackSet_ = worldView_->AddComponent<WeaponRackComponentViewComponent>();
        WeaponRackComponentViewComponentSystem::Load(rackSet_, environment_.Get());
        chest_ = worldView_->AddComponent<TreasureChestViewComponent>();
        Await(TreasureChestViewComponentSystem::Load(chest_, environment_.Get()));
        group_ = rackSet_->GetComponent<WeaponRackCustomerGroupViewComponent>();
    }

    void TearDown() override {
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

    ForgingTable* Table(int id) { return ForgingTableHelper::Get(Client(), id); }
    WeaponRackViewComponent* Rack(int key) { return rackSet_->weaponRackViewDict.at(key).get(); }
    WeaponRackPointViewComponent* PointAt(int rack, int point) { return Rack(rack)->pointDict.at(point).get(); }

    // A finished item of the table with a bare view, as it rides a cart.
    Ref<ForgingTableItem> NewItem(int tableId) {
        ForgingTable* table = Table(tableId);
        auto* producing = table->GetComponent<ForgingTableProducingComponent>();
        Entity* owner = producing ? static_cast<Entity*>(producing) : static_cast<Entity*>(table);
        Ref<ForgingTableItem> item = owner->AddChild<ForgingTableItem>(table->itemId);
        item->parentForgingTable = table;
        auto view = item->AddComponent<ForgingItemViewComponent>();
        eng::Node* root = eng::Node::Create("item");
        view->templateObjTransform = root;
        view->itemObject = eng::Node::Create("物品", root);
        view->groundItemObject = eng::Node::Create("物品底", root);
        items_.push_back(item);
        return item;
    }

    // Places an item as a rack's catch does (without a cart).
    void Place(int tableId, int catchingRack = 1) {
        WeaponRackViewComponentSystem::AddNewItem(Rack(catchingRack), NewItem(tableId),
                                                  std::make_shared<CoCancellationToken>())
            .StartDetached();
    }

    // Frames of 20 ms until `ms` have passed.
    void RunMs(int ms) { Step((ms + 19) / 20); }

    testing::TableFiles files_;
    Ref<UnlockFeatureComponent> features_;
    Ref<PlayerInfoComponent> wallet_;
    Ref<WorldComponent> worlds_;
    Ref<forge::World> world_;
    Ref<TestWorldView> worldView_;
    Ref<WeaponRackComponentViewComponent> rackSet_;
    Ref<TreasureChestViewComponent> chest_;
    Ref<WeaponRackCustomerGroupViewComponent> group_;
    eng::Ref<eng::Node> environment_;
    std::vector<Ref<ForgingTableItem>> items_;
};

}  // namespace forge::test
