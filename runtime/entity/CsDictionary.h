#pragma once
// Insertion-ordered hash containers that enumerate as C#'s Dictionary and HashSet do. Entries live in slots;
// enumeration walks the slots in order, so a container without removals yields its entries in the order
// they were added, and an entry added after removals takes the most recently freed slot. Children,
// components, the saved sets and every registry the game walks depend on this order (dispose order, save
// order, handler order), which std::unordered_map does not give.
//
// Changing a container while enumerating it throws InvalidOperationException at the next step of the
// enumeration, as C# does, instead of walking freed memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/Exception.h"

namespace forge {

namespace detail {

[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowKeyNotFound();
[[noreturn]] void ThrowModifiedDuringEnumeration();

// The slot storage shared by both containers: `Item` is what one slot holds, `KeyOf` reads its key.
template <typename Key, typename Item, typename KeyOf, typename Hash, typename Eq>
class OrderedSlots {
public:
    OrderedSlots() = default;
    OrderedSlots(const OrderedSlots&) = default;
    OrderedSlots& operator=(const OrderedSlots&) = default;
    // A container moved from is left empty, as the standard containers are in practice.
    OrderedSlots(OrderedSlots&& o) noexcept
        : slots_(std::move(o.slots_)),
          table_(std::move(o.table_)),
          freeSlots_(std::move(o.freeSlots_)),
          count_(std::exchange(o.count_, 0)),
          version_(o.version_++) {
        o.slots_.clear();
        o.table_.clear();
        o.freeSlots_.clear();
    }
    OrderedSlots& operator=(OrderedSlots&& o) noexcept {
        if (this == &o) return *this;
        OrderedSlots taken(std::move(o));
        std::swap(slots_, taken.slots_);
        std::swap(table_, taken.table_);
        std::swap(freeSlots_, taken.freeSlots_);
        std::swap(count_, taken.count_);
        ++version_;
        return *this;
    }

    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    uint64_t Version() const { return version_; }

    // The slots themselves, empty ones included: valid until the next change of the container.
    const std::optional<Item>* SlotData() const { return slots_.data(); }
    size_t SlotCount() const { return slots_.size(); }

    Item* FindItem(const Key& key) { return const_cast<Item*>(std::as_const(*this).FindItem(key)); }
    // Lookups run for every component and child asked for in every frame: the entry is found in one go,
    // without going through its slot number.
    const Item* FindItem(const Key& key) const {
        if (table_.empty()) {
            for (const std::optional<Item>& s : slots_)
                if (s && Eq{}(KeyOf{}(*s), key)) return &*s;
            return nullptr;
        }
        const uint32_t hash = HashOf(key);
        const size_t mask = table_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Bucket& b = table_[i];
            if (b.slot < 0) return nullptr;
            if (b.hash == hash) {
                const Item& item = *slots_[static_cast<size_t>(b.slot)];
                if (Eq{}(KeyOf{}(item), key)) return &item;
            }
        }
    }

    // FindItem, trying slot `hint` first; when the entry sits in another slot, `hint` is set to that one.
    // Any hint will do: the slot it names answers only when it holds the key.
    const Item* FindItem(const Key& key, uint32_t& hint) const {
        // Compared in bytes, which spares dividing by the slot size.
        constexpr size_t kSlot = sizeof(std::optional<Item>);
        if (static_cast<size_t>(hint) * kSlot < slots_.size() * kSlot) {
            const std::optional<Item>& s = slots_[hint];
            if (s && Eq{}(KeyOf{}(*s), key)) return &*s;
        }
        const int slot = SlotOf(key);
        if (slot < 0) return nullptr;
        hint = static_cast<uint32_t>(slot);
        return &*slots_[static_cast<size_t>(slot)];
    }

    // Adds a new entry; returns null when the key is present (nothing changes then).
    template <typename... Args>
    Item* TryEmplace(const Key& key, Args&&... args) {
        if (SlotOf(key) >= 0) return nullptr;
        int slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<int>(slots_.size());
            slots_.emplace_back();
        }
        slots_[slot].emplace(std::forward<Args>(args)...);
        ++count_;
        ++version_;
        if (!table_.empty()) {
            Insert(slot, HashOf(key));
        } else if (slots_.size() > kScanned) {
            Rebuild(kScanned * 4);
        }
        return &*slots_[slot];
    }

    bool Erase(const Key& key) {
        int slot = -1;
        if (table_.empty()) {
            slot = ScanFor(key);
        } else {
            const size_t at = BucketOf(key);
            if (at != kNone) {
                slot = table_[at].slot;
                Unlink(at);
            }
        }
        if (slot < 0) return false;
        --count_;
        ++version_;
        // Detach before destroying: the item's destructor may release the last hold on other objects.
        [[maybe_unused]] std::optional<Item> gone = std::move(slots_[slot]);
        slots_[slot].reset();
        freeSlots_.push_back(slot);
        return true;
    }

    void Clear() {
        if (slots_.empty() && freeSlots_.empty()) return;
        [[maybe_unused]] std::vector<std::optional<Item>> gone = std::move(slots_);
        slots_.clear();
        table_.clear();
        freeSlots_.clear();
        count_ = 0;
        ++version_;
    }

    template <typename Owner, typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(Owner* owner, size_t slot) : owner_(owner), slot_(slot), version_(owner->version_) {
            Skip();
        }

        reference operator*() const { return *owner_->slots_[slot_]; }
        pointer operator->() const { return &*owner_->slots_[slot_]; }
        Iterator& operator++() {
            if (owner_->version_ != version_) ThrowModifiedDuringEnumeration();
            ++slot_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return slot_ == o.slot_; }

    private:
        void Skip() {
            while (slot_ < owner_->slots_.size() && !owner_->slots_[slot_]) ++slot_;
        }
        Owner* owner_ = nullptr;
        size_t slot_ = 0;
        uint64_t version_ = 0;
    };

    using iterator = Iterator<OrderedSlots, Item>;
    using const_iterator = Iterator<const OrderedSlots, const Item>;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

private:
    // A few slots are searched in place, which costs less than hashing; most maps (an entity's components
    // and children) hold a few entries. Past that the slots get an index: an open-addressed table of slot
    // numbers (linear probing, at most half full), which, unlike a node-based map, allocates nothing per
    // entry. The index only finds slots; the order of the entries is the slots' own.
    static constexpr size_t kScanned = 8;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Bucket {
        int slot = -1;  // -1: empty
        uint32_t hash = 0;
    };

    static uint32_t HashOf(const Key& key) {
        // The high half of a Fibonacci product: identity hashes (integers, pointers) spread over the table.
        return static_cast<uint32_t>((static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    const Key& KeyAt(int slot) const { return KeyOf{}(*slots_[slot]); }

    int ScanFor(const Key& key) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && Eq{}(KeyOf{}(*slots_[i]), key)) return static_cast<int>(i);
        return -1;
    }
    // The bucket holding `key`, or kNone.
    size_t BucketOf(const Key& key) const {
        const uint32_t hash = HashOf(key);
        const size_t mask = table_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Bucket& b = table_[i];
            if (b.slot < 0) return kNone;
            if (b.hash == hash && Eq{}(KeyAt(b.slot), key)) return i;
        }
    }
    int SlotOf(const Key& key) const {
        if (table_.empty()) return ScanFor(key);
        const size_t at = BucketOf(key);
        return at == kNone ? -1 : table_[at].slot;
    }

    void Insert(int slot, uint32_t hash) {
        if ((count_ + 1) * 2 > table_.size()) {
            Rebuild(table_.size() * 2);  // indexes every live slot, the new one included
            return;
        }
        Place(slot, hash);
    }
    void Place(int slot, uint32_t hash) {
        const size_t mask = table_.size() - 1;
        size_t i = hash & mask;
        while (table_[i].slot >= 0) i = (i + 1) & mask;
        table_[i] = Bucket{slot, hash};
    }
    // A table of `size` buckets (a power of two) over every live slot.
    void Rebuild(size_t size) {
        while (size < count_ * 2 + 2) size *= 2;
        table_.assign(size, Bucket{});
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) Place(static_cast<int>(i), HashOf(KeyAt(static_cast<int>(i))));
    }
    // Empties bucket `at` and moves later buckets of the probe run back, so that no search stops short.
    void Unlink(size_t at) {
        const size_t mask = table_.size() - 1;
        size_t hole = at;
        for (size_t i = (at + 1) & mask; table_[i].slot >= 0; i = (i + 1) & mask) {
            const size_t home = table_[i].hash & mask;
            // The entry may fill the hole when its home does not lie in (hole, i], cyclically.
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                table_[hole] = table_[i];
                hole = i;
            }
        }
        table_[hole] = Bucket{};
    }

    std::vector<std::optional<Item>> slots_;
    std::vector<Bucket> table_;  // empty while the slots are few enough to scan
    std::vector<int> freeSlots_;  // most recently freed last
    size_t count_ = 0;
    uint64_t version_ = 0;
};

template <typename K, typename V>
struct PairKey {
    const K& operator()(const std::pair<const K, V>& p) const { return p.first; }
};

}  // namespace detail

template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class CsDictionary {
    using Slots = detail::OrderedSlots<K, std::pair<const K, V>, detail::PairKey<K, V>, Hash, Eq>;

public:
    using value_type = std::pair<const K, V>;
    using iterator = typename Slots::iterator;
    using const_iterator = typename Slots::const_iterator;
    using Slot = std::optional<value_type>;

    size_t Count() const { return slots_.Count(); }
    bool Empty() const { return slots_.Empty(); }
    // See OrderedSlots::SlotData.
    const Slot* SlotData() const { return slots_.SlotData(); }
    size_t SlotCount() const { return slots_.SlotCount(); }

    // Adds a new entry; a key already present throws ArgumentException and leaves the entry in place.
    V& Add(const K& key, V value) {
        value_type* item = slots_.TryEmplace(key, key, std::move(value));
        if (!item) detail::ThrowDuplicateKey();
        return item->second;
    }
    // Adds or replaces (C#'s indexer assignment).
    V& Set(const K& key, V value) {
        // The freed slot is taken again at once, so the entry keeps its place; an enumeration running over
        // the dictionary fails at its next step, as it does in C#.
        if (slots_.FindItem(key)) slots_.Erase(key);
        return slots_.TryEmplace(key, key, std::move(value))->second;
    }
    bool TryAdd(const K& key, V value) { return slots_.TryEmplace(key, key, std::move(value)) != nullptr; }

    bool Remove(const K& key) { return slots_.Erase(key); }
    void Clear() { slots_.Clear(); }

    bool ContainsKey(const K& key) const { return slots_.FindItem(key) != nullptr; }
    V* Find(const K& key) {
        value_type* item = slots_.FindItem(key);
        return item ? &item->second : nullptr;
    }
    const V* Find(const K& key) const {
        const value_type* item = slots_.FindItem(key);
        return item ? &item->second : nullptr;
    }
    // Find, trying slot `hint` first (see OrderedSlots::FindItem).
    V* Find(const K& key, uint32_t& hint) {
        const value_type* item = std::as_const(slots_).FindItem(key, hint);
        return item ? &const_cast<value_type*>(item)->second : nullptr;
    }
    bool TryGetValue(const K& key, V& out) const {
        const V* v = Find(key);
        if (!v) return false;
        out = *v;
        return true;
    }
    // The value under `key`; a missing key throws KeyNotFoundException.
    V& At(const K& key) {
        V* v = Find(key);
        if (!v) detail::ThrowKeyNotFound();
        return *v;
    }
    const V& At(const K& key) const {
        const V* v = Find(key);
        if (!v) detail::ThrowKeyNotFound();
        return *v;
    }

    iterator begin() { return slots_.begin(); }
    iterator end() { return slots_.end(); }
    const_iterator begin() const { return slots_.begin(); }
    const_iterator end() const { return slots_.end(); }

private:
    Slots slots_;
};

namespace detail {
template <typename T>
struct SelfKey {
    const T& operator()(const T& t) const { return t; }
};
}  // namespace detail

template <typename T, typename Hash = std::hash<T>, typename Eq = std::equal_to<T>>
class CsHashSet {
    using Slots = detail::OrderedSlots<T, T, detail::SelfKey<T>, Hash, Eq>;

public:
    using value_type = T;
    using iterator = typename Slots::const_iterator;
    using const_iterator = typename Slots::const_iterator;

    size_t Count() const { return slots_.Count(); }
    bool Empty() const { return slots_.Empty(); }

    // False when the element is present already (nothing changes then).
    bool Add(const T& item) { return slots_.TryEmplace(item, item) != nullptr; }
    bool Remove(const T& item) { return slots_.Erase(item); }
    void Clear() { slots_.Clear(); }
    bool Contains(const T& item) const { return slots_.FindItem(item) != nullptr; }

    const_iterator begin() const { return slots_.begin(); }
    const_iterator end() const { return slots_.end(); }

private:
    Slots slots_;
};

}  // namespace forge
