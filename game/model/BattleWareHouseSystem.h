#pragma once
// The weapon warehouse: one entry per forging table whose weapons can fight, each standing for the weapon
// that table forges now. A new field lists every table unlocked by then; later only the tables of the first
// world gain an entry. Selection and deliveries by scene are battle/model/BattleWareHouseHelper.h.

#include <cstdint>
#include <string>

#include "battle/model/BattleFieldComponent.h"
#include "config/records/BattleRecords.h"
#include "config/records/EconomyRecords.h"

namespace forge {

class Scene;

class WeaponWareHouseComponentSystem {
public:
    // A new entry for the table, published with BattleWareHouseCreateEvent; none when it has one.
    static void CreateChild(BattleWareHouseComponent* self, int32_t configId);
    // Indexes the entry, making it a child first when it is not one.
    static void AddToDict(BattleWareHouseComponent* self, WareHouseGrid* entry);
    // Drops the entry from the indexes; the entity stays.
    static void RemoveFromDict(BattleWareHouseComponent* self, WareHouseGrid* entry);
    static WareHouseGrid* Get(BattleWareHouseComponent* self, int32_t forgingTableId);
    static void Clear(BattleWareHouseComponent* self);
};

class WareHouseGridSystem {
public:
    // The weapon the entry's table forges now; none while the tables are not loaded or the table is
    // missing.
    static const DocForgingItem* GetDocForgingItem(const WareHouseGrid* self);
    static std::string GetIconPath(const WareHouseGrid* self);
    // The name of the soldier that the weapon becomes.
    static std::string GetName(const WareHouseGrid* self);
    // The TbBattleUnit row of that soldier; fails when the table makes no weapon.
    static int32_t GetUnitId(const WareHouseGrid* self);
};

}  // namespace forge
