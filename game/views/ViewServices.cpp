/*
 * Finds, for any entity, the services that sit on its domain scene, and looks them up afresh on
 * each call, so nothing here goes stale when a scene changes. Objects and sprites are paired
 * calls: what Instantiate made goes back through ReleaseInstance, a pooled object through Recycle,
 * and a sprite through ReleaseSprite with the owner id and path it was loaded with. The loads
 * wait, so they check the owner for disposal afterwards and hand back null instead of a result
 * nobody would own. The release paths tolerate a missing scene or container, because they can run
 * during teardown.
 */
#include "game/views/ViewServices.h"

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/World.h"
#include "runtime/entity/Scene.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

// Null covers both gaps, an entity without a domain scene and a scene without the container.
AddressableContainerComponent* ViewServices::TryAssets(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
}

AddressableContainerComponent* ViewServices::Assets(const Entity* entity) {
    AddressableContainerComponent* assets = TryAssets(entity);
    if (!assets) throw InvalidOperationException("the scene of " + entity->ViewName() + " has no asset container");
    return assets;
}

ViewObjectPoolContainer* ViewServices::TryPools(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<ViewObjectPoolContainer>() : nullptr;
}

ViewObjectPoolContainer* ViewServices::Pools(const Entity* entity) {
    ViewObjectPoolContainer* pools = TryPools(entity);
    if (!pools) throw InvalidOperationException("the scene of " + entity->ViewName() + " has no view object pools");
    return pools;
}

eng::Camera* ViewServices::MainCamera(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    auto* cameras = scene ? scene->GetComponent<CameraComponent>() : nullptr;
    return cameras ? cameras->mainCamera.Get() : nullptr;
}

// The owner comes in as a Ref by value, so it can still be asked for IsDisposed after the wait. A
// missing container throws before anything is instantiated.
CoTask<eng::Ref<eng::Node>> ViewServices::Instantiate(Ref<Entity> owner, std::string path, eng::Node* parent) {
    AddressableContainerComponent* assets = Assets(owner.get());
    eng::Ref<eng::Node> made = co_await AddressableContainerComponentSystem::InstantiateAsync(assets, std::move(path), parent);
    // The owner's destroy step may have run during the wait and will not run again, so the new
    // object has to be released here or it would stay in the scene.
    if (owner->IsDisposed()) {
        ReleaseInstance(owner.get(), made);
        co_return eng::Ref<eng::Node>();
    }
    co_return made;
}

// The handle is cleared before the release, so a second call with the same handle finds null and
// returns. If the scene's container is gone, the node goes straight to the engine's asset service,
// provided one still exists.
void ViewServices::ReleaseInstance(const Entity* owner, eng::Ref<eng::Node>& obj) {
    eng::Node* node = obj.Get();
    obj.Reset();
    if (!node) return;
    if (AddressableContainerComponent* assets = TryAssets(owner)) {
        AddressableContainerComponentSystem::ReleaseInstance(assets, node);
    } else if (eng::AssetSystem* service = eng::AssetSystem::TryCurrent()) {
        service->ReleaseInstance(node);
    }
}

void ViewServices::Recycle(const Entity* owner, eng::Ref<eng::Node>& obj) {
    eng::Node* node = obj.Get();
    obj.Reset();
    if (!node) return;
    if (ViewObjectPoolContainer* pools = TryPools(owner)) {
        ViewObjectPoolContainerSystem::Recycle(pools, node);
    } else {
        node->GetWorld().Destroy(node);
    }
}

namespace {

CoTask<std::shared_ptr<eng::Sprite>> LoadSpriteAsync(Ref<Entity> owner, int64_t ownerId, std::string path) {
    // Tested before the container lookup, so an empty path gives null even where Assets would
    // throw.
    if (path.empty()) co_return nullptr;
    AddressableContainerComponent* assets = ViewServices::Assets(owner.get());
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, ownerId, std::move(path));
    co_return owner->IsDisposed() ? nullptr : sprite;
}

}  // namespace

// Not a coroutine itself: it returns either a finished task or the one from LoadSpriteAsync.
CoTask<std::shared_ptr<eng::Sprite>> ViewServices::LoadSprite(Ref<Entity> owner, int64_t ownerId, std::string path) {
    // A sprite already loaded for the owner answers at once, without the frames of the load.
    std::shared_ptr<eng::Sprite> loaded;
    // TryAssets keeps this shortcut from throwing. Without a container the call falls through to
    // LoadSpriteAsync, which raises the error for a non-empty path.
    AddressableContainerComponent* assets = path.empty() ? nullptr : TryAssets(owner.get());
    if (assets && AddressableContainerComponentSystem::TryGetLoaded(assets, ownerId, path, loaded))
        return CoTask<std::shared_ptr<eng::Sprite>>::FromResult(owner->IsDisposed() ? nullptr : std::move(loaded));
    return LoadSpriteAsync(std::move(owner), ownerId, std::move(path));
}

// The id and path must equal those given to LoadSprite, since the container keeps its holds by
// that pair.
void ViewServices::ReleaseSprite(const Entity* owner, int64_t ownerId, const std::string& path) {
    if (path.empty()) return;
    if (AddressableContainerComponent* assets = TryAssets(owner))
        AddressableContainerComponentSystem::Release(assets, ownerId, path);
}

void ViewServices::PlayUpgradeSound(Entity* from) {
    // Started detached, so the caller goes on without waiting for the sound.
    if (AudioViewComponent* audio = AudioViewComponentSystem::Of(from))
        AudioViewComponentSystem::PlaySoundByDefault(audio, kSoundUpgrade).StartDetached();
}

void ViewServices::Vibrate(Entity* from) {
    Scene* scene = SceneHelper::DomainScene(from);
    if (auto* vibration = scene ? scene->GetComponent<VibrationViewComponent>() : nullptr)
        VibrationComponentSystem::Play(vibration);
}

}  // namespace forge
