/*
 * Keeps one first-in, first-out queue per class key and falls back to making a new object when
 * that queue is empty.
 */
#include "runtime/entity/ObjectPool.h"

#include "runtime/entity/Entity.h"

namespace forge {

ObjectPool::Held ObjectPool::Take(Key type) {
    auto it = pool_.find(type);
    if (it == pool_.end() || it->second.empty()) return {};
    Held h = std::move(it->second.front());
    it->second.pop_front();
    return h;
}

void ObjectPool::Put(Key type, Held held) {
    std::deque<Held>& queue = pool_[type];
    if (queue.size() > kKeepWhileAtMost) return;  // dropped with `held`
    queue.push_back(std::move(held));
}

Ref<Object> ObjectPool::Fetch(const TypeInfo& type) {
    // The returned Ref takes its count before `h` drops the pool's.
    if (Held h = Take(KeyOf(type.typeIndex))) return Ref<Object>(h.asObject);
    if (type.createEntity) return Ref<Object>(type.createEntity());
    std::unique_ptr<TypedObject> made = type.CreateInstance();
    auto* object = dynamic_cast<Object*>(made.get());
    if (!object) throw InvalidOperationException("not an entity class: " + type.fullName);
    // Until the cast has succeeded `made` owns the object, so the throw above frees it.
    made.release();
    return Ref<Object>(object);
}

}  // namespace forge
