/*
 * Loads assets, instances and scenes through the asset service and keeps their handles in three
 * maps, so that they can be released later by key, object or address. Asset loads and scenes are
 * recorded before the wait, so other calls can see them while they are pending, whereas an
 * instance is recorded only once its object exists. A coroutine may resume after the maps have
 * changed, so handles are copied out of them before any wait or release. Handles can also turn
 * invalid while still recorded, which is why look-ups of asset loads check them first.
 */
#include "ui/assets/AddressableContainerComponent.h"

#include <algorithm>
#include <vector>

#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AssetWait.h"

namespace forge {
namespace {

// A load released before it finished counts as a failure here, for instances and scenes.
// LoadAnyAsync does not use this check: it throws on Failed alone and otherwise returns whatever
// result the handle has.
void ThrowIfFailed(const eng::AssetHandle& done, const std::string& path) {
    if (done.Status() == eng::AssetStatus::Failed) throw AssetLoadException(done.Error());
    if (done.Status() == eng::AssetStatus::Released)
        throw AssetLoadException("the load of \"" + path + "\" was released before it finished");
}

// Records an instance. The entries of objects already destroyed (their handles read as released, or have no
// object any more) are dropped first whenever the map has doubled since the last sweep: they would never be
// released through the container, and the client scene's container lives all session.
void RecordInstance(AddressableContainerComponent* self, eng::Node* node, const eng::AssetHandle& handle) {
    constexpr size_t kFirstSweep = 256;
    // The count is taken before the new entry goes in, so the first sweep runs when the 257th
    // instance is recorded. If 200 entries survive, the next one waits for 400; if 50 survive, the
    // limit would be 100 and the minimum of 256 applies. Sweeping at doublings keeps the average
    // cost of recording low.
    if (self->instanceHandles.Count() >= std::max(self->instanceSweepAt, kFirstSweep)) {
        // The ids are collected first because removing entries while iterating would disturb the
        // walk over the map.
        std::vector<int32_t> gone;
        for (const auto& [id, recorded] : self->instanceHandles)
            if (!recorded.IsValid() || !recorded.Instance()) gone.push_back(id);
        for (int32_t id : gone) self->instanceHandles.Remove(id);
        self->instanceSweepAt = 2 * self->instanceHandles.Count();
    }
    self->instanceHandles.Set(node->GetInstanceID(), handle);
}

}  // namespace

FORGE_DESTROY_SYSTEM(AddressableContainerComponentDestroySystem, AddressableContainerComponent) {
    eng::AssetSystem* assets = eng::AssetSystem::TryCurrent();
    // Taken out first: releasing an instance may run destroy steps that reach this container again.
    std::vector<eng::AssetHandle> loads;
    for (auto& [key, handle] : self->handles) loads.push_back(handle);
    self->handles.Clear();
    std::vector<eng::AssetHandle> instances;
    for (auto& [id, handle] : self->instanceHandles) instances.push_back(handle);
    self->instanceHandles.Clear();
    // The maps are emptied even when no asset service is current; there is just nothing left to
    // release the handles to.
    if (!assets) return;
    for (const eng::AssetHandle& h : loads)
        if (h.IsValid()) assets->Release(h);
    // An instance whose object is already gone, for example destroyed along with its parent, is
    // skipped.
    for (const eng::AssetHandle& h : instances)
        if (h.IsValid() && h.Instance()) assets->Release(h);
    // Scenes stay loaded: they belong to the game, not to the owner of this container.
}

// Answers from the recorded handle when it is valid, and otherwise starts a load. Only the request
// that started a load throws when it fails; others that waited on the same key get the handle's
// result.
CoTask<std::shared_ptr<eng::Asset>> AddressableContainerComponentSystem::LoadAnyAsync(
    AddressableContainerComponent* self, int64_t id, std::string path) {
    HandleKey key = GetKey(id, path);
    if (eng::AssetHandle* found = self->handles.Find(key)) {
        if (found->IsValid()) {
            // A copy, because the pointer leads into the map, and the entry may be removed or
            // moved during the wait.
            eng::AssetHandle handle = *found;
            // A second request while the first load is still running waits for it instead of answering
            // with the empty result of an unfinished load.
            if (!handle.IsDone()) handle = co_await WaitForHandle(handle);
            co_return handle.Result();
        }
        self->handles.Remove(key);
    }
    eng::AssetHandle handle = CurrentAssets().Load(path);
    // Recorded before the wait, so a second request joins this load and a Release or the
    // container's disposal can reach it while it runs. After the wait the container is no longer
    // touched.
    AddHandle(self, key, handle);
    eng::AssetHandle done = co_await WaitForHandle(handle);
    if (done.Status() == eng::AssetStatus::Failed) throw AssetLoadException(done.Error());
    co_return done.Result();
}

bool AddressableContainerComponentSystem::TryGetLoaded(AddressableContainerComponent* self, int64_t id,
                                                       const std::string& path, std::shared_ptr<eng::Asset>& out) {
    if (!self) return false;
    // One key reused for every look-up: the address is copied into its buffer instead of a new string.
    static HandleKey probe;
    // The probe is shared by all calls, which works only on a single thread and as long as nothing
    // between filling it and the look-up suspends or calls back in here.
    probe.Item1 = id;
    probe.Item2.assign(path);
    const eng::AssetHandle* found = self->handles.Find(probe);
    // A failed load also counts as done, so it answers true with whatever result its handle has.
    if (!found || !found->IsValid() || !found->IsDone()) return false;
    out = found->Result();
    return true;
}

bool AddressableContainerComponentSystem::TryGetAny(AddressableContainerComponent* self, int64_t id,
                                                    const std::string& path, std::shared_ptr<eng::Asset>& out) {
    HandleKey key = GetKey(id, path);
    eng::AssetHandle* found = self->handles.Find(key);
    if (!found) return false;
    // Unlike TryGetLoaded, this drops a dead entry and does not ask whether the load is done.
    if (!found->IsValid()) {
        self->handles.Remove(key);
        return false;
    }
    out = found->Result();
    return true;
}

// Requests are not counted: two loads of one key share one handle, and a single Release gives it
// up for both.
void AddressableContainerComponentSystem::Release(AddressableContainerComponent* self, int64_t id,
                                                  const std::string& path) {
    HandleKey key = GetKey(id, path);
    eng::AssetHandle* found = self->handles.Find(key);
    if (!found) return;
    eng::AssetHandle handle = *found;
    // The entry goes before the handle is released, so code that runs during the release no longer
    // finds the key.
    self->handles.Remove(key);
    if (handle.IsValid()) CurrentAssets().Release(handle);
}

CoTask<eng::Ref<eng::Node>> AddressableContainerComponentSystem::InstantiateAsync(AddressableContainerComponent* self,
                                                                                 std::string path, eng::Node* parent,
                                                                                 bool instantiateInWorldSpace) {
    if (path.empty()) co_return eng::Ref<eng::Node>();
    // The container may be disposed during the wait, so from there on it is reached through this
    // reference and not through the raw pointer.
    Ref<AddressableContainerComponent> keep = self;
    eng::AssetHandle handle = CurrentAssets().Instantiate(path, parent, instantiateInWorldSpace);
    eng::AssetHandle done = co_await WaitForHandle(handle);
    ThrowIfFailed(done, path);
    eng::Node* node = done.Instance();
    // A load can succeed and its object still be destroyed before this coroutine resumes.
    if (!node) throw AssetLoadException("the instance of \"" + path + "\" is gone");
    if (keep->IsDisposed()) {
        // Nobody is left to release it: the instance goes back at once.
        CurrentAssets().Release(done);
        throw AssetLoadException("the container of \"" + path + "\" was disposed while it was instantiated");
    }
    RecordInstance(keep.get(), node, done);
    co_return eng::Ref<eng::Node>(node);
}

eng::Node* AddressableContainerComponentSystem::Instantiate(AddressableContainerComponent* self,
                                                            const std::string& path, eng::Node* parent,
                                                            bool instantiateInWorldSpace) {
    if (path.empty()) return nullptr;
    eng::AssetHandle handle = CurrentAssets().Instantiate(path, parent, instantiateInWorldSpace);
    // Blocks the caller until the instance is ready instead of suspending.
    handle.WaitForCompletion();
    ThrowIfFailed(handle, path);
    eng::Node* node = handle.Instance();
    if (!node) throw AssetLoadException("the instance of \"" + path + "\" is gone");
    RecordInstance(self, node, handle);
    return node;
}

void AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponent* self, eng::Node* obj) {
    if (!obj) return;
    // The id is read while the object still exists; the service call below destroys it.
    if (self) self->instanceHandles.Remove(obj->GetInstanceID());
    if (eng::AssetSystem* assets = eng::AssetSystem::TryCurrent()) assets->ReleaseInstance(obj);
}

void AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponent* self,
                                                          eng::Behaviour* component) {
    // A component that is no longer alive must not be asked for its node, so this test comes
    // first.
    if (!component || !component->IsAlive()) return;
    ReleaseInstance(self, &component->GetNode());
}

CoTask<int> AddressableContainerComponentSystem::LoadSceneAsync(AddressableContainerComponent* self, std::string path,
                                                                eng::SceneLoadMode loadSceneMode, bool) {
    // The address is taken from the moment a load starts, so a second request throws even while
    // the first is still running.
    if (self->sceneHandles.ContainsKey(path)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + path);
    }
    eng::AssetHandle handle = CurrentAssets().LoadScene(path, loadSceneMode);
    self->sceneHandles.Add(path, handle);
    eng::AssetHandle done = co_await WaitForHandle(handle);
    ThrowIfFailed(done, path);
    co_return done.SceneId();
}

CoTask<> AddressableContainerComponentSystem::UnloadSceneAsync(AddressableContainerComponent* self, std::string path) {
    eng::AssetHandle* found = self->sceneHandles.Find(path);
    if (!found) co_return;
    eng::AssetHandle scene = *found;
    // Forgotten before the wait, so a second unload of the address returns at once and a new load
    // of it is accepted while this one runs.
    self->sceneHandles.Remove(path);
    eng::AssetSystem& assets = CurrentAssets();
    eng::AssetHandle unload = assets.UnloadScene(scene);
    eng::AssetHandle done = co_await WaitForHandle(unload);
    // Status and error are read before the handles are released, since a released handle may no
    // longer give them. Both handles are released even when the unload failed, and only then is
    // the failure thrown.
    const bool failed = done.Status() == eng::AssetStatus::Failed;
    const std::string error = done.Error();
    assets.Release(scene);
    assets.Release(done);
    if (failed) throw AssetLoadException(error);
}

// A null entity, a missing scene, a scene without the component and a disposed container all give
// null, so callers need one check.
AddressableContainerComponent* AddressableContainerComponentSystem::OfScene(Entity* entity) {
    Scene* scene = entity ? SceneHelper::DomainScene(entity) : nullptr;
    AddressableContainerComponent* container = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
    return container && !container->IsDisposed() ? container : nullptr;
}

AddressableContainerComponent* AddressableContainerComponentSystem::RequireOfScene(Entity* entity) {
    AddressableContainerComponent* container = OfScene(entity);
    if (!container) throw InvalidOperationException("the scene has no asset container");
    return container;
}

void AddressableContainerComponentSystem::AddHandle(AddressableContainerComponent* self, const HandleKey& key,
                                                    const eng::AssetHandle& handle) {
    // LoadAnyAsync gets here only after finding the key absent or removing its dead entry, so its
    // new handle is the one that is stored.
    self->handles.TryAdd(key, handle);
}

}  // namespace forge
