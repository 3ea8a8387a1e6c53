#pragma once
// What the battle reads of a stage's scene object: the stage's view component implements it
// (battle/views/BattleStageView.h), which the model cannot name.

#include "platform/engine/core/Math.h"
#include "runtime/entity/Entity.h"

namespace forge {

class IBattleStageObject {
public:
    virtual ~IBattleStageObject() = default;
    // The world position of the stage object; false while there is none.
    virtual bool ObjectPosition(eng::Vec3& position) const = 0;

    // The world position of the stage's object, or the origin while the stage has none on screen.
    static eng::Vec3 PositionOf(Entity* stage) {
        if (!stage) return {};
        for (auto& [type, component] : stage->Components()) {
            eng::Vec3 position{};
            if (auto* object = dynamic_cast<IBattleStageObject*>(component.get());
                object && object->ObjectPosition(position))
                return position;
        }
        return {};
    }
};

}  // namespace forge
