/*
 * Turns a failed table read into an error that says where it happened: the file key, row index and
 * field path gathered in the exception's data become one line of location text.
 */
#include "config/DataTable.h"

namespace forge::detail {

TableReader& RequireReader(TableReader* buf, std::string_view fileKey) {
    if (!buf) {
        IOException e("The table file \"" + std::string(fileKey) +
                      "\" is missing from the assets labelled \"table\".");
        e.Data()["table"] = std::string(fileKey);
        throw e;
    }
    return *buf;
}

void NoteTableFailure(Exception& e, std::string_view fileKey, std::int64_t row) {
    e.Data().try_emplace("table", std::string(fileKey));
    // The row is -1 while the row count is still being read, so no row entry is added then; index
    // 0 is the first record.
    if (row >= 0) e.Data().try_emplace("row", std::to_string(row));
    LocateTableFailure(e, "table " + std::string(fileKey));
}

void LocateTableFailure(Exception& e, const std::string& file) {
    std::string where = file;
    if (auto row = e.Data().find("row"); row != e.Data().end()) where += ", row index " + row->second;
    if (auto field = e.Data().find("field"); field != e.Data().end()) where += ", field " + field->second;
    e.SetWhere(std::move(where));
}

std::string KeyText(std::int32_t key) { return std::to_string(key); }
std::string KeyText(const std::string& key) { return key; }

}  // namespace forge::detail
