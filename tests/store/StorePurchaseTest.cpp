// Purchases through the simulated store, from the button's call to the grant: every transaction is granted
// once and only once, whatever the store repeats, and nothing is granted for a product no row sells.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "game/save/SaveComponentSystem.h"
#include "live/model/DailyForgeComponent.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/ServiceManagers.h"
#include "store/model/AdComponent.h"
#include "store/windows/StoreProductLabel.h"
#include "tests/store/StoreFixture.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

using test::Heard;

class StorePurchaseTest : public test::StoreTest {
protected:
    // The transactions of the simulated store ("sim-<account>-1", "sim-<account>-2" ...) that slot 1 on disk
    // names, in its main file or its backup.
    size_t LedgerOnDisk(const char* file = "Save/SaveFile1.data") {
        const std::vector<uint8_t> bytes = eng::Files().Read(file);
        const std::string text(bytes.begin(), bytes.end());
        size_t n = 0;
        for (size_t at = text.find("sim-"); at != std::string::npos; at = text.find("sim-", at + 1)) ++n;
        return n;
    }
};

TEST_F(StorePurchaseTest, TheCatalogueIsBuiltOnceAndAPurchaseBeforeTheStoreIsReadyFailsAtOnce) {
    eng::SimulatedStoreConfig slow;
    slow.initMs = 60000;
    InstallStore(slow);
    StartGame();
    IAPWrapper::Init(game_);
    ASSERT_EQ(IAPWrapper::GetDataList().size(), 20u);
    EXPECT_EQ(IAPWrapper::GetDataList().front().id, "tarnvok_iap1");
    EXPECT_EQ(IAPWrapper::GetIAPData("tarnvok_noads2")->productType, IAPData::ProductType::NonConsumable);
    EXPECT_EQ(IAPWrapper::GetIAPData("tarnvok_iap9")->desc, "$0.99");

    const double before = Diamonds();
    StorePurchases::Buy("tarnvok_iap1");
    EXPECT_EQ(Heard().fails, std::vector<std::string>{"tarnvok_iap1"}) << "the failure comes within the call";
    IAPWrapper::RestorePurchase();
    EXPECT_EQ(Heard().restores, std::vector<bool>{false});
    RunMs(1000);
    EXPECT_EQ(Diamonds(), before);
    EXPECT_EQ(store_->Unfinished().size(), 0u) << "nothing was charged";
}

TEST_F(StorePurchaseTest, APaidPackIsGrantedRecordedSavedAndOnlyThenFinished) {
    StartWithStore();
    const double before = Diamonds();
    std::vector<std::string> steps;
    StorePurchases::StepHook() = [&](const char* step) {
        // At each step the store still owes the transaction.
        EXPECT_EQ(store_->Unfinished().size(), 1u) << step;
        if (std::string(step) == "saved") {
            EXPECT_EQ(LedgerOnDisk(), store_->Finished().size() + 1) << "the ledger is on disk";
            // A damaged main file would load the backup: it holds the grant too.
            EXPECT_EQ(LedgerOnDisk("Save/SaveFile1.data.bak"), store_->Finished().size() + 1);
        }
        steps.emplace_back(step);
    };
    Buy("tarnvok_iap1");
    EXPECT_EQ(steps, (std::vector<std::string>{"granted", "saved"}));
    EXPECT_EQ(Diamonds(), before + 100) << "the first purchase of a pack pays double";
    EXPECT_EQ(Heard().prePurchaseAmounts, std::vector<int32_t>{100}) << "its display reads the doubled amount first";
    EXPECT_EQ(Heard().successes, std::vector<std::string>{"tarnvok_iap1 x1"});
    EXPECT_TRUE(store_->Unfinished().empty());
    ASSERT_EQ(store_->Finished().size(), 1u);

    Buy("tarnvok_iap1");
    EXPECT_EQ(Diamonds(), before + 150) << "the second pays its amount";
    Buy("tarnvok_iap2");
    EXPECT_EQ(Diamonds(), before + 450) << "another pack's first purchase is doubled again";
    EXPECT_EQ(LedgerOnDisk(), 3u);
}

TEST_F(StorePurchaseTest, ADuplicateDeliveryIsFinishedAndGrantsNothing) {
    StartWithStore();
    const double before = Diamonds();
    Buy("tarnvok_iap3");
    ASSERT_EQ(store_->Finished().size(), 1u);
    const std::string tx = store_->Finished().front();
    ASSERT_TRUE(store_->InjectDuplicate(tx));
    ASSERT_TRUE(store_->InjectDuplicate(tx));
    RunMs(1000);
    EXPECT_EQ(Diamonds(), before + 700);
    EXPECT_EQ(Heard().successes.size(), 1u) << "a repeat is not shown as a new purchase";
    EXPECT_EQ(store_->Finished(), (std::vector<std::string>{tx, tx, tx})) << "each delivery is finished";
    EXPECT_EQ(StorePurchases::RunCounters().duplicatesFinished, 2);
}

// A grant whose save failed is not on disk yet: a repeat of its transaction in the same run must not
// finish it with the store before a save holds it, or a kill then loses the purchase.
TEST_F(StorePurchaseTest, ARepeatOfAGrantNotYetSavedIsNotFinishedUntilItIsSaved) {
    StartWithStore();
    const double before = Diamonds();
    // A folder where the backup goes makes every write of slot 1 fail: the old file cannot take its name.
    const std::filesystem::path blocker = folder_.Path() / "Save/SaveFile1.data.bak";
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker / "x");
    Buy("tarnvok_iap1");
    ASSERT_EQ(Diamonds(), before + 100);
    ASSERT_EQ(store_->Unfinished().size(), 1u) << "the failed save leaves it owed";
    const std::string tx = store_->Unfinished().front().transactionId;
    ASSERT_TRUE(store_->InjectDuplicate(tx));
    RunMs(1000);
    EXPECT_EQ(store_->Unfinished().size(), 1u) << "still not saved: the store must keep owing it";
    EXPECT_EQ(Diamonds(), before + 100) << "the repeat grants nothing more";
    driver_->Log().entries.clear();

    // Killed now (the exit save fails as well), then launched again with a disk that works.
    const eng::SimulatedStoreConfig config = config_;
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    std::filesystem::remove_all(blocker);
    NewGameTest::SetUp();
    InstallStore(config);
    StartWithStore();
    EXPECT_EQ(Diamonds(), before + 100) << "the purchase is not lost";

    // Once the disk works again, the repeat saves the grant and only then lets the store forget it.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker / "x");
    Buy("tarnvok_iap1");
    ASSERT_EQ(store_->Unfinished().size(), 1u);
    std::filesystem::remove_all(blocker);
    ASSERT_TRUE(store_->InjectDuplicate(store_->Unfinished().front().transactionId));
    RunMs(1000);
    EXPECT_TRUE(store_->Unfinished().empty());
    EXPECT_EQ(LedgerOnDisk(), 2u) << "the repeat saved the grant";
    EXPECT_EQ(Diamonds(), before + 150) << "granted once";
}

// A disk that stays full fails the save of every grant: the first says why (the save and the grant it held),
// and the grants after it, each still owed by the store, add no line of their own.
TEST_F(StorePurchaseTest, GrantsThatKeepFailingToSaveAreSaidOnce) {
    StartWithStore();
    const std::filesystem::path blocker = folder_.Path() / "Save/SaveFile1.data.bak";
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker / "x");
    driver_->Log().entries.clear();
    for (int i = 0; i < 3; ++i) Buy("tarnvok_iap1");
    ASSERT_TRUE(store_->InjectDuplicate(store_->Unfinished().front().transactionId));
    RunMs(1000);
    EXPECT_EQ(store_->Unfinished().size(), 3u);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0].rfind("SaveToDisk IO ", 0), 0u) << Errors()[0];
    EXPECT_EQ(Errors()[1].rfind("the grant of store transaction ", 0), 0u) << Errors()[1];
    std::filesystem::remove_all(blocker);
}

// The store's account made anew (its file lost, the save carried to another machine) while the save keeps
// its ledger: the new account's purchases are new transactions and are granted.
TEST_F(StorePurchaseTest, ANewStoreAccountNeverRepeatsATransactionTheLedgerHolds) {
    StartWithStore();
    const double before = Diamonds();
    Buy("tarnvok_iap1");
    ASSERT_EQ(Diamonds(), before + 100);
    const eng::SimulatedStoreConfig config = config_;
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    std::filesystem::remove(folder_.Path() / eng::SimulatedStore::kAccountFile);
    NewGameTest::SetUp();
    driver_->Clock().Set(driver_->Clock().UtcNowMs() + 60000);
    InstallStore(config);
    StartWithStore();
    Buy("tarnvok_iap1");
    EXPECT_EQ(Diamonds(), before + 150) << "the new account's purchase is granted";
    EXPECT_EQ(StorePurchases::RunCounters().duplicatesFinished, 0);
}

TEST_F(StorePurchaseTest, AQuantityOfThreeGrantsThreeUnits) {
    StartWithStore();
    const double coins = HammerCoins();
    const double diamonds = Diamonds();
    store_->ScriptPurchases({{eng::PurchaseOutcome::Success, 3}, {eng::PurchaseOutcome::Success, 3}});
    Buy("tarnvok_iap15");
    EXPECT_EQ(HammerCoins(), coins + 150);
    Buy("tarnvok_iap1");
    EXPECT_EQ(Diamonds(), diamonds + 100 + 50 + 50) << "only the first unit of a pack's first purchase is doubled";
    EXPECT_EQ(Heard().successes, (std::vector<std::string>{"tarnvok_iap15 x3", "tarnvok_iap1 x3"}));
    EXPECT_EQ(StorePurchases::RunCounters().unitsGranted, 6);
}

// The game's purchases go through the publisher kit: the store's price text reaches the catalogue, and each
// unit bought is reported to the kit's game analytics (kept by the kit until that service has started, then
// sent to it).
TEST_F(StorePurchaseTest, ThePurchasesGoThroughTheKit) {
    kit::ResetKitAnalytics();
    auto analytics = std::make_shared<eng::RecordingKitService>();
    const auto previousPort = eng::SetKitServicePort(eng::KitService::GameAnalytics, analytics);
    eng::SimulatedStoreConfig priced;
    priced.metadata["tarnvok_iap15"] = {"0,99 €", "0.99", "EUR"};
    InstallStore(priced);
    StartWithStore();
    EXPECT_EQ(IAPWrapper::GetIAPData("tarnvok_iap15")->desc, "0,99 €");
    EXPECT_EQ(IAPWrapper::GetIAPData("tarnvok_iap16")->desc, "$4.99");
    store_->ScriptPurchases({{eng::PurchaseOutcome::Success, 2}});
    Buy("tarnvok_iap15");
    EXPECT_EQ(Heard().successes, std::vector<std::string>{"tarnvok_iap15 x2"});
    int bought = 0, reports = 0;
    for (const kit::CachedGAEvent& e : kit::AnalyticsManager::CachedEvents()) {
        bought += e.EventName == "UserPurchase:tarnvok_iap15";
        reports += e.EventType == kit::GAEventType::Business && e.Currency == "EUR";
    }
    for (const eng::KitServiceCall& call : analytics->Calls()) {
        bought += call.kind == "event" && call.name == "UserPurchase:tarnvok_iap15";
        reports += call.kind == "purchase" && !call.params.empty() && call.params[0].second == "EUR";
    }
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(reports, 2);
    eng::SetKitServicePort(eng::KitService::GameAnalytics, previousPort);
    // The kit keeps the first catalogue for the process: the next test's starts from the game's own.
    kit::QZIAPManager::Instance().Reset();
    kit::ResetKitAnalytics();
}

TEST_F(StorePurchaseTest, PendingThenSettledAndTheOtherAnswers) {
    StartWithStore();
    const double before = Diamonds();
    store_->ScriptPurchases({{eng::PurchaseOutcome::Deferred, 1},
                             {eng::PurchaseOutcome::Fail, 1},
                             {eng::PurchaseOutcome::Cancel, 1},
                             {eng::PurchaseOutcome::Deferred, 1}});
    Buy("tarnvok_iap1");
    EXPECT_EQ(Heard().pendings, std::vector<std::string>{"tarnvok_iap1"});
    EXPECT_TRUE(Heard().successes.empty());
    Buy("tarnvok_iap2");
    Buy("tarnvok_iap3");
    EXPECT_EQ(Heard().fails, (std::vector<std::string>{"tarnvok_iap2", "tarnvok_iap3"}));
    Buy("tarnvok_iap4");
    EXPECT_EQ(Diamonds(), before);

    ASSERT_TRUE(store_->SettleDeferred(true));
    RunMs(1000);
    EXPECT_EQ(Heard().successes, std::vector<std::string>{"tarnvok_iap1 x1"});
    EXPECT_EQ(Diamonds(), before + 100);
    ASSERT_TRUE(store_->SettleDeferred(false));
    RunMs(1000);
    EXPECT_EQ(Heard().fails.back(), "tarnvok_iap4");
    EXPECT_EQ(Diamonds(), before + 100);
}

// On the sheet of a store that asks the player, "ask later" leaves the pack pending across a restart: the
// next start asks again, and bought then the pack is granted once, and asked about no more.
TEST_F(StorePurchaseTest, APackPutOffOnTheSheetIsAskedAgainAtTheNextStartAndGrantedOnce) {
    eng::SimulatedStoreConfig asks;
    asks.askPlayer = true;
    InstallStore(asks);
    StartWithStore();
    const double before = Diamonds();
    StorePurchases::Buy("tarnvok_iap1");
    ASSERT_EQ(store_->Asking(), "tarnvok_iap1");
    store_->AnswerSheet(eng::SimulatedStore::Answer::Defer);
    RunMs(config_.latencyMs + 100);
    EXPECT_EQ(Heard().pendings, std::vector<std::string>{"tarnvok_iap1"});

    Relaunch();
    ASSERT_EQ(store_->Asking(), "tarnvok_iap1");
    EXPECT_EQ(Diamonds(), before);
    store_->AnswerSheet(eng::SimulatedStore::Answer::Buy);
    RunMs(config_.latencyMs + 100);
    EXPECT_EQ(Heard().successes, std::vector<std::string>{"tarnvok_iap1 x1"});
    EXPECT_EQ(Diamonds(), before + 100) << "the first purchase of the pack, doubled";
    EXPECT_TRUE(store_->Unfinished().empty());

    Relaunch();
    EXPECT_FALSE(store_->Asking());
    EXPECT_EQ(Diamonds(), before + 100);
    EXPECT_EQ(Heard().successes.size(), 1u);
}

// The platform store's sheet names each product as its store row does: the row's name with the amount it
// shows, and its price.
TEST_F(StorePurchaseTest, EachProductIsNamedAsItsStoreRowShowsIt) {
    StartWithStore();
    const struct {
        const char* productId;
        const char* title;
        const char* price;
    } cases[] = {
        {"tarnvok_iap1", "Diamonds ×100", "$1.99"},  // doubled until the pack is bought once
        {"tarnvok_iap6", "Diamonds ×8500", "$99.99"},    {"tarnvok_noads1", "No ads for 7 days", "$4.99"},
        {"tarnvok_noads2", "No ads, for good", "$9.99"}, {"tarnvok_iap15", "Hammer coins ×50", "$0.99"},
        {"tarnvok_iap17", "Auto forge", "$1.99"},        {"tarnvok_iap18", "Forging pass", "$0.99"},
        {"tarnvok_iap9", "Rare props ×3", "$0.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        const std::optional<StoreProductLabel> label = StoreProductLabelHelper::Of(game_, c.productId);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->title, c.title);
        EXPECT_EQ(label->price, c.price);
    }
    const std::optional<StoreProductLabel> bundle = StoreProductLabelHelper::Of(game_, "tarnvok_iap7");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->title.rfind("Rare props ×", 0), 0u) << bundle->title;
    Buy("tarnvok_iap1");
    EXPECT_EQ(StoreProductLabelHelper::Of(game_, "tarnvok_iap1")->title, "Diamonds ×50") << "bought once";
    EXPECT_FALSE(StoreProductLabelHelper::Of(game_, "no_such_product"));
}

TEST_F(StorePurchaseTest, AProductNoRowSellsIsAnErrorNotASuccessAndStaysOwed) {
    StartWithStore();
    const double before = Diamonds();
    // The daily forging pass is owned by the event's saved tree: without the tree, no row owns its product.
    game_->RemoveComponent<DailyForgingComponent>();
    Buy("tarnvok_iap18");
    EXPECT_TRUE(Heard().successes.empty());
    EXPECT_EQ(Heard().fails, std::vector<std::string>{"tarnvok_iap18"});
    EXPECT_EQ(Diamonds(), before);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors().front().find("no store row owns"), std::string::npos) << Errors().front();
    EXPECT_EQ(store_->Unfinished().size(), 1u) << "left for a build that sells it";
    driver_->Log().entries.clear();
}

TEST_F(StorePurchaseTest, ThePassProductBuysTheDailyForgingPassAndNoOtherProductDoes) {
    StartWithStore();
    auto* forge = game_->GetComponent<DailyForgingComponent>();
    ASSERT_NE(forge, nullptr);
    auto* pass = forge->GetComponent<DailyForgeBattlePassTradeComponent>();
    ASSERT_NE(pass, nullptr);
    Buy("tarnvok_iap1");
    EXPECT_FALSE(pass->hasPurchase) << "another product";
    Buy("tarnvok_iap18");
    EXPECT_TRUE(pass->hasPurchase);
    EXPECT_EQ(Heard().successes, (std::vector<std::string>{"tarnvok_iap1 x1", "tarnvok_iap18 x1"}));
    EXPECT_TRUE(store_->Unfinished().empty());
}

TEST_F(StorePurchaseTest, AnUnfinishedTransactionComesAgainAtTheNextStartAndIsGrantedOnce) {
    StartWithStore();
    const double before = Diamonds();
    // The game quits after the grant was written, before it told the store.
    StorePurchases::StepHook() = [](const char* step) {
        if (std::string(step) == "saved") throw std::runtime_error("quit before the finish");
    };
    Buy("tarnvok_iap5");
    StorePurchases::StepHook() = nullptr;
    driver_->Log().entries.clear();
    ASSERT_EQ(store_->Unfinished().size(), 1u);
    EXPECT_EQ(Diamonds(), before + 3900);

    Relaunch();
    EXPECT_TRUE(store_->Unfinished().empty()) << "delivered again and finished";
    EXPECT_EQ(Diamonds(), before + 3900) << "not granted twice";
    EXPECT_EQ(StorePurchases::RunCounters().duplicatesFinished, 1);
}

TEST_F(StorePurchaseTest, RestoreFromTheSettingsDeliversThePermanentProductsAgain) {
    StartWithStore();
    const double before = Diamonds();
    Buy("tarnvok_noads2");
    Buy("tarnvok_iap17");
    Buy("tarnvok_iap1");
    EXPECT_EQ(Diamonds(), before + 300 + 100);
    EXPECT_TRUE(game_->GetComponent<AdComponent>()->isRemoveAll);

    // On the same save a restore grants nothing more. The ad removal's reward window is taken first.
    UIComponent* ui = UIComponentSystem::Of(game_);
    for (int i = 0; i < 3 && UIComponentSystem::IsWindowInVisible<UIReward>(ui); ++i) {
        driver_->Click(UIComponentSystem::GetWindow<UIReward>(ui)->View()->E_YesButtonButton()->GetNode());
        RunMs(1500);
    }
    CoTask<> shown = UIComponentSystem::ShowWindow<UISetting>(ui);
    driver_->RunUntil([&] { return shown.IsCompleted(); }, 50);
    driver_->Click("Global/UIRoot/PopupRoot/UI_Setting/Image/Buttom/E_RestorePurchaseButton");
    RunMs(1000);
    EXPECT_EQ(Heard().restores, std::vector<bool>{true});
    EXPECT_EQ(Diamonds(), before + 400);
    EXPECT_EQ(StorePurchases::RunCounters().duplicatesFinished, 2) << "the two permanent products, not the pack";

    // A fresh game on the same store account (a new device) gets them back by restoring.
    NewGameTest::TearDown();
    eng::SetPurchases(nullptr);
    std::filesystem::remove_all(folder_.Path() / "Save");
    NewGameTest::SetUp();
    InstallStore(config_);
    StartWithStore();
    const double fresh = Diamonds();
    IAPWrapper::RestorePurchase();
    RunMs(1000);
    auto* forever = InGameStoreHelper::RemovePermanently(game_);
    EXPECT_TRUE(forever->hasPurchased);
    EXPECT_TRUE(InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(game_)->hasPurchase);
    EXPECT_EQ(Diamonds(), fresh + 300) << "the permanent removal's bonus, once on this save";
    EXPECT_TRUE(game_->GetComponent<AdComponent>()->isRemoveAll);
}

}  // namespace
}  // namespace forge
