#pragma once
// The codec's entry points. BsonHelper turns objects into BSON documents or their JSON text and back;
// BsonHelper2 does the same for the save file and logs what fails; JsonHelper (JsonHelper.h) is the JSON text
// form that every Object's ToString gives.
//
//     std::vector<uint8_t> bytes = BsonHelper2::Serialize(*save);          // no "_t" at the top
//     Ref<Save> loaded = BsonHelper2::Deserialize<Save>(bytes);            // new objects, attached to nothing
//     std::string text = BsonHelper::ToJson(*wallet);                      // {"_t" : "Wallet", ...}
//     Ref<Wallet> copy = BsonHelper::Clone(*wallet);
//     EntityInfo info = BsonHelper::FromJson<EntityInfo>(json);             // records come back as values
//
// Object classes (entities) come back as Ref<T>, records and the small vectors as values. Reading makes new
// objects and runs no entity system: attaching a read entity runs its Deserialize systems (Entity.h).
// Errors (BsonErrors.h): truncated input throws EndOfStreamException, any other bad input
// BsonFormatException, a value that cannot be written BsonSerializationException; the entry points wrap or
// log them as each one says.

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Type.h"
#include "runtime/core/TypeName.h"
#include "runtime/entity/Object.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/serialize/BsonDocument.h"
#include "runtime/serialize/BsonErrors.h"

namespace forge {

enum class JsonOutputMode {
    RelaxedExtendedJson,    // int32, int64 and double as plain JSON numbers
    CanonicalExtendedJson,  // every number tagged with its BSON type
};

struct JsonWriterSettings {
    JsonOutputMode OutputMode = JsonOutputMode::RelaxedExtendedJson;
};

namespace bson::detail {

template <typename T>
concept ObjectClass = std::is_base_of_v<Object, T>;

template <typename T>
constexpr void CheckTopLevel() {
    static_assert(ObjectClass<T> || Record<T> || Struct<T>,
                  "only Object classes, FORGE_RECORD records and the small vectors make documents "
                  "(pass an object, not a Ref: *ref)");
    if constexpr (ObjectClass<T>) {
        static_assert(std::is_same_v<typename T::ForgeSelf, T>, "the class must be declared with FORGE_ENTITY");
    }
}

// What reading gives: a new object for Object classes, a value otherwise.
template <typename T>
using Result = std::conditional_t<ObjectClass<T>, Ref<T>, T>;

template <typename T>
std::string SimpleName() {
    if constexpr (ObjectClass<T>) {
        return T::StaticType().shortName;
    } else if constexpr (Record<T>) {
        return T::ForgeBsonRecordName;
    } else {
        return ShortTypeName(typeid(T));
    }
}

// The document of a value at the top. `declaredAny`: declared as any object, so every class map writes "_t".
template <typename T>
void WriteTop(BsonWriter& doc, const T& value, bool declaredAny) {
    CheckTopLevel<T>();
    if constexpr (ObjectClass<T>) {
        WriteObjectBody(doc, value, declaredAny ? nullptr : &T::StaticType());
    } else if constexpr (Record<T>) {
        WriteRecordBody(doc, RecordClassMap<T>(), &value, declaredAny);
    } else {
        StructCodec<T>::WriteFields(doc, value);
    }
}

template <typename T>
Result<T> ReadTop(const BsonValue& doc) {
    CheckTopLevel<T>();
    if constexpr (ObjectClass<T>) {
        Ref<Object> obj = ReadObject(doc, T::StaticType());
        T* typed = ClassCast<T>(obj.get(), obj->GetType());
        if (!typed) throw InvalidOperationException("the document's class is not a " + SimpleName<T>());
        return Ref<T>(typed);
    } else if constexpr (Record<T>) {
        T record{};
        ReadRecordBody(doc, RecordClassMap<T>(), &record);
        return record;
    } else {
        return StructCodec<T>::Deserialize(doc);
    }
}

template <typename T>
std::vector<uint8_t> Write(const T& value, bool declaredAny) {
    return WriteDocument([&](BsonWriter& doc) { WriteTop(doc, value, declaredAny); });
}

template <typename T>
Result<T> Read(std::span<const uint8_t> bytes) {
    std::optional<Result<T>> out;
    ReadDocument(bytes, [&](const BsonValue& doc) { out.emplace(ReadTop<T>(doc)); });
    return std::move(*out);
}

}  // namespace bson::detail

// What reading a T gives: Ref<T> for Object classes, a T for records and the small vectors.
template <typename T>
using BsonResult = bson::detail::Result<T>;

class BsonHelper {
public:
    // The JSON writer settings of ToJson(obj): relaxed extended JSON, no indentation.
    static const JsonWriterSettings defaultSettings;

    // Runs the one-time set-up on its first call (later calls do nothing): registers the struct encoders and
    // builds the class map of every Object class of the class table. Start-up calls it once the type
    // registry is filled. A failure of the set-up reaches this first caller, and every later use of the
    // codec fails with it again.
    static void Init();

    // Registers the struct encoder of T; called by the set-up only. A second registration throws.
    template <typename T>
    static void RegisterStruct() {
        static_assert(bson::detail::Struct<T>, "no struct encoder for this type");
        RegisterStructType(typeid(T));
    }

    // The struct encoder of the engine's small vectors (x, y[, z, w] as doubles; a rotation as "value").
    template <typename T>
    using StructBsonSerialize = bson::StructCodec<T>;

    // The JSON text of obj's document, declared as any object (so "_t" stands at the top).
    template <typename T>
    static std::string ToJson(const T& obj) {
        return ToJson(obj, defaultSettings);
    }
    template <typename T>
    static std::string ToJson(const T& obj, const JsonWriterSettings& settings) {
        return JsonText(Serialize(obj), settings);
    }

    // A new T (or the subclass named by "_t") from JSON text. Any failure becomes an Exception whose message
    // is the text, a line break and the failure's full text.
    template <typename T>
    static BsonResult<T> FromJson(const std::string& str) {
        try {
            Init();
            return bson::detail::Read<T>(bson::DocumentFromJson(str));
        } catch (const std::exception& e) {
            throw Exception(str + "\n" + ExceptionText(e));
        }
    }
    // The same for a class known at run time; failures pass unchanged.
    static Ref<Object> FromJson(const TypeInfo& type, const std::string& str);

    // The BSON document of obj, declared as any object ("_t" at the top).
    template <typename T>
    static std::vector<uint8_t> Serialize(const T& obj) {
        Init();
        return bson::detail::Write(obj, true);
    }
    // Appends the document to `stream`.
    template <typename T>
    static void Serialize(const T& message, std::vector<uint8_t>& stream) {
        std::vector<uint8_t> bytes = Serialize(message);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }

    // A new object read from the whole of `bytes`, or from the `count` bytes that begin at `index`. Any
    // failure becomes an Exception "from bson error: <short name of type>" with the failure as its inner one.
    static Ref<Object> Deserialize(const TypeInfo& type, std::span<const uint8_t> bytes);
    static Ref<Object> Deserialize(const TypeInfo& type, std::span<const uint8_t> bytes, int index, int count);
    template <typename T>
    static BsonResult<T> Deserialize(std::span<const uint8_t> bytes) {
        try {
            Init();
            return bson::detail::Read<T>(bytes);
        } catch (const std::exception&) {
            throw Exception("from bson error: " + bson::detail::SimpleName<T>(), std::current_exception());
        }
    }
    template <typename T>
    static BsonResult<T> Deserialize(std::span<const uint8_t> bytes, int index, int count) {
        try {
            return Deserialize<T>(Slice(bytes, index, count));
        } catch (const ArgumentOutOfRangeException&) {
            throw Exception("from bson error: " + bson::detail::SimpleName<T>(), std::current_exception());
        }
    }

    // A deep copy through a document: a new object of t's own class with copies of its mapped members (for
    // an entity: the same Id, InstanceId 0, no parent, new copies of the entities of its saved sets).
    template <typename T>
    static BsonResult<T> Clone(const T& t) {
        return Deserialize<T>(Serialize(t));
    }

private:
    static void RegisterStructType(const std::type_info& type);
    static std::string JsonText(const std::vector<uint8_t>& bytes, const JsonWriterSettings& settings);
    // The `count` bytes that begin at `index`; a range outside `bytes` throws ArgumentOutOfRangeException.
    static std::span<const uint8_t> Slice(std::span<const uint8_t> bytes, int index, int count);
};

// The typed helpers of the save file. Failures are logged with Log.Error ("BsonHelper2.Serialize IO {0}" for
// an input/output error such as truncated bytes, "BsonHelper2.Serialize {0}" for any other; the same for
// Deserialize) and then thrown on unchanged.
class BsonHelper2 {
public:
    // The document of obj declared as T: no "_t" at the top when obj's class is T.
    template <typename T>
    static std::vector<uint8_t> Serialize(const T& obj) {
        try {
            BsonHelper::Init();
            return bson::detail::Write(obj, false);
        } catch (const std::exception& e) {
            LogFailure("BsonHelper2.Serialize", e);
            throw;
        }
    }

    template <typename T>
    static BsonResult<T> Deserialize(std::span<const uint8_t> bytes) {
        try {
            BsonHelper::Init();
            return bson::detail::Read<T>(bytes);
        } catch (const std::exception& e) {
            LogFailure("BsonHelper2.Deserialize", e);
            throw;
        }
    }

    // A new T from JSON text; failures pass unchanged.
    template <typename T>
    static BsonResult<T> DeserializeFromJson(const std::string& json) {
        BsonHelper::Init();
        return bson::detail::Read<T>(bson::DocumentFromJson(json));
    }

private:
    static void LogFailure(const char* operation, const std::exception& e);
};

}  // namespace forge
