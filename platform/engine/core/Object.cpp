/*
 * Hands out and retires the table slots behind object ids. Construction takes a slot, and
 * MarkDestroyed outdates its generation while leaving it occupied. Only the destructor puts it on
 * the free list for reuse.
 */
#include "platform/engine/core/Object.h"

#include <vector>

namespace forge::eng {

objects::SlotTable* objects::table = nullptr;

objects::SlotTable& objects::Table() {
    if (!table) table = new SlotTable;  // never freed, see the header
    return *table;
}

namespace {

using objects::Slot;
using objects::SlotTable;
using objects::Table;

ObjectId AddSlot(SlotTable& t, Object* o) {
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = o;
    s.alive = true;
    // A reused slot keeps its advanced generation, so ids of its former object don't match.
    return {index, s.generation};
}

}  // namespace

Object::Object() : id_(AddSlot(Table(), this)), instanceId_(NewInstanceId()) {}

int32_t NewInstanceId() { return ++Table().nextInstanceId; }

Object::Object(const Object&) : Object() {}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[id_.slot];
    // Skipped after MarkDestroyed: an object made at generation 1 leaves 2 either way.
    if (s.generation == id_.generation) ++s.generation;
    s.object = nullptr;
    s.alive = false;
    t.free.push_back(id_.slot);
}

void Object::MarkDestroyed() {
    Slot& s = Table().slots[id_.slot];
    if (s.generation == id_.generation) ++s.generation;
    s.alive = false;
}

}  // namespace forge::eng
