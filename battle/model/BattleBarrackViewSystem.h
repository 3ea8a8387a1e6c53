#pragma once
// The spawn points of a barrack's view.

#include <cstdint>

#include "platform/engine/core/Math.h"

namespace forge {

class BattleUnit;

// stand-in: no barrack has a view yet, so every spawn point is the origin; replaced by the unit views.
class BattleBarrackViewSystem {
public:
    // A random spawn point of the barrack.
    static eng::Vec3 GetRandomPosition(BattleUnit*) { return {}; }
    // The barrack's index-th spawn point.
    static eng::Vec3 GetIndexPosition(BattleUnit*, int32_t) { return {}; }
};

}  // namespace forge
