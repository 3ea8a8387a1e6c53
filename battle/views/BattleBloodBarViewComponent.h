#pragma once
// The container of a chapter's health-bar views, a component of BattleChapter made by its chapter view.
// stand-in: it holds no bars yet, since no unit has a view; replaced by the unit views.

#include "runtime/entity/Entity.h"

namespace forge {

class BattleBloodBarViewComponent final : public Entity {
    FORGE_ENTITY(BattleBloodBarViewComponent, Entity)
};

}  // namespace forge
