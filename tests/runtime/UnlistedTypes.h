#pragma once
// Type tables made by hand for classes that stay out of the program's class table, for tests that feed the
// registries tables they must refuse.

#include <utility>

#include "runtime/core/Type.h"

namespace forge {

template <typename T>
TypeInfo& Unlisted() {
    static TypeInfo info;
    return info;
}

template <typename T>
const TypeInfo* Describe(const char* name, AttributeList attributes) {
    Unlisted<T>() = MakeTypeInfo<T, void>(name, std::move(attributes), 0);
    return &Unlisted<T>();
}

}  // namespace forge
