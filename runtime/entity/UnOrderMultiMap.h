#pragma once
// A hashed map from a key to a list of values, enumerated in insertion order (CsDictionary).

#include <algorithm>
#include <vector>

#include "runtime/entity/CsDictionary.h"

namespace forge {

template <typename T, typename K>
class UnOrderMultiMap : public CsDictionary<T, std::vector<K>> {
    using Base = CsDictionary<T, std::vector<K>>;

public:
    void Add(const T& t, const K& k) {
        std::vector<K>* list = Base::Find(t);
        if (!list) list = &Base::Add(t, {});
        list->push_back(k);
    }

    bool Remove(const T& t, const K& k) {
        std::vector<K>* list = Base::Find(t);
        if (!list) return false;
        auto pos = std::find(list->begin(), list->end(), k);
        if (pos == list->end()) return false;
        list->erase(pos);
        if (list->empty()) Base::Remove(t);
        return true;
    }
    using Base::Remove;

    std::vector<K> GetAll(const T& t) const {
        const std::vector<K>* list = Base::Find(t);
        return list ? *list : std::vector<K>();
    }

    // t's list itself, or null when t is absent.
    const std::vector<K>* operator[](const T& t) const { return Base::Find(t); }

    K GetOne(const T& t) const {
        const std::vector<K>* list = Base::Find(t);
        return !list || list->empty() ? K() : list->front();
    }

    bool Contains(const T& t, const K& k) const {
        const std::vector<K>* list = Base::Find(t);
        return list && std::find(list->begin(), list->end(), k) != list->end();
    }
};

}  // namespace forge
