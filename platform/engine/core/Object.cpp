#include "platform/engine/core/Object.h"

#include <vector>

namespace forge::eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};

// One table for the whole process, so a handle stays meaningful whichever world made its object.
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<uint32_t> free;
    int32_t nextInstanceId = 0;

    ObjectId Add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[index];
        s.object = o;
        s.alive = true;
        return {index, s.generation};
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() : id_(Table().Add(this)), instanceId_(NewInstanceId()) {}

int32_t NewInstanceId() { return ++Table().nextInstanceId; }

Object::Object(const Object&) : Object() {}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[id_.slot];
    if (s.generation == id_.generation) ++s.generation;
    s.object = nullptr;
    s.alive = false;
    t.free.push_back(id_.slot);
}

bool Object::IsAlive() const {
    const Slot& s = Table().slots[id_.slot];
    return s.alive && s.generation == id_.generation;
}

void Object::MarkDestroyed() {
    Slot& s = Table().slots[id_.slot];
    if (s.generation == id_.generation) ++s.generation;
    s.alive = false;
}

Object* ResolveObject(ObjectId id) {
    const SlotTable& t = Table();
    if (id.slot == 0 || id.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.slot];
    return s.alive && s.generation == id.generation ? s.object : nullptr;
}

}  // namespace forge::eng
