#pragma once
// Finding named elements in a layout. At every level the direct child (or the "a/b" path) is tried before
// descending, and descent goes depth-first in sibling order.

#include <string_view>

#include "platform/engine/core/Node.h"

namespace forge {

class UIFindHelper {
public:
    // The first match under `target`, or null (also for a null target).
    static eng::Node* FindDeepChild(const eng::Node* target, std::string_view childName) {
        return target ? target->FindDeep(childName) : nullptr;
    }
    // The T on the found node, or null when nothing is found or it has none.
    template <class T>
    static T* FindDeepChild(const eng::Node* target, std::string_view childName) {
        eng::Node* found = FindDeepChild(target, childName);
        if constexpr (std::is_same_v<T, eng::Node>) {
            return found;
        } else {
            return found ? found->Get<T>() : nullptr;
        }
    }
};

}  // namespace forge
