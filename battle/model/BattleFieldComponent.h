#pragma once
// The battle field: a saved component of the client scene that start-up adds to a new game, and to a save
// of a build before it, and that holds the whole campaign from then on.
//
//     BattleFieldComponent {the battle mode's guide and tip flags}
//       BattleMapComponent          the campaign: maps, chapters, stages (battle/model/BattleProgress.h)
//       BattlePropComponent         the props the player owns (battle/model/BattlePropHelper.h)
//       FeatureComponent            the battle mode's gate, TbBattleFieldConfig.FeatureId
//       BattleGridComponent         the war grids, one BattleGrid per TbBattleGrid row
//       BattleWareHouseComponent    the weapon warehouse, one WareHouseGrid per forging table that fights
//
// The creation of that tree, what a loaded field lacks, the gate and the entry into battle mode read the
// gates of the game, so they are game/model/BattleFieldSystem.h; the grids and the warehouse read the
// wallet and the forging tables, so their rules are game/model/BattleGridSystem.h and
// game/model/BattleWareHouseSystem.h.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Node.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "ui/widgets/ProgressAddInfo.h"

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
// draws through it (battle/views/BattleFieldViews.h). Nothing is loaded until battle mode is entered.
class BattleFieldComponentView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleFieldComponentView, Entity)

    // The instance of "战场": the parent of the map, chapter and stage objects.
    eng::Ref<eng::Node> templateObjTransform;
    // "单位节点", an empty node under the root at (-1000, 0, 0): the parent of every unit's view.
    eng::Ref<eng::Node> unitTrasnfrom;
    bool isLoading = false;
    bool hasLoaded = false;
    // A Show is under way.
    bool isShowing = false;
};

// One kind of weapon in the warehouse (saved): the forging table whose current weapon it stands for. A war
// grid that holds the kind stores the same id as its wareHouseGridId.
class WareHouseGrid final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(WareHouseGrid, Entity)

    // ForgingTable.configId.
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

// Present on a warehouse entry while its kind sits in a war grid (saved).
class WareHouseGridSelectComponent final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(WareHouseGridSelectComponent, Entity)

    // configId of the war grid that holds the kind.
    int32_t battleGridId = 0;
    FORGE_FIELDS(battleGridId)
};

// The weapon warehouse (saved): one entry per forging table that can fight, and its gate
// (a FeatureComponent of TbBattleFieldConfig.WareHouseFeatureId).
class BattleWareHouseComponent final : public Entity,
                                       public IAwake<>,
                                       public IDeserialize,
                                       public ISerializeToEntity {
    FORGE_ENTITY(BattleWareHouseComponent, Entity)

    // The warehouse window was opened once.
    bool isOpenComplete = false;
    // A weapon kind was selected once; ends the selection hint.
    bool hasSelectedGuide = false;
    // Not saved: the entries by forging-table id, and in creation order.
    CsDictionary<int32_t, Ref<WareHouseGrid>> childDict;
    std::vector<Ref<WareHouseGrid>> childList;
    FORGE_FIELDS(isOpenComplete, hasSelectedGuide)
};

// The weapons gathered towards a grid's next soldier. Not saved: a load starts again from 0.
class BattleGridCountProgress final : public Entity {
    FORGE_ENTITY(BattleGridCountProgress, Entity)

    int32_t currentCount = 0;
    // Weapons per soldier, read again before each use.
    int32_t needCount = 0;
};

// One war grid (saved), for one TbBattleGrid row, with its gate (a FeatureComponent of the row's FeatureId)
// and its BattleGridCountProgress.
class BattleGrid final : public Entity,
                         public IAwake<int32_t>,
                         public IDeserialize,
                         public ISerializeToEntity {
    FORGE_ENTITY(BattleGrid, Entity)

    // Row of TbBattleGrid.
    int32_t configId = 0;
    // Bought, or free from the start; never cleared.
    bool isUnlock = false;
    // Soldiers ready to march.
    int32_t currentCount = 0;
    // The weapon kind in the grid (a forging-table id); 0 or -1 when empty.
    int32_t wareHouseGridId = 0;
    FORGE_FIELDS(configId, isUnlock, currentCount, wareHouseGridId)
};

// The war grids (saved), one child per row of TbBattleGrid in file order.
class BattleGridComponent final : public Entity,
                                  public IAwake<>,
                                  public IDeserialize,
                                  public ISerializeToEntity {
    FORGE_ENTITY(BattleGridComponent, Entity)

    // The player unlocked some grid (money, free button or advertisement).
    bool hasManualDoUnlock = false;
    // Not saved: the grids by configId, in creation order.
    CsDictionary<int32_t, Ref<BattleGrid>> battleGridDict;
    FORGE_FIELDS(hasManualDoUnlock)
};

// The events of the war grids and the warehouse, for the battle windows.
struct BattleGridUnlockEvent {
    BattleGrid* data = nullptr;
};
// A grid's soldier count or weapon kind changed.
struct BattleFieldGridRefreshEvent {
    BattleGrid* data = nullptr;
};
// Weapons were poured into a grid: one full step per soldier completed, then the partial one.
struct BattleGridProgressAddCountEvent {
    BattleGrid* data = nullptr;
    std::vector<ProgressAddInfo> addInfos;
};
struct BattleWareHouseCreateEvent {};
// `data` is the grid that received the kind.
struct BattleWareHouseSelectItemEvent {
    BattleGrid* data = nullptr;
};
// `data` is the grid that held the kind, or none.
struct BattleWareHouseUnSelectItemEvent {
    BattleGrid* data = nullptr;
};
// Delivered weapons reached the war grids (whether or not a grid took them).
struct WareHouseItemArriveEvent {};
// The warehouse's feature gate opened on a table bought or levelled up.
struct BattleWareHouseGateOpenEvent {};
// The feature gate of the war grid `data` opened on a table bought or levelled up.
struct BattleGridGateOpenEvent {
    BattleGrid* data = nullptr;
};

}  // namespace forge
