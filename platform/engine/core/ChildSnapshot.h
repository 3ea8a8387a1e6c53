#pragma once
// A copy of a node's child list, taken before running callbacks that may add, remove or move children: the
// walk goes on over the children the node had when it started. Most nodes have a handful of children, so
// the copy sits on the stack, and activating or tearing down a tree does not allocate at every node.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/engine/fwd.h"

namespace forge::eng {

class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& kids) : size_(kids.size()) {
        if (size_ <= kFew) {
            std::copy(kids.begin(), kids.end(), few_);
            data_ = few_;
        } else {
            many_ = kids;
            data_ = many_.data();
        }
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    Node* const* begin() const { return data_; }
    Node* const* end() const { return data_ + size_; }

private:
    static constexpr size_t kFew = 8;
    size_t size_;
    Node* const* data_ = nullptr;
    Node* few_[kFew];
    std::vector<Node*> many_;
};

}  // namespace forge::eng
