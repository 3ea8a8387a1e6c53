#pragma once
// The battle field: a saved component of the client scene that start-up adds to a new game, and to a save
// of a build before it, and that holds the whole campaign from then on.
//
//     BattleFieldComponent {the battle mode's guide and tip flags}
//       BattleMapComponent          the campaign: maps, chapters, stages (battle/model/BattleProgress.h)
//       BattlePropComponent         the props the player owns (battle/model/BattlePropHelper.h)
//       FeatureComponent            the battle mode's gate, TbBattleFieldConfig.FeatureId
//       BattleGridComponent         the war grids, one BattleGrid per TbBattleGrid row
//       BattleWareHouseComponent    the weapon warehouse
//
// The creation of that tree, what a loaded field lacks, the gate and the entry into battle mode read the
// gates of the game, so they are game/model/BattleFieldSystem.h.

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class BattleFieldComponent final : public Entity,
                                   public IAwake<>,
                                   public IDeserialize,
                                   public ISerializeToEntity {
    FORGE_ENTITY(BattleFieldComponent, Entity)

    // The player has pressed the main screen's battle button once; until then no delivered weapon reaches
    // the war grids.
    bool isOpenGuideComplete = false;
    // The main screen showed its battle-unlocked tip once.
    bool hasOpenGuideTipShow = false;
    // No soldier has been set out yet (true from creation); hides the double-gate button while set.
    bool isFirstSetOut = false;
    // The first delivery of weapons reached the grids.
    bool hasAddItemToGrid = false;
    // A customer has walked weapons to the battle stage.
    bool hasAddItemToGridByMove = false;
    // The double gate's intro is done.
    bool isDoubleGateGuideComplete = false;
    FORGE_FIELDS(isOpenGuideComplete, hasOpenGuideTipShow, isFirstSetOut, hasAddItemToGrid,
                 hasAddItemToGridByMove, isDoubleGateGuideComplete)
};

// The battle field's view side, added to BattleFieldComponent at start-up (not saved); the battle mode
// draws through it.
class BattleFieldComponentView final : public Entity, public IAwake<> {
    FORGE_ENTITY(BattleFieldComponentView, Entity)
};

// The warehouse of delivered weapons (saved). stand-in: an empty shell with no gate and no weapons yet;
// replaced by the weapon warehouse.
class BattleWareHouseComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleWareHouseComponent, Entity)
    FORGE_FIELDS()
};

// One war grid (saved), for one TbBattleGrid row. stand-in: it keeps only its row, with no gate and no
// soldiers yet; replaced by the war grids.
class BattleGrid final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(BattleGrid, Entity)

    // Row of TbBattleGrid.
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

// The war grids (saved), one child per row of TbBattleGrid in file order.
class BattleGridComponent final : public Entity,
                                  public IAwake<>,
                                  public IDeserialize,
                                  public ISerializeToEntity {
    FORGE_ENTITY(BattleGridComponent, Entity)

    // Not saved: the grids by configId, in creation order.
    CsDictionary<int32_t, Ref<BattleGrid>> battleGridDict;
    FORGE_FIELDS()
};

// The game's statistics (a saved component of the client scene).
class GameStatComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(GameStatComponent, Entity)
    FORGE_FIELDS()
};

}  // namespace forge
