/*
 * Translates between JSON sources and table bytes for any registered table type, choosing the
 * keyed or single-row form at compile time. A file key enters through a CompilePart or DumpPart
 * function, which expands the registry list into a chain of key comparisons; a match fills `out`
 * and returns true, and false means the key belongs to another part. Compiling goes from JSON to a
 * record and then to a TableWriter, while dumping reads through the table class itself. Field
 * errors met while compiling are rethrown as SourceError with the file and, for keyed tables, the
 * row. Nothing is shared between calls.
 */
#pragma once
// The compile and dump steps of one table type, and the four parts that instantiate them: each part holds the
// tables whose registry index leaves that remainder by four, so that the sixty instantiations, the slowest
// code of the build, compile in parallel. TableSource.cpp asks the parts in turn.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "config/Tables.h"
#include "tools/tablegen/TableSource.h"

namespace forge::tablegen {
namespace codec {


// Labels a row for error messages: the row at index 3 with an Id of 12 becomes "rows[3] (Id 12)".
// It runs on rows that failed to convert, so it assumes nothing about them: a row that is no
// object gets the index alone, and a key that is neither integer nor string is left out. Strings
// are fetched with get because dump would put quotes around them.
inline std::string RowName(std::size_t index, const Json& row) {
    std::string name = "rows[" + std::to_string(index) + "]";
    if (row.is_object()) {
        for (const char* key : {"Id", "Key"}) {
            if (auto it = row.find(key); it != row.end() && (it->is_number_integer() || it->is_string())) {
                name += std::string(" (") + key + " " + (it->is_string() ? it->get<std::string>() : it->dump()) + ")";
            }
        }
    }
    return name;
}

// Accepts either a plain list of rows or an object with "rows" and optional "defaults". Records
// are written in source order, and the first error ends the compile without returning any bytes.
template <class Table>
std::vector<std::uint8_t> CompileKeyed(const Json& source, const std::string& file) {
    using R = typename Table::RecordType;
    // `rows` and `defaults.values` point into `source` and copy nothing, so `source` has to stay
    // unchanged until the last row is converted.
    const Json* rows = &source;
    RowDefaults defaults;
    if (source.is_object()) {
        for (auto it = source.begin(); it != source.end(); ++it) {
            // Refusing other names turns a slip such as "default" into an error instead of
            // silently dropping the values.
            if (it.key() != "defaults" && it.key() != "rows") {
                throw SourceError(file, "", it.key(), "a keyed table holds only \"defaults\" and \"rows\"");
            }
        }
        auto r = source.find("rows");
        if (r == source.end()) throw SourceError(file, "", "rows", "missing the list of rows");
        rows = &*r;
        if (auto d = source.find("defaults"); d != source.end()) {
            if (!d->is_object()) throw SourceError(file, "", "defaults", "expected an object of fields");
            try {
                // Checking the names here reports a wrong one once, under "defaults" rather than
                // under some row, and does so even when the list of rows is empty.
                CheckFieldNames<R>(*d, "defaults");
            } catch (const JsonFieldError& e) {
                throw SourceError(file, "", e.Path(), e.what());
            }
            defaults.values = &*d;
        }
    }
    // Catches a "rows" value of the wrong type as well as a source that is neither an object nor a
    // list.
    if (!rows->is_array()) throw SourceError(file, "", "", "a keyed table is a list of rows");

    TableWriter w;
    // The count precedes the records and has to match them. It does, because each pass of the loop
    // writes exactly one record or throws. An empty list gives a file with just the count 0.
    w.WriteSize(std::int32_t(rows->size()));
    std::unordered_map<typename Table::KeyType, std::size_t> seen;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        R record;
        try {
            RecordFromJson(row, record, "", defaults);
        } catch (const JsonFieldError& e) {
            throw SourceError(file, RowName(i, row), e.Path(), e.what());
        }
        // The key is taken from the converted record, not from the JSON text. emplace keeps the
        // first entry on a clash, so `it` leads to the earlier row: if rows 2 and 5 share a key,
        // the error is raised for rows[5] and names rows[2].
        if (auto [it, fresh] = seen.emplace(Table::KeyOf(record), i); !fresh) {
            throw SourceError(file, RowName(i, row), std::string(Table::kKeyField),
                              "[unique-key] the key is already used by rows[" + std::to_string(it->second) + "]");
        }
        WriteRecord(w, record);
    }
    return w.TakeBytes();
}

// Uses the same layout as a keyed table, a count followed by records, with the count fixed at 1.
// There is no "defaults" object here; the whole source is the record.
template <class Table>
std::vector<std::uint8_t> CompileSingle(const Json& source, const std::string& file) {
    using R = typename Table::RecordType;
    if (!source.is_object()) throw SourceError(file, "", "", "a single-row table is one object");
    R record;
    try {
        RecordFromJson(source, record, "");
    } catch (const JsonFieldError& e) {
        throw SourceError(file, "", e.Path(), e.what());
    }
    TableWriter w;
    w.WriteSize(1);
    WriteRecord(w, record);
    return w.TakeBytes();
}

// A keyed table comes out as a bare list, one of the two forms CompileKeyed accepts; a split into
// "defaults" and "rows" in the source is not restored. A single-row table comes out as one object.
template <class Table>
Json Dump(std::span<const std::uint8_t> bytes) {
    TableReader r(bytes);
    Table table(&r);
    if constexpr (KeyedTableType<Table>) {
        Json rows = Json::array();
        for (const auto& row : table.DataList()) rows.push_back(RecordToJson(row));
        return rows;
    } else {
        return RecordToJson(table.Row());
    }
}

// The place of a table type in the registry.
template <class T>
inline constexpr std::size_t kTableIndex = [] {
    // Each registry entry expands to a comparison and an increment, so the third type in the list
    // gets index 2. A type that is not in the list would also get 0, the index of the first, so
    // use this only with registered types. It has to be a constant because the part macros test it
    // in `if constexpr`.
    std::size_t index = 0, found = 0;
#define FORGE_TABLE_INDEX_(Name, Type)                     \
    if (std::is_same_v<T, ::forge::Type>) found = index; \
    ++index;
    FORGE_CONFIG_TABLES(FORGE_TABLE_INDEX_)
#undef FORGE_TABLE_INDEX_
    return found;
}();

}  // namespace codec

// True when the file key names a table of that part; `out` then holds its table file (or its JSON).
#define FORGE_TABLEGEN_CODEC_DECLARE_(P)                                                               \
    bool CompilePart##P(std::string_view fileKey, const Json& source, const std::string& file,         \
                        std::vector<std::uint8_t>& out);                                               \
    bool DumpPart##P(std::string_view fileKey, std::span<const std::uint8_t> bytes, Json& out);
// The four declarations go with the `% 4` in the macros below: the table at index 6 is in part 2,
// and each table falls into exactly one part. Changing the number of parts means changing the
// declarations, the divisor, the defining sources and the caller together. Inserting a table
// shifts later ones to other parts, which does not alter their output, as a table is found by its
// file key.
FORGE_TABLEGEN_CODEC_DECLARE_(0)
FORGE_TABLEGEN_CODEC_DECLARE_(1)
FORGE_TABLEGEN_CODEC_DECLARE_(2)
FORGE_TABLEGEN_CODEC_DECLARE_(3)
#undef FORGE_TABLEGEN_CODEC_DECLARE_

// The definitions of part `P`, for TableCodecP.cpp (which defines FORGE_TABLEGEN_PART as P first).
#define FORGE_TABLEGEN_CODEC_PART(P)                                                                      \
    bool CompilePart##P(std::string_view fileKey, const Json& source, const std::string& file,           \
                        std::vector<std::uint8_t>& out) {                                                 \
        FORGE_CONFIG_TABLES(FORGE_TABLEGEN_COMPILE_ONE_)                                                  \
        return false;                                                                                     \
    }                                                                                                     \
    bool DumpPart##P(std::string_view fileKey, std::span<const std::uint8_t> bytes, Json& out) {         \
        FORGE_CONFIG_TABLES(FORGE_TABLEGEN_DUMP_ONE_)                                                     \
        return false;                                                                                     \
    }
#define FORGE_TABLEGEN_COMPILE_ONE_(Name, Type)                                              \
    if constexpr (codec::kTableIndex<::forge::Type> % 4 == FORGE_TABLEGEN_PART) {            \
        if (fileKey == ::forge::Type::kFileKey) {                                            \
            if constexpr (KeyedTableType<::forge::Type>) {                                   \
                out = codec::CompileKeyed<::forge::Type>(source, file);                      \
            } else {                                                                         \
                out = codec::CompileSingle<::forge::Type>(source, file);                     \
            }                                                                                \
            return true;                                                                     \
        }                                                                                    \
    }
#define FORGE_TABLEGEN_DUMP_ONE_(Name, Type)                                                 \
    if constexpr (codec::kTableIndex<::forge::Type> % 4 == FORGE_TABLEGEN_PART) {            \
        if (fileKey == ::forge::Type::kFileKey) {                                            \
            out = codec::Dump<::forge::Type>(bytes);                                         \
            return true;                                                                     \
        }                                                                                    \
    }

}  // namespace forge::tablegen
