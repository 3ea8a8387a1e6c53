/*
 * Creates a scene under its owning component, completes its set-up and only then publishes the
 * event that announces it. Handlers can therefore rely on the added components, or on the owner's
 * link to the scene, being in place.
 */
#include "runtime/core/SceneFactory.h"

#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/CurrentScenesComponent.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/tasks/ObjectWait.h"

namespace forge {

// The name is taken by value, so the coroutine owns it however long the caller's string lives.
CoTask<Ref<Scene>> SceneFactory::CreateClientScene(int zone, std::string name) {
    ClientSceneManagerComponent* manager = ClientSceneManagerComponent::Instance;
    // A client scene without its manager would belong to no tree and never be disposed.
    if (!manager)
        throw InvalidOperationException("cant create client scene without ClientSceneManagerComponent");
    Ref<Scene> scene = EntitySceneFactory::CreateScene(zone, SceneType::Client, std::move(name), manager);
    scene->AddComponent<CurrentScenesComponent>();
    scene->AddComponent<ObjectWait>();
    EventSystem::Instance()->Publish(scene.get(), AfterCreateClientScene{});
    co_return scene;
}

Ref<Scene> SceneFactory::CreateCurrentScene(int64_t id, int zone, std::string name,
                                            CurrentScenesComponent* currentScenesComponent) {
    int64_t instanceId = IdGenerater::Instance()->GenerateInstanceId();
    Ref<Scene> scene = EntitySceneFactory::CreateScene(id, instanceId, zone, SceneType::Current,
                                                       std::move(name), currentScenesComponent);
    // Set before the event, so a handler that asks the component for its Scene gets this one. The
    // component must not be null.
    currentScenesComponent->Scene = scene;
    EventSystem::Instance()->Publish(scene.get(), AfterCreateCurrentScene{});
    return scene;
}

}  // namespace forge
