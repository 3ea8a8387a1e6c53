#pragma once
// The int -> float map field of a record: pairs in file order, looked up by key.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forge {

class IntFloatMap {
public:
    using value_type = std::pair<std::int32_t, float>;

    // Adds a pair; false (and nothing added) when the key is already there.
    bool Insert(std::int32_t key, float value) {
        if (!index_.emplace(key, pairs_.size()).second) return false;
        pairs_.emplace_back(key, value);
        return true;
    }

    // The value under `key`, or none.
    const float* Find(std::int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second].second;
    }
    bool Contains(std::int32_t key) const { return index_.count(key) != 0; }

    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    void reserve(std::size_t n) {
        pairs_.reserve(n);
        index_.reserve(n);
    }
    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }

    friend bool operator==(const IntFloatMap& a, const IntFloatMap& b) { return a.pairs_ == b.pairs_; }

private:
    std::vector<value_type> pairs_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace forge
