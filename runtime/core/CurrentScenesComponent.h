#pragma once
// The current scene of a client scene: a scene of kind Current that a client scene may move into. The
// game has none yet, so Scene stays null.

#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"

namespace forge {

class Scene;

class CurrentScenesComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(CurrentScenesComponent, Entity)

    Ref<forge::Scene> Scene;
};

class CurrentScenesComponentSystem {
public:
    // The current scene of the client scene; null when it has none or no CurrentScenesComponent.
    static Scene* CurrentScene(Entity* clientScene);
};

}  // namespace forge
