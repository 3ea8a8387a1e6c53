// Feeds outside bytes to the table reader: the first byte picks one of the sixty tables, the rest is its
// file. A damaged file must fail with the reader's error, never crash, hang or ask for unbounded memory.

#include <cstddef>
#include <cstdint>
#include <span>

#include "config/Tables.h"

namespace {

template <class Table>
void ReadTable(std::span<const std::uint8_t> bytes) {
    forge::TableReader reader(bytes);
    try {
        Table table(&reader);
        if constexpr (forge::KeyedTableType<Table>) {
            for (auto [key, row] : table.DataMap()) {
                if (table.GetOrDefault(key) != &row) __builtin_trap();
                (void)row.ToString();
            }
        } else {
            (void)table.Row().ToString();
        }
    } catch (const forge::Exception&) {
        // TableFormatError, or an invalid count or repeated key: the expected failures of a damaged file.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int which = data[0] % int(forge::Tables::kTableCount);
    std::span<const std::uint8_t> bytes(data + 1, size - 1);
    int index = 0;
#define FORGE_FUZZ_TABLE_(Name, Type)                     \
    if (index++ == which) ReadTable<::forge::Type>(bytes);
    FORGE_CONFIG_TABLES(FORGE_FUZZ_TABLE_)
#undef FORGE_FUZZ_TABLE_
    return 0;
}
