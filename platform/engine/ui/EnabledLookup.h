#pragma once
// Lookups of the behaviours that take part in the interface: only those enabled on an active node count
// (a disabled canvas, group, mask or layout is as good as absent).

#include "platform/engine/core/Node.h"

namespace forge::eng {

// The first enabled T on the node, or null.
template <class T>
T* EnabledOn(const Node& node) {
    for (const auto& b : node.Behaviours())
        if (T* t = b->template As<T>(); t && b->IsActiveAndEnabled() && b->IsAlive()) return t;
    return nullptr;
}

// The first enabled T on the node or, failing that, on its nearest ancestor that has one; null when none.
template <class T>
T* EnabledInParents(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (T* b = EnabledOn<T>(*n)) return b;
    return nullptr;
}

}  // namespace forge::eng
