#pragma once
// Identity of engine objects (nodes and behaviours) and the checked handles that game code keeps instead of
// pointers. A handle is a slot and a generation; once its object is destroyed the generation moves on and
// every handle to it reads as empty, even before the memory is reclaimed at the end of the frame.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace forge::eng {

// Thrown when code goes through an empty handle or uses an object that is gone.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ObjectId {
    uint32_t slot = 0;  // 0 is no object
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return slot != 0; }
};

class Behaviour;
class Object;

namespace objects {
// Where every live object is found by its id: one table for the whole process, so a handle stays
// meaningful whichever world made its object. Made with the first object and kept to the end of the
// process (objects that outlive static destruction still find it).
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<uint32_t> free;
    int32_t nextInstanceId = 0;
};
extern SlotTable* table;
SlotTable& Table();
}  // namespace objects

class Object {
public:
    virtual ~Object();
    // The object as a behaviour, or null (a node).
    virtual Behaviour* AsBehaviour() { return nullptr; }
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // A number that no other object of this run has had; stable for the object's life.
    int32_t GetInstanceID() const { return instanceId_; }
    // False from the moment the object is destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const;

protected:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);

    // Makes every handle to this object read as empty; the memory stays until the owner deletes it.
    void MarkDestroyed();

private:
    ObjectId id_;
    int32_t instanceId_ = 0;
};

// The live object behind an id, or null.
inline Object* ResolveObject(ObjectId id) {
    const objects::SlotTable* t = objects::table;
    if (!t || id.slot == 0 || id.slot >= t->slots.size()) return nullptr;
    const objects::Slot& s = t->slots[id.slot];
    return s.alive && s.generation == id.generation ? s.object : nullptr;
}

inline bool Object::IsAlive() const {
    const objects::Slot& s = objects::table->slots[id_.slot];  // the table exists once an object does
    return s.alive && s.generation == id_.generation;
}

// A fresh instance id, from the same sequence as objects' (assets carry one too).
int32_t NewInstanceId();

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    // The object, or null once it is gone.
    T* Get() const { return id_ ? static_cast<T*>(ResolveObject(id_)) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Goes through the handle; throws MissingObjectError when the object is gone.
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }

private:
    T& Deref() const {
        T* p = Get();
        if (!p) throw MissingObjectError("the object behind this handle has been destroyed");
        return *p;
    }
    ObjectId id_;
};

}  // namespace forge::eng

template <>
struct std::hash<forge::eng::ObjectId> {
    size_t operator()(const forge::eng::ObjectId& id) const noexcept {
        return (static_cast<size_t>(id.generation) << 32) ^ id.slot;
    }
};
