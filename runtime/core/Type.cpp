#include "runtime/core/Type.h"

#include <algorithm>
#include <iterator>

#include "runtime/core/Exception.h"

namespace forge {
namespace {

std::vector<const TypeInfo& (*)()>& Registrars() {
    static std::vector<const TypeInfo& (*)()> registrars;
    return registrars;
}

}  // namespace

bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

std::unique_ptr<TypedObject> TypeInfo::CreateInstance() const {
    if (!create) throw InvalidOperationException("no parameterless constructor: " + fullName);
    return std::unique_ptr<TypedObject>(create());
}

TypeRegistrar::TypeRegistrar(const TypeInfo& (*typeInfo)()) noexcept {
    Registrars().push_back(typeInfo);
}

const TypeTable& ClassTable() {
    static const TypeTable table = [] {
        // Sorted first and then appended at the map's end: a start-up enters a few thousand classes, and
        // each insert by key would compare long names all the way down the tree.
        std::vector<const TypeInfo*> infos;
        infos.reserve(Registrars().size());
        for (auto* get : Registrars()) infos.push_back(&get());
        std::sort(infos.begin(), infos.end(),
                  [](const TypeInfo* a, const TypeInfo* b) { return a->fullName < b->fullName; });
        TypeTable t;
        for (const TypeInfo* info : infos) {
            if (!t.empty() && std::prev(t.end())->first == info->fullName) {
                // One inline registrar per class: a second entry is another class under the same name.
                if (std::prev(t.end())->second != info)
                    throw InvalidOperationException("two classes are declared as " + info->fullName);
                continue;
            }
            t.emplace_hint(t.end(), info->fullName, info);
        }
        return t;
    }();
    return table;
}

}  // namespace forge
