#include "runtime/core/Type.h"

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
        TypeTable t;
        for (auto* get : Registrars()) {
            const TypeInfo& info = get();
            auto [it, added] = t.emplace(info.fullName, &info);
            // One inline registrar per class: a second entry is another class under the same name.
            if (!added && it->second != &info) {
                throw InvalidOperationException("two classes are declared as " + info.fullName);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace forge
