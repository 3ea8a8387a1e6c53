#pragma once
// The per-owner asset container. It hands out assets, instantiated templates and scenes by address on behalf
// of an owner id and records every handle it hands out, so that each owner releases its own loads one by one
// and disposing the container releases what is left (but never a loaded scene).
//
//     auto sprite = co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(container, self->Id, "T_按钮_绿2");
//     ...in the owner's destroy step: AddressableContainerComponentSystem::Release(container, self->Id, "T_按钮_绿2");
//
// Every async operation completes on the main thread, from the engine's asset pump.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/assets/HandleKey.h"

namespace forge {

class AddressableContainerComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(AddressableContainerComponent, Entity)

    // Asset loads not yet released, by (owner, address).
    CsDictionary<HandleKey, eng::AssetHandle, HandleKeyHash> handles;
    // Objects this container instantiated and has not released, by their engine instance id. Objects
    // destroyed without a release (with their parent, as a window's rows go with the window) are forgotten
    // once the map has doubled since it was last swept.
    CsDictionary<int32_t, eng::AssetHandle> instanceHandles;
    size_t instanceSweepAt = 0;
    // Scenes loaded through this container, by address.
    CsDictionary<std::string, eng::AssetHandle> sceneHandles;
};

class AddressableContainerComponentSystem {
public:
    // The asset at `path` held for `id`. A key already recorded reuses its load: a finished one answers at
    // once, one still loading is waited for. The result is none when the load gave no asset or not a T;
    // a load that the asset service failed throws AssetLoadException (the entry stays recorded, so later
    // requests for the key answer none until it is released).
    // A finished load answers with a task that is complete already, as the coroutines below would leave it,
    // without making their frames: sprites are asked for again on every refresh of a view.
    template <class T>
    static CoTask<std::shared_ptr<T>> LoadAssetAsync(AddressableContainerComponent* self, int64_t id, std::string path) {
        std::shared_ptr<eng::Asset> loaded;
        if (TryGetLoaded(self, id, path, loaded))
            return CoTask<std::shared_ptr<T>>::FromResult(std::dynamic_pointer_cast<T>(loaded));
        return LoadAssetAsyncSlow<T>(self, id, std::move(path));
    }
    template <class T>
    static CoTask<std::shared_ptr<T>> LoadAsset(AddressableContainerComponent* self, int64_t id, std::string path) {
        return LoadAssetAsync<T>(self, id, std::move(path));
    }
    // The asset of a recorded load that has ended, exactly what LoadAnyAsync answers at once for the key;
    // false when LoadAnyAsync would start a load or wait for one (no key, a released handle, still loading).
    template <class T>
    static bool TryGetLoaded(AddressableContainerComponent* self, int64_t id, const std::string& path,
                             std::shared_ptr<T>& out) {
        std::shared_ptr<eng::Asset> asset;
        if (!TryGetLoaded(self, id, path, asset)) return false;
        out = std::dynamic_pointer_cast<T>(asset);
        return true;
    }
    static bool TryGetLoaded(AddressableContainerComponent* self, int64_t id, const std::string& path,
                             std::shared_ptr<eng::Asset>& out);
    // The asset of a recorded key as it stands now (none while still loading, after a failure, or not a T).
    // False when the key is not recorded; a recorded key whose handle is no longer valid is forgotten.
    template <class T>
    static bool TryGetAsset(AddressableContainerComponent* self, int64_t id, const std::string& path,
                            std::shared_ptr<T>& out) {
        std::shared_ptr<eng::Asset> asset;
        if (!TryGetAny(self, id, path, asset)) return false;
        out = std::dynamic_pointer_cast<T>(asset);
        return true;
    }
    static CoTask<std::shared_ptr<eng::Asset>> LoadAnyAsync(AddressableContainerComponent* self, int64_t id,
                                                           std::string path);
    static bool TryGetAny(AddressableContainerComponent* self, int64_t id, const std::string& path,
                          std::shared_ptr<eng::Asset>& out);

    // Forgets the key and releases its load; an unrecorded key does nothing.
    static void Release(AddressableContainerComponent* self, int64_t id, const std::string& path);

    // Instantiates the template at `path` under `parent` (null: a root of the active scene). An empty
    // address completes at once with no object and records nothing; a failed instantiation throws
    // AssetLoadException and records nothing.
    static CoTask<eng::Ref<eng::Node>> InstantiateAsync(AddressableContainerComponent* self, std::string path,
                                                        eng::Node* parent = nullptr, bool instantiateInWorldSpace = false);
    // The same, finished inside the call (null for an empty address).
    static eng::Node* Instantiate(AddressableContainerComponent* self, const std::string& path,
                                  eng::Node* parent = nullptr, bool instantiateInWorldSpace = false);
    // Destroys an instance through the asset service and forgets it; no object does nothing. Without a
    // container (its scene already gone) the service is asked directly.
    static void ReleaseInstance(AddressableContainerComponent* self, eng::Node* obj);
    static void ReleaseInstance(AddressableContainerComponent* self, eng::Behaviour* component);

    // Loads the scene at `path`; the load is recorded under the address before the wait, and an address
    // already recorded in this container throws (the map refuses it). Completes with the engine scene id.
    // Scenes are active on load in this engine, so `activeOnLoad` changes nothing.
    static CoTask<int> LoadSceneAsync(AddressableContainerComponent* self, std::string path,
                                      eng::SceneLoadMode loadSceneMode, bool activeOnLoad);
    // Unloads a recorded scene and forgets its address, so it can be loaded again; an unrecorded address
    // completes at once.
    static CoTask<> UnloadSceneAsync(AddressableContainerComponent* self, std::string path);

    static HandleKey GetKey(int64_t id, std::string path) { return HandleKey{id, std::move(path)}; }
    // The container of the entity's domain scene, or null.
    static AddressableContainerComponent* OfScene(Entity* entity);
    // The same, failing with InvalidOperationException when there is none.
    static AddressableContainerComponent* RequireOfScene(Entity* entity);
    // Records `handle` under `key` unless the key is recorded already (the first handle stays).
    static void AddHandle(AddressableContainerComponent* self, const HandleKey& key, const eng::AssetHandle& handle);

private:
    template <class T>
    static CoTask<std::shared_ptr<T>> LoadAssetAsyncSlow(AddressableContainerComponent* self, int64_t id, std::string path) {
        std::shared_ptr<eng::Asset> asset = co_await LoadAnyAsync(self, id, std::move(path));
        co_return std::dynamic_pointer_cast<T>(asset);
    }
};

}  // namespace forge
