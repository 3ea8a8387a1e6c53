/*
 * Reads and writes config records as ordered JSON through JsonCodec specializations chosen by
 * field type. RecordFromJson and RecordToJson walk a record with Visit and pass a field to the
 * codec of its type; lists and nested records recurse through the same template. A path string
 * grows on the way down, so a JsonFieldError thrown deep inside a list names the exact spot.
 * Reading is strict about types and ranges, and the special float texts and enumeration numbers
 * that writing produces are accepted again on reading.
 */
#pragma once
// The JSON binding of the records, made from each record's field visitor: a record is an object of its
// fields by name, lists are arrays, vectors are [x, y(, z)], an int -> float map is an object with the keys
// as strings, enumerations are written by member name and read by name or number.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/FieldTypes.h"
#include "config/RecordOps.h"

namespace forge::tablegen {

using Json = nlohmann::ordered_json;

// A source value that does not fit its field; `path` names the field ("Rewards[1].Type").
class JsonFieldError : public std::runtime_error {
public:
    // The message leaves the path out, so a catcher that wants both in its text has to add Path()
    // itself.
    JsonFieldError(std::string path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Field defaults of a keyed table's rows: fields the row leaves out are taken from here.
struct RowDefaults {
    // Null means there are no defaults, and a field the row leaves out is then an error. The
    // pointer is borrowed: the JSON it names must outlive the read.
    const Json* values = nullptr;
};

// Declared without a body, so a record field of a type that has no specialization below stops the
// build instead of being skipped at run time.
template <class T>
struct JsonCodec;

namespace detail {

// At the top level the base is empty and no dot is written: "" and "Type" give "Type", while
// "Rewards[1]" and "Type" give "Rewards[1].Type".
inline std::string JoinPath(const std::string& base, const std::string& name) {
    return base.empty() ? name : base + "." + name;
}

template <class I>
I JsonInteger(const Json& j, const std::string& path) {
    // The library counts unsigned numbers as integers too, so the inner test tells the two storage
    // forms apart. A number written with a fraction or exponent, even 5.0, is stored as a float
    // and is refused.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            // The limit is compared in 64 bits before narrowing. For a 32-bit field 3000000000 is
            // above 2147483647, so it falls through to the error instead of wrapping to a negative
            // number.
            if (u <= std::uint64_t(std::numeric_limits<I>::max())) return I(u);
        } else {
            auto s = j.get<std::int64_t>();
            if (s >= std::int64_t(std::numeric_limits<I>::min()) && s <= std::int64_t(std::numeric_limits<I>::max()))
                return I(s);
        }
        throw JsonFieldError(path, "the number " + j.dump() + " does not fit the field's integer type");
    }
    throw JsonFieldError(path, "expected an integer, found " + j.dump());
}

template <class F>
F JsonFloat(const Json& j, const std::string& path) {
    // Whole numbers are accepted as well, so a source may write 5 for a float field.
    if (j.is_number()) {
        // A number too large for a float field would come out infinite (1e300 in a float).
        const double d = j.get<double>();
        const F v = F(d);
        if (std::isinf(v) && std::isfinite(d)) {
            throw JsonFieldError(path, "the number " + j.dump() + " does not fit the field's float type");
        }
        return v;
    }
    // JSON has no literal for these three values; the spellings match what FloatJson writes, which
    // keeps a dump readable by this codec.
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<F>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<F>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
    }
    throw JsonFieldError(path, "expected a number, found " + j.dump());
}

// Numbers go out as their shortest text, so a float 4.99 is written 4.99 and not 4.989999771118164.
template <class F>
Json FloatJson(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Storing the float itself would widen it to a double first and bring the long digits back.
    // Parsing the short text stores the double nearest to 4.99 instead.
    return Json::parse(FormatShortest(v));
}

}  // namespace detail

template <>
struct JsonCodec<std::int32_t> {
    static void From(const Json& j, std::int32_t& v, const std::string& path) {
        v = detail::JsonInteger<std::int32_t>(j, path);
    }
    static Json To(std::int32_t v) { return v; }
};

template <>
struct JsonCodec<std::int64_t> {
    static void From(const Json& j, std::int64_t& v, const std::string& path) {
        v = detail::JsonInteger<std::int64_t>(j, path);
    }
    static Json To(std::int64_t v) { return v; }
};

template <>
struct JsonCodec<float> {
    static void From(const Json& j, float& v, const std::string& path) { v = detail::JsonFloat<float>(j, path); }
    static Json To(float v) { return detail::FloatJson(v); }
};

template <>
struct JsonCodec<double> {
    static void From(const Json& j, double& v, const std::string& path) { v = detail::JsonFloat<double>(j, path); }
    static Json To(double v) { return detail::FloatJson(v); }
};

template <>
struct JsonCodec<bool> {
    static void From(const Json& j, bool& v, const std::string& path) {
        // Numbers are not taken as truth values: 0 and 1 are refused.
        if (!j.is_boolean()) throw JsonFieldError(path, "expected true or false, found " + j.dump());
        v = j.get<bool>();
    }
    static Json To(bool v) { return v; }
};

template <>
struct JsonCodec<std::string> {
    static void From(const Json& j, std::string& v, const std::string& path) {
        if (!j.is_string()) throw JsonFieldError(path, "expected a string, found " + j.dump());
        v = j.get<std::string>();
    }
    static Json To(const std::string& v) { return v; }
};

template <>
struct JsonCodec<float2> {
    static void From(const Json& j, float2& v, const std::string& path) {
        // The size is tested before indexing, because reading past the end of a const JSON array
        // is undefined. An error in one component carries the path of the whole vector.
        if (!j.is_array() || j.size() != 2) throw JsonFieldError(path, "expected [x, y], found " + j.dump());
        v.x = detail::JsonFloat<float>(j[0], path);
        v.y = detail::JsonFloat<float>(j[1], path);
    }
    static Json To(const float2& v) { return Json::array({detail::FloatJson(v.x), detail::FloatJson(v.y)}); }
};

template <>
struct JsonCodec<float3> {
    static void From(const Json& j, float3& v, const std::string& path) {
        if (!j.is_array() || j.size() != 3) throw JsonFieldError(path, "expected [x, y, z], found " + j.dump());
        v.x = detail::JsonFloat<float>(j[0], path);
        v.y = detail::JsonFloat<float>(j[1], path);
        v.z = detail::JsonFloat<float>(j[2], path);
    }
    static Json To(const float3& v) {
        return Json::array({detail::FloatJson(v.x), detail::FloatJson(v.y), detail::FloatJson(v.z)});
    }
};

template <ConfigEnum E>
struct JsonCodec<E> {
    static void From(const Json& j, E& v, const std::string& path) {
        if (j.is_string()) {
            auto e = EnumFromName<E>(j.get_ref<const std::string&>());
            if (!e) {
                std::string names;
                for (const EnumMember& m : ConfigEnumMembers(E{})) names += (names.empty() ? "" : ", ") + std::string(m.name);
                throw JsonFieldError(path, "unknown member " + j.dump() + " (members: " + names + ")");
            }
            v = *e;
            return;
        }
        // A number is range-checked but need not belong to a member; the validator's enum-member
        // rule judges that for the fields where a reader depends on it.
        v = E(detail::JsonInteger<std::int32_t>(j, path));
    }
    static Json To(E v) {
        // A value without a name goes out as its number, which From accepts, so it survives a dump
        // and a compile.
        if (auto name = EnumName(v)) return std::string(*name);
        return std::int32_t(v);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static void From(const Json& j, std::vector<T>& v, const std::string& path) {
        if (!j.is_array()) throw JsonFieldError(path, "expected a list, found " + j.dump());
        // Clearing first makes resize build fresh elements, so nothing of the old contents
        // remains.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            JsonCodec<T>::From(j[i], v[i], path + "[" + std::to_string(i) + "]");
        }
    }
    static Json To(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(JsonCodec<T>::To(e));
        return out;
    }
};

template <>
struct JsonCodec<IntFloatMap> {
    static void From(const Json& j, IntFloatMap& v, const std::string& path) {
        if (!j.is_object()) throw JsonFieldError(path, "expected an object of int keys, found " + j.dump());
        // The map starts empty, so a refused Insert below means a repeat within this object and
        // not a leftover from before.
        v = IntFloatMap();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            std::int32_t key = 0;
            // from_chars skips no blanks and takes no plus sign. The end pointer must reach the
            // end of the key, or "12a" would pass as 12; a key beyond 32 bits fails through the
            // error code.
            auto res = std::from_chars(k.data(), k.data() + k.size(), key);
            std::string at = path + "[" + k + "]";
            if (res.ec != std::errc() || res.ptr != k.data() + k.size()) {
                throw JsonFieldError(at, "the key \"" + k + "\" is not an integer");
            }
            // Two different JSON keys can be the same integer: "1" and "01" are distinct texts,
            // yet the second one finds key 1 taken.
            if (!v.Insert(key, detail::JsonFloat<float>(it.value(), at))) {
                throw JsonFieldError(at, "the key " + k + " is given twice");
            }
        }
    }
    static Json To(const IntFloatMap& v) {
        Json out = Json::object();
        for (const auto& [key, value] : v) out[std::to_string(key)] = detail::FloatJson(value);
        return out;
    }
};

// Fails on a key of `j` that names no field of R.
template <ConfigRecord R>
void CheckFieldNames(const Json& j, const std::string& path) {
    // A default-made record serves to list the field names, since Visit needs an object to walk.
    R probe;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // Visit runs through the whole record, so a match is carried along in the flag rather than
        // ending the walk.
        probe.Visit([&](const char* name, auto&) { known = known || it.key() == name; });
        if (!known) throw JsonFieldError(detail::JoinPath(path, it.key()), "unknown field");
    }
}

// Reads a record from its object: every field must be given (by the row or its defaults) and no other key
// may appear.
template <ConfigRecord R>
void RecordFromJson(const Json& j, R& r, const std::string& path, RowDefaults defaults = {}) {
    if (!j.is_object()) throw JsonFieldError(path, "expected an object of fields, found " + j.dump());
    // Unknown keys are looked for before missing fields, so a misspelt name is reported as written
    // and not as the absence of the right one.
    CheckFieldNames<R>(j, path);
    r.Visit([&](const char* name, auto& field) {
        std::string at = detail::JoinPath(path, name);
        const Json* value = nullptr;
        // The row's own value wins over the default. An explicit null counts as given: it reaches
        // the codec and fails there as a wrong type.
        if (auto it = j.find(name); it != j.end()) {
            value = &*it;
        } else if (defaults.values) {
            if (auto d = defaults.values->find(name); d != defaults.values->end()) value = &*d;
        }
        if (!value) throw JsonFieldError(at, "missing field");
        JsonCodec<std::remove_cvref_t<decltype(field)>>::From(*value, field, at);
    });
}

template <ConfigRecord R>
Json RecordToJson(const R& r) {
    // Starting from an object makes a record without fields come out as {} and not as null. The
    // ordered JSON type keeps the fields in Visit order.
    Json out = Json::object();
    r.Visit([&](const char* name, const auto& field) {
        out[name] = JsonCodec<std::remove_cvref_t<decltype(field)>>::To(field);
    });
    return out;
}

template <ConfigRecord R>
struct JsonCodec<R> {
    // No defaults are passed on, so a record nested in a field has to list its fields in full even
    // inside a row that has defaults.
    static void From(const Json& j, R& v, const std::string& path) { RecordFromJson(j, v, path); }
    static Json To(const R& v) { return RecordToJson(v); }
};

}  // namespace forge::tablegen
