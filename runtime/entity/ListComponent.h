#pragma once
// A list taken from the pool for one scope. Create() hands out a handle that, when the scope ends (on every
// path out of it, an exception included), empties the list and gives it back to the pool:
//
//     auto ids = ListComponent<int64_t>::Create();
//     ids->push_back(id);

#include <memory>
#include <vector>

#include "runtime/entity/ObjectPool.h"

namespace forge {

template <typename T>
class ListComponent : public std::vector<T> {
public:
    struct Disposer {
        void operator()(ListComponent* list) const { list->Dispose(); }
    };
    using Handle = std::unique_ptr<ListComponent, Disposer>;

    static Handle Create() { return Handle(FetchPooled<ListComponent>().release()); }

private:
    // Empties the list, then gives it back to the pool (or frees it when there is no pool).
    void Dispose() {
        this->clear();
        RecyclePooled(std::unique_ptr<ListComponent>(this));
    }
};

}  // namespace forge
