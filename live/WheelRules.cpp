/*
 * Draws wheel slots by weight, pays them out and keeps the wheels in step with the rest of the
 * game. A drawn slot waits on its wheel under the isPaying mark; PayLucky and PayRedouble take
 * that mark down and pay through AddReward. Start-up first repeats the unlock check and then
 * settles marks left in the save. The handlers at the end pass game events on to the wheels, or
 * wheel events on to the main window's button.
 */
#include "live/WheelRules.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/RewardHelper.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/model/AdComponent.h"

namespace forge {

std::pair<int32_t, const DocTurntableRewardProbability*> TurntableHelper::GetRandomReward(const DocTurntable& docTurntable) {
    std::vector<std::pair<int32_t, int32_t>> weights;
    weights.reserve(docTurntable.Rewards.size());
    // Each weight is paired with its slot's index, so the draw's result leads straight back into
    // Rewards.
    for (size_t i = 0; i < docTurntable.Rewards.size(); ++i)
        weights.emplace_back(static_cast<int32_t>(i), docTurntable.Rewards[i].Weight);
    const int32_t index = ProbabilityHelper::GetWeightedRandom(weights);
    if (index < 0 || static_cast<size_t>(index) >= docTurntable.Rewards.size()) return {-1, nullptr};
    // The pointer goes into docTurntable's own vector and holds only while that record lives and
    // its Rewards stay unchanged.
    return {index, &docTurntable.Rewards[static_cast<size_t>(index)]};
}

double TurntableHelper::AddReward(Scene* scene, const DocTurntableRewardProbability& slot, float redoubleCount) {
    const DocTurntableReward& reward = slot.Reward;
    PlayerInfoComponent* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
    switch (reward.Type) {
        case TurntableRewardType::None:
        case TurntableRewardType::Prop:
            return 0;
        case TurntableRewardType::Money: {
            auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
            World* world = worlds ? worlds->currentWorld.get() : nullptr;
            // Count acts as seconds of income: at 50 per second, a count of 600 and a factor of 2
            // pay 60000. With no current world the income is 0 and so is the prize.
            const double income = world ? NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), world) : 0.0;
            const double money = income * static_cast<double>(reward.Count) * static_cast<double>(redoubleCount);
            if (wallet) PlayerInfoComponentSystem::AddMoney(wallet, money);
            return money;
        }
        case TurntableRewardType::Diamond: {
            // Multiplied first and cut to a whole number after: 2.5 times 3 is 7.5 and pays 7,
            // where cutting the count first would pay 6.
            const float product = reward.Count * redoubleCount;
            const auto diamonds = static_cast<int32_t>(product);
            if (wallet) PlayerInfoComponentSystem::AddDiamond(wallet, diamonds);
            return diamonds;
        }
        case TurntableRewardType::Redouble:
            return static_cast<int32_t>(reward.Count);
    }
    // The switch has no default, so a type value outside the enum ends up here, before the wallet
    // is touched. Both Pay methods catch this and drop the slot.
    throw ArgumentOutOfRangeException("Type", "a wheel slot of type " + std::to_string(static_cast<int>(reward.Type)));
}

namespace {

void LogUnpaidSlot(const char* wheel, const std::exception& e) {
    Log::Error(std::string("the ") + wheel + " wheel's slot cannot be paid and is dropped: " + e.what());
}

}  // namespace

bool TurntableHelper::PayLucky(Scene* scene, TurntableComponent* wheels) {
    LuckyTurntable* lucky = wheels ? wheels->luckyTurntable.get() : nullptr;
    if (!lucky || !lucky->isPaying) return false;
    // Cleared first: whatever happens below, this draw is never paid a second time.
    lucky->isPaying = false;
    const DocTurntableRewardProbability* slot = LuckyTurntableSystem::Reward(lucky);
    if (!slot) return false;
    try {
        // The amount is kept on the wheel; a slot that throws leaves 0 there instead of the total
        // of an earlier spin.
        lucky->rewardTotalCount = AddReward(scene, *slot, 1.0f);
    } catch (const ArgumentOutOfRangeException& e) {
        lucky->rewardTotalCount = 0;
        LogUnpaidSlot("lucky", e);
        return false;
    }
    return true;
}

// The prize comes on top of what PayLucky paid: a lucky slot of 20 diamonds and a multiplier of 3
// add 60 more, 80 in all. The lucky wheel must therefore still hold its drawn slot when this runs.
// A money prize is worked out afresh from the income at this moment, so it need not be an exact
// multiple of the first payment.
bool TurntableHelper::PayRedouble(Scene* scene, TurntableComponent* wheels) {
    RedoubleTurntable* redouble = wheels ? wheels->redoubleTurntable.get() : nullptr;
    if (!redouble || !redouble->isPaying) return false;
    redouble->isPaying = false;
    const DocTurntableRewardProbability* multiplier = RedoubleTurntableSystem::Reward(redouble);
    const DocTurntableRewardProbability* prize = LuckyTurntableSystem::Reward(wheels->luckyTurntable.get());
    if (!multiplier || !prize) return false;
    try {
        AddReward(scene, *prize, multiplier->Reward.Count);
    } catch (const ArgumentOutOfRangeException& e) {
        LogUnpaidSlot("redouble", e);
        return false;
    }
    return true;
}

void TurntableStartUp::Run(Scene* scene) {
    auto* wheels = scene ? scene->GetComponent<TurntableComponent>() : nullptr;
    if (!wheels) return;
    const DocTurntableConfig& config = TurntableComponentSystem::Config();
    auto* worldsOfScene = scene->GetComponent<WorldComponent>();
    World* first = worldsOfScene ? WorldComponentSystem::GetFirstWorld(worldsOfScene) : nullptr;
    auto* lines = first ? first->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, config.NeededProductLineId) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    // Makes the same call as the level-up handler, but with the level the table already has, so
    // the wheels need not wait for another level-up. A missing link anywhere in the chain from
    // world to table skips the check.
    if (ForgingTable* table = tables ? ForgingTableComponentSystem::GetChildFromDict(tables, config.NeededForgingTableId) : nullptr)
        TurntableComponentSystem::Unlock(wheels, ForgingTableSystem::DocData(table).ProductionLineId, table->level);

    // Read before the payouts, since they clear both marks and nothing would then show that a save
    // is due.
    const bool pending = wheels->luckyTurntable->isPaying || wheels->redoubleTurntable->isPaying;
    if (!pending) return;
    TurntableHelper::PayLucky(scene, wheels);
    TurntableHelper::PayRedouble(scene, wheels);
    Log::Info("a wheel prize drawn before the game was closed is paid now");
    // The marks and the wallet have changed only in memory so far. If the game closed before a
    // save, the stored mark would still be set and the next start would pay the same spin again.
    if (scene->GetComponent<SaveComponent>()) SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(scene), 1);
}

// --- handlers ----------------------------------------------------------------------------------------------

FORGE_EVENT(ForgingTableLevelUpgradeEventTurntableUnlock, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    auto* wheels = scene->GetComponent<TurntableComponent>();
    ForgingTable* table = a.data.get();
    // The event's table may be gone or disposed by now, so both are ruled out before its record
    // and level are read.
    if (wheels && table && !table->IsDisposed())
        TurntableComponentSystem::Unlock(wheels, ForgingTableSystem::DocData(table).ProductionLineId, table->level);
    co_return;
}

FORGE_EVENT(DailyMidnightResetEventDailyCountReset, SceneType::Client, DailyMidnightResetEvent) {
    if (auto* wheels = scene->GetComponent<TurntableComponent>()) TurntableComponentSystem::ResetDailyTimes(wheels);
    co_return;
}

FORGE_EVENT(RemoveAdTurntableRefresh, SceneType::Client, RemoveAdAllEvent) {
    if (auto* wheels = scene->GetComponent<TurntableComponent>()) TurntableComponentSystem::RefreshDailyFreeTimes(wheels);
    co_return;
}

FORGE_EVENT(EnableAdTurntableRefresh, SceneType::Client, EnableAdAllEvent) {
    if (auto* wheels = scene->GetComponent<TurntableComponent>()) TurntableComponentSystem::RefreshDailyFreeTimes(wheels);
    co_return;
}

FORGE_EVENT(TurntableUnlockEventUIMainRefresh, SceneType::Client, TurntableUnlockEvent) {
    // The wheels can unlock while there is no main window, for instance from the start-up check;
    // the refresh is then skipped.
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshTurntableBtn(main);
    co_return;
}

FORGE_EVENT(TurntableResetDailyTimesEventUIMainRefresh, SceneType::Client, TurntableResetDailyTimesEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshTurntableBtn(main);
    co_return;
}

}  // namespace forge
