#pragma once
// The JSON text form of objects: the relaxed extended JSON of their BSON documents. Every Object's ToString
// gives it.

#include <string>

#include "runtime/serialize/BsonHelper.h"

namespace forge {

class JsonHelper {
public:
    template <typename T>
    static std::string ToJson(const T& o) {
        return BsonHelper::ToJson(o);
    }
    static Ref<Object> FromJson(const TypeInfo& type, const std::string& json) { return BsonHelper::FromJson(type, json); }
    template <typename T>
    static BsonResult<T> FromJson(const std::string& json) {
        return BsonHelper::FromJson<T>(json);
    }
};

}  // namespace forge
