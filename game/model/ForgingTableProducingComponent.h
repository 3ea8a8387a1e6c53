#pragma once
// The producing state of one forging table (a component of ForgingTable, never saved: the cycle starts
// afresh after a load) and the items it makes.

#include <cstdint>
#include <memory>

#include "game/model/ForgingTableComponent.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"

namespace forge {

class ForgingTableItem;

class ForgingTableProducingComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ForgingTableProducingComponent, Entity)

    // Strokes done on the current item.
    int32_t CurrentHammerCount = 0;
    // The item on the anvil, or none.
    Ref<ForgingTableItem> CurrentItem;
    // A rare item was finished and its cool-down has not ended.
    bool isRareItemCoolDown = false;
    int64_t rareItemCoolDownId = 0;
    // Milliseconds into the current stroke at which the view plays the stroke effect.
    int64_t playVfxTime = 0;
    // Cancels the running stroke wait.
    std::shared_ptr<CoCancellationToken> onceCancelToken;
    // Strokes per second and seconds per stroke, taken at the start of each stroke step.
    float speed = 0;
    float onceTime = 0;
};

// An item being forged or already made; made as a child of the producing component and later moved to a
// cart, a rack and a customer by the views.
class ForgingTableItem final : public Entity, public IAwake<int32_t> {
    FORGE_ENTITY(ForgingTableItem, Entity)

    // The table that made it.
    Ref<ForgingTable> parentForgingTable;
    // Row of TbForgingItem.
    int32_t configId = 0;
};

// Marks an item as rare.
class ForgingTableItemRareComponent final : public Entity {
    FORGE_ENTITY(ForgingTableItemRareComponent, Entity)

    // Added to the table's itemPriceMul when the table switches to this item.
    float itemPriceMulAdd = 0;
};

}  // namespace forge
