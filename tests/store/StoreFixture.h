#pragma once
// A new game through the whole start-up with this build's tables, on a simulated store whose account lives in
// the test's data folder (kept across a relaunch), and what the store's events said.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "store/StorePurchases.h"
#include "store/StoreTrades.h"
#include "tests/common/NewGameFixture.h"

namespace forge::test {

struct StoreHeard {
    std::vector<std::string> successes;  // "id x quantity"
    std::vector<std::string> fails;
    std::vector<std::string> pendings;
    std::vector<bool> restores;
    std::vector<int32_t> prePurchaseAmounts;  // what a diamond pack's display read before the grant
};
StoreHeard& Heard();

class StoreTest : public NewGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a fresh simulated store over the folder's account (before the game starts).
    void InstallStore(eng::SimulatedStoreConfig config = {});
    // Starts the game and lets the store finish initialising.
    void StartWithStore();
    // Quits, keeps the game closed for `closedMs` of real time and launches again over the same folder.
    void Relaunch(int64_t closedMs = 0);
    // Runs frames for `ms` of real time.
    void RunMs(int64_t ms);
    // A purchase through the store's door, answered after the store's latency.
    void Buy(const std::string& productId);

    double Diamonds();
    double HammerCoins();
    InGameStoreComponent* Store();

    std::shared_ptr<eng::SimulatedStore> store_;
    eng::SimulatedStoreConfig config_;
};

}  // namespace forge::test
