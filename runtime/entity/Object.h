#pragma once
// Roots of the entity classes. Object is reference counted and knows its declared class; DisposeObject adds
// disposal and the two hooks of two-phase initialisation.

#include <string>
#include <type_traits>

#include "runtime/core/Ref.h"
#include "runtime/core/Type.h"

namespace forge {

// The count comes first so that an Object and its count share one address (what Release deletes).
class Object : public RefCounted, public TypedObject {
    FORGE_TYPE_MEMBERS_(Object, (::forge::MakeTypeInfo<Object, void>("Object", {}, 0, true)))

    // The JSON text of the object's document (runtime/serialize/JsonHelper.h).
    virtual std::string ToString() const;

protected:
    Object() = default;
    ~Object() override = default;
};

class DisposeObject : public Object {
    FORGE_TYPE_MEMBERS_(DisposeObject,
                        (::forge::MakeTypeInfo<DisposeObject, Object>("DisposeObject", {}, 0, true)))

    virtual void Dispose() {}
    virtual void BeginInit() {}
    virtual void EndInit() {}

protected:
    DisposeObject() = default;
};

// dynamic_cast<T*>(o) for o of class `type` (its GetType), answered by the class records where they can:
// the walk up the declared bases either meets T or reaches Object without meeting it. An object holds one
// Object, so the classes it is that derive from Object stand on one line up to Object; each class names
// the nearest declared one above it as its base (the saved fields of a base are found that way too), so
// the walk meets every declared class on that line. A class whose base is not declared ends the walk
// early, and then the language's cast answers, as it does for a T that is not declared itself.
template <typename T, typename O>
T* ClassCast(O* o, const TypeInfo& type) {
    if constexpr (requires { typename T::ForgeSelf; }) {
        if constexpr (std::is_same_v<typename T::ForgeSelf, T> && std::is_base_of_v<Object, T> &&
                      std::is_base_of_v<O, T>) {
            if (!o) return nullptr;
            const TypeInfo& target = T::StaticType();
            for (const TypeInfo* t = &type;; t = t->base) {
                if (t == &target) return static_cast<T*>(o);
                if (!t->base) {
                    if (t == &Object::StaticType()) return nullptr;
                    break;
                }
            }
        }
    }
    return dynamic_cast<T*>(o);
}

}  // namespace forge
