#pragma once
// Makes the client scene "Game" (and current scenes) with the components every such scene starts with,
// then announces it so that the interface adds its own.

#include <cstdint>
#include <string>

#include "runtime/core/Ref.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class CurrentScenesComponent;
class Scene;

class SceneFactory {
public:
    // A client scene under the ClientSceneManagerComponent (Id = zone, kind Client) with its
    // CurrentScenesComponent and ObjectWait; AfterCreateClientScene has run when it completes. Completes
    // without a pending wait; fails when there is no manager.
    static CoTask<Ref<Scene>> CreateClientScene(int zone, std::string name);
    // A scene of kind Current under `currentScenesComponent`, which makes it its Scene; then
    // AfterCreateCurrentScene is published on it.
    static Ref<Scene> CreateCurrentScene(int64_t id, int zone, std::string name,
                                         CurrentScenesComponent* currentScenesComponent);
};

}  // namespace forge
