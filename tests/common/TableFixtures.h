#pragma once
// Small table files built in memory for the tests: one file per table of the registry.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/RecordOps.h"
#include "config/Tables.h"

namespace forge::testing {

using Bytes = std::vector<std::uint8_t>;
using TableFiles = std::map<std::string, Bytes>;

// A keyed table file of the given rows.
template <ConfigRecord R>
Bytes KeyedFile(const std::vector<R>& rows) {
    TableWriter w;
    w.WriteSize(std::int32_t(rows.size()));
    for (const R& r : rows) WriteRecord(w, r);
    return w.TakeBytes();
}

template <ConfigRecord R>
Bytes SingleRowFile(const R& row) {
    TableWriter w;
    w.WriteSize(1);
    WriteRecord(w, row);
    return w.TakeBytes();
}

// Every table present: keyed tables empty, single-row tables with a default row.
TableFiles MinimalTableFiles();

// A loader over in-memory files that records the keys asked for.
TableLoader LoaderOver(const TableFiles& files, std::vector<std::string>* asked = nullptr);

}  // namespace forge::testing
