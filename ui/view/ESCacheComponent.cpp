/*
 * Moves layout instances between the pools and the cache. Create fetches through FetchView, gives
 * an instance it can't use to Discard, and records a finished widget in both maps under one id;
 * Remove and the destroy system undo that.
 */
#include "ui/view/ESCacheComponent.h"

#include "runtime/events/SystemTypes.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

FORGE_DESTROY_SYSTEM(ESCacheComponentDestroySystem, ESCacheComponent) {
    // The widgets go with the cache (they are its children); their instances go back to the pools.
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) {
        for (auto& [id, obj] : self->childViewObjDict) ViewObjectPoolContainerSystem::Recycle(pools, obj.Get());
    }
    self->childViewObjDict.Clear();
    self->childDict.Clear();
}

CoTask<eng::Ref<eng::Node>> ESCacheComponentSystem::FetchView(std::string path, eng::Node* parent) {
    ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance;
    // Create catches this, disposes the widget it has just added and rethrows.
    if (!pools) throw InvalidOperationException("no view object pools");
    eng::Ref<eng::Node> obj = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, std::move(path), parent);
    co_return obj;
}

void ESCacheComponentSystem::Discard(eng::Node* obj) {
    // Create also comes here with null, when the pools gave no object.
    if (obj && ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(ViewObjectPoolContainer::Instance, obj);
}

void ESCacheComponentSystem::Remove(ESCacheComponent* self, int64_t childId) {
    if (eng::Ref<eng::Node>* obj = self->childViewObjDict.Find(childId)) {
        // Copied first, since `obj` points into the entry that the next line removes.
        eng::Ref<eng::Node> node = *obj;
        self->childViewObjDict.Remove(childId);
        if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) {
            ViewObjectPoolContainerSystem::Recycle(pools, node.Get());
        }
    }
    if (Ref<Entity>* child = self->childDict.Find(childId)) {
        // This copy keeps the entity referenced after its entry is gone, so Dispose still has its
        // object.
        Ref<Entity> entity = *child;
        self->childDict.Remove(childId);
        entity->Dispose();
    }
}

}  // namespace forge
