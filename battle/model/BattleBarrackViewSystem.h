#pragma once
// The spawn points of a barrack's view: the children of "出生点" in the barrack's view object, in child
// order. A barrack without a view, or a point that is missing, gives the origin.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"

namespace forge {

class BattleUnit;

// A component of the two barracks, added once the barrack's view object is there. Not saved.
class BattleBarrackView final : public Entity {
    FORGE_ENTITY(BattleBarrackView, Entity)

    // "出生点" of the view object, or null.
    eng::Ref<eng::Node> templateTransform;
    std::vector<eng::Ref<eng::Node>> spawnPointList;
};

class BattleBarrackViewSystem {
public:
    // Finds the spawn points in the unit's view object.
    static void Load(BattleBarrackView* self);
    // The index-th point, or null.
    static eng::Node* Get(BattleBarrackView* self, int32_t index);
    // A uniform choice among the points, or null without any.
    static eng::Node* RandomGet(BattleBarrackView* self);
    // The world position of RandomGet or Get(index); the origin without such a point.
    static eng::Vec3 GetRandomPosition(BattleBarrackView* self);
    static eng::Vec3 GetIndexPosition(BattleBarrackView* self, int32_t index);
    // The same for a barrack unit, through its BattleBarrackView (the origin without one).
    static eng::Vec3 GetRandomPosition(BattleUnit* barrack);
    static eng::Vec3 GetIndexPosition(BattleUnit* barrack, int32_t index);
};

}  // namespace forge
