#pragma once
// Battle props granted as rewards.
// stand-in: the battle field's prop store is not built yet, so a grant adds nothing; the battle props
// replace this.

#include <cstdint>

namespace forge {

class Scene;

class BattlePropHelper {
public:
    // Adds `count` props of id `id` to the battle field's prop store: nothing so far.
    static void Get(Scene* scene, int32_t id, int32_t count);
};

}  // namespace forge
