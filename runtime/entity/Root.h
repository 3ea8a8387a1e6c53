#pragma once
// The entity root: owns the process scene "Process" and the registry of every live entity by InstanceId.
// Code that must find an entity again after a frame or a wait keeps its InstanceId and asks Get, which
// answers null once that entity is gone (a pooled object living again answers only to its new id).

#include <cstdint>
#include <string>

#include "runtime/core/Ref.h"
#include "runtime/core/Singleton.h"
#include "runtime/entity/CsDictionary.h"

namespace forge {

class Entity;
class Scene;

class Root final : public Singleton<Root>, public ISingletonAwake {
public:
    Root();
    ~Root() override;

    // Creates the process scene (Id 0, zone 0, no parent).
    void Awake() override;
    // Disposes the process scene and with it the whole tree.
    void Dispose() override;

    forge::Scene* Scene() const;

    // Registers the entity under its InstanceId; an id already registered throws and keeps the first.
    void Add(Entity* entity);
    void Remove(int64_t instanceId);
    // The registered entity, or null.
    Entity* Get(int64_t instanceId) const;
    size_t Count() const { return allEntities_.Count(); }

    // A debugging summary: the types of registered entities without parent and without domain, then the
    // count of every type whose count is not 1, highest first.
    std::string ToString() const;

private:
    CsDictionary<int64_t, Ref<Entity>> allEntities_;
    Ref<forge::Scene> scene_;
};

}  // namespace forge
