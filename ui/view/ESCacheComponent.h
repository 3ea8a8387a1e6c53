#pragma once
// The scene-wide cache of sub-widgets made at run time from templates (game reward lines, the war grids'
// "+1"; the battle map's castles once they are built). The cache is the parent of the widget entities it
// makes; their layout instances come from and go back to the view object pools. Entries are keyed by the
// widget entity's Id.
//
//     Ref<ESGameRewardItem> line = co_await ESCacheComponentSystem::Create<ESGameRewardItem,
//         ESGameRewardItemViewComponent>(cache, "ES_GameRewardItem", content);
//     ...
//     ESCacheComponentSystem::Remove(cache, line->Id);

#include <cstdint>
#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class ESCacheComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESCacheComponent, Entity)

    CsDictionary<int64_t, Ref<Entity>> childDict;
    CsDictionary<int64_t, eng::Ref<eng::Node>> childViewObjDict;
};

class ESCacheComponentSystem {
public:
    // A new widget T (with view K bound to a pooled instance of `path` under `parentTransform`, activated),
    // registered under its Id; none when the pools give no object (nothing is left behind then).
    template <class T, class K>
    static CoTask<Ref<T>> Create(ESCacheComponent* self, std::string path, eng::Node* parentTransform) {
        Ref<ESCacheComponent> keep = self;
        Ref<T> child = self->AddChild<T>();
        eng::Ref<eng::Node> obj;
        try {
            obj = co_await FetchView(std::move(path), parentTransform);
        } catch (...) {
            child->Dispose();
            throw;
        }
        eng::Node* node = obj.Get();
        if (!node || keep->IsDisposed() || child->IsDisposed()) {
            Discard(node);
            child->Dispose();
            co_return Ref<T>();
        }
        if (!node->ActiveSelf()) node->SetActive(true);
        child->template AddComponent<K>(node);
        keep->childDict.Add(child->Id, child);
        keep->childViewObjDict.Add(child->Id, obj);
        co_return child;
    }

    // Gives the widget's instance back to the pools and disposes the widget; an unknown id does nothing.
    static void Remove(ESCacheComponent* self, int64_t childId);

private:
    static CoTask<eng::Ref<eng::Node>> FetchView(std::string path, eng::Node* parent);
    static void Discard(eng::Node* obj);
};

}  // namespace forge
