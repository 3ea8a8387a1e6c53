/*
 * Defines one coroutine handler per listed model event for the Client scene type, and each handler
 * appends one line of text to a single shared list. Publishing an event thus leaves its name, and
 * for many events a few of its values, in the order in which the handlers ran. The handlers sit in
 * an unnamed namespace, so a test sees their work only through the list that EventTrace() returns.
 * Nothing here empties that list: lines pile up through the whole process until a caller clears
 * it.
 */
#include "tests/common/EventTrace.h"

#include "game/model/ForgingTableEvents.h"
#include "game/model/ProductionLineEvents.h"
#include "game/model/WorldEvents.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/save/RewardHelper.h"
#include "live/model/QuestComponent.h"
#include "live/model/TutorialComponent.h"
#include "live/model/DailyForgeEvents.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "shops/model/ResearchComponent.h"

namespace forge::test {

// The reference is to the live list, so a caller can clear it as well as read it. A test that
// compares the whole list has to clear it first, or it also sees the lines of setup and of earlier
// tests.
std::vector<std::string>& EventTrace() {
    // Built at the first call, so it exists before the first push_back whatever order the source
    // files are initialised in.
    static std::vector<std::string> trace;
    return trace;
}

namespace {

// Text is pasted into the handler's body and evaluated at each event, which is why it can read the
// event as `a`. Commas are fine inside CsFormat's parentheses, but a bare one would split the
// macro's arguments. Record##Trace names the handler, so a record can be listed only once in this
// namespace.
#define FORGE_TRACE_EVENT_(Record, Text)                    \
    FORGE_EVENT(Record##Trace, SceneType::Client, Record) { \
        EventTrace().push_back(Text);                       \
        co_return;                                          \
    }

// Values are read when the handler runs: a RewardsEvent with three entries gives "RewardsEvent 3",
// a second stroke of five "ForgingTableHammerOnceEvent 2/5". Pointers are followed unchecked,
// except that ForgingTableStartProducingEvent writes 0 when it has no item.
FORGE_TRACE_EVENT_(MoneyRefreshEvent, "MoneyRefreshEvent")
FORGE_TRACE_EVENT_(DiamondRefreshEvent, "DiamondRefreshEvent")
FORGE_TRACE_EVENT_(HammerCoinRefreshEvent, "HammerCoinRefreshEvent")
FORGE_TRACE_EVENT_(SaleMoneyRefreshEvent, CsFormat("SaleMoneyRefreshEvent {0} {1}", a.oldValue, a.newValue))
FORGE_TRACE_EVENT_(RewardsEvent, CsFormat("RewardsEvent {0}", static_cast<int>(a.dataList.size())))
FORGE_TRACE_EVENT_(WorldUnlockEvent, CsFormat("WorldUnlockEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(WorldProgressEvent, CsFormat("WorldProgressEvent {0}", a.data->currentProgress))
FORGE_TRACE_EVENT_(WorldProgressRewardEvent, CsFormat("WorldProgressRewardEvent {0}", a.data))
FORGE_TRACE_EVENT_(WorldResetEvent, CsFormat("WorldResetEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(ProductionLineUnlockEvent, CsFormat("ProductionLineUnlockEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(SecondProductionLineUnlockEvent,
                   CsFormat("SecondProductionLineUnlockEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(ForgingTableUnlockEvent, CsFormat("ForgingTableUnlockEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(ForgingTableLevelUpgradeEvent,
                   CsFormat("ForgingTableLevelUpgradeEvent {0} {1}", a.data->level, a.isStarUpgrede))
FORGE_TRACE_EVENT_(ForgingTableResetUpgradeEvent,
                   CsFormat("ForgingTableResetUpgradeEvent {0}", a.data->medal))
FORGE_TRACE_EVENT_(ForgeTableModifyRareEvent,
                   CsFormat("ForgeTableModifyRareEvent {0} {1}", a.oldItemId, a.newItemId))
FORGE_TRACE_EVENT_(ForgingTableStartProducingEvent,
                   CsFormat("ForgingTableStartProducingEvent {0}", a.itemData ? a.itemData->configId : 0))
FORGE_TRACE_EVENT_(ForgingTableHammerOnceEvent,
                   CsFormat("ForgingTableHammerOnceEvent {0}/{1}", a.data->CurrentHammerCount, a.maxCount))
FORGE_TRACE_EVENT_(ForgingTableCompleteEvent, CsFormat("ForgingTableCompleteEvent {0}", a.itemData->configId))
FORGE_TRACE_EVENT_(ForgingTableAfterCompleteEvent, "ForgingTableAfterCompleteEvent")
FORGE_TRACE_EVENT_(ForgingTableStopProducingEvent, "ForgingTableStopProducingEvent")
FORGE_TRACE_EVENT_(AddSaleMoneyFromIncomeEvent, "AddSaleMoneyFromIncomeEvent")
FORGE_TRACE_EVENT_(DailyMidnightResetEvent, "DailyMidnightResetEvent")
FORGE_TRACE_EVENT_(ResearchUnlockEvent, CsFormat("ResearchUnlockEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(DailyForgingItemCompleteEvent, CsFormat("DailyForgingItemCompleteEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(DailyForgingItemClaimRewardEvent, CsFormat("DailyForgingItemClaimRewardEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(DailyForgingBattleCompleteEvent, CsFormat("DailyForgingBattleCompleteEvent {0}", a.data->configId))
FORGE_TRACE_EVENT_(ForgingHammerLevelUpgradeEvent, CsFormat("ForgingHammerLevelUpgradeEvent {0}", a.data->level))

// The tutorial's steps and the quest chain.
FORGE_TRACE_EVENT_(GuideExecuteEvent, CsFormat("GuideExecuteEvent {0}", a.stepId))
FORGE_TRACE_EVENT_(QuestStartEvent, "QuestStartEvent")
FORGE_TRACE_EVENT_(QuestGetRewardEvent, CsFormat("QuestGetRewardEvent {0}", a.data->configId))
#undef FORGE_TRACE_EVENT_

}  // namespace
}  // namespace forge::test
