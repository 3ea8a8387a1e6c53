#pragma once
// What the world views reach on their client scene: the asset container their objects and sprites come
// from, the view object pools, the main camera, and the release of what they made.

#include <memory>
#include <string>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class AddressableContainerComponent;
class ViewObjectPoolContainer;

class ViewServices {
public:
    // The asset container of the entity's client scene; an error when there is none.
    static AddressableContainerComponent* Assets(const Entity* entity);
    // The same, or null (destroy steps that may run after the scene lost it).
    static AddressableContainerComponent* TryAssets(const Entity* entity);
    // The view object pools of the entity's client scene; an error when there are none.
    static ViewObjectPoolContainer* Pools(const Entity* entity);
    static ViewObjectPoolContainer* TryPools(const Entity* entity);
    // The main camera of the entity's client scene, or null.
    static eng::Camera* MainCamera(const Entity* entity);

    // Instantiates `path` under `parent` for `owner`. When the owner was disposed during the wait, the new
    // object is released at once and the result is null; an empty address gives null.
    static CoTask<eng::Ref<eng::Node>> Instantiate(Ref<Entity> owner, std::string path, eng::Node* parent);
    // Releases an object made through the asset container (null does nothing) and clears the handle.
    static void ReleaseInstance(const Entity* owner, eng::Ref<eng::Node>& obj);
    // Gives a pooled object back to its pool (or destroys it when the pools are gone) and clears the handle.
    static void Recycle(const Entity* owner, eng::Ref<eng::Node>& obj);

    // The sprite `path` held for (owner id `ownerId`); null when it cannot be had. The caller releases it.
    static CoTask<std::shared_ptr<eng::Sprite>> LoadSprite(Ref<Entity> owner, int64_t ownerId, std::string path);
    static void ReleaseSprite(const Entity* owner, int64_t ownerId, const std::string& path);

    // The upgrade sound and the vibration of a bought level, on the entity's client scene (nothing without one).
    static void PlayUpgradeSound(Entity* from);
    static void Vibrate(Entity* from);
};

}  // namespace forge
