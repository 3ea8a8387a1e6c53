/*
 * Forwards asset loads and releases to the engine's asset service, which is looked up anew on each
 * call. The two awaiting loads turn the service's handle into a task through WaitForHandle, then
 * either throw AssetLoadException with the handle's error or hand on what was loaded; the typed
 * templates in the header build on them. The component itself only carries the flag that Init
 * reads and sets.
 */
#include "ui/assets/AddressableGlobalComponent.h"

#include "runtime/events/SystemTypes.h"
#include "ui/assets/AssetWait.h"

namespace forge {

FORGE_AWAKE_SYSTEM(AddressableGlobalComponentAwakeSystem, AddressableGlobalComponent) { self->isInit = false; }

CoTask<> AddressableGlobalComponentSystem::Init(AddressableGlobalComponent* self) {
    if (self->isInit) co_return;
    self->isInit = true;
    // The engine's asset service is ready once it exists (its catalogue is read when the engine starts);
    // a missing one is the service failing to start.
    CurrentAssets();
}

eng::AssetHandle AddressableGlobalComponentSystem::LoadAssetsAsyncHandle(
    AddressableGlobalComponent*, const std::string& label, std::function<void(const std::shared_ptr<eng::Asset>&)> callback) {
    return CurrentAssets().LoadLabel(label, std::move(callback));
}

void AddressableGlobalComponentSystem::Release(AddressableGlobalComponent*, const eng::AssetHandle& handle) {
    // TryCurrent instead of CurrentAssets, which would throw: with no service running, a release
    // does nothing.
    if (eng::AssetSystem* assets = eng::AssetSystem::TryCurrent()) assets->Release(handle);
}

// The path is taken by value so that the coroutine's frame owns it across the wait.
CoTask<std::shared_ptr<eng::Asset>> AddressableGlobalComponentSystem::LoadAnyAsync(AddressableGlobalComponent*,
                                                                                  std::string path) {
    eng::AssetHandle done = co_await WaitForHandle(CurrentAssets().Load(path));
    if (done.Status() == eng::AssetStatus::Failed) throw AssetLoadException(done.Error());
    co_return done.Result();
}

CoTask<std::vector<std::shared_ptr<eng::Asset>>> AddressableGlobalComponentSystem::LoadAllAsync(
    AddressableGlobalComponent*, std::string label) {
    eng::AssetHandle done = co_await WaitForHandle(CurrentAssets().LoadLabel(label));
    if (done.Status() == eng::AssetStatus::Failed) throw AssetLoadException(done.Error());
    co_return done.Results();
}

}  // namespace forge
