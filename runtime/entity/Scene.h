#pragma once
// A scene: the entity at the top of a tree and the domain of every entity in it. The process scene
// "Process" (made by Root) holds the global services; client scenes hold the game. Scenes are never saved
// and never move.

#include <cstdint>
#include <string>

#include "runtime/entity/Entity.h"
#include "runtime/entity/SceneType.h"

namespace forge {

class Scene final : public Entity {
    FORGE_ENTITY(Scene, Entity)

    // Makes a registered scene with the given ids. Under a parent it enters the parent's child map under
    // its Id (throwing when the Id is taken there), without taking the parent's domain: its domain is itself.
    static Ref<Scene> Create(int64_t id, int64_t instanceId, int zone, forge::SceneType sceneType,
                             std::string name, Entity* parent = nullptr);
    // The same with the instance id as the Id.
    static Ref<Scene> Create(int64_t instanceId, int zone, forge::SceneType sceneType, std::string name,
                             Entity* parent = nullptr);

    int Zone() const { return zone_; }
    forge::SceneType SceneType() const { return sceneType_; }
    const std::string& Name() const { return name_; }

    void Dispose() override;
    // "Scene (Client)".
    std::string ViewName() const override;

private:
    Scene() = default;
    void Init(int64_t id, int64_t instanceId, int zone, forge::SceneType sceneType, std::string name,
              Entity* parent);
    std::string Describe() const;

    int zone_ = 0;
    forge::SceneType sceneType_ = forge::SceneType::None;
    std::string name_;
};

class EntitySceneFactory {
public:
    static Ref<Scene> CreateScene(int64_t id, int64_t instanceId, int zone, SceneType sceneType,
                                  std::string name, Entity* parent = nullptr);
    // A new instance id; the scene's Id is its zone.
    static Ref<Scene> CreateScene(int zone, SceneType sceneType, std::string name, Entity* parent = nullptr);
};

class SceneHelper {
public:
    // The entity's domain scene, or null when it has none. Inline: views and models ask for it at every
    // frame and event.
    static Scene* DomainScene(const Entity* entity) { return Entity::Cast<Scene>(entity->Domain()); }
    // The zone of the domain scene, or 0.
    static int DomainZone(const Entity* entity);
};

}  // namespace forge
