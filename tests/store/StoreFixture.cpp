/*
 * Runs a game against a simulated store and records the purchase events it raises. The handlers
 * append to one static record, which tests read back after stepping frames. SetUp empties that
 * record and the purchase counters before installing the store. Relaunch calls the parent
 * fixture's SetUp directly, so it clears neither.
 */
#include "tests/store/StoreFixture.h"

#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/events/AEvent.h"

namespace forge::test {

StoreHeard& Heard() {
    static StoreHeard heard;
    return heard;
}

FORGE_EVENT(IAPPurchaseSuccessEventStoreTestHeard, SceneType::Client, IAPPurchaseSuccessEvent) {
    Heard().successes.push_back(a.id + " x" + std::to_string(a.quantity));
    co_return;
}
FORGE_EVENT(IAPPurchaseFailEventStoreTestHeard, SceneType::Client, IAPPurchaseFailEvent) {
    Heard().fails.push_back(a.id);
    co_return;
}
FORGE_EVENT(IAPPurchasePendingEventStoreTestHeard, SceneType::Client, IAPPurchasePendingEvent) {
    Heard().pendings.push_back(a.id);
    co_return;
}
FORGE_EVENT(IAPPurchaseRestoreResultEventStoreTestHeard, SceneType::Client, IAPPurchaseRestoreResultEvent) {
    Heard().restores.push_back(a.result);
    co_return;
}
FORGE_EVENT(DiamondPrePurchaseEventStoreTestHeard, SceneType::Client, DiamondPrePurchaseEvent) {
    // Nothing is recorded when the scene has no diamond trades or none matches the event's
    // configId, so a failed lookup shows as a shorter list.
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene);
    if (DiamondTradePurchaseItem* item = trade ? InGameStoreHelper::ByConfigId(trade->childDict, a.configId) : nullptr)
        Heard().prePurchaseAmounts.push_back(DiamondTradePurchaseItemSystem::GetRewardValue(item));
    co_return;
}

void StoreTest::SetUp() {
    NewGameTest::SetUp();
    Heard() = {};
    StorePurchases::RunCounters() = {};
    InstallStore();
}

void StoreTest::TearDown() {
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    StorePurchases::StepHook() = nullptr;
}

void StoreTest::InstallStore(eng::SimulatedStoreConfig config) {
    // Overrides the caller's file store. Relaunch relies on this, since the config it hands back
    // still carries the one from the previous run.
    config.files = eng::InstalledFileStore();
    config_ = config;
    store_ = std::make_shared<eng::SimulatedStore>(config);
    eng::SetPurchases(store_);
}

void StoreTest::StartWithStore() {
    StartGame();
    RunMs(config_.initMs + config_.latencyMs + 100);
}

void StoreTest::Relaunch(int64_t closedMs) {
    // Read before the teardown, because the new run's clock is set from it: closing at 1000 with
    // closedMs 500 resumes at 1500.
    const int64_t closedAt = driver_->Clock().UtcNowMs();
    const eng::SimulatedStoreConfig config = config_;
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    NewGameTest::SetUp();
    driver_->Clock().Set(closedAt + closedMs);
    InstallStore(config);
    StartWithStore();
}

// Rounds down and adds one step: 100 gives 6 steps, and 0 still gives 1.
void StoreTest::RunMs(int64_t ms) { driver_->Step(static_cast<int>(ms / 20) + 1); }

void StoreTest::Buy(const std::string& productId) {
    StorePurchases::Buy(productId);
    RunMs(config_.latencyMs + 100);
}

double StoreTest::Diamonds() { return PlayerInfoComponentSystem::Get(game_)->diamond; }
double StoreTest::HammerCoins() { return PlayerInfoComponentSystem::Get(game_)->hammerCoin; }
InGameStoreComponent* StoreTest::Store() { return InGameStoreHelper::Of(game_); }

}  // namespace forge::test
