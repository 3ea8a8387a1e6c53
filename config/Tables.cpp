#include "config/Tables.h"

namespace forge {
namespace {

#define FORGE_TABLE_COUNT_(Name, Type) +1
static_assert(0 FORGE_CONFIG_TABLES(FORGE_TABLE_COUNT_) == Tables::kTableCount);
#undef FORGE_TABLE_COUNT_

}  // namespace

// Each member initialiser asks the loader for its file in declaration (registry) order; the reader lives
// until the table has read it.
#define FORGE_TABLE_INIT_(Name, Type) Name(loader(std::string(::forge::Type::kFileKey)).get()),
Tables::Tables(const TableLoader& loader) : FORGE_CONFIG_TABLES(FORGE_TABLE_INIT_) complete_(true) {
#undef FORGE_TABLE_INIT_
    TableMap map;
#define FORGE_TABLE_MAP_(Name, Type) map.emplace(std::string(::forge::Type::kRegistryName), &Name);
    FORGE_CONFIG_TABLES(FORGE_TABLE_MAP_)
#undef FORGE_TABLE_MAP_
    // No record refers to another table, so the resolve pass finds nothing to change; it runs for the
    // shape of the registry only.
#define FORGE_TABLE_RESOLVE_(Name, Type) Name.Resolve(map);
    FORGE_CONFIG_TABLES(FORGE_TABLE_RESOLVE_)
#undef FORGE_TABLE_RESOLVE_
}

Tables::~Tables() = default;

void Tables::TranslateText(const TextTranslator& translator) {
#define FORGE_TABLE_TRANSLATE_(Name, Type) Name.TranslateText(translator);
    FORGE_CONFIG_TABLES(FORGE_TABLE_TRANSLATE_)
#undef FORGE_TABLE_TRANSLATE_
}

}  // namespace forge
