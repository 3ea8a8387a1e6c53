/*
 * Holds a counted reference to each registered entity, so registration alone keeps an entity in
 * memory and Remove may free it. Awake builds the process scene through the scene factory, which
 * throws unless the IdGenerater singleton already exists. ToString walks the registry once and
 * sorts its tallies.
 */
#include "runtime/entity/Root.h"

#include <algorithm>
#include <vector>

#include "runtime/entity/Scene.h"

namespace forge {

Root::Root() = default;
Root::~Root() = default;

void Root::Awake() {
    scene_ = EntitySceneFactory::CreateScene(0, SceneType::Process, "Process");
}

void Root::Dispose() {
    // Without a prior Awake this does nothing. scene_ is not reset, so Scene() still returns the
    // disposed scene afterwards.
    if (scene_) scene_->Dispose();
}

forge::Scene* Root::Scene() const {
    return scene_.get();
}

void Root::Add(Entity* entity) {
    allEntities_.Add(entity->InstanceId(), Ref<Entity>(entity));
}

void Root::Remove(int64_t instanceId) {
    allEntities_.Remove(instanceId);
}

Entity* Root::Get(int64_t instanceId) const {
    const Ref<Entity>* e = allEntities_.Find(instanceId);
    // The pointer carries no count: a caller that needs the entity beyond its removal must take a
    // Ref.
    return e ? e->get() : nullptr;
}

std::string Root::ToString() const {
    CsHashSet<const TypeInfo*> noParent;
    CsHashSet<const TypeInfo*> noDomain;
    CsDictionary<const TypeInfo*, int> counts;
    for (const auto& [id, e] : allEntities_) {
        const TypeInfo* type = &e->GetType();
        if (!e->Parent()) noParent.Add(type);
        if (!e->Domain()) noDomain.Add(type);
        if (int* n = counts.Find(type)) {
            ++*n;
        } else {
            counts.Add(type, 1);
        }
    }
    std::string out = "not set parent type: \n";
    for (const TypeInfo* t : noParent) out += "\t" + t->shortName + "\n";
    out += "not set domain type: \n";
    for (const TypeInfo* t : noDomain) out += "\t" + t->shortName + "\n";
    out += "Entity Count: \n";
    std::vector<std::pair<const TypeInfo*, int>> sorted;
    for (const auto& [t, n] : counts) {
        // With counts A 3, B 1 and C 5, B is left out and the lines read C: 5, then A: 3.
        if (n != 1) sorted.emplace_back(t, n);
    }
    // Descending by count; equal counts keep the order in which the types were met.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [t, n] : sorted) out += "\t" + t->shortName + ": " + std::to_string(n) + "\n";
    return out;
}

}  // namespace forge
