#pragma once
// The rules of the battle field that read the game's gates: the creation of the whole campaign with the
// battle mode's gate, what a field read from an older save lacks, the gate itself and the entry into
// battle mode. The saved state is battle/model/BattleFieldComponent.h and battle/model/BattleProgress.h.
//
//     if (BattleFieldComponentSystem::CheckUnlock(field, table->configId, table->level)) ShowBattleButton();
//     BattleFieldComponentSystem::Enter(field).StartDetached();   // the main screen's battle button

#include <cstdint>

#include "battle/model/BattleFieldComponent.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleFieldComponentSystem {
public:
    // Offers a forging table's progress to the battle mode's gate (TbBattleFieldConfig.FeatureId); true only
    // on the call that opens it.
    static bool CheckUnlock(BattleFieldComponent* self, int32_t tableId, int32_t level);
    // The gate is open.
    static bool IsUnlock(BattleFieldComponent* self);
    // Enters battle mode: awaits EnterBattleFieldEvent, then enters the current map.
    static CoTask<> Enter(Ref<BattleFieldComponent> self);
};

}  // namespace forge
