#pragma once
// Roots of the entity classes. Object is reference counted and knows its declared class; DisposeObject adds
// disposal and the two hooks of two-phase initialisation.

#include <string>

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

}  // namespace forge
