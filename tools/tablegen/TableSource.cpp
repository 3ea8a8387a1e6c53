/*
 * Turns source text into table bytes and table bytes into readable JSON. Text goes through
 * ParseSourceText and then CompileTable, which offers the file key to the codec parts one after
 * another until one accepts it; DumpTable works the same way in reverse, and FormatTableJson lays
 * out its result. Errors raised here are SourceErrors, whose text Locate assembles.
 */
#include "tools/tablegen/TableSource.h"

#include <set>
#include <unordered_map>

#include "config/Tables.h"
#include "tools/tablegen/TableCodec.h"

namespace forge::tablegen {

// The base class is initialized before the members, so Locate still reads the full strings before
// they are moved away.
SourceError::SourceError(std::string file, std::string row, std::string field, const std::string& message)
    : std::runtime_error(Locate(file, row, field, message)),
      file_(std::move(file)),
      row_(std::move(row)),
      field_(std::move(field)) {}

std::string Locate(const std::string& file, const std::string& row, const std::string& field,
                   const std::string& message) {
    // A separator is written only once something stands before it. File "a.json" with field "Id"
    // and message "bad" gives "a.json: field Id: bad"; the message alone gives "bad".
    std::string out = file;
    if (!row.empty()) out += (out.empty() ? "" : ": ") + row;
    if (!field.empty()) out += (out.empty() ? "" : ": ") + std::string("field ") + field;
    out += (out.empty() ? "" : ": ") + message;
    return out;
}

const std::vector<std::string>& TableFileKeys() {
    // Built on the first call and kept, so the returned reference stays valid. The macro adds one
    // entry for each table the registry lists, in its order.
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
                // The set belongs to the innermost open object, so {"a": {"a": 1}} is fine while
                // {"a": 1, "a": 2} is not. The first repeat found is the one kept for the report.
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default: break;
        }
        // Returning true keeps the parsed value; false would drop it from the result.
        return true;
    };
    Json j;
    try {
        // The last two arguments let the parser throw on bad text and skip comments.
        j = Json::parse(text.begin(), text.end(), check, true, true);
    } catch (const Json::parse_error& e) {
        throw SourceError(file, "", "", std::string("not valid JSON: ") + e.what());
    }
    if (!duplicate.empty()) throw SourceError(file, "", duplicate, "the key is given twice in one object");
    return j;
}

std::vector<std::uint8_t> CompileTable(std::string_view fileKey, const Json& source, const std::string& file) {
    std::vector<std::uint8_t> out;
    // A part answers false for a key it does not hold, and the chain stops at the first one that
    // answers true with its output filled.
    if (CompilePart0(fileKey, source, file, out) || CompilePart1(fileKey, source, file, out) ||
        CompilePart2(fileKey, source, file, out) || CompilePart3(fileKey, source, file, out))
        return out;
    throw SourceError(file, "", "", "\"" + std::string(fileKey) + "\" is not the file key of a table");
}

Json DumpTable(std::string_view fileKey, std::span<const std::uint8_t> bytes) {
    Json out;
    if (DumpPart0(fileKey, bytes, out) || DumpPart1(fileKey, bytes, out) || DumpPart2(fileKey, bytes, out) ||
        DumpPart3(fileKey, bytes, out))
        return out;
    throw SourceError("", "", "", "\"" + std::string(fileKey) + "\" is not the file key of a table");
}

std::string FormatTableJson(const Json& table) {
    std::string out;
    if (table.is_array()) {
        out = "[\n";
        for (std::size_t i = 0; i < table.size(); ++i) {
            // dump without an indent keeps a row on one line, and the last row gets no comma. An
            // empty list becomes "[", a line break and "]".
            out += "  " + table[i].dump() + (i + 1 < table.size() ? ",\n" : "\n");
        }
        out += "]\n";
    } else if (table.is_object()) {
        out = "{\n";
        std::size_t i = 0;
        for (auto it = table.begin(); it != table.end(); ++it, ++i) {
            // The key goes through Json so that its quotes and escapes are written properly.
            out += "  " + Json(it.key()).dump() + ": " + it.value().dump() + (i + 1 < table.size() ? ",\n" : "\n");
        }
        out += "}\n";
    } else {
        out = table.dump() + "\n";
    }
    return out;
}

}  // namespace forge::tablegen
