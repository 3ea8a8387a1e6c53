#pragma once
// A small child entity that loads one asset through its scene's container under its own Id. Disposing it
// releases what it loaded last, so a widget that makes a new cache at every show does not pile up loads.

#include <memory>
#include <string>

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

namespace eng {
class Asset;
}

class AddressableAssetCache final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(AddressableAssetCache, Entity)

    std::string path;  // the address loaded last
};

class AddressableAssetCacheSystem {
public:
    // Remembers `path` and loads it through the container of the cache's domain scene (none when the scene
    // has no container).
    template <class T>
    static CoTask<std::shared_ptr<T>> LoadAssetAsync(AddressableAssetCache* self, std::string path) {
        std::shared_ptr<eng::Asset> asset = co_await LoadAnyAsync(self, std::move(path));
        co_return std::dynamic_pointer_cast<T>(asset);
    }
    static CoTask<std::shared_ptr<eng::Asset>> LoadAnyAsync(AddressableAssetCache* self, std::string path);
};

}  // namespace forge
