#pragma once
// Reuse of short-lived objects by exact run-time type: the maps and sets of entities, pooled entities,
// pooled lists, timer records. The pool neither cleans nor checks what it gets: whoever recycles an object
// has cleared it first (a map emptied entry by entry still remembers the slots it freed). A type keeps at
// most 1001 objects; further ones are dropped.
//
// Reference-counted objects (entities) travel as Ref<T>, everything else as std::unique_ptr<T>.

#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "runtime/core/Ref.h"
#include "runtime/core/Singleton.h"
#include "runtime/entity/Object.h"

namespace forge {

template <typename T>
using PoolPtr = std::conditional_t<std::is_base_of_v<RefCounted, T>, Ref<T>, std::unique_ptr<T>>;

class ObjectPool final : public Singleton<ObjectPool> {
public:
    // A queue takes an object only while it holds 1000 or fewer.
    static constexpr size_t kKeepWhileAtMost = 1000;

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The oldest kept object of exactly T, or a new one made with T's parameterless constructor.
    template <typename T>
    PoolPtr<T> Fetch() {
        Held h = Take(KeyOf(typeid(T)));
        if constexpr (std::is_base_of_v<RefCounted, T>) {
            if (h) return Ref<T>(static_cast<T*>(h.object));  // the pool's own count goes with `h`
            return Ref<T>(new T());
        } else {
            if (h) return std::unique_ptr<T>(static_cast<T*>(h.Release()));
            return std::make_unique<T>();
        }
    }

    // The oldest kept object of the declared class `type`, or a new one made by its factory.
    Ref<Object> Fetch(const TypeInfo& type);

    // Keeps `obj` under its exact run-time type, within the limit.
    template <typename T>
    void Recycle(Ref<T> obj) {
        if (!obj) return;
        const std::type_info& exact = typeid(*obj);
        Object* asObject = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) asObject = obj.get();
        T* p = obj.detach();
        Put(KeyOf(exact), Held(MostDerived(p), asObject, p, nullptr));
    }
    template <typename T>
    void Recycle(std::unique_ptr<T> obj) {
        static_assert(!std::is_base_of_v<RefCounted, T>, "reference-counted objects are recycled as Ref<T>");
        if (!obj) return;
        T* p = obj.release();
        Put(KeyOf(typeid(T)), Held(p, nullptr, nullptr, [](void* o) { delete static_cast<T*>(o); }));
    }

    // How many objects of exactly T are kept.
    template <typename T>
    size_t CountOf() const {
        auto it = pool_.find(KeyOf(typeid(T)));
        return it == pool_.end() ? 0 : it->second.size();
    }

private:
    // One kept object: either a counted one (the pool holds one count) or an owned one with its deleter.
    class Held {
    public:
        Held() = default;
        Held(void* object, Object* asObject, const RefCounted* counted, void (*destroy)(void*))
            : object(object), asObject(asObject), counted_(counted), destroy_(destroy) {}
        Held(Held&& o) noexcept
            : object(std::exchange(o.object, nullptr)),
              asObject(std::exchange(o.asObject, nullptr)),
              counted_(std::exchange(o.counted_, nullptr)),
              destroy_(std::exchange(o.destroy_, nullptr)) {}
        Held& operator=(Held&& o) noexcept {
            Held(std::move(o)).Swap(*this);
            return *this;
        }
        ~Held() {
            if (counted_) counted_->Release();
            if (destroy_) destroy_(object);
        }
        explicit operator bool() const { return object != nullptr; }
        // Hands an owned object over without destroying it.
        void* Release() {
            destroy_ = nullptr;
            return object;
        }
        void Swap(Held& o) noexcept {
            std::swap(object, o.object);
            std::swap(asObject, o.asObject);
            std::swap(counted_, o.counted_);
            std::swap(destroy_, o.destroy_);
        }

        void* object = nullptr;
        Object* asObject = nullptr;

    private:
        const RefCounted* counted_ = nullptr;
        void (*destroy_)(void*) = nullptr;
    };

    template <typename T>
    static void* MostDerived(T* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<void*>(p);
        } else {
            return p;
        }
    }

    // The queues are keyed by the address of the class's name record: hashing a pointer instead of the
    // mangled name, as std::type_index does, on every fetch and every recycle of an entity's maps. The
    // linker keeps one record per class in the executable, where everything that pools is built; a module
    // loaded apart with its own copy of a record would get a queue of its own (fresh objects, no reuse).
    using Key = const char*;
    static Key KeyOf(const std::type_info& type) { return type.name(); }
    static Key KeyOf(const std::type_index& type) { return type.name(); }

    Held Take(Key type);
    void Put(Key type, Held held);

    std::unordered_map<Key, std::deque<Held>> pool_;
};

// The runtime's own pooling: through the ObjectPool singleton when it is there, else plain allocation (so
// that entities also work in a process that never added the pool, and after the pool is gone at quit).
template <typename T>
PoolPtr<T> FetchPooled() {
    if (ObjectPool* pool = ObjectPool::Instance()) return pool->Fetch<T>();
    if constexpr (std::is_base_of_v<RefCounted, T>) {
        return Ref<T>(new T());
    } else {
        return std::make_unique<T>();
    }
}

template <typename P>
void RecyclePooled(P obj) {
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Recycle(std::move(obj));
}

}  // namespace forge
