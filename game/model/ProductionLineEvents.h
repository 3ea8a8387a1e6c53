#pragma once
// Events of the production lines, published on the client scene.

#include "game/model/ProductionLineComponent.h"

namespace forge {

// A line opened.
struct ProductionLineUnlockEvent {
    Ref<ProductionLine> data;
};

// Right after ProductionLineUnlockEvent when the world has exactly two unlocked lines now.
struct SecondProductionLineUnlockEvent {
    Ref<ProductionLine> data;
};

}  // namespace forge
