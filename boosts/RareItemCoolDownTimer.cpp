// The end of a forging table's rare-item cool-down: a timer of kind ForgingTableRareItemCoolDown on the
// scaled game clock, armed by the table's producing cycle when it finishes a rare item.

#include "game/model/ForgingTableProducingComponent.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"

namespace forge {

FORGE_TIMER(RareItemCoolDownTimer, TimerInvokeType::ForgingTableRareItemCoolDown,
            ForgingTableProducingComponent) {
    if (self) self->isRareItemCoolDown = false;
}

}  // namespace forge
