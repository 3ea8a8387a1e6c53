#pragma once
// Loads assets by address or label, instantiates templates and loads scenes. Every request returns a
// handle at once; the handle completes through the per-frame pump after `latencyFrames` frames (0: inside
// the request itself). Completion callbacks run from the pump on the main thread; the runtime wraps the
// handles into awaitable tasks.
//
// An asset stays loaded while a handle uses it: a load or a label load uses its assets, an instantiation
// uses its template for as long as the instance lives. Release drops the use.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/Catalog.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

class World;
class Template;

enum class AssetStatus {
    Pending,
    Succeeded,
    Failed,
    Released,  // released before or after it completed
};

enum class SceneLoadMode {
    Single,    // every root not kept alive is destroyed first
    Additive,
};

namespace detail {
struct AssetOp;
// What the catalogue and its file say of a sound.
struct SoundFile {
    std::string file;  // empty when there is none
    float length = 0.0f;
};
}

class AssetHandle {
public:
    AssetHandle() = default;

    // True from the request until the handle is released.
    bool IsValid() const;
    bool IsDone() const;  // not pending any more
    AssetStatus Status() const;
    // Why a failed operation failed ("unknown address ...", a file or template error).
    const std::string& Error() const;
    // The address or label it was asked for.
    const std::string& Key() const;

    // The asset of an address load (null while pending, after a failure or release).
    std::shared_ptr<Asset> Result() const;
    template <class T>
    std::shared_ptr<T> ResultAs() const {
        return std::dynamic_pointer_cast<T>(Result());
    }
    // Every asset of a label load, in catalogue order.
    const std::vector<std::shared_ptr<Asset>>& Results() const;
    // The node an instantiation made; null while pending, after a failure, or once the node is gone.
    Node* Instance() const;
    // The scene a scene load made (-1 otherwise).
    int SceneId() const;

    // Runs `callback` once the operation ends (done, failed or released while pending); at once when it
    // already has. Callbacks run guarded: a throw is logged.
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const;
    // Completes a pending operation now, whatever latency is left.
    void WaitForCompletion() const;

    bool operator==(const AssetHandle& o) const { return op_ == o.op_; }
    explicit operator bool() const { return op_ != nullptr; }

private:
    friend class AssetSystem;
    explicit AssetHandle(std::shared_ptr<detail::AssetOp> op) : op_(std::move(op)) {}
    std::shared_ptr<detail::AssetOp> op_;
};

class AssetSystem {
public:
    // The first asset system made becomes the current one until it is destroyed.
    AssetSystem(World& world, Catalog catalog, int latencyFrames = 0);
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;
    static AssetSystem& Current();  // throws AssetError when there is none
    static AssetSystem* TryCurrent();
    void MakeCurrent();

    const Catalog& GetCatalog() const { return catalog_; }
    int LatencyFrames() const { return latencyFrames_; }
    // Applies to requests made from now on.
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 0 ? 0 : frames; }

    AssetHandle Load(std::string_view address);
    // Every asset with the label; `perAsset` runs for each, in order, when the load completes. A label no
    // asset carries fails.
    AssetHandle LoadLabel(std::string_view label, std::function<void(const std::shared_ptr<Asset>&)> perAsset = {});
    // Instantiates the template at `address` under `parent` (null: a root of the active scene). Fails when
    // the parent is destroyed before the instance is made.
    AssetHandle Instantiate(std::string_view address, Node* parent = nullptr, bool worldSpace = false);
    // The same, finished inside the call; throws AssetError when it fails.
    Node* InstantiateNow(std::string_view address, Node* parent = nullptr, bool worldSpace = false);
    // Destroys an instance this system made and drops its template's use. False (and nothing done) for
    // any other node.
    bool ReleaseInstance(Node* instance);
    AssetHandle LoadScene(std::string_view address, SceneLoadMode mode = SceneLoadMode::Single);
    // Destroys the roots of a scene that `sceneHandle` loaded.
    AssetHandle UnloadScene(const AssetHandle& sceneHandle);
    // Drops the handle's use of its assets (an instantiation's instance is destroyed). A pending handle
    // ends as Released and its callbacks run. Releasing twice, or an empty handle, does nothing.
    void Release(const AssetHandle& handle);

    // The frame step: completes the operations whose latency has run out, in request order.
    void Pump();

    // An asset that a template being built depends on: loaded now (or taken from what is loaded),
    // without a handle. Throws AssetError.
    std::shared_ptr<Asset> LoadDependency(std::string_view address);
    // How many uses keep the address loaded (0: not loaded).
    int UseCount(std::string_view address) const;
    size_t LoadedCount() const { return cache_.size(); }
    size_t InstanceCount() const { return instances_.size(); }

private:
    friend class AssetHandle;
    struct Cached {
        std::shared_ptr<Asset> asset;
        int uses = 0;
    };
    AssetHandle Start(std::shared_ptr<detail::AssetOp> op);
    void Complete(const std::shared_ptr<detail::AssetOp>& op);
    void Run(detail::AssetOp& op);
    void Finish(const std::shared_ptr<detail::AssetOp>& op);
    std::shared_ptr<Asset> Acquire(const std::string& address);
    void DropUse(const std::string& address);
    void DropUses(detail::AssetOp& op);
    std::shared_ptr<Asset> Read(const CatalogEntry& entry);
    std::shared_ptr<const Template> ParsedTemplate(std::string_view address);
    void SweepInstances();
    void Watch(Node& instance);

    World& world_;
    Catalog catalog_;
    int latencyFrames_;
    std::vector<std::shared_ptr<detail::AssetOp>> pending_;
    AddressMap<Cached> cache_;
    AddressMap<std::shared_ptr<const Asset>> parsed_;  // templates and scenes
    // What the catalogue and the files say of a sprite or a sound, worked out at its first read: each
    // build of a view that shows one makes a new asset of it, and neither the catalogue nor the content
    // changes while the game runs.
    std::unordered_map<const CatalogEntry*, Sprite::Def> spriteDefs_;
    std::unordered_map<const CatalogEntry*, detail::SoundFile> sounds_;
    std::vector<std::string> parsing_;  // nested template addresses being parsed, to refuse cycles
    std::map<int32_t, std::shared_ptr<detail::AssetOp>> instances_;  // by instance id
    // Hears of the instances destroyed some other way than by a release (with a parent, by a scene load).
    struct InstanceWatch final : DestructionWatcher {
        std::vector<int32_t> destroyed;  // their instance ids, since the last pump
        void NodeDestroyed(Node& node) override { destroyed.push_back(node.GetInstanceID()); }
    };
    InstanceWatch watch_;
};

}  // namespace forge::eng
