/*
 * Builds scenes and ends them, logging both moments. The factory calls lead to Scene::Create,
 * which makes the object and has Init set its ids, link it to a parent if there is one, make it
 * its own domain and register it. The shorter factory call first draws an instance id from the
 * IdGenerater singleton.
 */
#include "runtime/entity/Scene.h"

#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/util/CsFormat.h"

namespace forge {

std::string SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::None:
            return "None";
        case SceneType::Process:
            return "Process";
        case SceneType::Client:
            return "Client";
        case SceneType::Current:
            return "Current";
    }
    // A value without a case comes out as its number: 5 gives "5".
    return std::to_string(static_cast<int32_t>(type));
}

Ref<Scene> Scene::Create(int64_t id, int64_t instanceId, int zone, forge::SceneType sceneType,
                         std::string name, Entity* parent) {
    // The Ref must exist before Init, which makes further Refs to the scene: if Children().Add
    // throws, this one still owns the scene and frees it.
    Ref<Scene> scene(new Scene());
    scene->Init(id, instanceId, zone, sceneType, std::move(name), parent);
    return scene;
}

Ref<Scene> Scene::Create(int64_t instanceId, int zone, forge::SceneType sceneType, std::string name,
                         Entity* parent) {
    return Create(instanceId, instanceId, zone, sceneType, std::move(name), parent);
}

void Scene::Init(int64_t id, int64_t instanceId, int zone, forge::SceneType sceneType, std::string name,
                 Entity* parent) {
    Id = id;
    instanceId_ = instanceId;
    zone_ = zone;
    sceneType_ = sceneType;
    name_ = std::move(name);
    IsCreated(true);
    IsNew(true);
    if (parent) {
        // Id has to be set by now, as it is the key in the parent's map. parent_ is set only once
        // the add has succeeded.
        parent->Children().Add(Id, Ref<Entity>(this));
        parent_ = parent;
    }
    domain_ = this;
    IsRegister(true);
    Log::Info("scene create: " + Describe());
}

std::string Scene::Describe() const {
    // For the process scene this reads "Process Process 0", then its instance id, then 0.
    return CsFormat("{0} {1} {2} {3} {4}", SceneTypeName(sceneType_), name_, Id, InstanceId(), zone_);
}

void Scene::Dispose() {
    // The disposal drops the holds of the parent's map and of Root; the closing note below still reads the
    // scene.
    Ref<Scene> self(this);
    Entity::Dispose();
    Log::Info("scene dispose: " + Describe());
}

std::string Scene::ViewName() const {
    return CsFormat("{0} ({1})", GetType().shortName, SceneTypeName(sceneType_));
}

Ref<Scene> EntitySceneFactory::CreateScene(int64_t id, int64_t instanceId, int zone, SceneType sceneType,
                                           std::string name, Entity* parent) {
    return Scene::Create(id, instanceId, zone, sceneType, std::move(name), parent);
}

Ref<Scene> EntitySceneFactory::CreateScene(int zone, SceneType sceneType, std::string name, Entity* parent) {
    IdGenerater* ids = IdGenerater::Instance();
    if (!ids) throw InvalidOperationException("no IdGenerater: scenes need the id generator singleton");
    int64_t instanceId = ids->GenerateInstanceId();
    // The zone doubles as the Id, so a second scene for the same zone under one parent throws.
    return Scene::Create(zone, instanceId, zone, sceneType, std::move(name), parent);
}

int SceneHelper::DomainZone(const Entity* entity) {
    Scene* scene = DomainScene(entity);
    // The process scene also has zone 0, so a result of 0 does not prove that the domain is
    // absent.
    return scene ? scene->Zone() : 0;
}

}  // namespace forge
