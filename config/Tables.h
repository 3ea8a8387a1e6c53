#pragma once
// The registry of all sixty configuration tables, built once at start-up from the table files and read by
// the whole game as ConfigComponent::Instance()->tables->TbWorld.Get(id) (and so on).

#include <functional>
#include <memory>
#include <string>

#include "config/TableList.h"
#include "config/TableReader.h"
#include "config/records/BattleRecords.h"
#include "config/records/DailyRecords.h"
#include "config/records/EconomyRecords.h"
#include "config/records/LiveRecords.h"
#include "config/records/SharedRecords.h"
#include "config/records/StoreRecords.h"
#include "config/records/UniversalConfig.h"
#include "config/records/UnlockFeatureConfig.h"
#include "config/records/VillageRecords.h"

namespace forge {

// File key -> a reader over that file's bytes, or none when there is no such file.
using TableLoader = std::function<std::unique_ptr<TableReader>(const std::string& fileKey)>;

class Tables {
public:
    // Reads the sixty files strictly in registry order; the first failure ends the construction with that
    // failure (a missing file, a damaged file, a duplicate key).
    explicit Tables(const TableLoader& loader);
    ~Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

#define FORGE_TABLE_MEMBER_(Name, Type) ::forge::Type Name;
    FORGE_CONFIG_TABLES(FORGE_TABLE_MEMBER_)
#undef FORGE_TABLE_MEMBER_

    static constexpr std::size_t kTableCount = 60;

    // Calls the translate step of every table in registry order. No record has a translated field, so this
    // changes nothing.
    void TranslateText(const TextTranslator& translator);

    // Calls f(table) for every table in registry order.
    template <class F>
    void ForEachTable(F&& f) const {
#define FORGE_TABLE_VISIT_(Name, Type) f(Name);
        FORGE_CONFIG_TABLES(FORGE_TABLE_VISIT_)
#undef FORGE_TABLE_VISIT_
    }

private:
    // Closes the generated member-initialiser list.
    [[maybe_unused]] bool complete_;
};

}  // namespace forge
