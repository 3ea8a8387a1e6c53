#pragma once
// Class maps: which members of a class become which elements of its BSON document, and in what order.
//
// A saved entity class lists its saved fields once, after declaring them, in declaration order:
//
//     class Wallet : public Entity, public ISerializeToEntity {
//         FORGE_ENTITY(Wallet, Entity)
//         double money = 0;
//         int64_t lastLoginTime = 0;       // `long` fields are int64_t: always written as int64
//         std::vector<EntityInfo> tables;
//         Ref<Entity> shownBy;             // not listed: never saved
//         FORGE_FIELDS(money, lastLoginTime, tables)
//     };
//
// A plain record (a value type held in entity fields) names itself and its fields in one line:
//
//     struct EntityInfo {
//         int32_t worldConfigId = 0;
//         int32_t selfConfigId = 0;
//         FORGE_RECORD(EntityInfo, worldConfigId, selfConfigId)
//     };
//
// The document of an entity holds "_t" (the short class name, only where the class differs from the declared
// one), "_id" (left out when 0), "Children" and "C" (the saved sets; left out when absent, [] when empty),
// then the listed fields of each class from Entity down. A list out of declaration order, a field listed
// twice, a field type without an encoding or FORGE_FIELDS in a class not declared with FORGE_ENTITY fail to
// compile; an object of a class without a class map fails loudly when it reaches the writer.
//
// Field types and their elements: bool (bool); int32_t and smaller integers, enumerations (int32; an
// enumeration over a 64-bit type: int64); int64_t (int64, always); float (widened to double) and double;
// std::string (UTF-8 string); std::vector and CsHashSet (array); std::optional, std::unique_ptr and
// std::shared_ptr (null when empty); Ref<E> of an entity or other Object class (null, or the object's document,
// with "_t" when its class is not E); records (embedded document); eng::Vec2, Vec3, Vec4 and Quat (the struct
// encoder's documents).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Type.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Object.h"
#include "runtime/serialize/BsonDocument.h"
#include "runtime/serialize/BsonErrors.h"

namespace forge::bson {

// One mapped member: its element name and how it is written and read. `self` points at the object as the
// map's root class (Object for entity classes, the record itself for records).
class MemberCodec {
public:
    explicit MemberCodec(std::string name) : name_(std::move(name)) {}
    virtual ~MemberCodec() = default;
    const std::string& Name() const { return name_; }
    // Writes the member's element; a member may leave itself out ("_id" when 0, an absent saved set).
    virtual void Write(const void* self, BsonWriter& doc) const = 0;
    virtual void Read(void* self, const BsonValue& element) const = 0;

private:
    std::string name_;
};

// The class map of one class: its discriminator and its members, those of its base classes first.
class ClassMap {
public:
    std::string discriminator;       // the short class name
    const TypeInfo* type = nullptr;  // null for records
    const ClassMap* base = nullptr;
    std::vector<std::unique_ptr<MemberCodec>> own;  // declared by the class itself, in order

    // Takes the base's members, then the class's own; two members with one element name (or one named
    // "_t") throw BsonSerializationException.
    void Seal();
    const std::vector<const MemberCodec*>& Members() const { return members_; }
    const MemberCodec* Find(std::string_view element) const;

private:
    std::vector<const MemberCodec*> members_;
    std::unordered_map<std::string_view, const MemberCodec*> byName_;
};

// --- object and record documents (BsonClassMap.cpp) ---------------------------------------------------------

// The class map of an Object class; built by the set-up for every class of the class table.
const ClassMap& ObjectClassMap(const TypeInfo& type);
// Writes "_t" (when the object's class is not `declared`; null declares any object) and the object's members
// into the open document `doc`.
void WriteObjectBody(BsonWriter& doc, const Object& obj, const TypeInfo* declared);
// The object's document under `key`.
void WriteObject(BsonWriter& w, std::string_view key, const Object& obj, const TypeInfo* declared);
// A new object of `declared`, or of the subclass that the document's "_t" names.
Ref<Object> ReadObject(const BsonValue& doc, const TypeInfo& declared);

void WriteRecordBody(BsonWriter& doc, const ClassMap& map, const void* record, bool withDiscriminator);
void ReadRecordBody(const BsonValue& doc, const ClassMap& map, void* record);

// --- the struct encoder -------------------------------------------------------------------------------------

// The fields of the engine's small vectors, in declaration order.
template <typename T>
struct StructFields;
template <>
struct StructFields<eng::Vec2> {
    template <typename V>
    static void Visit(V&& v) {
        v("x", &eng::Vec2::x);
        v("y", &eng::Vec2::y);
    }
};
template <>
struct StructFields<eng::Vec3> {
    template <typename V>
    static void Visit(V&& v) {
        v("x", &eng::Vec3::x);
        v("y", &eng::Vec3::y);
        v("z", &eng::Vec3::z);
    }
};
template <>
struct StructFields<eng::Vec4> {
    template <typename V>
    static void Visit(V&& v) {
        v("x", &eng::Vec4::x);
        v("y", &eng::Vec4::y);
        v("z", &eng::Vec4::z);
        v("w", &eng::Vec4::w);
    }
};

template <typename T>
void WriteValue(BsonWriter& w, std::string_view key, const T& value);
template <typename T>
void ReadValue(const BsonValue& element, T& out);

// Encodes a small value type as a document of its fields. Reading starts from all zeros, takes the elements
// that name a field in any order and skips the others.
template <typename T>
class StructCodec {
public:
    static void Serialize(BsonWriter& w, std::string_view key, const T& value) {
        w.Document(key, [&](BsonWriter& doc) { WriteFields(doc, value); });
    }
    static void WriteFields(BsonWriter& doc, const T& value) {
        StructFields<T>::Visit([&](std::string_view name, auto T::*field) { WriteValue(doc, name, value.*field); });
    }
    static T Deserialize(const BsonValue& doc) {
        if (doc.Type() != BsonType::Document) doc.Mismatch("document");
        T out{};
        doc.ForEach([&](const BsonValue& e) {
            StructFields<T>::Visit([&](std::string_view name, auto T::*field) {
                if (e.Key() == name) ReadValue(e, out.*field);
            });
        });
        return out;
    }
};

// A rotation is written as its one four-component field, "value".
template <>
class StructCodec<eng::Quat> {
public:
    static void Serialize(BsonWriter& w, std::string_view key, const eng::Quat& q) {
        w.Document(key, [&](BsonWriter& doc) { WriteFields(doc, q); });
    }
    static void WriteFields(BsonWriter& doc, const eng::Quat& q) {
        StructCodec<eng::Vec4>::Serialize(doc, "value", eng::Vec4{q.x, q.y, q.z, q.w});
    }
    static eng::Quat Deserialize(const BsonValue& doc) {
        if (doc.Type() != BsonType::Document) doc.Mismatch("document");
        eng::Vec4 value{};
        doc.ForEach([&](const BsonValue& e) {
            if (e.Key() == "value") value = StructCodec<eng::Vec4>::Deserialize(e);
        });
        return {value.x, value.y, value.z, value.w};
    }
};

// --- element encodings by C++ type --------------------------------------------------------------------------

namespace detail {

template <typename T>
inline constexpr bool kAlwaysFalse = false;

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsHashSet : std::false_type {};
template <typename T, typename H, typename E>
struct IsHashSet<CsHashSet<T, H, E>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

template <typename T>
struct IsOwningPointer : std::false_type {};
template <typename T>
struct IsOwningPointer<std::unique_ptr<T>> : std::true_type {};
template <typename T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};

template <typename T>
concept Record = requires { T::ForgeBsonRecordName; };

template <typename T>
concept Struct = requires { sizeof(StructFields<T>); } || std::is_same_v<T, eng::Quat>;

template <typename T>
void ReadIntoRange(const BsonValue& element, T& out, int64_t value) {
    if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        element.Fail(std::to_string(value) + " is out of range");
    }
    out = static_cast<T>(value);
}

}  // namespace detail

template <typename T>
const ClassMap& RecordClassMap();

template <typename T>
void WriteValue(BsonWriter& w, std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(key, value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (sizeof(U) > 4) {
            w.Int64(key, static_cast<int64_t>(value));
        } else {
            w.Int32(key, static_cast<int32_t>(value));
        }
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < 4 || (std::is_signed_v<T> && (sizeof(T) == 4 || sizeof(T) == 8)),
                      "unsigned 32- and 64-bit integers have no BSON encoding; use int32_t or int64_t");
        if constexpr (sizeof(T) == 8) {
            w.Int64(key, value);
        } else {
            w.Int32(key, static_cast<int32_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        w.Double(key, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(key, value);
    } else if constexpr (detail::IsVector<T>::value || detail::IsHashSet<T>::value) {
        w.Array(key, [&](BsonWriter& array) {
            for (const auto& item : value) WriteValue(array, array.NextKey(), item);
        });
    } else if constexpr (detail::IsOptional<T>::value || detail::IsOwningPointer<T>::value) {
        if (value) {
            WriteValue(w, key, *value);
        } else {
            w.Null(key);
        }
    } else if constexpr (detail::IsRef<T>::value) {
        using E = std::remove_cv_t<std::remove_pointer_t<decltype(value.get())>>;
        static_assert(std::is_base_of_v<Object, E>, "a Ref field must hold an entity or another Object class");
        if (value) {
            WriteObject(w, key, *value, &E::StaticType());
        } else {
            w.Null(key);
        }
    } else if constexpr (detail::Record<T>) {
        w.Document(key, [&](BsonWriter& doc) { WriteRecordBody(doc, RecordClassMap<T>(), &value, false); });
    } else if constexpr (detail::Struct<T>) {
        StructCodec<T>::Serialize(w, key, value);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "this field type has no BSON encoding (see BsonClassMap.h)");
    }
}

template <typename T>
void ReadValue(const BsonValue& element, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = element.Bool();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw{};
        detail::ReadIntoRange(element, raw, sizeof(U) > 4 ? element.Int64() : element.Int32());
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 8) {
            out = element.Int64();
        } else {
            detail::ReadIntoRange(element, out, element.Int32());
        }
    } else if constexpr (std::is_same_v<T, float>) {
        out = element.Float();
    } else if constexpr (std::is_same_v<T, double>) {
        out = element.Double();
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Text is never null here: a null element reads as empty text.
        out = element.IsNull() ? std::string() : element.String();
    } else if constexpr (detail::IsVector<T>::value || detail::IsHashSet<T>::value) {
        T items;
        if (!element.IsNull()) {
            if (element.Type() != BsonType::Array) element.Mismatch("array");
            element.ForEach([&](const BsonValue& e) {
                typename T::value_type item{};
                if constexpr (detail::IsHashSet<T>::value && detail::IsRef<typename T::value_type>::value) {
                    // A set of entities never holds null; one read from a file would break whoever walks it.
                    if (e.IsNull()) e.Fail("null in a set of objects");
                }
                ReadValue(e, item);
                if constexpr (detail::IsVector<T>::value) {
                    items.push_back(std::move(item));
                } else {
                    items.Add(item);
                }
            });
        }
        out = std::move(items);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (element.IsNull()) {
            out.reset();
        } else {
            typename T::value_type item{};
            ReadValue(element, item);
            out = std::move(item);
        }
    } else if constexpr (detail::IsOwningPointer<T>::value) {
        if (element.IsNull()) {
            out.reset();
        } else {
            T item(new typename T::element_type{});
            ReadValue(element, *item);
            out = std::move(item);
        }
    } else if constexpr (detail::IsRef<T>::value) {
        using E = std::remove_cv_t<std::remove_pointer_t<decltype(out.get())>>;
        if (element.IsNull()) {
            out = nullptr;
        } else {
            Ref<Object> obj = ReadObject(element, E::StaticType());
            E* typed = ClassCast<E>(obj.get(), obj->GetType());
            if (!typed) element.Fail("the document's class is not a " + E::StaticType().shortName);
            out = Ref<E>(typed);
        }
    } else if constexpr (detail::Record<T>) {
        // A record is a value here, never null: a null element reads as a new record.
        T record{};
        if (!element.IsNull()) ReadRecordBody(element, RecordClassMap<T>(), &record);
        out = std::move(record);
    } else if constexpr (detail::Struct<T>) {
        out = StructCodec<T>::Deserialize(element);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "this field type has no BSON encoding (see BsonClassMap.h)");
    }
}

// --- declared field lists -----------------------------------------------------------------------------------

// A listed field of class C, reached from `self` as a `Root` (Object for entity classes).
template <typename Root, typename C, typename F>
class FieldCodec final : public MemberCodec {
public:
    FieldCodec(std::string name, F C::*field) : MemberCodec(std::move(name)), field_(field) {}
    void Write(const void* self, BsonWriter& doc) const override {
        WriteValue(doc, Name(), static_cast<const C&>(*static_cast<const Root*>(self)).*field_);
    }
    void Read(void* self, const BsonValue& element) const override {
        ReadValue(element, static_cast<C&>(*static_cast<Root*>(self)).*field_);
    }

private:
    F C::*field_;
};

template <typename Root, typename C>
struct FieldCollector {
    std::vector<std::unique_ptr<MemberCodec>>& members;
    template <typename F>
    void Field(const char* name, F C::*field) {
        members.push_back(std::make_unique<FieldCodec<Root, C, F>>(name, field));
    }
};

// The own fields of an Object class, as its FORGE_FIELDS list gives them.
struct OwnFieldList {
    const std::type_info* type;
    std::vector<std::unique_ptr<MemberCodec>> members;
};

// Enters a class's field list for the set-up; used by FORGE_FIELDS only.
class FieldsRegistrar {
public:
    explicit FieldsRegistrar(OwnFieldList (*fields)()) noexcept;
};
// Builds the class map of every Object class of the class table (once); the codec's set-up calls it. A field
// list of a class outside the table, or two members under one element name, throw BsonSerializationException.
void BuildObjectClassMaps();

template <typename C>
OwnFieldList OwnFieldsOf() {
    OwnFieldList list{&typeid(C), {}};
    FieldCollector<Object, C> collector{list.members};
    C::ForgeBsonFields(collector);
    return list;
}

template <typename T>
const ClassMap& RecordClassMap() {
    // Built on first use and kept for the run.
    static const ClassMap map = [] {
        ClassMap m;
        m.discriminator = T::ForgeBsonRecordName;
        FieldCollector<T, T> collector{m.own};
        T::ForgeBsonFields(collector);
        m.Seal();
        return m;
    }();
    return map;
}

namespace detail {
constexpr bool StrictlyAscending(std::initializer_list<size_t> offsets) {
    const size_t* previous = nullptr;
    for (const size_t& o : offsets) {
        if (previous && o <= *previous) return false;
        previous = &o;
    }
    return true;
}
}  // namespace detail

}  // namespace forge::bson

// --- the declaration macros ---------------------------------------------------------------------------------

#define FORGE_PP_PARENS_ ()
#define FORGE_PP_EXPAND_(...) FORGE_PP_EXPAND3_(FORGE_PP_EXPAND3_(FORGE_PP_EXPAND3_(FORGE_PP_EXPAND3_(__VA_ARGS__))))
#define FORGE_PP_EXPAND3_(...) FORGE_PP_EXPAND2_(FORGE_PP_EXPAND2_(FORGE_PP_EXPAND2_(FORGE_PP_EXPAND2_(__VA_ARGS__))))
#define FORGE_PP_EXPAND2_(...) FORGE_PP_EXPAND1_(FORGE_PP_EXPAND1_(FORGE_PP_EXPAND1_(FORGE_PP_EXPAND1_(__VA_ARGS__))))
#define FORGE_PP_EXPAND1_(...) __VA_ARGS__
// Applies m to each argument (up to 256 of them).
#define FORGE_PP_FOR_EACH_(m, ...) __VA_OPT__(FORGE_PP_EXPAND_(FORGE_PP_FOR_EACH_STEP_(m, __VA_ARGS__)))
#define FORGE_PP_FOR_EACH_STEP_(m, a, ...) m(a) __VA_OPT__(FORGE_PP_FOR_EACH_AGAIN_ FORGE_PP_PARENS_(m, __VA_ARGS__))
#define FORGE_PP_FOR_EACH_AGAIN_() FORGE_PP_FOR_EACH_STEP_

#define FORGE_BSON_FIELD_(f) forgeFields.Field(#f, &ForgeBsonSelf::f);
#define FORGE_BSON_OFFSET_(f) offsetof(ForgeBsonSelf, f),

// The members shared by both macros. The order check runs in a member function body, where the class is
// complete; offsetof on a class that is not standard-layout is fine for the classes allowed here (no virtual
// bases) but draws a warning, silenced around it.
#define FORGE_BSON_FIELD_LIST_(Self, ...)                                                                     \
public:                                                                                                       \
    using ForgeBsonSelf = Self;                                                                               \
    template <typename ForgeCollector>                                                                        \
    static void ForgeBsonFields([[maybe_unused]] ForgeCollector& forgeFields) {                               \
        FORGE_PP_FOR_EACH_(FORGE_BSON_FIELD_, __VA_ARGS__)                                                    \
    }                                                                                                         \
    void ForgeBsonCheckFields_() const {                                                                      \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, ForgeBsonSelf>,                    \
                      "FORGE_FIELDS in a class not declared with FORGE_ENTITY (or a FORGE_RECORD of another name)"); \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")               \
        static_assert(::forge::bson::detail::StrictlyAscending({FORGE_PP_FOR_EACH_(FORGE_BSON_OFFSET_, __VA_ARGS__)}), \
                      "list each saved field once, in declaration order");                                    \
        _Pragma("GCC diagnostic pop")                                                                         \
    }

// Lists the saved fields of an entity (or other Object) class, in declaration order; put it after them.
// A class without saved fields of its own needs none.
#define FORGE_FIELDS(...)                                                                                     \
    FORGE_BSON_FIELD_LIST_(ForgeSelf __VA_OPT__(, ) __VA_ARGS__)                                              \
                                                                                                              \
private:                                                                                                      \
    inline static const ::forge::bson::FieldsRegistrar forgeBsonFieldsRegistrar_{                            \
        &::forge::bson::OwnFieldsOf<ForgeSelf>};                                                              \
                                                                                                              \
public:

// Declares a plain record: its name (the "_t" it answers to) and its saved fields, in declaration order.
#define FORGE_RECORD(Name, ...)                                                                               \
    FORGE_BSON_FIELD_LIST_(Name __VA_OPT__(, ) __VA_ARGS__)                                                   \
    static constexpr const char* ForgeBsonRecordName = #Name;
