/*
 * Reads the current scene through the client scene's component; clientScene itself must not be
 * null.
 */
#include "runtime/core/CurrentScenesComponent.h"

#include "runtime/entity/Scene.h"

namespace forge {

Scene* CurrentScenesComponentSystem::CurrentScene(Entity* clientScene) {
    auto* current = clientScene->GetComponent<CurrentScenesComponent>();
    return current ? current->Scene.get() : nullptr;
}

}  // namespace forge
