/*
 * Ties one asset load to the life of a small entity: the load records its address, and the destroy
 * step uses that address with the entity's Id to release it from the scene's container. An empty
 * path means there is nothing to release.
 */
#include "ui/assets/AddressableAssetCache.h"

#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"

namespace forge {
FORGE_AWAKE_SYSTEM(AddressableAssetCacheAwakeSystem, AddressableAssetCache) { self->path.clear(); }

FORGE_DESTROY_SYSTEM(AddressableAssetCacheDestroySystem, AddressableAssetCache) {
    if (self->path.empty()) return;
    if (AddressableContainerComponent* container = AddressableContainerComponentSystem::OfScene(self)) {
        AddressableContainerComponentSystem::Release(container, self->Id, self->path);
    }
    self->path.clear();
}

CoTask<std::shared_ptr<eng::Asset>> AddressableAssetCacheSystem::LoadAnyAsync(AddressableAssetCache* self,
                                                                              std::string path) {
    AddressableContainerComponent* container = AddressableContainerComponentSystem::OfScene(self);
    if (!container) co_return nullptr;
    // Stored before the wait, so disposing the cache in the middle of a load still finds the key
    // to release.
    self->path = path;
    std::shared_ptr<eng::Asset> asset =
        co_await AddressableContainerComponentSystem::LoadAnyAsync(container, self->Id, std::move(path));
    co_return asset;
}

}  // namespace forge
