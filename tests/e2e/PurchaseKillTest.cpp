// A game killed with SIGKILL in the middle of a purchase, then started again over the same data folder: the
// player gets the pack exactly once, wherever the kill fell. The purchase runs in a child process of this
// test program, which kills itself at the chosen step of the grant (after the grant in memory, or after the
// save was written but before the store was told); the restart runs here.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/ProcessHelper.h"
#include "store/StorePurchases.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/ChildTest.h"
#include "tests/common/TempFolder.h"

namespace forge {
namespace {

// In the data folder: the step the child dies at, and the diamonds it had before buying.
constexpr const char* kKillStepFile = "kill-at.txt";
constexpr const char* kBaselineFile = "diamonds-before.txt";

std::string PurchaseKillRead(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Scene* PurchaseKillGame() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    return scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
}

// A headless game over `folder` (no scripted player), started.
std::unique_ptr<app::HeadlessSession> PurchaseKillStart(const std::filesystem::path& folder) {
    eng::SetFiles(std::make_shared<eng::FileStore>(folder));
    app::Options options;
    options.headless = true;
    options.seed = 5;
    options.stepMs = 20;
    std::string problem;
    std::unique_ptr<app::HeadlessSession> session = app::HeadlessSession::Open(options, problem);
    EXPECT_NE(session, nullptr) << problem;
    if (session) {
        EXPECT_TRUE(session->StartUp(3000, problem)) << problem;
        // The store initialises and delivers what it owes.
        for (int i = 0; i < 100; ++i) session->Step(100000);
    }
    return session;
}

TEST(PurchaseKillTest, AGameKilledBetweenTheGrantAndTheFinishGrantsExactlyOnceAfterARestart) {
    for (const char* step : {"granted", "saved"}) {
        SCOPED_TRACE(step);
        eng::testing::TempFolder folder;
        std::ofstream(folder.Path() / kKillStepFile) << step;
        std::shared_ptr<HostProcess> child = testing::RunTestInChild(
            "PurchaseKillTest.DISABLED_ChildBuysAndIsKilled", folder.Path(), std::chrono::minutes(2));
        ASSERT_TRUE(child->HasExited());
        ASSERT_EQ(child->ExitCode(), 128 + SIGKILL) << child->TakeStandardOutput() << child->TakeStandardError();
        const double before = std::stod(PurchaseKillRead(folder.Path() / kBaselineFile));
        EXPECT_NE(PurchaseKillRead(folder.Path() / eng::SimulatedStore::kAccountFile).find("unfinished"), std::string::npos)
            << "the store still owes the transaction";

        StorePurchases::RunCounters() = {};
        {
            std::unique_ptr<app::HeadlessSession> session = PurchaseKillStart(folder.Path());
            ASSERT_NE(session, nullptr);
            Scene* game = PurchaseKillGame();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(PlayerInfoComponentSystem::Get(game)->diamond, before + 100) << "the first pack, doubled, once";
            auto* ledger = InGameStoreHelper::FamilyOf<PurchaseLedgerComponent>(game);
            EXPECT_EQ(ledger->transactionIds.size(), 1u);
            auto* store = dynamic_cast<eng::SimulatedStore*>(&eng::Purchases());
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->Unfinished().empty()) << "finished at the restart";
            const StorePurchases::Counters& c = StorePurchases::RunCounters();
            // Killed before its save, the grant was lost with the process and is made again; killed after it,
            // the saved ledger turns the delivery into a finish.
            EXPECT_EQ(c.transactionsGranted + c.duplicatesFinished, 1);
            EXPECT_EQ(c.transactionsGranted, std::string(step) == "granted" ? 1 : 0);
            for (const auto& entry : session->Driver().Log().entries)
                EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
        }
        eng::SetPurchases(nullptr);
        eng::SetFiles(nullptr);
        EXPECT_EQ(PurchaseKillRead(folder.Path() / eng::SimulatedStore::kAccountFile).find("unfinished"), std::string::npos);
    }
}

// Run only by the test above, in a child process whose working folder is the data folder.
TEST(PurchaseKillTest, DISABLED_ChildBuysAndIsKilled) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const std::string step = PurchaseKillRead(folder / kKillStepFile);
    std::unique_ptr<app::HeadlessSession> session = PurchaseKillStart(folder);
    ASSERT_NE(session, nullptr);
    Scene* game = PurchaseKillGame();
    ASSERT_NE(game, nullptr);
    std::ofstream(folder / kBaselineFile) << PlayerInfoComponentSystem::Get(game)->diamond;
    StorePurchases::StepHook() = [step](const char* at) {
        if (step == at) std::raise(SIGKILL);
    };
    StorePurchases::Buy("tarnvok_iap1");
    for (int i = 0; i < 200; ++i) session->Step(100000);
    FAIL() << "the purchase never reached the step " << step;
}

}  // namespace
}  // namespace forge
