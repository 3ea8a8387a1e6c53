#pragma once
// A map sorted by key (ascending) from a key to a list of values. The timers keep their ids by due time in
// it and read the due keys from the front.

#include <algorithm>
#include <map>
#include <vector>

namespace forge {

template <typename T, typename K>
class MultiMap : public std::map<T, std::vector<K>> {
    using Base = std::map<T, std::vector<K>>;

public:
    // Appends k to t's list (a value added twice is held twice).
    void Add(const T& t, const K& k) { Base::operator[](t).push_back(k); }

    // Removes the first k from t's list, and t with its list when the list is now empty.
    bool Remove(const T& t, const K& k) {
        auto it = Base::find(t);
        if (it == Base::end()) return false;
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), k);
        if (pos == list.end()) return false;
        list.erase(pos);
        if (list.empty()) Base::erase(it);
        return true;
    }
    using Base::erase;

    // A copy of t's list; empty when t is absent.
    std::vector<K> GetAll(const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() ? std::vector<K>() : it->second;
    }

    // t's list itself; for an absent t the one shared empty list.
    const std::vector<K>& operator[](const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() ? Empty : it->second;
    }

    // The first value of t's list, or K's default value.
    K GetOne(const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() || it->second.empty() ? K() : it->second.front();
    }

    bool Contains(const T& t, const K& k) const {
        auto it = Base::find(t);
        return it != Base::end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end();
    }

    const std::vector<K> Empty{};
};

}  // namespace forge
