#pragma once
// The mark every pooled view object carries: which pool it belongs to and whether it waits there now.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"

namespace forge {

class ViewPoolObject final : public eng::Behaviour {
public:
    std::string Key;               // the address of its container stack (written by its fetch alone)
    std::string PoolTemplatePath;  // the template name of the single-template pool it belongs to
    bool IsPooled = false;         // true while it waits in a pool

    // The container stack of Key as the last recycle found it, good while that container (by instance id)
    // holds as many stacks as it did then (stacks are only ever added, until the container goes): an object
    // goes back to its pool many times, and each would look its address up again.
    std::vector<eng::Ref<ViewPoolObject>>* stack = nullptr;
    int64_t stackOwner = 0;
    size_t stackCount = 0;
};

}  // namespace forge
