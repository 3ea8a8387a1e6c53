#pragma once
// The pools of view objects by address, on the client scene. Short-lived view objects (effects, coins,
// customers, carts, reward lines, sound players) are fetched here and recycled here instead of being made
// and destroyed: recycling deactivates the object and parks it under a root 1000 units above the world.
//
//     eng::Ref<eng::Node> coin = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, "金币图", parent);
//     coin->SetActive(true);   // fetched objects are not activated for the caller
//     ...
//     ViewObjectPoolContainerSystem::Recycle(pools, coin.Get());

#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/pool/ViewPoolObject.h"

namespace forge {

class ViewObjectPoolContainer final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ViewObjectPoolContainer, Entity)

    // Parent of every idle pooled object.
    eng::Ref<eng::Node> poolRoot;
    // Idle objects per address, the last recycled on top. A stack is made the first time its address is
    // fetched and kept until the container goes (none is ever taken out: recycled objects keep theirs).
    CsDictionary<std::string, std::vector<eng::Ref<ViewPoolObject>>> pools;

    // The one container every caller uses; set when it wakes, cleared when it is destroyed.
    inline static ViewObjectPoolContainer* Instance = nullptr;
};

class ViewObjectPoolContainerSystem {
public:
    // An idle object of `path`, else a new instance made through the container of the pool container's
    // scene. The object is placed under `parent` keeping its local placement and is not activated: a
    // recycled one is still inactive, a new one has its template's own state. A failed instantiation
    // throws AssetLoadException (the empty stack stays).
    static CoTask<eng::Ref<eng::Node>> FetchAsync(ViewObjectPoolContainer* self, std::string path,
                                                  eng::Node* parent = nullptr, bool instantiateInWorldSpace = false);
    // The same, finished inside the call: an idle object, else a new instance made at once.
    static eng::Node* Fetch(ViewObjectPoolContainer* self, const std::string& path, eng::Node* parent = nullptr);
    // Parks the object in its stack. An object without the pool mark, whose address has no stack, or that
    // already waits in a pool (a second recycle) is left untouched.
    static void Recycle(ViewObjectPoolContainer* self, eng::Node* obj);
    static void Recycle(ViewObjectPoolContainer* self, eng::Behaviour* component);
};

}  // namespace forge
