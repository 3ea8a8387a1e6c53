#pragma once
// What a world's lines and a line's tables share: a chain of children kept in two maps by config id (all,
// and the unlocked ones) with a count of the unlocked. `Owner` is ProductionLineComponent or
// ForgingTableComponent, `Child` its ProductionLine or ForgingTable.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/core/Ref.h"

namespace forge::chain {

// Walks the configuration chain from `firstId` along NextId until an id without a row, calling add(row). A
// chain that came back to a row already added fails on the repeated key (in `add`) instead of looping.
template <class Table, class Add>
void Build(const Table& table, int32_t firstId, Add add) {
    for (auto* row = table.GetOrDefault(firstId); row; row = table.GetOrDefault(row->NextId)) add(*row);
}

template <class Child, class Owner>
Child* Get(Owner* self, int32_t configId) {
    Ref<Child>* child = self->childWithConfigIdDict.Find(configId);
    return child ? child->get() : nullptr;
}

// Marks the child unlocked and counts it; a child already unlocked is not counted again.
template <class Child, class Owner>
void AddUnlocked(Owner* self, int32_t configId) {
    Child* child = Get<Child>(self, configId);
    if (!child || self->childWithConfigIdDictIsUnlock.ContainsKey(configId)) return;
    child->isUnlock = true;
    self->latestUnlockChildId = configId;
    self->UnlockChildIndex += 1;
    self->childWithConfigIdDictIsUnlock.Add(configId, Ref<Child>(child));
}

template <class Owner>
bool AllUnlocked(Owner* self) {
    for (auto& [id, child] : self->childWithConfigIdDict) {
        if (!child->isUnlock) return false;
    }
    return true;
}

// After a load: both maps and the count from the children read from the save. The maps follow the chain from
// `firstConfigId`, the order the floors and the tables' places are laid out in, whatever order the children
// were saved in (a reset world's children were written in the order their slots were reused); children the
// chain does not reach follow in saved order.
template <class Child, class Owner, class Table>
void Rebuild(Owner* self, const Table& table) {
    self->UnlockChildIndex = 0;
    self->childWithConfigIdDict.Clear();
    self->childWithConfigIdDictIsUnlock.Clear();
    std::vector<Child*> saved;
    for (auto& [id, entity] : self->Children())
        if (auto* child = dynamic_cast<Child*>(entity.get())) saved.push_back(child);
    std::vector<Child*> ordered;
    ordered.reserve(saved.size());
    auto take = [&](Child* child) {
        if (std::find(ordered.begin(), ordered.end(), child) == ordered.end()) ordered.push_back(child);
    };
    // At most as many steps as the table has rows, so a chain that loops comes to an end; a row met again
    // adds nothing.
    size_t steps = 0;
    for (auto* row = table.GetOrDefault(self->firstConfigId); row && steps++ < table.DataList().size();
         row = table.GetOrDefault(row->NextId)) {
        for (Child* child : saved)
            if (child->configId == row->Id) take(child);
    }
    for (Child* child : saved) take(child);
    for (Child* child : ordered) {
        self->childWithConfigIdDict.Add(child->configId, Ref<Child>(child));
        if (child->isUnlock) {
            self->UnlockChildIndex += 1;
            self->childWithConfigIdDictIsUnlock.Add(child->configId, Ref<Child>(child));
        }
    }
}

}  // namespace forge::chain
