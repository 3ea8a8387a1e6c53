#pragma once
// A hashed map from a key to a set of values; keys and set elements enumerate in insertion order. The type
// registry keeps its classes by attribute class in one.

#include <cstddef>

#include "runtime/entity/CsDictionary.h"

namespace forge {

template <typename T, typename K>
class UnOrderMultiMapSet : public CsDictionary<T, CsHashSet<K>> {
    using Base = CsDictionary<T, CsHashSet<K>>;

public:
    // Adds k to t's set; an element already there changes nothing.
    void Add(const T& t, const K& k) {
        CsHashSet<K>* set = Base::Find(t);
        if (!set) set = &Base::Add(t, {});
        set->Add(k);
    }

    bool Remove(const T& t, const K& k) {
        CsHashSet<K>* set = Base::Find(t);
        if (!set || !set->Remove(k)) return false;
        if (set->Empty()) Base::Remove(t);
        return true;
    }
    using Base::Remove;

    bool Contains(const T& t, const K& k) const {
        const CsHashSet<K>* set = Base::Find(t);
        return set && set->Contains(k);
    }

    // t's set itself; for an absent t an empty set that is not stored in the map.
    const CsHashSet<K>& operator[](const T& t) const {
        const CsHashSet<K>* set = Base::Find(t);
        return set ? *set : empty_;
    }

    // The number of elements over all sets, not the number of keys.
    size_t Count() const {
        size_t n = 0;
        for (const auto& [key, set] : *this) n += set.Count();
        return n;
    }
    size_t KeyCount() const { return Base::Count(); }

    const Base& GetDictionary() const { return *this; }

private:
    static inline const CsHashSet<K> empty_{};
};

}  // namespace forge
