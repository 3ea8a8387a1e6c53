#pragma once
// Events of the forging tables and their producing cycle, published on the client scene.

#include <cstdint>

#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableProducingComponent.h"

namespace forge {

// A table was bought.
struct ForgingTableUnlockEvent {
    Ref<ForgingTable> data;
};

// A level was bought (also the refused result of LevelUpgrade, which is never published).
struct ForgingTableLevelUpgradeEvent {
    bool isUpgrade = false;
    Ref<ForgingTable> data;
    int32_t diamond = 0;
    bool isStarUpgrede = false;
};

// A medal reset was done.
struct ForgingTableResetUpgradeEvent {
    Ref<ForgingTable> data;
};

// The table switched to a rare item.
struct ForgeTableModifyRareEvent {
    int32_t oldItemId = 0;
    int32_t newItemId = 0;
    Ref<ForgingTable> data;
};

// An item starts; doNotGenerateCar is true for the repair shop's strokes.
struct ForgingTableStartProducingEvent {
    Ref<ForgingTableProducingComponent> data;
    Ref<ForgingTableItem> itemData;
    bool doNotGenerateCar = false;
};

// One stroke, before its wait.
struct ForgingTableHammerOnceEvent {
    Ref<ForgingTableProducingComponent> data;
    Ref<ForgingTableItem> itemData;
    float speed = 0;
    int32_t maxCount = 0;
};

// The wait of the item's last stroke has ended; whoever handles it takes the item.
struct ForgingTableCompleteEvent {
    Ref<ForgingTableProducingComponent> data;
    Ref<ForgingTableItem> itemData;
};

// Right after ForgingTableCompleteEvent.
struct ForgingTableAfterCompleteEvent {
    Ref<ForgingTableProducingComponent> data;
};

// The cycle was stopped.
struct ForgingTableStopProducingEvent {
    Ref<ForgingTableProducingComponent> data;
};

// An item was sold.
struct AddSaleMoneyFromIncomeEvent {};

}  // namespace forge
