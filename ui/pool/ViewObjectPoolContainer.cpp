#include "ui/pool/ViewObjectPoolContainer.h"

#include "platform/engine/core/World.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/AssetWait.h"

namespace forge {

FORGE_REGISTER_BEHAVIOUR(ViewPoolObject, "ViewPoolObject");

FORGE_AWAKE_SYSTEM(ViewObjectPoolContainerAwakeSystem, ViewObjectPoolContainer) {
    ViewObjectPoolContainer::Instance = self;
    if (self->poolRoot) return;
    eng::Node* root = eng::Node::Create("ViewObjectPoolRoot");
    root->DontDestroyOnLoad();
    root->SetPosition({0.0f, 1000.0f, 0.0f});
    self->poolRoot = root;
}

FORGE_DESTROY_SYSTEM(ViewObjectPoolContainerDestroySystem, ViewObjectPoolContainer) {
    AddressableContainerComponent* container = AddressableContainerComponentSystem::OfScene(self);
    // Each idle instance goes back to the asset service once, before its root goes: destroying the root
    // first would leave the releases with objects that are already gone.
    for (auto& [path, stack] : self->pools) {
        for (const eng::Ref<ViewPoolObject>& marker : stack) {
            ViewPoolObject* m = marker.Get();
            if (!m) continue;
            AddressableContainerComponentSystem::ReleaseInstance(container, &m->GetNode());
        }
    }
    self->pools.Clear();
    if (eng::Node* root = self->poolRoot.Get()) root->GetWorld().Destroy(root);
    self->poolRoot.Reset();
    if (ViewObjectPoolContainer::Instance == self) ViewObjectPoolContainer::Instance = nullptr;
}

namespace {

// The top idle object of `path`'s stack, made on the first fetch of that address, or null. An idle object
// destroyed by someone else (its parent went) no longer counts. One taken from the stack of `path` carries
// that address already: only the fetch that made it writes it, and Recycle stacks an object by it.
ViewPoolObject* TakeIdle(ViewObjectPoolContainer* self, const std::string& path) {
    std::vector<eng::Ref<ViewPoolObject>>* stack = self->pools.Find(path);
    if (!stack) stack = &self->pools.Add(path, {});
    ViewPoolObject* marker = nullptr;
    while (!stack->empty() && !marker) {
        marker = stack->back().Get();
        stack->pop_back();
    }
    return marker;
}

// Marks a new instance as one of `path`'s.
ViewPoolObject* MarkNew(eng::Node* node, const std::string& path) {
    if (!node) throw AssetLoadException("the view object \"" + path + "\" is gone");
    ViewPoolObject* marker = node->AddOrGet<ViewPoolObject>();
    marker->Key = path;
    return marker;
}

eng::Node* HandOut(ViewPoolObject* marker, eng::Node* parent) {
    marker->IsPooled = false;
    eng::Node& node = marker->GetNode();
    node.SetParent(parent, false);
    return &node;
}

CoTask<eng::Ref<eng::Node>> FetchNewAsync(ViewObjectPoolContainer* self, std::string path, eng::Node* parent,
                                          bool instantiateInWorldSpace) {
    eng::Ref<eng::Node> parentRef = parent;
    eng::Ref<eng::Node> made = co_await AddressableContainerComponentSystem::InstantiateAsync(
        AddressableContainerComponentSystem::RequireOfScene(self), path, parent, instantiateInWorldSpace);
    co_return eng::Ref<eng::Node>(HandOut(MarkNew(made.Get(), path), parentRef.Get()));
}

}  // namespace

CoTask<eng::Ref<eng::Node>> ViewObjectPoolContainerSystem::FetchAsync(ViewObjectPoolContainer* self,
                                                                      std::string path, eng::Node* parent,
                                                                      bool instantiateInWorldSpace) {
    // An idle object is handed out inside the call, as a task body that never waits would be, failures
    // included: they reach the caller at its wait, not at the call.
    try {
        eng::Ref<eng::Node> parentRef = parent;
        if (ViewPoolObject* marker = TakeIdle(self, path))
            return CoTask<eng::Ref<eng::Node>>::FromResult(
                eng::Ref<eng::Node>(HandOut(marker, parentRef.Get())));
    } catch (...) {
        CoTask<eng::Ref<eng::Node>> failed = CoTask<eng::Ref<eng::Node>>::Create(true);
        failed.SetException(std::current_exception());
        return failed;
    }
    return FetchNewAsync(self, std::move(path), parent, instantiateInWorldSpace);
}

eng::Node* ViewObjectPoolContainerSystem::Fetch(ViewObjectPoolContainer* self, const std::string& path,
                                                eng::Node* parent) {
    eng::Ref<eng::Node> parentRef = parent;
    ViewPoolObject* marker = TakeIdle(self, path);
    if (!marker)
        marker = MarkNew(AddressableContainerComponentSystem::Instantiate(
                             AddressableContainerComponentSystem::RequireOfScene(self), path, parent),
                         path);
    return HandOut(marker, parentRef.Get());
}

void ViewObjectPoolContainerSystem::Recycle(ViewObjectPoolContainer* self, eng::Node* obj) {
    if (!obj || !obj->IsAlive()) return;
    ViewPoolObject* marker = obj->Get<ViewPoolObject>();
    if (!marker) return;
    std::vector<eng::Ref<ViewPoolObject>>* stack = marker->stack;
    if (marker->stackOwner != self->InstanceId() || marker->stackCount != self->pools.Count() || !stack) {
        stack = self->pools.Find(marker->Key);
        if (!stack) return;
        marker->stack = stack;
        marker->stackOwner = self->InstanceId();
        marker->stackCount = self->pools.Count();
    }
    // A second recycle of one object would hand it to two callers later.
    if (marker->IsPooled) return;
    if (obj->ActiveSelf()) obj->SetActive(false);
    obj->SetParent(self->poolRoot.Get(), false);
    marker->IsPooled = true;
    stack->push_back(marker);
}

void ViewObjectPoolContainerSystem::Recycle(ViewObjectPoolContainer* self, eng::Behaviour* component) {
    if (!component || !component->IsAlive()) return;
    Recycle(self, &component->GetNode());
}

}  // namespace forge
