/*
 * Moves table records between their binary form, memory and text by walking the fields in the
 * order each record lists them. Reading, writing and printing hand each field to the codec chosen
 * by its static type, and the codecs for nested records and lists call back into the same
 * operations, so nesting is handled by recursion. The bytes carry no field names, so reader and
 * writer must agree on order and types. A failed read rewinds the reader and adds its place to the
 * exception on the way out.
 */
#pragma once
// One codec per field type, and the record operations built on each record's field visitor: read, write,
// resolve, translate and the one-line text form.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "config/FloatVectors.h"
#include "config/IntFloatMap.h"
#include "config/RecordBase.h"
#include "config/TableReader.h"
#include "config/TableWriter.h"

namespace forge {

// Shortest text that reads back as the same value ("4.99", "1e+20"); "NaN", "Infinity", "-Infinity".
std::string FormatShortest(float v);
std::string FormatShortest(double v);

// Left without a body, so a field whose type has no specialisation stops the build.
template <class T>
struct FieldCodec;

namespace detail {
// A read that failed inside a field or a list element adds its place to the failure's "field" entry,
// innermost first, so that the whole path builds up on the way out: "Rewards[2].Count".
void NoteFieldFailure(Exception& e, const char* field);
void NoteElementFailure(Exception& e, std::int32_t index);
}  // namespace detail

template <>
struct FieldCodec<std::int32_t> {
    static void Read(TableReader& r, std::int32_t& v) { v = r.ReadInt(); }
    static void Write(TableWriter& w, std::int32_t v) { w.WriteInt(v); }
    static void Text(std::string& out, std::int32_t v) { out += std::to_string(v); }
};

template <>
struct FieldCodec<std::int64_t> {
    static void Read(TableReader& r, std::int64_t& v) { v = r.ReadLong(); }
    static void Write(TableWriter& w, std::int64_t v) { w.WriteLong(v); }
    static void Text(std::string& out, std::int64_t v) { out += std::to_string(v); }
};

template <>
struct FieldCodec<float> {
    static void Read(TableReader& r, float& v) { v = r.ReadFloat(); }
    static void Write(TableWriter& w, float v) { w.WriteFloat(v); }
    static void Text(std::string& out, float v) { out += FormatShortest(v); }
};

template <>
struct FieldCodec<double> {
    static void Read(TableReader& r, double& v) { v = r.ReadDouble(); }
    static void Write(TableWriter& w, double v) { w.WriteDouble(v); }
    static void Text(std::string& out, double v) { out += FormatShortest(v); }
};

template <>
struct FieldCodec<bool> {
    static void Read(TableReader& r, bool& v) { v = r.ReadBool(); }
    static void Write(TableWriter& w, bool v) { w.WriteBool(v); }
    static void Text(std::string& out, bool v) { out += v ? "True" : "False"; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(TableReader& r, std::string& v) { v = r.ReadString(); }
    static void Write(TableWriter& w, const std::string& v) { w.WriteString(v); }
    // Text goes out without quotes or escapes, so a string holding a comma or a brace makes the
    // printed record ambiguous; this form is for reading by eye, not for parsing.
    static void Text(std::string& out, const std::string& v) { out += v; }
};

template <>
struct FieldCodec<float2> {
    static void Read(TableReader& r, float2& v) { v = r.ReadFloat2(); }
    static void Write(TableWriter& w, const float2& v) { w.WriteFloat2(v); }
    // The components (1.5, 2) print as "float2(1.5f, 2f)".
    static void Text(std::string& out, const float2& v) {
        out += "float2(" + FormatShortest(v.x) + "f, " + FormatShortest(v.y) + "f)";
    }
};

template <>
struct FieldCodec<float3> {
    static void Read(TableReader& r, float3& v) { v = r.ReadFloat3(); }
    static void Write(TableWriter& w, const float3& v) { w.WriteFloat3(v); }
    static void Text(std::string& out, const float3& v) {
        out += "float3(" + FormatShortest(v.x) + "f, " + FormatShortest(v.y) + "f, " + FormatShortest(v.z) + "f)";
    }
};

// Any enum with a member list travels as its 32-bit number. Reading does not check membership, so
// a number outside the list survives a read and a write unchanged and prints as digits instead of
// a name.
template <ConfigEnum E>
struct FieldCodec<E> {
    static void Read(TableReader& r, E& v) { v = E(r.ReadInt()); }
    static void Write(TableWriter& w, E v) { w.WriteInt(std::int32_t(v)); }
    static void Text(std::string& out, E v) {
        if (auto name = EnumName(v)) {
            out += *name;
        } else {
            out += std::to_string(std::int32_t(v));
        }
    }
};

// Declared ahead because the record codec below calls it, while its definition follows the codecs.
template <ConfigRecord R>
void WriteRecord(TableWriter& w, const R& record);

// A nested record is stored in place, field after field, with no type id or length in front of it.
template <ConfigRecord R>
struct FieldCodec<R> {
    static void Read(TableReader& r, R& v) { ReadRecord(r, v); }
    static void Write(TableWriter& w, const R& v) { WriteRecord(w, v); }
    static void Text(std::string& out, const R& v) { out += v.ToString(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(TableReader& r, std::vector<T>& v) {
        std::int32_t start = r.ReaderIndex();
        // Stands outside the try because a failure of the count belongs to no element and must not
        // get an index.
        std::int32_t n = r.ReadCount();
        v.clear();
        v.reserve(std::size_t(n));
        // Declared outside the try so that the handler still knows which element failed.
        std::int32_t i = 0;
        try {
            // The element is added before it is read, so after a failure v holds the complete
            // elements and, last, the one that failed.
            for (; i < n; ++i) FieldCodec<T>::Read(r, v.emplace_back());
        } catch (Exception& e) {
            detail::NoteElementFailure(e, i);
            r.Rewind(start);
            throw;
        } catch (...) {
            // Exceptions of other types have no data entries to fill in, but the reader is still
            // put back before they pass on.
            r.Rewind(start);
            throw;
        }
    }
    static void Write(TableWriter& w, const std::vector<T>& v) {
        w.WriteSize(std::int32_t(v.size()));
        for (const T& e : v) FieldCodec<T>::Write(w, e);
    }
    static void Text(std::string& out, const std::vector<T>& v) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            FieldCodec<T>::Text(out, v[i]);
        }
        out += ']';
    }
};

template <>
struct FieldCodec<IntFloatMap> {
    static void Read(TableReader& r, IntFloatMap& v);
    static void Write(TableWriter& w, const IntFloatMap& v);
    static void Text(std::string& out, const IntFloatMap& v);
};

// Fields are read straight into the record, so after a failure those already read keep their new
// values; only the reader's position is restored.
template <ConfigRecord R>
void ReadRecord(TableReader& buf, R& record) {
    std::int32_t start = buf.ReaderIndex();
    try {
        record.Visit([&](const char* name, auto& field) {
            try {
                FieldCodec<std::remove_cvref_t<decltype(field)>>::Read(buf, field);
            } catch (Exception& e) {
                // A nested record or list has already added its own part of the path by now, so
                // this name belongs in front of it.
                detail::NoteFieldFailure(e, name);
                throw;
            }
        });
    } catch (...) {
        // Each level rewinds to its own start, the inner ones first, so the reader ends at the
        // beginning of the outermost record being read.
        buf.Rewind(start);
        throw;
    }
}

template <ConfigRecord R>
void WriteRecord(TableWriter& w, const R& record) {
    record.Visit([&](const char*, const auto& field) {
        FieldCodec<std::remove_cvref_t<decltype(field)>>::Write(w, field);
    });
}

namespace detail {
// Tells at compile time whether a field is a vector of records; vectors of numbers or strings, and
// a record held directly, give false.
template <class T>
struct IsRecordList : std::false_type {};
template <ConfigRecord R>
struct IsRecordList<std::vector<R>> : std::true_type {};
}  // namespace detail

// Calls f(element) for every record in the record's lists of records.
template <ConfigRecord R, class F>
void ForEachListedRecord(R& record, F&& f) {
    // The test must be if constexpr: the visitor is instantiated for every field type, and the
    // loop would not compile for a plain number.
    record.Visit([&](const char*, auto& field) {
        if constexpr (detail::IsRecordList<std::remove_cvref_t<decltype(field)>>::value) {
            for (auto& e : field) f(e);
        }
    });
}

// Lists of records pass the call on to each element; no field of this configuration refers to another
// table or holds a translated text, so nothing else changes.
template <ConfigRecord R>
void ResolveRecord(R& record, const TableMap& tables) {
    // An element's Resolve comes back to this function for its own lists, so records are reached
    // at any depth of listing.
    ForEachListedRecord(record, [&](auto& e) { e.Resolve(tables); });
}

template <ConfigRecord R>
void TranslateRecord(R& record, const TextTranslator& translator) {
    ForEachListedRecord(record, [&](auto& e) { e.TranslateText(translator); });
}

// "{ Id:1,Type:Money,Image:x,}": every field as name:value followed by a comma.
template <ConfigRecord R>
std::string RecordToString(const R& record) {
    std::string out = "{ ";
    record.Visit([&](const char* name, const auto& field) {
        out += name;
        out += ':';
        // A nested record prints through its ToString, which returns here, so a list of two gives
        // "Items:[{ Id:1,},{ Id:2,}],".
        FieldCodec<std::remove_cvref_t<decltype(field)>>::Text(out, field);
        out += ',';
    });
    out += '}';
    return out;
}

}  // namespace forge
