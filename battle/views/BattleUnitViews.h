#pragma once
// The visible side of battle units.

#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"

namespace forge {

class BattleUnit;

// A unit's view: a component of its BattleUnit, with the pooled object of the unit's TemplatePath.
class BattleUnitView final : public Entity {
    FORGE_ENTITY(BattleUnitView, Entity)

    // The root of the view object; null until loaded, and for a unit without a template.
    eng::Ref<eng::Node> templateTransform;
    // The template address that was loaded.
    std::string templatePath;
};

class BattleUnitViewHelper {
public:
    // The unit's Position becomes `targetTrasform`'s transform of its view's local position, so that the
    // unit stands where its view sits inside the target. Nothing without a view object or a target.
    static void TransPosition(eng::Node* targetTrasform, BattleUnit* battleUnit);
    // The depth every view object gets for its height.
    static float GetZByY(float y) { return y * 0.3f; }
};

}  // namespace forge
