#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace forge {

// A double-ended queue on one ring of power-of-two size. The frame queues pop every entry at the front and
// push it back, for every entry in every frame, which a std::deque does at a cost of its own block
// bookkeeping.
template <typename T>
class Ring {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const T& front() const { return ring_[head_]; }
    // Leaves the front element in its place until a push writes over it.
    void pop_front() {
        head_ = (head_ + 1) & mask_;
        --size_;
    }
    T take_front() {
        T t = std::move(ring_[head_]);
        pop_front();
        return t;
    }
    // The front element goes to the back: a pop and a push, in place even when the ring is full (the
    // back is then the front's own cell). An element that holds something is moved, so that the cell it
    // left holds nothing.
    void rotate_front() {
        const std::size_t back = (head_ + size_) & mask_;
        if constexpr (std::is_trivially_copyable_v<T>) {
            ring_[back] = ring_[head_];
        } else if (back != head_) {
            ring_[back] = std::move(ring_[head_]);
        }
        head_ = (head_ + 1) & mask_;
    }
    void push_back(T t) {
        if (size_ == ring_.size()) Grow();
        ring_[(head_ + size_) & mask_] = std::move(t);
        ++size_;
    }
    void push_front(T t) {
        if (size_ == ring_.size()) Grow();
        head_ = (head_ + mask_) & mask_;
        ring_[head_] = std::move(t);
        ++size_;
    }
    // Drops the elements front first.
    void clear() {
        for (; size_ > 0; --size_) {
            T gone = std::move(ring_[head_]);
            head_ = (head_ + 1) & mask_;
        }
        head_ = 0;
    }

private:
    void Grow() {
        std::vector<T> bigger(ring_.empty() ? 64 : ring_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = std::move(ring_[(head_ + i) & mask_]);
        ring_ = std::move(bigger);
        mask_ = ring_.size() - 1;
        head_ = 0;
    }
    std::vector<T> ring_;
    std::size_t mask_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace forge
