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
#include "tests/common/GameFixture.h"
#include "tests/common/UiFixture.h"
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
testing::TableFiles RackTableFiles();

class RackTest : public UiTest {
protected:
    std::vector<std::filesystem::path> ExtraCatalogs() const override;
    void SetUp() override;
    void TearDown() override;

    ForgingTable* Table(int id);
    WeaponRackViewComponent* Rack(int key);
    WeaponRackPointViewComponent* PointAt(int rack, int point);

    // A finished item of the table with a bare view, as it rides a cart.
    Ref<ForgingTableItem> NewItem(int tableId);

    // Places an item as a rack's catch does (without a cart).
    void Place(int tableId, int catchingRack = 1);

    // Frames of 20 ms until `ms` have passed.
    void RunMs(int ms);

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
