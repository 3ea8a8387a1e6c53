#pragma once
// The saved components of the battle mode that the game's start-up makes and back-fills. This is the least
// the start-up needs of them: the battle mode itself fills them in.

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

// The player's battle units (a saved component of the client scene).
class BattleUnitSaveComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleUnitSaveComponent, Entity)
    FORGE_FIELDS()
};

// The battle field (a saved component of the client scene). Its prop store is battle/model/BattlePropHelper.h.
class BattleFieldComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(BattleFieldComponent, Entity)

    // The battle button's tutorial finger is done, and the battle intro with it.
    bool isOpenGuideComplete = false;
    // The one-time unlock tip was shown.
    bool hasOpenGuideTipShow = false;
    // A customer has walked weapons to the battle stage.
    bool hasAddItemToGridByMove = false;
    FORGE_FIELDS(isOpenGuideComplete, hasOpenGuideTipShow, hasAddItemToGridByMove)
};

// The battle field's view side, added to BattleFieldComponent at start-up (not saved); the battle mode
// draws through it.
class BattleFieldComponentView final : public Entity, public IAwake<> {
    FORGE_ENTITY(BattleFieldComponentView, Entity)
};

class BattleFieldComponentSystem {
public:
    // Offers a forging table's progress to the battle field's gate; true only on the call that opens it.
    // stand-in: the battle field has no gate yet, so it never opens; replaced by battle mode.
    static bool CheckUnlock(BattleFieldComponent*, int32_t tableId, int32_t level) {
        (void)tableId;
        (void)level;
        return false;
    }
};

// The battle field's warehouse and its war grids, components of BattleFieldComponent that carry the gates
// the unlock checks visit. stand-in: none is made yet, so neither the warehouse nor a grid opens;
// replaced by battle mode.
class BattleWareHouseComponent final : public Entity {
    FORGE_ENTITY(BattleWareHouseComponent, Entity)
};

class BattleGrid final : public Entity {
    FORGE_ENTITY(BattleGrid, Entity)

    // Row of TbBattleGrid.
    int32_t configId = 0;
};

class BattleGridComponent final : public Entity {
    FORGE_ENTITY(BattleGridComponent, Entity)

    // Not saved: the grids by configId, in creation order.
    CsDictionary<int32_t, Ref<BattleGrid>> battleGridDict;
};

// The game's statistics (a saved component of the client scene).
class GameStatComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(GameStatComponent, Entity)
    FORGE_FIELDS()
};

}  // namespace forge
