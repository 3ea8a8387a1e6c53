#pragma once
// Table sources (JSON with comments) to table files and back.
//
// A keyed table's source is a list of rows, or {"defaults": {...}, "rows": [...]} where every row takes the
// fields it leaves out from "defaults". A single-row table's source is one object. Every field of a row
// must be given and no other may appear.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/TableJson.h"

namespace forge::tablegen {

// A source that cannot become its table file, with the file, the row and the field that failed.
class SourceError : public std::runtime_error {
public:
    SourceError(std::string file, std::string row, std::string field, const std::string& message);
    const std::string& File() const { return file_; }
    const std::string& Row() const { return row_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_, row_, field_;
};

// "file: row: field: message", leaving out the parts that are empty.
std::string Locate(const std::string& file, const std::string& row, const std::string& field,
                   const std::string& message);

// The sixty file keys in registry order.
const std::vector<std::string>& TableFileKeys();
bool IsTableFileKey(std::string_view fileKey);

// Parses JSON text, allowing comments and refusing keys given twice in one object.
Json ParseSourceText(std::string_view text, const std::string& file);

// The table file of a source. `file` names the source in errors ("tbworld.json").
std::vector<std::uint8_t> CompileTable(std::string_view fileKey, const Json& source, const std::string& file);

// A table file back as JSON: a list of rows (keyed) or one object (single-row).
Json DumpTable(std::string_view fileKey, std::span<const std::uint8_t> bytes);

// JSON text with one row, or one field of a single row, per line.
std::string FormatTableJson(const Json& table);

}  // namespace forge::tablegen
