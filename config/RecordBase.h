#pragma once
// The record and enumeration families of the configuration tables. Each record lists its fields once, in
// file order, as an X-macro; CONFIG_RECORD turns that list into the members, the reader, the field visitor
// (from which the writer, the JSON binding and the text form are made) and the pinned field count, so the
// layouts of reader and writer cannot drift apart.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace forge {

class TableReader;
class TableBase;

// Registry name -> table, handed to the resolve pass while the registry is built.
using TableMap = std::unordered_map<std::string, const TableBase*>;
// (key, origin text) -> translated text.
using TextTranslator = std::function<std::string(const std::string& key, const std::string& originText)>;

class RecordBase {
public:
    virtual ~RecordBase() = default;
    virtual std::int32_t GetTypeId() const = 0;

protected:
    RecordBase() = default;
    RecordBase(const RecordBase&) = default;
    RecordBase& operator=(const RecordBase&) = default;
    RecordBase(RecordBase&&) = default;
    RecordBase& operator=(RecordBase&&) = default;
    friend bool operator==(const RecordBase&, const RecordBase&) { return true; }
};

// h <- h * 31 + c over the name's characters, wrapping at 32 bits (the names are ASCII, so their UTF-16
// units are their bytes).
constexpr std::int32_t ConfigTypeId(std::string_view configName) {
    std::uint32_t h = 0;
    for (char c : configName) h = h * 31u + std::uint32_t(std::uint8_t(c));
    return std::int32_t(h);
}

template <class T>
concept ConfigRecord = std::is_base_of_v<RecordBase, T> && requires { T::kFieldCount; };

struct EnumMember {
    std::string_view name;
    std::int32_t value;
};

template <class T>
concept ConfigEnum = std::is_enum_v<T> && requires(T v) { ConfigEnumMembers(v); };

// The member name of `v`, or none when the value is no member (such values are kept as read).
template <ConfigEnum E>
constexpr std::optional<std::string_view> EnumName(E v) {
    for (const EnumMember& m : ConfigEnumMembers(E{})) {
        if (m.value == std::int32_t(v)) return m.name;
    }
    return std::nullopt;
}

template <ConfigEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumMember& m : ConfigEnumMembers(E{})) {
        if (m.name == name) return E(m.value);
    }
    return std::nullopt;
}

template <ConfigEnum E>
constexpr bool IsEnumMember(E v) {
    return EnumName(v).has_value();
}

// Defined in RecordOps.h; declared here so that the generated members can name them.
template <ConfigRecord R>
void ReadRecord(TableReader& buf, R& record);
template <ConfigRecord R>
void ResolveRecord(R& record, const TableMap& tables);
template <ConfigRecord R>
void TranslateRecord(R& record, const TextTranslator& translator);
template <ConfigRecord R>
std::string RecordToString(const R& record);

}  // namespace forge

#define FORGE_ENUM_MEMBER_(name, value) name = value,
#define FORGE_ENUM_ENTRY_(name, value) ::forge::EnumMember{#name, value},

// CONFIG_ENUM(Name, MEMBERS): MEMBERS(E) lists E(member, value) for every member.
#define CONFIG_ENUM(Name, MEMBERS)                                              \
    enum class Name : std::int32_t { MEMBERS(FORGE_ENUM_MEMBER_) };            \
    constexpr auto ConfigEnumMembers(Name) { return std::array{MEMBERS(FORGE_ENUM_ENTRY_)}; }

#define FORGE_FIELD_DECL_(type, name) type name{};
#define FORGE_FIELD_VISIT_(type, name) v(#name, name);
#define FORGE_FIELD_COUNT_(type, name) +1

// CONFIG_RECORD(Class, "config name", FIELDS, count): FIELDS(F) lists F(type, Name) for every field in
// file order; count pins the number of fields.
#define CONFIG_RECORD(Class, ConfigName, FIELDS, Count)                                              \
    class Class final : public ::forge::RecordBase {                                                 \
    public:                                                                                          \
        FIELDS(FORGE_FIELD_DECL_)                                                                    \
        static constexpr std::string_view kConfigName = ConfigName;                                  \
        static constexpr std::int32_t kTypeId = ::forge::ConfigTypeId(ConfigName);                   \
        static constexpr std::size_t kFieldCount = 0 FIELDS(FORGE_FIELD_COUNT_);                     \
        static_assert(kFieldCount == (Count), #Class " must have " #Count " fields");                \
        Class() = default;                                                                           \
        explicit Class(::forge::TableReader& buf);                                                   \
        static Class Deserialize##Class(::forge::TableReader& buf) { return Class(buf); }            \
        std::int32_t GetTypeId() const override { return kTypeId; }                                  \
        template <class V>                                                                           \
        void Visit(V&& v) {                                                                          \
            FIELDS(FORGE_FIELD_VISIT_)                                                               \
        }                                                                                            \
        template <class V>                                                                           \
        void Visit(V&& v) const {                                                                    \
            FIELDS(FORGE_FIELD_VISIT_)                                                               \
        }                                                                                            \
        void Resolve(const ::forge::TableMap& tables);                                               \
        void TranslateText(const ::forge::TextTranslator& t);                                        \
        std::string ToString() const;                                                                \
        friend bool operator==(const Class&, const Class&) = default;                                \
    }

// CONFIG_RECORD_MEMBERS(Class): the members of a CONFIG_RECORD class that read, resolve, translate and print
// it, defined once in the source file of its header (with RecordOps.h included), so that the files that only
// read the tables do not instantiate the record operations again.
#define CONFIG_RECORD_MEMBERS(Class)                                                                   \
    Class::Class(::forge::TableReader& buf) { ::forge::ReadRecord(buf, *this); }                       \
    void Class::Resolve(const ::forge::TableMap& tables) { ::forge::ResolveRecord(*this, tables); }    \
    void Class::TranslateText(const ::forge::TextTranslator& t) { ::forge::TranslateRecord(*this, t); } \
    std::string Class::ToString() const { return ::forge::RecordToString(*this); }
