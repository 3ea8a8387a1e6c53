#pragma once
// The global asset entry on the process scene: initialises the asset service once at start-up and offers the
// label loads (the configuration tables are found by the label "table") and the release of a raw handle.
// The label operations touch no state of the entry, so they work before it exists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class AddressableGlobalComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AddressableGlobalComponent, Entity)

    bool isInit = false;
    // Never filled: callers of the label operations do not need the entry.
    inline static AddressableGlobalComponent* Instance = nullptr;
};

class AddressableGlobalComponentSystem {
public:
    // Sets isInit and waits for the asset service to be ready; a second call completes at once. A service
    // that cannot start fails the task and leaves isInit set.
    static CoTask<> Init(AddressableGlobalComponent* self);

    // Starts a load of every asset with `label`; the caller waits for the handle and releases it with Release.
    static eng::AssetHandle LoadAssetsAsyncHandle(AddressableGlobalComponent* self, const std::string& label,
                                                  std::function<void(const std::shared_ptr<eng::Asset>&)> callback = {});
    static void Release(AddressableGlobalComponent* self, const eng::AssetHandle& handle);

    // Loads and waits; the handles are neither recorded nor released (the assets stay loaded).
    template <class T>
    static CoTask<std::shared_ptr<T>> LoadAssetAsync(AddressableGlobalComponent* self, std::string path) {
        std::shared_ptr<eng::Asset> asset = co_await LoadAnyAsync(self, std::move(path));
        co_return std::dynamic_pointer_cast<T>(asset);
    }
    template <class T>
    static CoTask<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        AddressableGlobalComponent* self, std::string label, std::function<void(const std::shared_ptr<T>&)> callback = {}) {
        std::vector<std::shared_ptr<eng::Asset>> all = co_await LoadAllAsync(self, std::move(label));
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : all) {
            auto typed = std::dynamic_pointer_cast<T>(a);
            if (!typed) continue;
            if (callback) callback(typed);
            out.push_back(std::move(typed));
        }
        co_return out;
    }
    static CoTask<std::shared_ptr<eng::Asset>> LoadAnyAsync(AddressableGlobalComponent* self, std::string path);
    static CoTask<std::vector<std::shared_ptr<eng::Asset>>> LoadAllAsync(AddressableGlobalComponent* self,
                                                                        std::string label);
};

}  // namespace forge
