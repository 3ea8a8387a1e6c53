#include "tests/common/TableFixtures.h"

namespace forge::testing {

// Every table present: keyed tables empty, single-row tables with a default row.
TableFiles MinimalTableFiles() {
    TableFiles files;
#define FORGE_MINIMAL_FILE_(Name, Type)                                                  \
    if constexpr (KeyedTableType<::forge::Type>) {                                        \
        files[std::string(::forge::Type::kFileKey)] = KeyedFile<::forge::Type::RecordType>({}); \
    } else {                                                                              \
        files[std::string(::forge::Type::kFileKey)] = SingleRowFile(::forge::Type::RecordType{}); \
    }
    FORGE_CONFIG_TABLES(FORGE_MINIMAL_FILE_)
#undef FORGE_MINIMAL_FILE_
    return files;
}

// A loader over in-memory files that records the keys asked for.
TableLoader LoaderOver(const TableFiles& files, std::vector<std::string>* asked) {
    return [&files, asked](const std::string& key) -> std::unique_ptr<TableReader> {
        if (asked) asked->push_back(key);
        auto it = files.find(key);
        if (it == files.end()) return nullptr;
        return std::make_unique<TableReader>(it->second);
    };
}

}  // namespace forge::testing
