#include "tools/tablegen/TableSource.h"

#include <set>
#include <unordered_map>

#include "config/Tables.h"

namespace forge::tablegen {
namespace {

std::string RowName(std::size_t index, const Json& row) {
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

template <class Table>
std::vector<std::uint8_t> CompileKeyed(const Json& source, const std::string& file) {
    using R = typename Table::RecordType;
    const Json* rows = &source;
    RowDefaults defaults;
    if (source.is_object()) {
        for (auto it = source.begin(); it != source.end(); ++it) {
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
                CheckFieldNames<R>(*d, "defaults");
            } catch (const JsonFieldError& e) {
                throw SourceError(file, "", e.Path(), e.what());
            }
            defaults.values = &*d;
        }
    }
    if (!rows->is_array()) throw SourceError(file, "", "", "a keyed table is a list of rows");

    TableWriter w;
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
        if (auto [it, fresh] = seen.emplace(Table::KeyOf(record), i); !fresh) {
            throw SourceError(file, RowName(i, row), std::string(Table::kKeyField),
                              "[unique-key] the key is already used by rows[" + std::to_string(it->second) + "]");
        }
        WriteRecord(w, record);
    }
    return w.TakeBytes();
}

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

}  // namespace

SourceError::SourceError(std::string file, std::string row, std::string field, const std::string& message)
    : std::runtime_error(Locate(file, row, field, message)),
      file_(std::move(file)),
      row_(std::move(row)),
      field_(std::move(field)) {}

std::string Locate(const std::string& file, const std::string& row, const std::string& field,
                   const std::string& message) {
    std::string out = file;
    if (!row.empty()) out += (out.empty() ? "" : ": ") + row;
    if (!field.empty()) out += (out.empty() ? "" : ": ") + std::string("field ") + field;
    out += (out.empty() ? "" : ": ") + message;
    return out;
}

const std::vector<std::string>& TableFileKeys() {
    static const std::vector<std::string> keys = {
#define FORGE_TABLE_KEY_(Name, Type) std::string(::forge::Type::kFileKey),
        FORGE_CONFIG_TABLES(FORGE_TABLE_KEY_)
#undef FORGE_TABLE_KEY_
    };
    return keys;
}

bool IsTableFileKey(std::string_view fileKey) {
    for (const auto& k : TableFileKeys()) {
        if (k == fileKey) return true;
    }
    return false;
}

Json ParseSourceText(std::string_view text, const std::string& file) {
    // The parser keeps the last of two equal keys; a stack of the keys seen per open object catches them.
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: open.emplace_back(); break;
            case Json::parse_event_t::object_end: open.pop_back(); break;
            case Json::parse_event_t::key:
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default: break;
        }
        return true;
    };
    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), check, true, true);
    } catch (const Json::parse_error& e) {
        throw SourceError(file, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!duplicate.empty()) throw SourceError(file, "", duplicate, "the key is given twice in one object");
    return j;
}

std::vector<std::uint8_t> CompileTable(std::string_view fileKey, const Json& source, const std::string& file) {
#define FORGE_TABLE_COMPILE_(Name, Type)                                  \
    if (fileKey == ::forge::Type::kFileKey) {                             \
        if constexpr (KeyedTableType<::forge::Type>) {                    \
            return CompileKeyed<::forge::Type>(source, file);             \
        } else {                                                          \
            return CompileSingle<::forge::Type>(source, file);            \
        }                                                                 \
    }
    FORGE_CONFIG_TABLES(FORGE_TABLE_COMPILE_)
#undef FORGE_TABLE_COMPILE_
    throw SourceError(file, "", "", "\"" + std::string(fileKey) + "\" is not the file key of a table");
}

Json DumpTable(std::string_view fileKey, std::span<const std::uint8_t> bytes) {
#define FORGE_TABLE_DUMP_(Name, Type) \
    if (fileKey == ::forge::Type::kFileKey) return Dump<::forge::Type>(bytes);
    FORGE_CONFIG_TABLES(FORGE_TABLE_DUMP_)
#undef FORGE_TABLE_DUMP_
    throw SourceError("", "", "", "\"" + std::string(fileKey) + "\" is not the file key of a table");
}

std::string FormatTableJson(const Json& table) {
    std::string out;
    if (table.is_array()) {
        out = "[\n";
        for (std::size_t i = 0; i < table.size(); ++i) {
            out += "  " + table[i].dump() + (i + 1 < table.size() ? ",\n" : "\n");
        }
        out += "]\n";
    } else if (table.is_object()) {
        out = "{\n";
        std::size_t i = 0;
        for (auto it = table.begin(); it != table.end(); ++it, ++i) {
            out += "  " + Json(it.key()).dump() + ": " + it.value().dump() + (i + 1 < table.size() ? ",\n" : "\n");
        }
        out += "}\n";
    } else {
        out = table.dump() + "\n";
    }
    return out;
}

}  // namespace forge::tablegen
