#pragma once
// The conveyor of one floor: belt segments whose triggers push the mine carts from the floor's forging tables
// to the weapon racks. It follows its line's lock state, opens the blocking collider of the floor before it
// when its line unlocks, and runs its belts at the cart speed of its world.

#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class ProductionLine;

// A component of the floor view ProductionLineViewComponent; not saved.
class ConveyorViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ConveyorViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // "下个生产线解锁后关闭碰撞体": switched off once the next line is unlocked.
    eng::Ref<eng::Node> colliderToClosePoint;
    // "运输传送带": the belt segments lie below it, at any depth.
    eng::Ref<eng::Node> transportConveyorPoint;
};

class ConveyorViewComponentSystem {
public:
    // Instantiates the conveyor under `parentNode`; without an object every other call does nothing.
    static CoTask<> Load(ConveyorViewComponent* self, eng::Node* parentNode, std::string templateAddress);
    static void Show(ConveyorViewComponent* self);
    static void Hide(ConveyorViewComponent* self);
    static void CloseCollider(ConveyorViewComponent* self);
    // Every belt segment active in the scene runs at the conveyor speed of the line's world; segments under
    // an inactive node keep theirs.
    static void RefreshTransportConveyorsSpeed(ConveyorViewComponent* self);

    // The conveyor of a line's floor view, or null.
    static ConveyorViewComponent* Of(ProductionLine* line);
};

}  // namespace forge
