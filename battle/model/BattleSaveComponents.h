#pragma once
// The saved components of the battle mode that the game's start-up makes and back-fills. This is the least
// the start-up needs of them: the battle mode itself fills them in.

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

// The player's battle units (a saved component of the client scene).
class BattleUnitSaveComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattleUnitSaveComponent, Entity)
    FORGE_FIELDS()
};

// The battle field (a saved component of the client scene).
class BattleFieldComponent final : public Entity, public ISerializeToEntity {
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

// The game's statistics (a saved component of the client scene).
class GameStatComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(GameStatComponent, Entity)
    FORGE_FIELDS()
};

}  // namespace forge
